// Whole games on the real screen: pages, puzzle, meter, results dialog,
// controls panel and message boxes as the app makes them, played by presses
// on the view, on manual time with the seeded random source. What is checked
// is what the child and the parent see and what reaches the database.
#include "support/TestMain.h"
#include "GameFixture.h"
#include "data/QuizDataDocument.h"
#include "game/AnswerAbstract.h"
#include "game/IGamePage.h"
#include "game/Page.h"
#include "game/PagesScreen.h"
#include "game/ProgressMeter.h"
#include "game/ResultsDialog.h"
#include "game/TotalScoreBoard.h"
#include "game/Puzzle_Pellorin.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundAsset.h"
#include "media/SoundManager.h"
#include "platform/AnimationDriver.h"
#include "platform/TextNode.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/AppDataStore.h"
#include "ui/AppUsageData.h"
#include "app/QuizApp.h"
#include "ui/Settings.h"
#include <QSqlQuery>
#include <QThread>

namespace {

struct Game : GameFixture
{
    using GameFixture::GameFixture;

    Page* page() const
    {
        IGamePage* current = screen() ? screen()->CurrentPage() : nullptr;
        return current ? qobject_cast<Page*>(current->View()) : nullptr;
    }
    Puzzle_Pellorin* puzzle() const { return page() ? dynamic_cast<Puzzle_Pellorin*>(page()->GetPuzzle()) : nullptr; }
    ProgressMeter* meter() const { return screen() ? qobject_cast<ProgressMeter*>(screen()->ProgressMeterNode()) : nullptr; }
    ResultsDialog* results() const
    {
        return screen() ? qobject_cast<ResultsDialog*>(screen()->ResultsDialog()) : nullptr;
    }
    // The dialog has dropped in and its score has counted up with its stars.
    ResultsDialog* SettledResults()
    {
        if (!RunUntil([this] { return results() != nullptr; }))
            return nullptr;
        Run(4500);
        return results();
    }
    // A press and release at the middle of the item, through the view.
    void Click(QGraphicsItem* item)
    {
        const QPoint at = window.mapFromScene(item->sceneBoundingRect().center());
        QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    bool Start(const QString& level, int nQuestions)
    {
        StartGame(level, nQuestions);
        return WaitForQuestion();
    }
    // The next question is up and its answers have flown in.
    bool WaitForQuestion()
    {
        if (!screen() || !RunUntil([this] { return state() == PagesScreen::STATE_WAITING_FOR_ANSWER; }))
            return false;
        Run(600);
        return true;
    }

    AnswerAbstract* RightAnswer() const
    {
        for (AnswerAbstract* answer : puzzle()->Answers())
            if (answer->GetText() == puzzle()->CorrectAnswerText())
                return answer;
        return nullptr;
    }
    AnswerAbstract* WrongAnswer(int n = 0) const
    {
        for (AnswerAbstract* answer : puzzle()->Answers())
            if (answer->GetText() != puzzle()->CorrectAnswerText() && n-- == 0)
                return answer;
        return nullptr;
    }
    // Taps the right answer and waits for the next question or the results.
    void TapRight()
    {
        QVERIFY(RightAnswer());
        Click(RightAnswer());
        QVERIFY(state() != PagesScreen::STATE_WAITING_FOR_ANSWER);
        RunUntil([this] { return results() || state() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
        if (!results())
            Run(600);
    }
    void TapWrong(int n = 0)
    {
        QVERIFY(WrongAnswer(n));
        Click(WrongAnswer(n));
        QVERIFY(state() != PagesScreen::STATE_WAITING_FOR_ANSWER);
        RunUntil([this] { return state() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
    }

    AlertBox* TopBox() const
    {
        const QList<QGraphicsItem*> dialogs = app->Dialogs().DialogsLayer()->Children();
        return dialogs.isEmpty() ? nullptr : qobject_cast<AlertBox*>(dialogs.last()->toGraphicsObject());
    }
    SimpleButtonExtended* PanelButton(const QString& name) const
    {
        auto* panel = qobject_cast<ControlsPanel*>(screen()->ControlsPanel());
        return panel ? panel->Control(name) : nullptr;
    }
};

}  // namespace

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(Paths::StorageDir()).removeRecursively();
        Random::Seed(3);
    }

    void wholeGameOfSevenRightFirstTime()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("2"), 7));
        QCOMPARE(game.screen()->PageCount(), 7);
        QCOMPARE(game.meter()->Elements().size(), 7);
        for (int q = 0; q < 7; ++q) {
            QVERIFY(game.puzzle());
            QCOMPARE(game.puzzle()->Answers().size(), 4);
            const int key = game.page()->GetQuestionPrimaryKey();
            game.TapRight();
            QCOMPARE(game.WordCount("nRightAnswers", key), 1);
            QCOMPARE(game.WordCount("nWrongAnswers", key), 0);
        }
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        QCOMPARE(results->Accuracy(), 100u);
        QCOMPARE(results->ScoreBoard()->ScoreText(), QStringLiteral("100%"));
        QCOMPARE(results->ScoreBoard()->LitStars(), 5);
        QVERIFY(!results->ReplayProblemQuestionsButton() || !results->ReplayProblemQuestionsButton()->isVisible());
        QVERIFY(game.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(results->pos(), QPointF(160, 240));
        QCOMPARE(game.Query("SELECT nRightAnswers FROM QuizResults"), 7);
        QCOMPARE(game.Query("SELECT nWrongAnswers FROM QuizResults"), 0);
        QCOMPARE(game.Query("SELECT topic = 'K' FROM QuizResults"), 1);
        for (ProgressMeterElement* element : game.meter()->Elements())
            QCOMPARE(element->Score(), 100);
    }

    // Every answer, once flown in, stays clear of the progress meter and of
    // the panel under it, at every shape of screen.
    void answersClearOfTheMeter_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("480x800") << QSize(480, 800);
        QTest::newRow("768x1024") << QSize(768, 1024);
        QTest::newRow("1080x1920") << QSize(1080, 1920);
        QTest::newRow("landscape 1000x600") << QSize(1000, 600);
    }
    void answersClearOfTheMeter()
    {
        QFETCH(QSize, window);
        Game game;
        game.window.resize(window);
        QCoreApplication::processEvents();
        QVERIFY(game.Start(QStringLiteral("2"), 7));
        QVERIFY(game.meter() && game.puzzle());
        const QRectF meter = game.meter()->mapRectToScene(game.meter()->childrenBoundingRect());
        QVERIFY(meter.height() > 0);
        QCOMPARE(game.puzzle()->Answers().size(), 4);
        for (AnswerAbstract* answer : game.puzzle()->Answers()) {
            const QRectF shown = answer->mapRectToScene(answer->shape().boundingRect());  // the button drawn
            QVERIFY2(shown.bottom() <= meter.top(),
                     qPrintable(QStringLiteral("answer %1 ends at %2, the meter starts at %3")
                                    .arg(answer->GetID()).arg(shown.bottom()).arg(meter.top())));
        }
    }

    // Idle time on the first screen, before any game, fits the stored words'
    // answer text: a page's buttons then do no fitting of their own.
    void idleTimeAfterStartUpFitsTheWords()
    {
        Game game;
        QVERIFY(QTest::qWaitFor([&] { return game.app->GamePrepared(); }, 10000));
        QSqlQuery words(game.app->GetDB());
        QVERIFY(words.exec(QStringLiteral("SELECT question FROM Questions WHERE topic = '3'")));
        int checked = 0;
        while (words.next()) {
            AnswerAbstract answer(QStringLiteral("Answer1Line"));
            const int layouts = TextNode::LayoutCount();
            answer.SetText(words.value(0).toString());
            QVERIFY2(TextNode::LayoutCount() - layouts <= 1, qPrintable(words.value(0).toString()));
            ++checked;
        }
        QVERIFY(checked > 20);
    }

    void fiveQuestionsTwoWrongShow72()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("3"), 5));
        for (int q = 0; q < 5; ++q) {
            if (q == 1 || q == 3)
                game.TapWrong();
            game.TapRight();
        }
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        QCOMPARE(results->ScoreBoard()->ScoreText(), QStringLiteral("72%"));
        QCOMPARE(results->ScoreBoard()->LitStars(), 3);
        QVERIFY(results->ReplayProblemQuestionsButton() && results->ReplayProblemQuestionsButton()->isVisible());
        QCOMPARE(game.Query("SELECT nRightAnswers FROM QuizResults"), 5);
        QCOMPARE(game.Query("SELECT nWrongAnswers FROM QuizResults"), 2);
        QList<int> scores;
        for (ProgressMeterElement* element : game.meter()->Elements())
            scores.append(element->Score());
        QCOMPARE(scores, (QList<int>{100, 50, 100, 50, 100}));
    }

    void wrongTwiceThenRightAndTheReplays()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        const int key = game.page()->GetQuestionPrimaryKey();
        AnswerAbstract* wrong = game.WrongAnswer(0);
        game.TapWrong(0);
        game.Click(wrong);  // a button judged wrong takes no second tap
        game.Run(200);
        game.TapWrong(1);
        game.TapRight();
        game.TapRight();
        game.TapRight();
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        QCOMPARE(game.WordCount("nWrongAnswers", key), 2);
        QCOMPARE(game.WordCount("nRightAnswers", key), 1);
        QCOMPARE(results->Accuracy(), 60u);
        QCOMPARE(game.meter()->Elements().first()->Score(), 0);
        QCOMPARE(game.ResultsRows(), 1);

        // The practice button: only the missed word, once; no result saved.
        game.Click(results->ReplayProblemQuestionsButton());
        QVERIFY(!game.results());
        QVERIFY(game.WaitForQuestion());
        QCOMPARE(game.screen()->PageCount(), 1);
        QCOMPARE(game.meter()->Elements().size(), 1);
        QCOMPARE(game.page()->GetQuestionPrimaryKey(), key);
        game.TapRight();
        results = game.SettledResults();
        QVERIFY(results);
        QCOMPARE(results->Accuracy(), 100u);
        QCOMPARE(game.ResultsRows(), 1);
        QCOMPARE(game.WordCount("nRightAnswers", key), 2);

        // Replay: all words again, saved like the first game.
        game.Click(results->ReplayGameButton());
        QVERIFY(game.WaitForQuestion());
        QCOMPARE(game.screen()->PageCount(), 3);
        for (int q = 0; q < 3; ++q)
            game.TapRight();
        results = game.SettledResults();
        QVERIFY(results);
        QCOMPARE(game.ResultsRows(), 2);

        // New game: back home, the game screen gone.
        game.Click(results->NewGameButton());
        QVERIFY(!game.app->Navigation().GetPagesScreen());
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
        QVERIFY(!game.app->Dialogs().DialogShade()->isVisible());
    }

    void customListGameWithExtraSounds()
    {
        // A data file that names extra sounds; they are packaged word sounds.
        QTemporaryDir packaged;
        const QString shipped = Paths::PackagedDir();
        QFile::link(shipped + "/art", packaged.path() + "/art");
        QFile::link(shipped + "/audio", packaged.path() + "/audio");
        QDir(packaged.path()).mkdir("data");
        QFile original(shipped + "/data/" + BuildConfig::DATA_FILE_NAME);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray xml = original.readAll();
        QVERIFY(xml.contains("<extraSounds></extraSounds>"));
        xml.replace("<extraSounds></extraSounds>", "<extraSounds><sound>the</sound><sound>and</sound></extraSounds>");
        QFile changed(packaged.path() + "/data/" + BuildConfig::DATA_FILE_NAME);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(xml);
        changed.close();

        Game game(true, packaged.path());
        QVERIFY(game.app->XMLdata());
        QCOMPARE(game.app->XMLdata()->ExtraSounds(), (QStringList{"the", "and"}));
        // Three recorded words in the first custom list, their takes in the storage folder.
        QSqlQuery q(game.app->GetDB());
        for (const QString word : {"cat", "dog", "sun"}) {
            const QString id = word + "_20260101120000";
            QVERIFY(QFile::copy(shipped + "/audio/SightWords/" + (word == "cat" ? "can" : word == "dog" ? "down" : "see")
                                    + ".mp3",
                                Paths::StorageDir() + "/" + id + ".mp3"));
            q.prepare("INSERT INTO Questions (question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                      "VALUES (:w, :w, 'n', 'custom1', 0, 0)");
            q.bindValue(":w", word);
            QVERIFY(q.exec());
            const int key = q.lastInsertId().toInt();
            q.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES ('custom1', 'mp3', :f, :k)");
            q.bindValue(":f", id);
            q.bindValue(":k", key);
            QVERIFY(q.exec());
        }
        QVERIFY(game.Start(QStringLiteral("custom1"), 7));
        PagesScreen* screen = game.screen();
        QCOMPARE(screen->PageCount(), 3);
        QCOMPARE(screen->WordSounds()->Assets().first()->Type(), QStringLiteral("custom_sound"));
        QVERIFY(screen->WordSounds()->Assets().first()->FileURL().startsWith(Paths::StorageDirUrl()));
        QVERIFY(screen->ExtraSounds());
        QCOMPARE(screen->ExtraSounds()->SoundNames(), (QStringList{"the", "and"}));
        QCOMPARE(screen->ExtraSounds()->GetCacheAssestsPercentageReady(), 100.0);
        // Every page has its word and wrong words from elsewhere.
        QVERIFY(game.puzzle()->Answers().size() >= 2);
        for (int i = 0; i < 3; ++i)
            game.TapRight();
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        QCOMPARE(results->Accuracy(), 100u);
        QCOMPARE(game.Query("SELECT COUNT(*) FROM QuizResults WHERE topic = 'Custom 1'"), 1);
    }

    // From the tap on a level until the first page is up, and again while a
    // replay rebuilds its pages, the screen shows the game's sky, never the
    // bare window behind it.
    void noBareWindowWhileTheGameGetsReady()
    {
        Game game;
        auto middle = [&game] {
            return game.window.grab().toImage().pixelColor(game.window.width() / 2, game.window.height() / 2);
        };
        game.StartGame(QStringLiteral("1"), 3);
        QVERIFY(game.screen());
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        game.Run(150);  // the pages are built, their sounds still loading
        QCOMPARE(game.state(), PagesScreen::STATE_LOADING_MEDIA);
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        QVERIFY(game.WaitForQuestion());
        for (int q = 0; q < 3; ++q)
            game.TapRight();
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        game.Click(results->ReplayGameButton());
        QVERIFY(game.screen());
        QCOMPARE(game.state(), PagesScreen::STATE_LOADING_MEDIA);
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        QVERIFY(game.WaitForQuestion());
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
    }

    void quitWithHomeThenYes_data()
    {
        QTest::addColumn<bool>("duringLastDelay");
        QTest::newRow("mid-game") << false;
        QTest::newRow("during the last answer's delay") << true;
    }
    void quitWithHomeThenYes()
    {
        QFETCH(bool, duringLastDelay);
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        if (duringLastDelay) {
            game.TapRight();
            game.TapRight();
            game.Click(game.RightAnswer());
            game.Run(200);
        }
        game.Click(game.PanelButton(QStringLiteral("home")));
        AlertBox* box = game.TopBox();
        QVERIFY(box);
        QCOMPARE(box->MainText(), QStringLiteral("Are you sure you want to quit this quiz?"));
        game.Run(900);  // dropped in
        if (duringLastDelay) {
            // The game ends under the box: the box goes, the results come.
            ResultsDialog* results = game.SettledResults();
            QVERIFY(results);
            QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 1);
            QVERIFY(!game.TopBox());
            QCOMPARE(game.ResultsRows(), 1);
            game.Click(results->NewGameButton());
            QVERIFY(!game.app->Navigation().GetPagesScreen());
            QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
            return;
        }
        game.Click(box->Button(QStringLiteral("YES")));
        QVERIFY(!game.app->Navigation().GetPagesScreen());
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
        QVERIFY(!game.app->Dialogs().DialogShade()->isVisible());
        game.Run(2000);
        QCOMPARE(game.ResultsRows(), 0);
    }

    void interfaceSoundsNotReady()
    {
        Game game(false);
        game.app->DataStore().SetLevelKey(QStringLiteral("1"));
        game.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        QVERIFY(!game.app->Navigation().GetPagesScreen());
        AlertBox* box = game.TopBox();
        QVERIFY(box);
        QCOMPARE(box->Type(), AlertBox::OK);
        QCOMPARE(box->MainText(), QStringLiteral("A sound file failed to load.\nPlease try again."));
        QCOMPARE(game.app->DataStore().GetUsageData().GetTimesPlayed(), 0);  // refused: no game played
        game.Run(900);
        game.Click(box->Button(QStringLiteral("ok")));
        QCoreApplication::processEvents();
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
    }
};

PELLORIN_TEST_MAIN(TestGame)
#include "tst_game.moc"
