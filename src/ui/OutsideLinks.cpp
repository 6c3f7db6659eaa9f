// The outside links: the more-apps page, the feedback form and the
// newsletter page of the maker's site.
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/MakerSite.h"
#include "ui/BuildConfig.h"
#include "ui/OutsideLinks.h"
#include <QUrl>
#include <QUrlQuery>

namespace {
// noCache, topic, refApp and store, in that order.
QUrl WithFormVariables(const QString& path, qint64 nowMs)
{
    QUrl url(MakerSite::Url(path));
    QUrlQuery query;
    // QUrlQuery keeps the order in which items are added, so these calls fix the order in the
    // address.
    query.addQueryItem(QStringLiteral("noCache"), QString::number(nowMs));
    query.addQueryItem(QStringLiteral("topic"), BuildConfig::APP_TOPIC);
    query.addQueryItem(QStringLiteral("refApp"), BuildConfig::APP_CODE);
    // The store goes out as its enum number, so renumbering AppStore would change what the site
    // receives.
    query.addQueryItem(QStringLiteral("store"), QString::number(int(BuildConfig::m_appStore)));
    url.setQuery(query);
    return url;
}
}  // namespace

// Built separately from the form pages because noCache comes last here and no store is sent.
// Taking the time as an argument makes the address depend only on the input and the build's
// constants.
QUrl OutsideLinks::MoreAppsPageUrl(qint64 nowMs)
{
    QUrl url(MakerSite::Url(QStringLiteral("/iPhoneLinks/moreApps.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("topic"), BuildConfig::APP_TOPIC);
    query.addQueryItem(QStringLiteral("refApp"), BuildConfig::APP_CODE);
    query.addQueryItem(QStringLiteral("noCache"), QString::number(nowMs));
    url.setQuery(query);
    return url;
}

QUrl OutsideLinks::FeedbackPageUrl(qint64 nowMs) { return WithFormVariables(QStringLiteral("/iPhoneLinks/appFeedback.php"), nowMs); }

QUrl OutsideLinks::NewsletterPageUrl(qint64 nowMs)
{
    return WithFormVariables(QStringLiteral("/iPhoneLinks/free_newsletter.php"), nowMs);
}

// The openers below all pass through here, so a change to how pages are opened needs to be made
// only once.
bool OutsideLinks::Open(const QUrl& url) { return Browser::Open(url); }

// Wall time is read at the moment of opening, so a later tap gets a different noCache value.
bool OutsideLinks::OpenMoreAppsPage() { return Open(MoreAppsPageUrl(Clock::WallNowMs())); }

bool OutsideLinks::OnFeedbackButtonClicked() { return Open(FeedbackPageUrl(Clock::WallNowMs())); }

bool OutsideLinks::OpenNewsletterPage() { return Open(NewsletterPageUrl(Clock::WallNowMs())); }
