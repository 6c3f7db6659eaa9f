/*
 * Runs one game, from loading to the results dialog, as a state machine stepped by display frames.
 * The start-up timer builds the pages and sound managers, waits until the sounds have settled, and
 * then Init and the frame ticker take over. OnFrame moves from state to state, while a judged tap
 * comes in through RightAnswerGiven or WrongAnswerGiven, is recorded, and leads on to the next
 * question or back to waiting. m_pages owns the pages; their views move between a hidden store and
 * the pages layer. ReplayThisGame drops the pages and the meter and starts the timer again.
 */
#include "game/PagesScreen.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "game/IGamePage.h"
#include "game/IProgressMeter.h"
#include "game/QuizBackgrounds.h"
#include "game/ResultsDialog.h"
#include "game/WrongAnswerSearch.h"
#include "media/SoundAsset.h"
#include "media/SoundManager.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"
#include "ui/Settings.h"
#include "ui/Settings.h"
#include "ui/Utils.h"
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <utility>

// The base class takes services.ui before the rest is moved into m_services. After that the
// parameter is spent, so the body reads m_services and m_ui.
PagesScreen::PagesScreen(GameServices services, const Skin& skin, QList<PageVirtualXMLdata> pages, QList<int> allowedKeys,
                         bool customWords, GamePieces pieces)
    : IMobileView(services.ui)
    , m_services(std::move(services))
    , m_skin(skin)
    , m_pageRecords(std::move(pages))
    , m_allowedKeys(std::move(allowedKeys))
    , m_bCustomWords(customWords)
    , m_pieces(std::move(pieces))
    , m_state(QStringLiteral("PagesScreen"))
{
    // A state has to be registered here before ChangeState can enter it.
    for (const QString& name : {STATE_LOADING_MEDIA, STATE_INITIALIZING, STATE_OPENING_SEQUENCE,
                                STATE_MOVE_TO_NEXT_QUESTION, STATE_WAITING_FOR_ANSWER, STATE_RIGHT_ROBOT_TALKS})
        m_state.AddValidState(name);
    // The two delay states carry a time limit, which OnFrame polls with IsCurrentStateTimedout.
    m_state.AddValidState(STATE_RIGHT_SMALL_DELAY, RIGHT_ANSWER_DELAY_MS);
    m_state.AddValidState(STATE_WRONG_ROBOT_SAYS_WRONG);
    m_state.AddValidState(STATE_WRONG_SMALL_DELAY, WRONG_ANSWER_DELAY_MS);
    m_state.AddValidState(STATE_SHOWING_RESULTS);
    ChangeState(STATE_LOADING_MEDIA);

    // Bottom to top: background, pages, controls.
    m_bkgLayer = new Node(this);
    m_pagesLayer = new Node(this);
    m_controlsLayer = new Node(this);
    // Holds the views of pages that are not up. As the store is hidden, nothing in it is drawn,
    // whatever a page's own state.
    m_pageStore = new Node(this);
    m_pageStore->setVisible(false);

    const QSizeF screen = GetLayout().size();
    if (m_pieces.makeControlsPanel) {
        m_controlsPanel = m_pieces.makeControlsPanel(this);
        if (m_controlsPanel) {
            m_controlsLayer->AddChild(m_controlsPanel);
            // The panel is placed by its centre: on a screen 700 high, a panel of 80 goes to y =
            // 660 and its foot meets the bottom edge.
            m_controlsPanel->setPos(screen.width() / 2, screen.height() - m_controlsPanel->DisplayedHeight() / 2);
        }
    }

    m_defaultPageType = ReadSetting(QStringLiteral("defaultPageType"), PageVirtualXMLdata::QUIZ_PAGE_TYPE);
    m_defaultBkgName = ReadSetting(QStringLiteral("defaultBkgName"), QStringLiteral("QuizBkg2"));
    m_defaultQuizType = ReadSetting(QStringLiteral("defaultQuizType"), QStringLiteral("MC"));
    m_defaultNanswers = ReadSetting(QStringLiteral("defaultnAnswers"), QStringLiteral("4"));
    m_defaultAnswerClassName = ReadSetting(QStringLiteral("defaultAnswerClassName"), QStringLiteral("Answer1Line"));
    m_autoplayQuestionSound = ReadSetting(QStringLiteral("autoplayQuestionSound"), QStringLiteral("Y"));
    // The art files of the pages and the meter are parsed on workers while
    // the pages are built, so that the first frames draw without parsing them.
    ArtLibrary::PrepareRenderersAsync({m_defaultBkgName, m_defaultAnswerClassName, m_skin.getProgressMeterElementClass()});
    if (const auto& xml = m_services.document)
        for (const QString& id : xml->ExtraSounds())
            if (!id.isEmpty())
                m_extraSoundIDs.append(id);

    // Connected but not started: OnStartUpTick starts the frames once the sounds have settled, so
    // the state machine stands still until then.
    m_frames = new FrameTicker(this);
    connect(m_frames, &FrameTicker::Tick, this, &PagesScreen::OnFrame);
    m_randomEffectTimer = new Timer(this);
    connect(m_randomEffectTimer, &Timer::Timeout, this, &PagesScreen::OnRandomEffect);
    m_startUpTimer = new Timer(this);
    connect(m_startUpTimer, &Timer::Timeout, this, &PagesScreen::OnStartUpTick);
    m_startUpTimer->Start(m_ui.GetSettings().m_startUpDelay);
    ShowBackdrop(true);
}

PagesScreen::~PagesScreen()
{
    // Pages go before the layers that hold them.
    m_pages.clear();
}

QString PagesScreen::ReadSetting(const QString& name, const QString& fallback) const
{
    const auto& xml = m_services.document;
    // The fallback is for a missing document or a missing setting; a setting that is present but
    // empty is returned as it is.
    if (!xml || !xml->HasSetting(name))
        return fallback;
    return xml->Setting(name);
}

Layout& PagesScreen::GetLayout() const { return *m_ui.layout; }

int PagesScreen::AnswerTextCase() const { return m_ui.GetSettings().GetAnswerTextCase(); }

IGamePage* PagesScreen::PageAt(int i) const
{
    // An index outside the list, such as -1 before the first question, gives null.
    return i >= 0 && i < int(m_pages.size()) ? m_pages[size_t(i)].get() : nullptr;
}

bool PagesScreen::IsRunning() const { return m_frames->IsRunning(); }

bool PagesScreen::ChangeState(const QString& name)
{
    if (!m_state.change(name))
        return false;
    // Reset just when the change is accepted. OnFrame counts up before it looks at the state, so
    // the first frame in a new state sees 1.
    m_nUpdatesViewSameState = 0;
    return true;
}

// ---- start-up

void PagesScreen::OnStartUpTick()
{
    // The first tick builds the pages and with them the list of sounds to load; later ticks poll
    // until the loading has settled.
    if (!m_bPagesBuilt) {
        BuildPages();
        return;  // readiness is looked at from the next tick on
    }
    if (InitialAssetsReady()) {
        m_startUpTimer->Stop();
        // Pages are left out before Init and the first frame, so that the page list and the
        // meter's count are final when the first question comes up.
        LeaveOutPagesWithoutSound();
        Init();
        m_frames->Start();
    }
}

bool PagesScreen::InitialAssetsReady() const
{
    // Settled: every sound has loaded or failed. A failed word sound leaves its
    // page out rather than keeping the game waiting.
    for (const SoundManager* sounds : {m_soundManager, m_extraSoundManager})
        if (sounds && !sounds->IsSettled())
            return false;
    // A manager that was never made, because no sound was asked for, does not hold the game up.
    return true;
}

void PagesScreen::LeaveOutPagesWithoutSound()
{
    if (!m_soundManager)
        return;
    // Runs after the sounds have settled, so an asset that is not ready has failed. A page whose
    // question sound has no asset at all is kept.
    const auto silent = [this](const std::unique_ptr<IGamePage>& page) {
        const SoundAsset* sound = m_soundManager->GetAsset(m_pageSounds.value(page.get()));
        return sound && !sound->IsReady();
    };
    // Keeps the order of the remaining pages, shuffled or not: with B silent, A B C becomes A C B,
    // and the tail is then erased.
    const auto firstSilent = std::stable_partition(m_pages.begin(), m_pages.end(),
                                                   [&silent](const auto& page) { return !silent(page); });
    if (firstSilent == m_pages.end())
        return;
    for (auto it = firstSilent; it != m_pages.end(); ++it) {
        if ((*it)->IsQuizPage())
            --m_nQuizPages;
        // m_pageSounds is keyed by the raw page pointer, so the entry must go before the erase
        // below destroys the page.
        m_pageSounds.remove(it->get());
        (*it)->View()->setVisible(false);
    }
    m_pages.erase(firstSilent, m_pages.end());
    // The meter counts the questions that are played.
    DropMeter();
    MakeMeter();
    // The page now in front may not be the one BuildPages gave a background to.
    if (!m_pages.empty())
        m_pages.front()->Init();
}

void PagesScreen::BuildPages()
{
    m_soundsDirectory = ReadSetting(QStringLiteral("soundsDirectory"), QStringLiteral("audio/SightWords"));
    const QString wordsDir = m_bCustomWords ? Paths::StorageDirUrl() : m_soundsDirectory;

    // This is a copy, because the list of missed words is emptied next to collect the misses of
    // the new round. A word missed twice is in it twice, which makes no difference to contains().
    const QList<int> keysToPlay =
        m_quizPhase == QuizPhase::QUIZ_PHASE_PROBLEM_QUESTIONS ? m_problemPagesList : m_allowedKeys;
    m_problemPagesList.clear();

    m_pages.clear();
    m_pageSounds.clear();
    m_nQuizPages = 0;
    m_buildFigures = BuildFigures();
    // The search lives for this build alone; after the reset below, SearchWrongAnswers returns an
    // empty list.
    m_wrongAnswerSearch = std::make_unique<WrongAnswerSearch>(m_services.data.GetDB(), m_ui.state->SelectedLevelKey());
    QElapsedTimer timer;
    timer.start();
    int quizOrdinal = 0;
    for (int i = 0; i < m_pageRecords.size(); ++i) {
        const PageVirtualXMLdata& record = m_pageRecords[i];
        const QString type = record.m_type.isEmpty() ? m_defaultPageType : record.m_type;
        const bool quiz = type == PageVirtualXMLdata::QUIZ_PAGE_TYPE;
        // Quiz records that are skipped still use up a number: if the second of three is not among
        // the keys, the other two get 0 and 2. Other pages get -1.
        const int ordinal = quiz ? quizOrdinal++ : -1;
        // The key list filters quiz pages only; pages of another type are always kept.
        if (quiz && !keysToPlay.contains(record.m_ID))
            continue;
        if (!m_pieces.makePage)
            continue;
        std::unique_ptr<IGamePage> page = m_pieces.makePage(*this, record, i, ordinal);
        if (!page)
            continue;
        if (page->IsQuizPage())
            ++m_nQuizPages;
        // The raw pointer is taken before the move below, which leaves `page` empty.
        m_pageSounds.insert(page.get(), record.m_questionSound);
        m_pageStore->AddChild(page->View());
        m_pages.push_back(std::move(page));
    }
    m_bPagesBuilt = true;
    m_wrongAnswerSearch.reset();
    m_buildFigures.pagesMs = timer.nsecsElapsed() / 1e6;
    timer.restart();

    // Needs the final m_nQuizPages, so it comes after the loop; LeaveOutPagesWithoutSound makes a
    // new meter if that number drops.
    MakeMeter();

    if (ReadSetting(QStringLiteral("shuffleQuizPages"), QStringLiteral("0")) != QLatin1String("0")
        && !m_pages.empty()) {
        const int n = int(m_pages.size());
        // Tries five random swaps per page, so 50 for 10 pages. A swap needs two quiz pages, so
        // pages of another type keep their places.
        for (int k = 0; k < n * 5; ++k) {
            const int a = Utils::RandomFromRange(0, n - 1);
            const int b = Utils::RandomFromRange(0, n - 1);
            if (m_pages[size_t(a)]->IsQuizPage() && m_pages[size_t(b)]->IsQuizPage())
                std::swap(m_pages[size_t(a)], m_pages[size_t(b)]);
        }
    }

    // The first page gets its background now, and its pictures are drawn on
    // workers while the sounds load, so that the frame that shows the first
    // question has little left to draw.
    if (!m_pages.empty()) {
        // Follows the shuffle, since the page in front is known only now.
        m_pages.front()->Init();
        ArtClip::PrerenderAllAsync(m_pages.front()->View());
        PrepareFirstPageLater(m_pages.front()->View());
    }

    // Comes after the pages because building them fills m_requiredSoundIDs through RequestSound.
    // An existing manager is kept when a replay builds the pages again.
    if (!m_soundManager && !m_requiredSoundIDs.isEmpty())
        m_soundManager = new SoundManager(wordsDir, m_requiredSoundIDs,
                                          m_bCustomWords ? SoundAsset::KIND_CUSTOM_SOUND : SoundAsset::KIND_SOUND, this);
    // The data file's extra sounds are packaged files, also in a custom-list game.
    if (!m_extraSoundManager && !m_extraSoundIDs.isEmpty())
        m_extraSoundManager = new SoundManager(m_soundsDirectory, m_extraSoundIDs, SoundAsset::KIND_SOUND, this);
    // The timer was restarted after the page loop, so this figure also covers the shuffle, the
    // first page's background and the making of the sound managers.
    m_buildFigures.meterMs = timer.nsecsElapsed() / 1e6;
}

void PagesScreen::MakeMeter()
{
    if (!m_pieces.makeMeter)
        return;
    m_meterNode = m_pieces.makeMeter(*this, m_skin, GetLayout());
    // Both pointers name the same object: the node for placing it, the interface for driving it. A
    // node that is not a meter is deleted below, and a null one passes through the same branch
    // without effect.
    m_meter = dynamic_cast<IProgressMeter*>(m_meterNode);
    if (m_meter) {
        const QPointF size = GetLayout().GetProgressMeterSize();
        m_meter->Init(QSizeF(size.x(), size.y()), m_nQuizPages, QPointF(20, 7));
        const qreal panelHeight = m_controlsPanel ? m_controlsPanel->DisplayedHeight() : 0;
        // The meter's y is the top edge of the controls panel, or the bottom of the screen when
        // there is no panel.
        m_meterNode->setPos(GetLayout().GetProgressMeterPosition().x(), GetLayout().size().height() - panelHeight);
        m_controlsLayer->AddChild(m_meterNode);
    } else {
        delete m_meterNode;
        m_meterNode = nullptr;
    }
}

void PagesScreen::RequestSound(const QString& soundID)
{
    if (!soundID.isEmpty())
        m_requiredSoundIDs.append(soundID);
}

void PagesScreen::PlaySoundByName(const QString& soundID)
{
    // Word sounds are looked up first; an ID the word manager does not have goes to the manager of
    // the extra sounds.
    SoundManager* sounds = m_soundManager && m_soundManager->GetAsset(soundID) ? m_soundManager : m_extraSoundManager;
    if (!sounds)
        return;
    const PlaybackChannelPtr playing = sounds->playSound(soundID);
    // The response timer hears of the word only when DisplayQuestion autoplays it and the playback
    // has begun. Sounds played at other times leave the timing alone.
    if (m_bAutoplaying && playing)
        if (const SoundAsset* asset = sounds->GetAsset(soundID))
            m_responseTimer.WordPlayed(Clock::NowMs(), qint64(asset->LengthMs()));
}

QList<AnswerInfo> PagesScreen::GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                                    const QString& grammaticalType, const QString& firstLetter)
{
    QElapsedTimer timer;
    timer.start();
    QList<AnswerInfo> found = SearchWrongAnswers(quizLayout, exclusion, count, grammaticalType, firstLetter);
    // Adds up over all searches of one build; BuildPages sets the figures back to zero.
    m_buildFigures.queriesMs += timer.nsecsElapsed() / 1e6;
    ++m_buildFigures.searches;
    return found;
}

QList<AnswerInfo> PagesScreen::SearchWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                                  const QString& grammaticalType, const QString& firstLetter)
{
    if (!m_wrongAnswerSearch)
        return {};
    QList<AnswerInfo> found =
        m_wrongAnswerSearch->GetExtraWrongAnswers(quizLayout, exclusion, count, grammaticalType, firstLetter);
    m_buildFigures.statements += m_wrongAnswerSearch->QueriesRun();
    return found;
}

// ---- the game

void PagesScreen::Init()
{
    // This state and the next are entered in the same call, so no frame sees the first one.
    ChangeState(STATE_INITIALIZING);
    m_results.Clear();
    // Both indexes start at -1 because MoveToNextQuestion adds one before it displays, which makes
    // the first question number 0.
    m_questionCounter = -1;
    m_currentPageIndex = -1;
    // The start time serves as the game's ID and goes into the log with each of its taps.
    m_gameId = Clock::WallNowMs();
    m_newlyKnownWords.clear();
    ChangeState(STATE_OPENING_SEQUENCE);
    m_randomEffectPeriod = m_RandomEffectPeriodInitial;
    m_randomEffectTimer->Start(m_randomEffectPeriod);
}

void PagesScreen::OnFrame()
{
    ++m_nUpdatesViewSameState;
    // Read once, so a state entered below is acted on from the next frame: the opening takes one
    // frame, and the following one displays the first question.
    const QString state = m_state.GetCurrentStateName();
    if (state == STATE_OPENING_SEQUENCE) {
        ChangeState(STATE_MOVE_TO_NEXT_QUESTION);
    } else if (state == STATE_MOVE_TO_NEXT_QUESTION) {
        if (IsFirstFrame())
            MoveToNextQuestion();
    } else if (state == STATE_WAITING_FOR_ANSWER) {
        // While the child looks at the question, the next page makes its
        // pictures and background, a piece a frame, so that the frames that
        // fly it in have nothing new to make.
        if (m_nUpdatesViewSameState == PREPARE_NEXT_PAGE_FRAME - 1 && CurrentPage())
            CurrentPage()->PrepareFeedback();
        // The count restarts when a wrong answer leads back to this state, so preparing waits
        // again for its frame. It ends for good when the page reports no pieces left.
        if (m_nUpdatesViewSameState >= PREPARE_NEXT_PAGE_FRAME && m_nextPagePreparing)
            PrepareNextPage();
    } else if (state == STATE_RIGHT_ROBOT_TALKS) {
        ChangeState(STATE_RIGHT_SMALL_DELAY);
    } else if (state == STATE_RIGHT_SMALL_DELAY) {
        if (m_state.IsCurrentStateTimedout())
            ChangeState(STATE_MOVE_TO_NEXT_QUESTION);
    } else if (state == STATE_WRONG_ROBOT_SAYS_WRONG) {
        ChangeState(STATE_WRONG_SMALL_DELAY);
    } else if (state == STATE_WRONG_SMALL_DELAY) {
        // A wrong answer returns to the same question, and taps count again from this moment.
        if (m_state.IsCurrentStateTimedout())
            ChangeState(STATE_WAITING_FOR_ANSWER);
    } else if (state == STATE_SHOWING_RESULTS) {
        if (IsFirstFrame())
            ShowResultsDialog();
    }
}

void PagesScreen::MoveToNextQuestion()
{
    const int lastIndex = int(m_pages.size()) - 1;
    // With no pages, lastIndex is -1 and the game ends at once. With a limit of 5 it ends after
    // index 4, even if more pages follow.
    if (m_currentPageIndex >= lastIndex || m_currentPageIndex >= m_questionsLimit - 1) {
        EndOfGame();
        return;
    }
    ++m_questionCounter;
    ++m_currentPageIndex;
    DisplayQuestion();
}

void PagesScreen::PrepareNextPage()
{
    const int next = m_currentPageIndex + 1;
    // Turns false when there is no next page within the limit or when that page has nothing left
    // to make, which stops the calls from OnFrame.
    m_nextPagePreparing = next < int(m_pages.size()) && next < m_questionsLimit && m_pages[size_t(next)]->PrepareAhead();
}

void PagesScreen::PrepareFirstPageLater(const QObject* page)
{
    // `page` may be deleted before the timer fires, so it is compared and never dereferenced. With
    // this screen as the timer's context, the call is dropped if the screen goes first.
    QTimer::singleShot(0, this, [this, page] {
        // Until its pieces are made, or another page leads (pages rebuilt or left out).
        if (!m_pages.empty() && m_pages.front()->View() == page && m_pages.front()->PrepareAhead())
            PrepareFirstPageLater(page);
    });
}

void PagesScreen::DisplayQuestion()
{
    IGamePage* page = CurrentPage();
    m_pagesLayer->AddChild(page->View());
    page->Init();
    // The answers are sent on their way while the page is still hidden, so they are not seen at
    // rest before the fly-in.
    page->AnimateAllAnswersIN(-1);
    // The previous page goes at once, without a transition.
    const QList<QGraphicsItem*> shown = m_pagesLayer->Children();
    // The new view was added last, so the first one is the previous page. It returns to the hidden
    // store and stays owned by m_pages.
    if (shown.size() > 1)
        m_pageStore->AddChild(shown.first());
    ChangeState(STATE_WAITING_FOR_ANSWER);
    m_nextPagePreparing = true;
    if (m_meter)
        m_meter->UpdateQuestionCounter();
    // Must come before Show, which may autoplay the word and report it to this same timer through
    // PlaySoundByName.
    m_responseTimer.QuestionShown(Clock::NowMs(), page->AnswersFlyInMs());
    m_bAutoplaying = true;
    page->Show();
    m_bAutoplaying = false;
    // Hidden only after the page is visible, so the empty window does not show in between.
    ShowBackdrop(false);
    emit SceneryChanged();
}

QList<QGraphicsItem*> PagesScreen::SceneryItems() const
{
    if (m_backdrop && m_backdrop->isVisible())
        return {m_backdrop};
    const IGamePage* page = CurrentPage();
    if (Node* background = page ? page->Background() : nullptr)
        return {background};
    return {};
}

double PagesScreen::QuizAreaBottom() const
{
    // The meter stands on the controls panel at the bottom of the screen.
    const Layout& layout = GetLayout();
    const qreal panelHeight = m_controlsPanel ? m_controlsPanel->DisplayedHeight() : 0;
    // On a screen 700 high with a panel of 80 and a meter of 100, answers may reach down to y =
    // 520.
    return layout.size().height() - panelHeight - layout.GetProgressMeterSize().y();
}

void PagesScreen::ShowBackdrop(bool visible)
{
    // While no page is up (the start-up ticks, a replay's rebuild) the main
    // colour of the pages' background fills the screen rather than the empty
    // window behind it; a flat fill, so it costs no drawing of scenery.
    if (visible && !m_backdrop) {
        quint32 color = QuizBkg2::COLOR_MAIN;
        // The art is made just to ask for its main colour and is deleted again. Later calls reuse
        // the fill and change only its visibility.
        if (Node* art = ArtLibrary::Create(m_defaultBkgName)) {
            if (auto* background = qobject_cast<QuizBackground*>(art))
                color = background->MainColor();
            delete art;
        }
        auto* fill = new ShapeNode;
        fill->FillRect(QRectF(QPointF(0, 0), GetLayout().size()), QColor::fromRgb(QRgb(0xFF000000u | color)));
        m_backdrop = fill;
        m_bkgLayer->AddChild(m_backdrop);
    }
    if (m_backdrop)
        m_backdrop->setVisible(visible);
    emit SceneryChanged();
}

void PagesScreen::EndOfGame()
{
    // A game without questions leaves no row in the results log.
    const bool answered = m_results.RightCount() + m_results.WrongCount() > 0;
    // A practice round of missed words is not stored as a result.
    if (m_quizPhase != QuizPhase::QUIZ_PHASE_PROBLEM_QUESTIONS && answered)
        SaveQuizResult();
    ChangeState(STATE_SHOWING_RESULTS);
}

void PagesScreen::ShowResultsDialog()
{
    // With the frames stopped, the state machine rests here; a replay starts them again through
    // the start-up timer.
    m_frames->Stop();
    // A quit question still up is answered by the end of the game.
    if (m_quitBox) {
        m_ui.dialogs->RemoveDialog(m_quitBox);
        m_quitBox = nullptr;
    }
    if (!m_pieces.makeResultsDialog)
        return;
    // Practice is offered for missed words only: none after a game without questions.
    Node* dialog =
        m_pieces.makeResultsDialog(m_ui.navigator, unsigned(GetCurrentAccuracy()), m_results.WrongCount() > 0);
    if (!dialog)
        return;
    // Remembered so that CleanUp can take the dialog down with the screen.
    m_resultsDialog = dialog;
    if (auto* results = qobject_cast<::ResultsDialog*>(dialog))
        results->ShowNewlyKnownWords(m_newlyKnownWords);
    dialog->setPos(GetLayout().center());
    m_ui.dialogs->ShowDialog(dialog);
}

// Judging a tap leaves the waiting state, so a second tap before the next question or the end of
// the delay is refused.
bool PagesScreen::isAnswerAllowed() const { return !m_bLeft && m_state.IsStateName(STATE_WAITING_FOR_ANSWER); }

void PagesScreen::RightAnswerGiven()
{
    if (!isAnswerAllowed())
        return;
    // Has to come before RecordAnswerStats: LogAnswer finds out from m_results whether this was
    // the question's first tap.
    UpdateQuizResults(true);
    m_ui.PlayInterfaceSound(QStringLiteral("r"));
    RecordAnswerStats(true);
    ChangeState(STATE_RIGHT_ROBOT_TALKS);
}

void PagesScreen::WrongAnswerGiven()
{
    if (!isAnswerAllowed())
        return;
    UpdateQuizResults(false);
    RecordAnswerStats(false);
    // Gains an entry with each wrong tap; BuildPages reads the list when the practice phase is
    // played.
    if (IGamePage* page = CurrentPage())
        m_problemPagesList.append(page->GetQuestionPrimaryKey());
    m_ui.PlayInterfaceSound(QStringLiteral("w"));
    ChangeState(STATE_WRONG_ROBOT_SAYS_WRONG);
}

void PagesScreen::UpdateQuizResults(bool right)
{
    m_results.Record(m_questionCounter, right);
    if (!m_meter)
        return;
    // The meter's element jumps from the height of the tapped answer.
    qreal offset = 0;
    IGamePage* page = CurrentPage();
    // Negative for an answer above the meter: with the answer at y = 300 and the meter at 620, the
    // offset is -320. Without a tapped answer it stays 0.
    if (QGraphicsItem* answer = page ? page->GetLastAnswerPressed() : nullptr)
        offset = mapFromItem(answer, QPointF(0, 0)).y() - m_meterNode->y();
    m_meter->Update(offset);
}

void PagesScreen::RecordAnswerStats(bool right)
{
    // Taken before the database work, so that the time spent storing is not counted as part of the
    // response.
    const qint64 tapMs = Clock::NowMs();
    // A failed update is not retried: the game goes on and this tap is not counted.
    IGamePage* page = CurrentPage();
    if (!page)
        return;
    m_services.data.Quiz().RecordAnswer(m_ui.state->CurrentProfileId(), page->GetQuestionPrimaryKey(), right);
    LogAnswer(page->GetQuestionPrimaryKey(), right, tapMs);
}

void PagesScreen::LogAnswer(int wordID, bool right, qint64 tapMs)
{
    if (!m_ui.state)
        return;
    // This tap is already in the results: it is the first when it is alone.
    const bool firstTap = m_results.ByQuestion().value(m_questionCounter).size() == 1;
    // A second tap on the same question finds two entries in its list and is logged with firstTap
    // false.
    const AnswerLog::Tap tap{wordID, m_gameId, Clock::WallNow(), right, firstTap, m_responseTimer.ResponseMs(tapMs)};
    const std::optional<AnswerLog::Logged> logged = m_services.data.Answers().Log(m_ui.state->CurrentProfileId(), tap);
    if (!logged || !logged->BecameKnown())
        return;
    // The log knows the word by its ID, so the text comes from the records. Stopping at the first
    // match adds it once even if several records share the ID.
    for (const PageVirtualXMLdata& record : m_pageRecords)
        if (record.m_ID == wordID) {
            m_newlyKnownWords.append(record.m_answerText);
            break;
        }
}

void PagesScreen::OnRandomEffect()
{
    // The additions pile up: with a variation of 1000 and a draw of 0.5, this firing lengthens the
    // period by 500 and the next one starts from there. Init sets it back.
    m_randomEffectPeriod += int(Random::Uniform() * m_RandomEffectPeriodVariation);
    m_randomEffectTimer->Start(m_randomEffectPeriod);
    if (m_meter)
        m_meter->RunRandomEffect();
}

// ---- controls

void PagesScreen::onStopGameButtonClicked()
{
    // One quit question at a time, and none after the screen has been left.
    if (m_bLeft || m_quitBox || !m_pieces.makeMessageBox)
        return;
    // The box keeps the callback, so the guarded pointer covers an answer that comes after this
    // screen is gone.
    QPointer<PagesScreen> self(this);
    Node* box = m_pieces.makeMessageBox(this, QStringLiteral("YESNO"), QUIT_QUESTION, [self](const QString& button) {
        if (self)
            self->OnQuitAnswer(button);
    });
    if (!box)
        return;
    m_quitBox = box;
    box->setPos(GetLayout().center());
    m_ui.dialogs->ShowDialog(box);
}

void PagesScreen::OnQuitAnswer(const QString& button)
{
    // The box removes itself after this callback; forgetting it first keeps CleanUp from removing
    // it as well.
    m_quitBox = nullptr;
    if (m_bLeft || button != QLatin1String("YES") || !m_services.currentGame || m_services.currentGame() != this)
        return;
    // Timers and dialogs are stopped before the navigator is called, as that call takes the app to
    // another screen.
    CleanUp();
    m_ui.navigator->OnPagesScreen_BackToOpeningScreen();
}

void PagesScreen::OnShakeButton()
{
    m_ui.PlayInterfaceSound(QStringLiteral("start"));
    // A page is shaken only while its view is on show, not while it lies in the store.
    if (IGamePage* page = CurrentPage(); page && page->View()->parentItem() == m_pagesLayer)
        page->ShakeIt();
    if (m_meter)
        m_meter->ShakeIt();
}

// ---- replay and leaving

void PagesScreen::ReplayThisGame(int phase)
{
    m_bLeft = false;
    // Set before the timer starts, because BuildPages picks the words to play by this phase.
    m_quizPhase = phase;
    DropMeter();
    m_results.Clear();
    DropPages();
    m_currentPageIndex = -1;
    m_questionCounter = -1;
    ShowBackdrop(true);
    ChangeState(STATE_LOADING_MEDIA);
    // The first tick finds m_bPagesBuilt false and builds anew, by the same path as the first
    // start.
    m_startUpTimer->Start(m_ui.GetSettings().m_startUpDelay);
}

void PagesScreen::DropMeter()
{
    if (!m_meterNode)
        return;
    // Leaves the scene at once, while the object itself is deleted later from the event loop. Both
    // pointers are cleared because they name the same object.
    m_meterNode->RemoveFromParent();
    m_meterNode->deleteLater();
    m_meterNode = nullptr;
    m_meter = nullptr;
}

void PagesScreen::DropPages()
{
    for (auto& page : m_pages)
        page->View()->setVisible(false);
    m_pages.clear();
    // The keys are pointers to the pages just destroyed, so the map is emptied with them. The
    // missed words stay, since the next build may need them.
    m_pageSounds.clear();
    m_nQuizPages = 0;
    m_bPagesBuilt = false;
}

void PagesScreen::RemoveDialogs()
{
    // Loops over the addresses so that the members themselves are cleared. A dialog that has
    // already been deleted reads as null and is skipped.
    for (QPointer<Node>* dialog : {&m_quitBox, &m_resultsDialog}) {
        if (*dialog)
            m_ui.dialogs->RemoveDialog(*dialog);
        *dialog = nullptr;
    }
}

void PagesScreen::CleanUp()
{
    m_randomEffectTimer->Stop();
    m_startUpTimer->Stop();
    m_frames->Stop();
    // Nothing this screen opened outlives it.
    RemoveDialogs();
    // From here on taps, the stop button and a late quit answer are ignored, until ReplayThisGame
    // clears the flag.
    m_bLeft = true;
}

bool PagesScreen::SaveQuizResult() const
{
    // Stored under the selected level's results-log name.
    const QString levelName =
        m_services.data.levels ? m_services.data.levels->ResultsLogName(m_ui.state->SelectedLevelKey()) : QString();
    // The counts are taps, not questions: one missed once and then answered right adds one to
    // each.
    return m_services.data.Quiz().SaveQuizResult(m_ui.state->CurrentProfileId(), Clock::WallNow(), m_results.RightCount(), m_results.WrongCount(),
                                                 levelName);
}

ArtButton* PagesScreen::EscapeButton() const
{
    // Null when there is no panel or when the panel is of another class, such as one supplied by a
    // test.
    const auto* panel = qobject_cast<const ::ControlsPanel*>(m_controlsPanel);
    return panel ? panel->BackControl() : nullptr;
}
