#pragma once
#include "game/GamePieces.h"
#include "game/Skin.h"
#include "shell/App.h"
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class CustomEvent;
class DataFileReader;
class QuizQueries;
class QuizDataDocument;
class PagesScreen;
class GamePreparation;
class IMobileView;
class Node;
class OpeningScreen_Pellorin;
class QUrl;
class WelcomeScreen;

// The quiz product: options, skins and the data file on top of the shell, and
// the choice of screens.
class QuizApp : public App
{
    Q_OBJECT
public:
    QuizApp();
    ~QuizApp() override;

    static QuizApp* GetApp() { return static_cast<QuizApp*>(App::GetApp()); }
    // The font roles the first screen draws with, to register ahead of it.
    static QStringList FirstScreenFontRoles();
    // The first game is prepared in idle time once the effects are decoded
    // after the data file's arrival, or this long after it at the latest.
    static constexpr int GAME_PREPARE_DELAY_MS = 500;
    // Words whose answer text is fitted then (the packaged ones come first).
    static constexpr int PREPARED_WORDS = 1000;
    // The preparation while it runs.
    GamePreparation* GamePreparationUnderWay() const;
    bool GamePrepared() const { return m_gamePrepared && !m_gamePreparation; }

    // Puts the skin index under "skinIndex" and flushes the store; false when
    // the file couldn't be written.
    bool SaveAppData();

    void SetLevelKey(const QString& key);
    const QString& selectedLevelKey() const { return m_selectedLevelKey; }
    LevelData* GetSelectedLevel() const { return GetLevelByKey(m_selectedLevelKey); }

    void UpdateOpeningScreenCarouselCurrentPanelIndex(int i) { m_openingScreenCarouselCurrentPanelIndex = i; }
    int OpeningScreenCarouselCurrentPanelIndex() const { return m_openingScreenCarouselCurrentPanelIndex; }

    // Results and statistics (over the app's one connection).
    QuizQueries Queries() const;
    // Stores a finished game under the selected level's results-log name;
    // false when it could not be stored.
    bool SaveQuizResult(const QDateTime& time, int nRight, int nWrong) const;
    // False when the counts could not be reset.
    bool DeleteWordStats(const QString& levelKey) const;
    int GetNumberOfWordsForTopic(const QString& levelKey) const;
    // Whether the results log holds a game; whether any word is a problem word.
    bool OneRowFound() const;
    bool AnyProblemWords() const;
    static int CalculateScore(int nRight, int nWrong);

    // Navigation: screens call these and never create each other.
    // Creates the welcome screen and places it.
    void ShowWelcomeScreen();
    // Creates a home screen on the remembered carousel panel and places it.
    void ShowOpeningScreen();
    // Cleans the calling screen up, then a new home screen.
    void OnAnyScreen_BackToOpeningScreen(IMobileView* screen);
    // The home screen's way to the custom words editor (the progress records
    // are below).
    void OnOpeningScreen_ShowWordListsEditorScreen();
    // Sent to the background: the editor's recorder lets its microphone go.
    void OnDeactivate() override;
    // The rate button's prompt; it hides the button after a confirmed rating.
    void ShowRateAppDialog(Node* rateButton = nullptr);
    // The welcome screen while no game has ever been started (never in a
    // LAUNCHPAD build).
    bool ShouldShowWelcomeScreen() const;
    // The message of the first screen after an unreadable database was set aside.
    QString DatabaseSetAsideText() const;
    // The welcome and home screens last made, or none once they are gone.
    WelcomeScreen* GetWelcomeScreen() const;
    OpeningScreen_Pellorin* GetOpeningScreen() const;

    // Game navigation.
    void OnOpeningScreen_SelectionMade(const QString& mode);
    void OnPagesScreen_BackToOpeningScreen();
    void OnClosingScreen_NewGame();
    void OnClosingScreen_Replay(int phase);

    // The progress records. The home screen's "View Problem Words" (the level
    // is not used) and "View Results": a new screen, placed, then filled.
    void OnOpeningScreen_ShowStats(const QString& level = QString());
    void OnOpeningScreen_ShowResultsLog();
    // The answer to the problem-words screen's reset question.
    void OnResetWordStats_AlertBoxExit(const CustomEvent& event);
    // The results log's "Delete Results" control: asks, then deletes on YES.
    void OnResetQuizResults();
    void OnResetQuizResults_AlertBoxExit(const CustomEvent& event);
    PagesScreen* GetPagesScreen() const { return m_pagesScreen; }
    // The skin in force: the one of the stored skin index (the first when out of range).
    const Skin& CurrentSkin() const;
    // What game screens are made of; tests may give their own.
    void SetGamePieces(GamePieces pieces) { m_gamePieces = std::move(pieces); }
    const GamePieces& Pieces() const { return m_gamePieces; }
    // A message box ("OK" or "YESNO") centred on the screen over the shade.
    // The answer handler may be empty.
    Node* ShowMessageBox(const QString& type, const QString& text,
                         std::function<void(const QString&)> onAnswer = {});

    // Outside links: pages of the maker's site, opened in the system browser
    // (see platform/Browser.h). Each address ends with its query variables in
    // a fixed order; noCache is the wall time in ms, so no cache serves an old page.
    static void OpenMoreAppsPage();
    static void OnFeedbackButtonClicked();
    static void OpenNewsletterPage();
    static QUrl MoreAppsPageUrl(qint64 nowMs);
    static QUrl FeedbackPageUrl(qint64 nowMs);
    static QUrl NewsletterPageUrl(qint64 nowMs);

    const QList<Skin>& Skins() const { return m_skinsArray; }
    // The parsed data file, or none until it has arrived (or when it never will).
    std::shared_ptr<const QuizDataDocument> XMLdata() const { return m_XMLdata; }
    // Whether the packaged data file could not be read, is not well-formed or
    // holds no words: the app's files are damaged and it should be reinstalled.
    // No data arrives then.
    bool DataFileDamaged() const { return m_bDataFileDamaged; }
    bool m_bReverseQandA_relativeToDB = true;

signals:
    // The data file was parsed and the database filled from it (see
    // DatabaseFailed() for whether the filling worked).
    void DataFileArrived();
    // The packaged data file is damaged (DataFileDamaged() is now true).
    void DataFileFailed();

protected:
    void ShowFirstScreen() override;

private:
    void Init();
    void XMLfileLoaded(std::shared_ptr<const QuizDataDocument> document);
    void XMLfileFailed();
    void PrepareFirstGame();

    QList<Skin> m_skinsArray;
    std::shared_ptr<const QuizDataDocument> m_XMLdata;
    QString m_selectedLevelKey = QStringLiteral("n/a");
    int m_openingScreenCarouselCurrentPanelIndex = 0;
    DataFileReader* m_dataFileReader = nullptr;
    bool m_bDataFileDeferred = false;
    bool m_bDataFileDamaged = false;
    PagesScreen* m_pagesScreen = nullptr;
    QPointer<QObject> m_gamePreparation;
    bool m_gamePrepared = false;
    QPointer<QObject> m_welcomeScreen;
    QPointer<QObject> m_openingScreen;
    GamePieces m_gamePieces = GamePieces::Default();
};
