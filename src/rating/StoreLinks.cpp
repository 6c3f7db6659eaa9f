/*
 * Makes the address of the links list and picks one store's page out of the answer. The answer is
 * read as a query string of key=value pairs; the value is decoded, completed with a scheme if it
 * has none, and checked as a web address. FindStorePage returns either a URL or a reason for the
 * log.
 */
#include "rating/StoreLinks.h"
#include "platform/MakerSite.h"
#include <QRegularExpression>
#include <QUrlQuery>

namespace StoreLinks {

QUrl LinksListUrl(qint64 nowMs)
{
    QUrl url(MakerSite::Url(LINKS_LIST_PATH));
    QUrlQuery query;
    // A new time makes a new address, so a cache can't serve an old list.
    query.addQueryItem(QStringLiteral("noCache"), QString::number(nowMs));
    query.addQueryItem(QStringLiteral("u"), QStringLiteral("0"));
    url.setQuery(query);
    return url;
}

namespace {
// "name:" at the start, unless what follows the colon is a port ("host:8080/...").
QString SchemeOf(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression port(QStringLiteral("^[0-9]+(/.*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = scheme.match(address);
    if (!m.hasMatch() || port.match(m.captured(2)).hasMatch())
        return QString();
    return m.captured(1).toLower();
}
}  // namespace

StorePage FindStorePage(const QByteArray& answer, const QString& storeKey)
{
    StorePage page;
    const QUrlQuery variables(QString::fromUtf8(answer).trimmed());
    if (!variables.hasQueryItem(storeKey)) {
        page.reason = QStringLiteral("the links list has no \"%1\" address").arg(storeKey);
        return page;
    }
    QString address = variables.queryItemValue(storeKey, QUrl::FullyDecoded).trimmed();
    // A plain & would end the value, so the list writes it as [and]: "x=1[and]y=2" becomes
    // "x=1&y=2".
    address.replace(QStringLiteral("[and]"), QStringLiteral("&"));
    if (address.isEmpty()) {
        page.reason = QStringLiteral("the \"%1\" address is empty").arg(storeKey);
        return page;
    }
    const QString scheme = SchemeOf(address);
    if (scheme.isEmpty())
        address.prepend(QStringLiteral("http://"));
    else if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        page.reason = QStringLiteral("the \"%1\" address is no web address").arg(storeKey);
        return page;
    }
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                                                            "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // Strict mode rejects a malformed address instead of repairing it. The host must be
    // dot-separated labels of letters, digits and inner hyphens, so an empty host fails too.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !url.userInfo().isEmpty() || !hostName.match(url.host()).hasMatch()) {
        page.reason = QStringLiteral("the \"%1\" address is no web address").arg(storeKey);
        return page;
    }
    page.url = url;
    return page;
}

}  // namespace StoreLinks
