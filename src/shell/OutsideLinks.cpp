// QuizApp's outside links: the more-apps page, the feedback form and the
// newsletter page of the maker's site.
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/MakerSite.h"
#include "shell/BuildConfig.h"
#include "shell/QuizApp.h"
#include <QUrl>
#include <QUrlQuery>

namespace {
// noCache, topic, refApp and store, in that order.
QUrl WithFormVariables(const QString& path, qint64 nowMs)
{
    QUrl url(MakerSite::Url(path));
    QUrlQuery query;
    // QUrlQuery keeps the order of adding. With nowMs 5 the query reads
    // noCache=5&topic=Kids&refApp=Pellorin&store=2, the 2 being AppStore::GOOGLE as an int.
    query.addQueryItem(QStringLiteral("noCache"), QString::number(nowMs));
    query.addQueryItem(QStringLiteral("topic"), BuildConfig::APP_TOPIC);
    query.addQueryItem(QStringLiteral("refApp"), BuildConfig::APP_CODE);
    query.addQueryItem(QStringLiteral("store"), QString::number(int(BuildConfig::m_appStore)));
    // Replaces any query the address already had.
    url.setQuery(query);
    return url;
}
}  // namespace

// Builds its own query instead of calling WithFormVariables, because this address has noCache last
// and no store: with nowMs 5, topic=Kids&refApp=Pellorin&noCache=5.
QUrl QuizApp::MoreAppsPageUrl(qint64 nowMs)
{
    QUrl url(MakerSite::Url(QStringLiteral("/iPhoneLinks/moreApps.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("topic"), BuildConfig::APP_TOPIC);
    query.addQueryItem(QStringLiteral("refApp"), BuildConfig::APP_CODE);
    query.addQueryItem(QStringLiteral("noCache"), QString::number(nowMs));
    url.setQuery(query);
    return url;
}

// The time is a parameter, so the same nowMs gives the same query; the clock is read only in the
// functions that open a page.
QUrl QuizApp::FeedbackPageUrl(qint64 nowMs) { return WithFormVariables(QStringLiteral("/iPhoneLinks/appFeedback.php"), nowMs); }

QUrl QuizApp::NewsletterPageUrl(qint64 nowMs)
{
    return WithFormVariables(QStringLiteral("/iPhoneLinks/free_newsletter.php"), nowMs);
}

void QuizApp::OpenMoreAppsPage() { Browser::Open(MoreAppsPageUrl(Clock::WallNowMs())); }

void QuizApp::OnFeedbackButtonClicked() { Browser::Open(FeedbackPageUrl(Clock::WallNowMs())); }

void QuizApp::OpenNewsletterPage() { Browser::Open(NewsletterPageUrl(Clock::WallNowMs())); }
