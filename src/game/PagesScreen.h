#pragma once
#include "data/PageVirtualXMLdata.h"
#include "game/GamePieces.h"
#include "game/GameServices.h"
#include "game/GameResults.h"
#include "game/IGameProgress.h"
#include "game/IPageHost.h"
#include "game/QuizPhase.h"
#include "game/ResponseTimer.h"
#include "game/Skin.h"
#include "furniture/PanelOwners.h"
#include "ui/IMobileView.h"
#include "ui/StatesList.h"
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class FrameTicker;
class IGamePage;
class IProgressMeter;
class SoundManager;
class Timer;
class WrongAnswerSearch;

// The full-screen view on which one game is played. It builds one page per
// selected word, waits until every word sound has loaded or failed (a page
// whose sound failed is left out), then runs the game as
// a per-frame state machine: one page at a time, taps judged by the page's
// puzzle, feedback sounds, per-word counts in the database, the progress
// meter, and at the end the saved result and the results dialog. Replays reuse
// the same screen.
class PagesScreen : public IMobileView, public IPageHost, public IGameProgress, public IGameControlsOwner
{
    Q_OBJECT
public:
    static inline const QString STATE_LOADING_MEDIA = QStringLiteral("loadingMedia");
    static inline const QString STATE_INITIALIZING = QStringLiteral("initializing");
    static inline const QString STATE_OPENING_SEQUENCE = QStringLiteral("openingSequence");
    static inline const QString STATE_MOVE_TO_NEXT_QUESTION = QStringLiteral("moveToNextQuestion-1");
    static inline const QString STATE_WAITING_FOR_ANSWER = QStringLiteral("waitingForAnswer");
    static inline const QString STATE_RIGHT_ROBOT_TALKS = QStringLiteral("handleRightAnswer-1-robot_talks");
    static inline const QString STATE_RIGHT_SMALL_DELAY = QStringLiteral("handleRightAnswer-2-small_delay");
    static inline const QString STATE_WRONG_ROBOT_SAYS_WRONG = QStringLiteral("handleWrongAnswer-1-robot_says_wrong");
    static inline const QString STATE_WRONG_SMALL_DELAY = QStringLiteral("handleWrongAnswer-3-small_delay");
    static inline const QString STATE_SHOWING_RESULTS = QStringLiteral("showingResultsDialog");

    static constexpr int RIGHT_ANSWER_DELAY_MS = 1000;
    static constexpr int WRONG_ANSWER_DELAY_MS = 100;
    static constexpr int m_RandomEffectPeriodInitial = 5000;
    static constexpr int m_RandomEffectPeriodVariation = 500;
    static constexpr int m_questionsLimit = 1000;
    static inline const QString QUIT_QUESTION = QStringLiteral("Are you sure you want to quit this quiz?");

    PagesScreen(GameServices services, const Skin& skin, QList<PageVirtualXMLdata> pages, QList<int> allowedKeys,
                bool customWords, GamePieces pieces = GamePieces::Default());
    ~PagesScreen() override;

    // The screen contract. The layout is fixed for a game; resizes change nothing.
    void UpdateLayout() override {}
    bool FollowsWindowSize() const override { return false; }
    // The shown page's background, or the flat backdrop while no page is up.
    QList<QGraphicsItem*> SceneryItems() const override;
    // The backdrop or the page's background fills the screen.
    bool PaintsWholeScreen() const override { return !SceneryItems().isEmpty(); }
    void CleanUp() override;
    // Escape: the panel's Home button (the quit question).
    ArtButton* EscapeButton() const override;
    void OnHelp() override {}
    // Called by the application when the screen is left; nothing to reset.
    void ResetQuiz() {}

    // Rebuilds the game from the same records and starts it again: all words
    // (QUIZ_PHASE_ALL_REPEAT) or only the words missed (QUIZ_PHASE_PROBLEM_QUESTIONS).
    void ReplayThisGame(int phase);
    int GetCurrentAccuracy() const { return m_results.Accuracy(); }

    // What pages and puzzles ask of the game.
    Layout& GetLayout() const override;
    double QuizAreaBottom() const override;
    int AnswerTextCase() const override;
    QString DefaultPageType() const override { return m_defaultPageType; }
    QString DefaultBkgName() const override { return m_defaultBkgName; }
    QString DefaultQuizType() const override { return m_defaultQuizType; }
    int DefaultNanswers() const override { return m_defaultNanswers.toInt(); }
    QString DefaultAnswerClassName() const override { return m_defaultAnswerClassName; }
    bool AutoplayQuestionSound() const override { return m_autoplayQuestionSound == QLatin1String("Y"); }
    QList<AnswerInfo> GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                           const QString& grammaticalType,
                                           const QString& firstLetter = QString()) override;
    void RequestSound(const QString& soundID) override;
    void PlaySoundByName(const QString& soundID) override;
    bool isAnswerAllowed() const override;
    void RightAnswerGiven() override;
    void WrongAnswerGiven() override;

    // What the progress meter reads.
    const QList<QList<int>>& ResultsByQuestion() const override { return m_results.ByQuestion(); }
    int QuestionCounter() const override { return m_questionCounter; }

    // The controls panel's Home and Shake.
    void onStopGameButtonClicked() override;
    void OnShakeButton() override;

    // Looking at the game (the application, tests, screenshots).
    QString CurrentStateName() const { return m_state.GetCurrentStateName(); }
    int GetQuizPhase() const { return m_quizPhase; }
    const GameResults& Results() const { return m_results; }
    const QList<int>& ProblemPagesList() const { return m_problemPagesList; }
    // The words that became known for the child in this game, in that order.
    const QStringList& NewlyKnownWords() const { return m_newlyKnownWords; }
    const ResponseTimer& QuestionTimer() const { return m_responseTimer; }
    // The game's key in the answer log: its start, wall-clock ms.
    qint64 GameId() const { return m_gameId; }
    const QStringList& RequiredSoundIDs() const { return m_requiredSoundIDs; }
    int PageCount() const { return int(m_pages.size()); }
    int QuizPageCount() const { return m_nQuizPages; }
    int CurrentPageIndex() const { return m_currentPageIndex; }
    IGamePage* PageAt(int i) const;
    IGamePage* CurrentPage() const { return PageAt(m_currentPageIndex); }
    Node* PagesLayer() const { return m_pagesLayer; }
    Node* ControlsPanel() const { return m_controlsPanel; }
    Node* ProgressMeterNode() const { return m_meterNode; }
    IProgressMeter* ProgressMeter() const { return m_meter; }
    Node* ResultsDialog() const { return m_resultsDialog; }
    Node* QuitBox() const { return m_quitBox; }
    SoundManager* WordSounds() const { return m_soundManager; }
    SoundManager* ExtraSounds() const { return m_extraSoundManager; }
    int RandomEffectPeriod() const { return m_randomEffectPeriod; }
    bool IsRunning() const;

    // Where the last page build spent its time (for the benchmark).
    struct BuildFigures
    {
        double pagesMs = 0;    // every page made, wrong-answer searches included
        double queriesMs = 0;  // the wrong-answer searches alone
        int searches = 0;
        int statements = 0;    // the statements those searches ran
        double meterMs = 0;    // meter, shuffle and sound requests
    };
    const BuildFigures& LastBuildFigures() const { return m_buildFigures; }

private:
    // Stores the finished game under the selected level's results-log name.
    bool SaveQuizResult() const;
    void OnStartUpTick();
    void BuildPages();
    bool InitialAssetsReady() const;
    // Once the sounds have settled: the pages whose word sound failed to load
    // (a recording deleted or damaged outside the app) are left out.
    void LeaveOutPagesWithoutSound();
    void MakeMeter();
    void Init();
    void OnFrame();
    bool ChangeState(const QString& name);
    bool IsFirstFrame() const { return m_nUpdatesViewSameState == 1; }
    // Made ahead a few frames after a question is up, clear of its fly-in start.
    static constexpr int PREPARE_NEXT_PAGE_FRAME = 4;
    // From then on, a piece a frame until the next page has nothing left.
    void PrepareNextPage();
    // Makes the first page's pictures ahead, a piece per turn of the event
    // loop, while the sounds load on workers: the frame that shows it then
    // has none of them to make.
    void PrepareFirstPageLater(const QObject* page);
    bool m_nextPagePreparing = false;
    void MoveToNextQuestion();
    void DisplayQuestion();
    void ShowBackdrop(bool visible);
    void EndOfGame();
    void ShowResultsDialog();
    void UpdateQuizResults(bool right);
    void RecordAnswerStats(bool right);
    // Adds the tap to the child's answer log; a failed write is dropped.
    void LogAnswer(int wordID, bool right, qint64 tapMs);
    void OnRandomEffect();
    void OnQuitAnswer(const QString& button);
    void DropPages();
    void DropMeter();
    void RemoveDialogs();
    QList<AnswerInfo> SearchWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                         const QString& grammaticalType, const QString& firstLetter);
    QString ReadSetting(const QString& name, const QString& fallback) const;

    GameServices m_services;
    Skin m_skin;
    QList<PageVirtualXMLdata> m_pageRecords;
    QList<int> m_allowedKeys;
    bool m_bCustomWords;
    GamePieces m_pieces;

    int m_quizPhase = QuizPhase::QUIZ_PHASE_ALL_INITIAL;
    // Absent until the first start-up tick and again after a replay request.
    bool m_bPagesBuilt = false;
    std::vector<std::unique_ptr<IGamePage>> m_pages;
    int m_nQuizPages = 0;
    // Each built page's word sound, to leave out a page whose sound failed.
    QHash<const IGamePage*, QString> m_pageSounds;
    int m_currentPageIndex = -1;
    int m_questionCounter = -1;
    GameResults m_results;
    QList<int> m_problemPagesList;
    ResponseTimer m_responseTimer;
    // Set while a page autoplays its word, so its length reaches the timer.
    bool m_bAutoplaying = false;
    qint64 m_gameId = 0;
    QStringList m_newlyKnownWords;
    QStringList m_requiredSoundIDs;
    QStringList m_extraSoundIDs;

    QString m_defaultPageType;
    QString m_defaultBkgName;
    QString m_defaultQuizType;
    QString m_defaultNanswers;
    QString m_defaultAnswerClassName;
    QString m_autoplayQuestionSound;
    QString m_soundsDirectory;

    StatesList m_state;
    int m_nUpdatesViewSameState = 0;

    Node* m_bkgLayer = nullptr;
    Node* m_backdrop = nullptr;  // in m_bkgLayer, shown while no page is up
    Node* m_pagesLayer = nullptr;
    Node* m_controlsLayer = nullptr;
    // Built pages that are not on show wait here, hidden.
    Node* m_pageStore = nullptr;
    Node* m_controlsPanel = nullptr;
    Node* m_meterNode = nullptr;
    IProgressMeter* m_meter = nullptr;

    SoundManager* m_soundManager = nullptr;
    // The data file's extra sounds, always from the packaged word folder.
    SoundManager* m_extraSoundManager = nullptr;

    // The wrong-answer search over the selected level, while pages are built.
    std::unique_ptr<WrongAnswerSearch> m_wrongAnswerSearch;

    Timer* m_startUpTimer = nullptr;
    Timer* m_randomEffectTimer = nullptr;
    int m_randomEffectPeriod = m_RandomEffectPeriodInitial;
    FrameTicker* m_frames = nullptr;

    QPointer<Node> m_resultsDialog;
    QPointer<Node> m_quitBox;
    bool m_bLeft = false;
    BuildFigures m_buildFigures;
};
