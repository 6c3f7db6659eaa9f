#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

// The links list of the maker's site: URL-encoded variables holding one
// store address per store ("apple", "amazon", "google"), usually without the
// scheme, with "[and]" standing for "&".
namespace StoreLinks {

inline const QString LINKS_LIST_PATH = QStringLiteral("/iPhoneLinks/Pellorin_Links.php");
inline const QString GOOGLE = QStringLiteral("google");

// The address of the links list with its variables: noCache (wall time in ms)
// and u = 0, in that order.
QUrl LinksListUrl(qint64 nowMs);

struct StorePage
{
    QUrl url;        // valid only when found
    QString reason;  // why none was found
    bool Found() const { return url.isValid(); }
};

// The store page named under `storeKey` in the answer. Only a web address
// (http or https with a plain host name) is found: a missing or empty value,
// a file path, another scheme or garbage is not.
StorePage FindStorePage(const QByteArray& answer, const QString& storeKey = GOOGLE);

}  // namespace StoreLinks
