/*
 * Walks the user through rating the app as a one-way chain of states: ready, getting the address,
 * opening the page, waiting for an answer. The first button starts a download of the links list;
 * its result either opens the store page or ends the prompt as a failed connection. A short delay
 * after the opening swaps the first pair of buttons for the yes/no pair. Every ending goes through
 * Close, which stops the timers and the download and reports one outcome. The handlers check the
 * closed flag and the state first, so late signals and repeated presses fall through.
 */
#include "rating/RatingDialog.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/HttpGet.h"
#include "platform/TextNode.h"
#include "platform/Timer.h"
#include "rating/StoreLinks.h"
#include "furniture/AlertBox.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/Tracer.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/OutsideLinks.h"

namespace {
const QPointF FIRST_BUTTON_AT(0, 30);
}

RatingDialog::RatingDialog(UiServices ui, QGraphicsItem* parent)
    : Node(parent), m_ui(std::move(ui)), m_state(QStringLiteral("RatingDialog"))
{
    // The names are registered before the first change, so that every state used below is known to
    // the list.
    for (const QString& name : {READY, GETTING_URL, OPENING_URL, WAITING})
        m_state.AddValidState(name);
    m_state.change(READY);

    m_art = qobject_cast<ArtClip*>(ArtLibrary::Create(ART));
    if (m_art) {
        AddChild(m_art);
        m_mainTextField = m_art->TextField(QStringLiteral("m_mainTextField"));
        m_statusTextField = m_art->TextField(QStringLiteral("m_statusTextField"));
    }
    SetStatusText(QString());
}

RatingDialog::~RatingDialog() = default;

void RatingDialog::Init(Node* buttonToHide)
{
    m_objectToHideOnSuccess = buttonToHide;
    // A second call only replaces the object to hide; the buttons and their connections are made
    // once.
    if (m_buttonRateNow)
        return;
    MakeButtonPair(m_buttonRateNow, m_buttonRateLater, QStringLiteral("RateNowButton_art"),
                   QStringLiteral("Thank you for your support!"), QStringLiteral("RateNeverButton_art"),
                   QStringLiteral("Rate Later"));
    connect(m_buttonRateNow, &SimpleButtonExtended::Released, this, &RatingDialog::OnRateNow);
    connect(m_buttonRateLater, &SimpleButtonExtended::Released, this, &RatingDialog::OnRateLater);
}

void RatingDialog::MakeButtonPair(SimpleButtonExtended*& first, SimpleButtonExtended*& second,
                                  const QString& firstArt, const QString& firstLabel, const QString& secondArt,
                                  const QString& secondLabel)
{
    first = new SimpleButtonExtended(firstArt, firstLabel, QStringLiteral("1"));
    first->setPos(FIRST_BUTTON_AT);
    AddChild(first);
    second = new SimpleButtonExtended(secondArt, secondLabel, QStringLiteral("2"));
    // The positions are the buttons' centres, so half of each height counts. Heights of 60 and 50
    // give 30 + 25 + 14 = 69, which puts the second button at y 99.
    const qreal below = first->DisplayedHeight() / 2 + second->DisplayedHeight() / 2 + m_buttonMargin;
    second->setPos(FIRST_BUTTON_AT.x(), FIRST_BUTTON_AT.y() + below);
    AddChild(second);
}

void RatingDialog::SetStatusText(const QString& text)
{
    // Kept apart from the text field because OnStatusTick builds on it, and the art may have no
    // such field.
    m_statusText = text;
    if (m_statusTextField)
        m_statusTextField->SetText(text);
}

void RatingDialog::SetMainText(const QString& text)
{
    if (m_mainTextField)
        m_mainTextField->SetText(text);
}

QString RatingDialog::MainText() const { return m_mainTextField ? m_mainTextField->GetText() : QString(); }

void RatingDialog::OnRateNow()
{
    // Only the first press asks; the status line already tells the wait.
    if (m_bClosed || !m_state.IsStateName(READY))
        return;
    // Nothing returns to READY after this, so a prompt makes at most one status timer and one
    // download.
    m_state.change(GETTING_URL);
    SetStatusText(QStringLiteral("connecting "));

    m_nStatusTicks = 0;
    m_connectionStatusTimer = new Timer(this);
    m_connectionStatusTimer->SetInterval(STATUS_TICK_MS);
    connect(m_connectionStatusTimer, &Timer::Timeout, this, &RatingDialog::OnStatusTick);
    m_connectionStatusTimer->Start();

    // The job's own time-out is the connection time-out: no answer in time
    // finishes it as failed, like a network error does.
    m_ratingInfoLoader = new HttpGet(this);
    connect(m_ratingInfoLoader, &HttpGet::Finished, this, &RatingDialog::OnLinksListFinished);
    // The wall clock makes the address differ from one request to the next; the time-out of 10000
    // ms matches the ten status ticks of 1000 ms.
    m_ratingInfoLoader->Start(StoreLinks::LinksListUrl(Clock::WallNowMs()), m_timeoutConnectionTime);
}

void RatingDialog::OnStatusTick()
{
    SetStatusText(m_statusText + QLatin1Char('.'));
    // The count is not reset when the status text changes, so ten dots are shared by all the
    // lines. If the list arrives after three, seven remain for "opening" and "waiting" together.
    if (++m_nStatusTicks >= STATUS_TICKS && m_connectionStatusTimer)
        m_connectionStatusTimer->Stop();
}

void RatingDialog::OnLinksListFinished()
{
    if (m_bClosed || !m_ratingInfoLoader || !m_state.IsStateName(GETTING_URL))
        return;
    switch (m_ratingInfoLoader->GetResult()) {
    case HttpGet::Result::Failed: ConnectionFailed(m_ratingInfoLoader->Reason()); return;
    case HttpGet::Result::Done: break;
    default: return;  // cancelled: the prompt is going away
    }
    // A finished download is not enough: the answer must also hold a usable address under this
    // store's key, or it ends like a network failure.
    const StoreLinks::StorePage page = StoreLinks::FindStorePage(m_ratingInfoLoader->Answer(), StoreLinks::GOOGLE);
    if (!page.Found()) {
        ConnectionFailed(page.reason);
        return;
    }
    m_state.change(OPENING_URL);
    SetStatusText(QStringLiteral("opening "));
    // No browser took the page: the parent is told, and the prompt goes.
    if (!OutsideLinkOpener::Open([url = page.url] { return OutsideLinks::Open(url); }, this)) {
        Close(Outcome::ConnectionFailed);
        return;
    }
    // Taken when the browser accepts the page, so the two seconds before the question appears
    // count towards the minimum time.
    m_timeWhenRatingPageOpened = Clock::NowMs();
    m_pageOpenedDelay = new Timer(this);
    m_pageOpenedDelay->SetSingleShot(true);
    connect(m_pageOpenedDelay, &Timer::Timeout, this, &RatingDialog::OnRatingsPageProbablyOpened);
    m_pageOpenedDelay->Start(PAGE_OPENED_DELAY_MS);
}

void RatingDialog::OnRatingsPageProbablyOpened()
{
    // The state check keeps the second pair from being made twice. The first pair must exist by
    // now, so Init has to come before the first press.
    if (m_bClosed || m_state.IsStateName(WAITING))
        return;
    m_state.change(WAITING);
    SetStatusText(QStringLiteral("waiting for the rating feedback "));
    m_buttonRateNow->setVisible(false);
    m_buttonRateLater->setVisible(false);
    m_buttonRateNow->SetButtonEnabled(false);
    m_buttonRateLater->SetButtonEnabled(false);
    MakeButtonPair(m_buttonRatingWasSubmitted, m_buttonRatingWasNotSubmitted, QStringLiteral("Rated_YES_art"),
                   QStringLiteral("Yes, I rated this App!"), QStringLiteral("RateNeverButton_art"),
                   QStringLiteral("No, I didn't rate this App."));
    connect(m_buttonRatingWasSubmitted, &SimpleButtonExtended::Released, this, &RatingDialog::OnRatedYes);
    connect(m_buttonRatingWasNotSubmitted, &SimpleButtonExtended::Released, this, &RatingDialog::OnRatedNo);
}

void RatingDialog::OnRateLater()
{
    // The first pair only: once the second pair shows, the first is gone.
    if (m_bClosed || m_state.IsStateName(WAITING))
        return;
    Close(Outcome::Later);
}

void RatingDialog::OnRatedYes()
{
    if (m_bClosed || !m_state.IsStateName(WAITING))
        return;
    // The limit itself is still too soon: with the page opened at 5000, a yes at 25000 is not
    // counted and one at 25001 is. An early yes closes the prompt without a note in the usage
    // record, and the rate button stays visible.
    if (Clock::NowMs() - m_timeWhenRatingPageOpened > MINIMUM_TIME_TO_RATE) {
        if (m_ui.state)
            m_ui.state->NoteRatingConfirmed();
        if (m_objectToHideOnSuccess)
            m_objectToHideOnSuccess->setVisible(false);
        Close(Outcome::RatedCounted);
    } else {
        Close(Outcome::RatedTooSoon);
    }
}

void RatingDialog::OnRatedNo()
{
    if (m_bClosed || !m_state.IsStateName(WAITING))
        return;
    Close(Outcome::NotRated);
}

void RatingDialog::ConnectionFailed(const QString& reason)
{
    // Logged in detail here, while the user gets one fixed text whatever the reason.
    SuperTracer::Log(QStringLiteral("RatingDialog: connection failed: ") + reason, 50);
    // The prompt goes before the alert comes up, so the two don't compete. m_ui is read after this
    // call, so the prompt must still exist when Close returns.
    Close(Outcome::ConnectionFailed);
    AlertBox::ShowCentredOn(m_ui.dialogs, nullptr, AlertBox::OK, NO_CONNECTION_TEXT);
}

void RatingDialog::Close(Outcome outcome)
{
    if (m_bClosed)
        return;
    // Set before anything is stopped or announced, so that a Finished signal from the cancelled
    // download, or a Closed listener calling back, finds the prompt already closed and a second
    // outcome can't be sent.
    m_bClosed = true;
    if (m_connectionStatusTimer) {
        m_connectionStatusTimer->Stop();
        m_connectionStatusTimer->deleteLater();
        m_connectionStatusTimer = nullptr;
    }
    if (m_pageOpenedDelay)
        m_pageOpenedDelay->Stop();
    if (m_ratingInfoLoader)
        m_ratingInfoLoader->Cancel();
    // The second pair is null unless the waiting state was reached, and the first is null before
    // Init.
    for (SimpleButtonExtended* button :
         {m_buttonRateNow, m_buttonRateLater, m_buttonRatingWasSubmitted, m_buttonRatingWasNotSubmitted})
        if (button)
            button->SetButtonEnabled(false);
    // Listeners hear the outcome before the host is asked to take the prompt away.
    emit Closed(outcome);
    if (m_ui.dialogs)
        m_ui.dialogs->ClosePopUpDialog(this);
}

ArtButton* RatingDialog::EscapeButton() const
{
    // Follows the pair on show, because the first pair still exists after it is hidden.
    if (m_state.IsStateName(WAITING))
        return m_buttonRatingWasNotSubmitted;
    return m_buttonRateLater;
}
