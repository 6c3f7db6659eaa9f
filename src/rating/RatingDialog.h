#pragma once
#include "ui/UiServices.h"
#include "platform/Node.h"
#include "ui/EscapeKey.h"
#include "ui/StatesList.h"
#include <QPointer>

class ArtClip;
class HttpGet;
class SimpleButtonExtended;
class TextNode;
class Timer;

// The rating prompt behind the home screen's rate button. "Thank you for your
// support!" fetches the store address from the maker's links list, opens it
// in the system browser and, once the page has had time to open, asks whether
// a rating was left. A "yes" more than MINIMUM_TIME_TO_RATE after the page
// opened is noted in the usage record and hides the rate button.
//
// The prompt sits on the application's root, above the dialogs, and closes
// through the dialog host's ClosePopUpDialog. Once closed it is deaf: a late answer
// of the links list or a late time-out does nothing. A second press on the
// first button while the links list is on its way is ignored (the status line
// goes on telling the wait). An answer without a usable web address counts as
// a failed connection.
class RatingDialog : public Node, public IEscapeButton
{
    Q_OBJECT

public:
    static constexpr qint64 MINIMUM_TIME_TO_RATE = 20000;
    static constexpr qreal m_buttonMargin = 14;
    static constexpr int m_timeoutConnectionTime = 10000;
    static constexpr int STATUS_TICK_MS = 1000;
    static constexpr int STATUS_TICKS = 10;
    static constexpr int PAGE_OPENED_DELAY_MS = 2000;
    static inline const QString ART = QStringLiteral("RatingDialog_art");
    static inline const QString NO_CONNECTION_TEXT = QStringLiteral("Please connect to the Internet and try again.");

    static inline const QString READY = QStringLiteral("ready");
    static inline const QString GETTING_URL = QStringLiteral("getting_submit_rating_URL");
    static inline const QString OPENING_URL = QStringLiteral("opening_submit_rating_URL");
    static inline const QString WAITING = QStringLiteral("waiting_for_user_response");

    // How the prompt ended (for whoever watches it; it is stored nowhere).
    enum class Outcome { Later, RatedCounted, RatedTooSoon, NotRated, ConnectionFailed };

    explicit RatingDialog(UiServices ui, QGraphicsItem* parent = nullptr);
    ~RatingDialog() override;

    // Makes the first pair of buttons; `buttonToHide` goes when a rating counts.
    void Init(Node* buttonToHide);
    void SetStatusText(const QString& text);
    void SetMainText(const QString& text);
    const StatesList& GetState() const { return m_state; }
    QString StateName() const { return m_state.GetCurrentStateName(); }
    QString StatusText() const { return m_statusText; }
    QString MainText() const;
    bool IsClosed() const { return m_bClosed; }

    // The buttons by their labels' roles (none before they are made).
    SimpleButtonExtended* RateNowButton() const { return m_buttonRateNow; }
    SimpleButtonExtended* RateLaterButton() const { return m_buttonRateLater; }
    SimpleButtonExtended* RatedYesButton() const { return m_buttonRatingWasSubmitted; }
    SimpleButtonExtended* RatedNoButton() const { return m_buttonRatingWasNotSubmitted; }
    // Escape: "Rate Later" in the first pair, "No, I didn't rate" in the second.
    ArtButton* EscapeButton() const override;

    // The button presses (also what a release of each button does).
    void OnRateNow();
    void OnRateLater();
    void OnRatedYes();
    void OnRatedNo();

signals:
    void Closed(RatingDialog::Outcome outcome);

private:
    // Two buttons: the first at (0, 30), the second straight below it,
    // m_buttonMargin apart. Both react on release.
    void MakeButtonPair(SimpleButtonExtended*& first, SimpleButtonExtended*& second, const QString& firstArt,
                        const QString& firstLabel, const QString& secondArt, const QString& secondLabel);
    void OnStatusTick();
    void OnLinksListFinished();
    void OnRatingsPageProbablyOpened();
    void ConnectionFailed(const QString& reason);
    void Close(Outcome outcome);

    UiServices m_ui;
    StatesList m_state;
    ArtClip* m_art = nullptr;
    TextNode* m_mainTextField = nullptr;
    TextNode* m_statusTextField = nullptr;
    QString m_statusText;
    QPointer<Node> m_objectToHideOnSuccess;
    SimpleButtonExtended* m_buttonRateNow = nullptr;
    SimpleButtonExtended* m_buttonRateLater = nullptr;
    SimpleButtonExtended* m_buttonRatingWasSubmitted = nullptr;
    SimpleButtonExtended* m_buttonRatingWasNotSubmitted = nullptr;
    Timer* m_connectionStatusTimer = nullptr;
    int m_nStatusTicks = 0;
    HttpGet* m_ratingInfoLoader = nullptr;
    Timer* m_pageOpenedDelay = nullptr;
    qint64 m_timeWhenRatingPageOpened = 0;
    bool m_bClosed = false;
};
