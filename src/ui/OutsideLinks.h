#pragma once
#include <QtGlobal>

class QUrl;

// Outside links: pages of the maker's site, opened in the system browser
// (see platform/Browser.h). Each address ends with its query variables in a
// fixed order; noCache is the wall time in ms, so no cache serves an old page.
// Each opener answers whether a browser took the page; screens open them
// through OutsideLinkOpener, which tells the parent when none did.
class OutsideLinks
{
public:
    // Every outside page leaves the app here.
    static bool Open(const QUrl& url);
    static bool OpenMoreAppsPage();
    static bool OnFeedbackButtonClicked();
    static bool OpenNewsletterPage();
    static QUrl MoreAppsPageUrl(qint64 nowMs);
    static QUrl FeedbackPageUrl(qint64 nowMs);
    static QUrl NewsletterPageUrl(qint64 nowMs);
};
