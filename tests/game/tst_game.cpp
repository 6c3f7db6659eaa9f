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
#include "data/AnswerLog.h"
#include "home/OpeningScreen_Pellorin.h"
#include "records/RecordsScreen.h"
#include "records/WordWallPage.h"
#include "records/WordWallScreen.h"
#include "platform/Tween.h"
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

// Looks up the page, puzzle, meter and results afresh on each call, since they change as the game
// moves on. The lookups give null while there is no game screen, so a test can wait on them.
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
        // Manual time runs until the dialog exists, then 4.5 s more for its animations. Null means
        // that it did not come within the real-time limit of RunUntil().
        if (!RunUntil([this] { return results() != nullptr; }))
            return nullptr;
        Run(4500);
        return results();
    }
    // A press and release at the middle of the item, through the view.
    void Click(QGraphicsItem* item)
    {
        // The item's centre goes from scene to view coordinates and the press is sent to the
        // viewport, so whatever lies on top at that point receives it. An item still moving or
        // covered may therefore be missed.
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
        // Waiting for an answer begins while the buttons are still in flight; a click aimed at
        // them needs this extra time so that they are at rest.
        Run(600);
        return true;
    }

    AnswerAbstract* RightAnswer() const
    {
        // Answers are told apart by their text alone. The puzzle is read without a null check, so
        // a question must be up when this is called.
        for (AnswerAbstract* answer : puzzle()->Answers())
            if (answer->GetText() == puzzle()->CorrectAnswerText())
                return answer;
        return nullptr;
    }
    AnswerAbstract* WrongAnswer(int n = 0) const
    {
        // Counts n down over wrong answers alone, as the right one fails the first test and leaves
        // n as it is. With wrong, right, wrong, wrong and n = 1, the first wrong answer takes n to
        // 0 and the third button is returned.
        for (AnswerAbstract* answer : puzzle()->Answers())
            if (answer->GetText() != puzzle()->CorrectAnswerText() && n-- == 0)
                return answer;
        return nullptr;
    }
    // Taps the right answer and waits for the next question or the results.
    void TapRight()
    {
        // A failed QVERIFY here marks the test as failed but returns from this helper alone, so
        // the calling test carries on.
        QVERIFY(RightAnswer());
        Click(RightAnswer());
        // The click must have moved the state on already. If it were still waiting for an answer,
        // the wait below would end at once on the old question.
        QVERIFY(state() != PagesScreen::STATE_WAITING_FOR_ANSWER);
        RunUntil([this] { return results() || state() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
        // After the last question there are no new buttons to wait for; SettledResults() gives the
        // dialog its own time.
        if (!results())
            Run(600);
    }
    void TapWrong(int n = 0)
    {
        QVERIFY(WrongAnswer(n));
        Click(WrongAnswer(n));
        QVERIFY(state() != PagesScreen::STATE_WAITING_FOR_ANSWER);
        // A wrong tap brings the same question back to waiting. Its answers are already in place,
        // so no extra time is run for them to fly in.
        RunUntil([this] { return state() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
    }

    AlertBox* TopBox() const
    {
        const QList<QGraphicsItem*> dialogs = app->Dialogs().DialogsLayer()->Children();
        // The last child lies on top. The result is also null when the top dialog is of another
        // kind, such as the results, which quitWithHomeThenYes() relies on.
        return dialogs.isEmpty() ? nullptr : qobject_cast<AlertBox*>(dialogs.last()->toGraphicsObject());
    }
    SimpleButtonExtended* PanelButton(const QString& name) const
    {
        auto* panel = qobject_cast<ControlsPanel*>(screen()->ControlsPanel());
        return panel ? panel->Control(name) : nullptr;
    }
};

}  // namespace

// Each test makes its own Game as a local, so the application is gone again before init() clears
// the storage folder for the next one.
class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Cleared before the application is made, so that it starts without stored results. The
        // exact row and word counts below depend on that.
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
            // Read before the tap, because TapRight() returns with the next page, or the results,
            // already up.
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
        // With no missed word there is nothing to practise, so the button may be absent or merely
        // hidden.
        QVERIFY(!results->ReplayProblemQuestionsButton() || !results->ReplayProblemQuestionsButton()->isVisible());
        QVERIFY(game.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(results->pos(), QPointF(160, 240));
        QCOMPARE(game.Query("SELECT nRightAnswers FROM QuizResults"), 7);
        QCOMPARE(game.Query("SELECT nWrongAnswers FROM QuizResults"), 0);
        // The result is stored under the level's name and not its key: level "2" is saved as K.
        // The comparison inside the query yields 1 when it holds.
        QCOMPARE(game.Query("SELECT topic = 'K' FROM QuizResults"), 1);
        for (ProgressMeterElement* element : game.meter()->Elements())
            QCOMPARE(element->Score(), 100);
    }

    // Every tap reaches the answer log with its response time, counted from
    // the later of the word's end and the answers' arrival, on manual time.
    void tapsAreLoggedWithTheirResponseTimes_data()
    {
        QTest::addColumn<int>("waitMs");  // from the question's display to the wrong tap
        QTest::newRow("word still playing, answers still flying") << 50;
        QTest::newRow("answers still flying") << 300;
        QTest::newRow("soon after") << 1500;
        QTest::newRow("slow") << 4200;
    }
    void tapsAreLoggedWithTheirResponseTimes()
    {
        QFETCH(int, waitMs);
        Game game;
        // Start() would run 600 ms more after the question appears. This test needs the very
        // moment of display, so it starts the game and waits on its own.
        game.StartGame(QStringLiteral("1"), 3);
        QVERIFY(game.RunUntil([&] { return game.state() == PagesScreen::STATE_WAITING_FOR_ANSWER; }));
        const ResponseTimer& timer = game.screen()->QuestionTimer();
        const qint64 shown = timer.ShownAtMs();
        QCOMPARE(shown, Clock::NowMs());
        const QString sound = game.puzzle()->GetQuestionSoundID();
        const SoundAsset* word = game.screen()->WordSounds()->GetAsset(sound);
        QVERIFY(word && word->LengthMs() > 0);
        // The response time counts from whichever ends later. If the answers took 500 ms and the
        // word 700 ms, the timer would be ready 700 ms after the display.
        const qint64 ready = shown + std::max<qint64>(Tween::Milliseconds(Puzzle_Pellorin::ANSWER_TWEEN_SECONDS),
                                                      qint64(word->LengthMs()));
        QCOMPARE(timer.ReadyAtMs(), ready);
        const int key = game.page()->GetQuestionPrimaryKey();

        game.Run(waitMs);
        const qint64 wrongAt = Clock::NowMs();
        // Judged as a tap on it judges it: the answers may still be passing each other.
        game.puzzle()->CheckAnswer(game.WrongAnswer());
        game.RunUntil([&] { return game.state() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
        // Gives the answers time to come to rest even in the 50 ms case, because the right answer
        // is then hit by a real click at its place on screen.
        game.Run(700);
        // Taken just before the tap. The click itself runs no manual time, so this is the moment
        // the log should hold.
        const qint64 rightAt = Clock::NowMs();
        game.TapRight();

        QSqlQuery rows(game.app->GetDB());
        QVERIFY(rows.exec(QStringLiteral("SELECT wordId, isRight, firstTap, responseMs, profileId, gameId, localDay "
                                         "FROM AnswerLog ORDER BY pk_ID")));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), key);
        QCOMPARE(rows.value(1).toInt(), 0);
        QCOMPARE(rows.value(2).toInt(), 1);
        // A tap before the timer is ready is stored as 0, not as a negative time: 50 ms after the
        // display with a ready time of 700 ms would give -650, so 0.
        QCOMPARE(rows.value(3).toLongLong(), std::max<qint64>(0, wrongAt - ready));
        QCOMPARE(rows.value(4).toInt(), 1);
        QCOMPARE(rows.value(5).toLongLong(), game.screen()->GameId());
        QCOMPARE(rows.value(6).toInt(), AnswerLog::LocalDay(Clock::WallNow()));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), key);
        QCOMPARE(rows.value(1).toInt(), 1);
        QCOMPARE(rows.value(2).toInt(), 0);
        // The second tap is measured from the same ready moment as the first, not from the wrong
        // tap before it.
        QCOMPARE(rows.value(3).toLongLong(), rightAt - ready);
        // The counts land as before.
        QCOMPARE(game.WordCount("nRightAnswers", key), 1);
        QCOMPARE(game.WordCount("nWrongAnswers", key), 1);
    }

    // Quick right answers on two earlier days, then this game: the results
    // tell the parent which words the child now knows.
    void wordsBecomingKnownAreNamedOnTheResults()
    {
        Game game;
        QVERIFY(game.RunUntil([&] { return game.app->XMLdata() != nullptr; }));
        AnswerLog log = game.app->Data().Answers();
        QSqlQuery words(game.app->GetDB());
        QVERIFY(words.exec(QStringLiteral("SELECT pk_ID, question FROM Questions WHERE topic = '1' ORDER BY pk_ID")));
        QMap<int, QString> seeded;
        // Takes the first two words of the level by key and gives both a quick right first tap on
        // each of the two days before today.
        while (words.next() && seeded.size() < 2) {
            const int id = words.value(0).toInt();
            seeded.insert(id, words.value(1).toString());
            for (int daysAgo : {2, 1})
                QVERIFY(log.Log(1, {id, 7, Clock::WallNow().addDays(-daysAgo), true, true, 900}));
        }
        QVERIFY(game.Start(QStringLiteral("1"), 4));
        QStringList known;
        // Four questions need not include both seeded words, so the expected list is built from
        // those that are really asked, in the order they are asked.
        for (int q = 0; q < 4; ++q) {
            const int key = game.page()->GetQuestionPrimaryKey();
            if (seeded.contains(key))
                known << seeded.value(key);
            game.TapRight();
        }
        QCOMPARE(game.screen()->NewlyKnownWords(), known);
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        // With no seeded word among the questions the line must be absent altogether, not shown
        // empty.
        if (known.isEmpty())
            QVERIFY(!results->NewWordsLine());
        else
            QCOMPARE(results->NewWordsText(), ResultsDialog::NEW_WORDS_PREFIX + known.join(QStringLiteral(", ")));
    }

    // Two games, then the word wall from the home screen's band: the words
    // asked are learning (one missed at first), the others new; a tap on a
    // tile plays its word; the problem words' panel leads there too.
    void wordWallAfterTwoGames()
    {
        Game game;
        QMap<int, int> firstTaps;  // word -> first taps right
        QSet<int> missed;
        for (int g = 0; g < 2; ++g) {
            QVERIFY(game.Start(QStringLiteral("1"), 5));
            for (int q = 0; q < 5; ++q) {
                const int key = game.page()->GetQuestionPrimaryKey();
                // The third question of the second game is missed once before it is answered
                // right, so exactly one word gets a wrong first tap.
                if (g == 1 && q == 2) {
                    missed.insert(key);
                    game.TapWrong();
                }
                game.TapRight();
                // Goes up for the missed word as well, so the value is how often a word was asked.
                // A missed word at 1 has no right first tap and so no median time; at 2 it keeps
                // the one from the first game.
                firstTaps[key] += 1;
            }
            QVERIFY(game.SettledResults());
            game.app->Navigation().OnClosingScreen_NewGame();
        }
        OpeningScreen_Pellorin* home = game.app->Navigation().GetOpeningScreen();
        QVERIFY(home && home->WordWallButton());
        game.Click(home->WordWallButton());
        auto* wall = qobject_cast<WordWallScreen*>(game.app->CurrentScreen());
        QVERIFY(wall);
        QCOMPARE(wall->LevelKey(), QStringLiteral("1"));
        const WordWallModel::Counts counts = wall->Model().GetCounts();
        // The map has one entry per word, however often it came up: 5 if both games asked the same
        // words, 10 if they shared none. The rest of the level must be new.
        QCOMPARE(counts.learning, int(firstTaps.size()));
        QCOMPARE(counts.known + counts.due, 0);
        QCOMPARE(counts.fresh, int(wall->Model().Tiles().size()) - int(firstTaps.size()));
        for (const WordWallModel::Tile& tile : wall->Model().Tiles()) {
            QCOMPARE(tile.state, firstTaps.contains(tile.wordId) ? WordStateRule::State::Learning
                                                                  : WordStateRule::State::New);
            // Every word asked had a right first tap, except the missed one in its second game.
            QCOMPARE(tile.medianMs >= 0, firstTaps.contains(tile.wordId) && !(missed.contains(tile.wordId) && firstTaps[tile.wordId] == 1));
        }
        // A tap on the first tile plays its word.
        const WordWallModel::Tile first = wall->Page()->Tiles().first();
        // A tile is known here by its rectangle on the page, not as an item, so Click() cannot aim
        // at it. The point is mapped from page to scene and then to the view.
        const QPointF centre = wall->Page()->mapToScene(wall->Page()->TileRect(0).center());
        QTest::mouseClick(game.window.viewport(), Qt::LeftButton, {}, game.window.mapFromScene(centre));
        QCOMPARE(wall->LastPlayed(), first.soundFile);
        // The pages turn; the problem words' panel comes back here.
        const int pages = wall->Model().PageCount();
        // With a single page the next button would have nowhere to go and the check after it would
        // mean nothing.
        QVERIFY(pages > 1);
        game.Click(wall->NextButton());
        // Pages count from 0, so 1 is the second page, and a way back must now be offered.
        QCOMPARE(wall->Model().Page(), 1);
        QVERIFY(wall->PreviousButton()->isVisible());
        game.app->Navigation().OnOpeningScreen_ShowStats();
        auto* stats = qobject_cast<RecordsScreen*>(game.app->CurrentScreen());
        QVERIFY(stats && stats->WordWallButton());
        QVERIFY(stats->WordWallButton()->sceneBoundingRect().height() >= 44);
        game.Click(stats->WordWallButton());
        QVERIFY(qobject_cast<WordWallScreen*>(game.app->CurrentScreen()));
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
        // Lets the resize reach the application before the game starts, so that its pages are laid
        // out for the new size.
        QCoreApplication::processEvents();
        QVERIFY(game.Start(QStringLiteral("2"), 7));
        QVERIFY(game.meter() && game.puzzle());
        const QRectF meter = game.meter()->mapRectToScene(game.meter()->childrenBoundingRect());
        // A meter without children would give an empty rectangle, and the comparisons below would
        // say nothing about overlap.
        QVERIFY(meter.height() > 0);
        QCOMPARE(game.puzzle()->Answers().size(), 4);
        for (AnswerAbstract* answer : game.puzzle()->Answers()) {
            const QRectF shown = answer->mapRectToScene(answer->shape().boundingRect());  // the button drawn
            // Scene y grows downwards, so an answer is clear of the meter when its bottom is at or
            // above the meter's top; touching is allowed.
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
        // Waits in the real event loop and starts no game, so that the preparation done in idle
        // time can run to its end.
        QVERIFY(QTest::qWaitFor([&] { return game.app->GamePrepared(); }, 10000));
        QSqlQuery words(game.app->GetDB());
        QVERIFY(words.exec(QStringLiteral("SELECT question FROM Questions WHERE topic = '3'")));
        int checked = 0;
        while (words.next()) {
            AnswerAbstract answer(QStringLiteral("Answer1Line"));
            const int layouts = TextNode::LayoutCount();
            answer.SetText(words.value(0).toString());
            // Setting a text may cost one layout. More than one would mean that the button tried
            // out sizes itself because the word had not been fitted beforehand.
            QVERIFY2(TextNode::LayoutCount() - layouts <= 1, qPrintable(words.value(0).toString()));
            ++checked;
        }
        // Keeps the test from passing on an empty or nearly empty result, where the loop would
        // have checked next to nothing.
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
        // Five right taps out of seven are 71.4 percent, and the board shows 72, so the score is
        // rounded up and not to the nearest number.
        QCOMPARE(results->ScoreBoard()->ScoreText(), QStringLiteral("72%"));
        QCOMPARE(results->ScoreBoard()->LitStars(), 3);
        QVERIFY(results->ReplayProblemQuestionsButton() && results->ReplayProblemQuestionsButton()->isVisible());
        QCOMPARE(game.Query("SELECT nRightAnswers FROM QuizResults"), 5);
        QCOMPARE(game.Query("SELECT nWrongAnswers FROM QuizResults"), 2);
        QList<int> scores;
        for (ProgressMeterElement* element : game.meter()->Elements())
            scores.append(element->Score());
        // One wrong tap halves a question's score, which puts 50 at the second and fourth places.
        // Two wrong taps bring it to 0, as the next test shows.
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
        // Index 1 picks a different button from the one tapped first, so this is a second wrong
        // answer to the same question.
        game.TapWrong(1);
        game.TapRight();
        game.TapRight();
        game.TapRight();
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        // Three taps went to wrong buttons but two are counted, since the repeated one was
        // ignored.
        QCOMPARE(game.WordCount("nWrongAnswers", key), 2);
        QCOMPARE(game.WordCount("nRightAnswers", key), 1);
        // Three right taps out of five that counted: 3 / 5 is 60 percent.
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
        // Practice leaves the number of saved results alone but still counts for the word, which
        // now has a right answer from each round.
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
        // Leaving through the dialog must take the dialog and its shade along with the game
        // screen.
        QVERIFY(!game.app->Navigation().GetPagesScreen());
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
        QVERIFY(!game.app->Dialogs().DialogShade()->isVisible());
    }

    void customListGameWithExtraSounds()
    {
        // A data file that names extra sounds; they are packaged word sounds.
        QTemporaryDir packaged;
        // Read before the Game is made, because its constructor points the packaged folder at the
        // temporary one.
        const QString shipped = Paths::PackagedDir();
        // Art and audio are linked, not copied, while the data folder is a real one, so the
        // changed data file is written without touching the shipped one.
        QFile::link(shipped + "/art", packaged.path() + "/art");
        QFile::link(shipped + "/audio", packaged.path() + "/audio");
        QDir(packaged.path()).mkdir("data");
        QFile original(shipped + "/data/" + BuildConfig::DATA_FILE_NAME);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray xml = original.readAll();
        // If the empty element were missing, the replacement would quietly do nothing; this stops
        // the test at the cause and not at a later check.
        QVERIFY(xml.contains("<extraSounds></extraSounds>"));
        xml.replace("<extraSounds></extraSounds>", "<extraSounds><sound>the</sound><sound>and</sound></extraSounds>");
        QFile changed(packaged.path() + "/data/" + BuildConfig::DATA_FILE_NAME);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(xml);
        // Closing writes out what is still buffered, so the application reads the whole file.
        changed.close();

        Game game(true, packaged.path());
        QVERIFY(game.app->XMLdata());
        QCOMPARE(game.app->XMLdata()->ExtraSounds(), (QStringList{"the", "and"}));
        // Three recorded words in the first custom list, their takes in the storage folder.
        QSqlQuery q(game.app->GetDB());
        for (const QString word : {"cat", "dog", "sun"}) {
            const QString id = word + "_20260101120000";
            // Shipped recordings stand in for the takes: can for cat, down for dog and see for
            // sun. Each is stored under the new word's id.
            QVERIFY(QFile::copy(shipped + "/audio/SightWords/" + (word == "cat" ? "can" : word == "dog" ? "down" : "see")
                                    + ".mp3",
                                Paths::StorageDir() + "/" + id + ".mp3"));
            q.prepare("INSERT INTO Questions (question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                      "VALUES (:w, :w, 'n', 'custom1', 0, 0)");
            q.bindValue(":w", word);
            QVERIFY(q.exec());
            // The new question's key ties the media row to its word. That row holds the file name
            // without its ending, and the type column holds the mp3.
            const int key = q.lastInsertId().toInt();
            q.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES ('custom1', 'mp3', :f, :k)");
            q.bindValue(":f", id);
            q.bindValue(":k", key);
            QVERIFY(q.exec());
        }
        QVERIFY(game.Start(QStringLiteral("custom1"), 7));
        PagesScreen* screen = game.screen();
        // Seven questions were asked for, but the list has three words, so the game has three
        // pages and no repeats.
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
        // Saved under the list's display name, Custom 1, although the level key is custom1.
        QCOMPARE(game.Query("SELECT COUNT(*) FROM QuizResults WHERE topic = 'Custom 1'"), 1);
    }

    // From the tap on a level until the first page is up, and again while a
    // replay rebuilds its pages, the screen shows the game's sky, never the
    // bare window behind it; the window, told so, clears nothing behind it.
    void noBareWindowWhileTheGameGetsReady()
    {
        Game game;
        // Grabs the window as it is drawn and reads its middle pixel. Where no sky is painted,
        // this would be the letterbox colour.
        auto middle = [&game] {
            return game.window.grab().toImage().pixelColor(game.window.width() / 2, game.window.height() / 2);
        };
        // StartGame() returns without waiting for a question, so the checks below see the screen
        // in the state it has right after the tap.
        game.StartGame(QStringLiteral("1"), 3);
        QVERIFY(game.screen());
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        QVERIFY(game.window.IsSceneOpaque());
        game.Run(150);  // the pages are built, their sounds still loading
        QCOMPARE(game.state(), PagesScreen::STATE_LOADING_MEDIA);
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        QVERIFY(game.WaitForQuestion());
        QVERIFY(game.window.IsSceneOpaque());
        for (int q = 0; q < 3; ++q)
            game.TapRight();
        ResultsDialog* results = game.SettledResults();
        QVERIFY(results);
        game.Click(results->ReplayGameButton());
        QVERIFY(game.screen());
        // No time has been run since the click, so the replay must already be loading, with its
        // sky painted, when the click returns.
        QCOMPARE(game.state(), PagesScreen::STATE_LOADING_MEDIA);
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        QVERIFY(game.window.IsSceneOpaque());
        QVERIFY(game.WaitForQuestion());
        QVERIFY(middle() != GameWindow::LETTERBOX_COLOR);
        QVERIFY(game.window.IsSceneOpaque());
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
            // A plain click in place of TapRight(), which would run time until the results are up.
            // The 200 ms after it end inside the delay that follows the last answer.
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
            // The one dialog left is the results. TopBox() gives null because that is not an
            // AlertBox, which shows that the question box has gone.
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
        // Time runs on after quitting, so anything still pending from the abandoned game would
        // have its chance to save a result before the count is checked.
        game.Run(2000);
        QCOMPARE(game.ResultsRows(), 0);
    }

    void interfaceSoundsNotReady()
    {
        // Does not wait for the effects, and the level is chosen straight away, before they have
        // loaded.
        Game game(false);
        game.app->DataStore().SetLevelKey(QStringLiteral("1"));
        game.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        QVERIFY(!game.app->Navigation().GetPagesScreen());
        AlertBox* box = game.TopBox();
        QVERIFY(box);
        QCOMPARE(box->Type(), AlertBox::OK);
        QCOMPARE(box->MainText(), QStringLiteral("A sound file failed to load.\nPlease try again."));
        QCOMPARE(game.app->DataStore().GetUsageData().GetTimesPlayed(), 0);  // refused: no game played
        // The box has to finish dropping in before its button can be clicked where it comes to
        // rest.
        game.Run(900);
        game.Click(box->Button(QStringLiteral("ok")));
        QCoreApplication::processEvents();
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
    }
};

PELLORIN_TEST_MAIN(TestGame)
#include "tst_game.moc"
