#pragma once
#include <QtGlobal>

class QUrl;

// Outside links: pages of the maker's site, opened in the system browser
// (see platform/Browser.h). Each address ends with its query variables in a
// fixed order; noCache is the wall time in ms, so no cache serves an old page.
class OutsideLinks
{
public:
    static void OpenMoreAppsPage();
    static void OnFeedbackButtonClicked();
    static void OpenNewsletterPage();
    static QUrl MoreAppsPageUrl(qint64 nowMs);
    static QUrl FeedbackPageUrl(qint64 nowMs);
    static QUrl NewsletterPageUrl(qint64 nowMs);
};
