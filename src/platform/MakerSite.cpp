#include "platform/MakerSite.h"
#include <QUrl>

namespace MakerSite {

QString Base()
{
    QString site = qEnvironmentVariable("PELLORIN_MAKER_SITE");
    // Only a web address overrides the default, so a stray value cannot send
    // the browser to a file or another scheme.
    const QUrl url(site);
    if (site.isEmpty() || !url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
        site = DEFAULT_SITE;
    while (site.endsWith('/'))
        site.chop(1);
    return site;
}

QString Url(const QString& path) { return Base() + path; }

}  // namespace MakerSite
