/*
 * Runs the score board and the results dialog around it on a clock the tests advance by hand, so
 * each stage of the animation can be checked at a known moment. SetScore starts a two-second
 * count-up; the stars light and pop after it, each a little later than the one before. The first
 * tests build a bare TotalScoreBoard, the later ones open a ResultsDialog through Show and look at
 * its buttons, its note and the board inside it. The fixture is set up and taken down around each
 * test, so no dialog or clock state carries over.
 */
#include "support/TestMain.h"
#include "support/ScreenFixture.h"
#include "game/ResultsDialog.h"
#include "game/TotalScoreBoard.h"
#include "platform/BakedArtClip.h"
#include "platform/TextNode.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <optional>

// Count-up (2 s) + the last star's delay (1.2 s) + its pop (0.8 s), and a frame.
constexpr qint64 ALL_DONE_MS = 2000 + 1200 + 800 + 32;

// Needed before the type can be a test data column: addColumn and QFETCH pass values through Qt's
// metatype system.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestResultsDialog : public QObject
{
    Q_OBJECT
    ScreenFixture f;

    // What counts is whether missedSome holds a value, not what the value is. Left out, the dialog
    // must judge from the accuracy; std::optional<bool>(false) is still handed on as an explicit
    // "missed nothing".
    ResultsDialog* Show(unsigned accuracy, std::optional<bool> missedSome = std::nullopt)
    {
        auto* dialog = missedSome ? new ResultsDialog(&f.app->Navigation(), accuracy, *missedSome)
                                  : new ResultsDialog(&f.app->Navigation(), accuracy);
        dialog->setPos(f.app->GetLayout().center());
        f.app->Dialogs().ShowDialog(dialog);
        return dialog;
    }

private slots:
    void init() { f.SetUp(); }
    void cleanup() { f.TearDown(); }

    void starBands_data()
    {
        // The scores sit on both sides of the steps at 25, 50, 75 and 100. A score of 0 still
        // earns one star, and the fifth needs the full 100.
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("stars");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("24") << 24 << 1;
        QTest::newRow("25") << 25 << 2;
        QTest::newRow("49") << 49 << 2;
        QTest::newRow("50") << 50 << 3;
        QTest::newRow("72") << 72 << 3;
        QTest::newRow("74") << 74 << 3;
        QTest::newRow("75") << 75 << 4;
        QTest::newRow("99") << 99 << 4;
        QTest::newRow("100") << 100 << 5;
    }
    void starBands()
    {
        QFETCH(int, score);
        QFETCH(int, stars);
        QCOMPARE(TotalScoreBoard::EarnedStars(score), stars);
        TotalScoreBoard board;
        // The bare rule was checked just before; from here the animated board must arrive at the
        // same number of stars.
        board.SetScore(score);
        QCOMPARE(board.LitStars(), 0);  // none while counting
        f.driver.Advance(ALL_DONE_MS);
        QCOMPARE(board.LitStars(), stars);
        for (int i = 0; i < board.MaxStars(); ++i) {
            BakedArtClip* front = board.FrontStars()[i];
            QCOMPARE(front->CurrentFrame(), QString(i < stars ? "on" : "off"));
            QCOMPARE(front->GetScale(), 1.0);
            // The fifth star ends its spin at 360 degrees and is not set back to 0, so a full
            // score leaves a different rotation from an unlit star.
            QCOMPARE(front->rotation(), i == 4 && stars == 5 ? 360.0 : 0.0);
            QCOMPARE(board.BackStars()[i]->CurrentFrame(), QString("off"));
            // Stars stand 40 apart around the middle one: i = 0 gives x = -80, i = 2 gives 0, i =
            // 4 gives 80.
            QCOMPARE(front->pos(), QPointF((i - 2) * 40, 20));
        }
    }

    void countUpEndsOnTheScore()
    {
        TotalScoreBoard board;
        QSignalSpy finished(&board, &TotalScoreBoard::CountUpFinished);
        board.SetScore(72);
        // Before the first tick the text is a bare "0"; the percent sign is expected from the
        // first step on.
        QCOMPARE(board.ScoreText(), QString("0"));
        const QRegularExpression wholePercent("^\\d+%$");
        int last = 0;
        for (int t = 0; t < 2000; t += 100) {
            f.driver.Advance(100);
            const QString text = board.ScoreText();
            QVERIFY2(wholePercent.match(text).hasMatch(), qPrintable(text));
            const int value = text.chopped(1).toInt();
            // The shown number may pause but must not fall back or run past the final score.
            QVERIFY(value >= last && value <= 72);
            last = value;
            // The clock has already advanced when t is tested, so t = 900 means 1000 ms have
            // passed: 72 * 0.75 = 54, with two points of slack for frame timing.
            if (t == 900)  // quadratic out: three quarters of the way at half time
                QVERIFY2(qAbs(value - 54) <= 2, qPrintable(text));
        }
        // Twenty steps of 100 ms end exactly at 2000 ms; the extra time lets a frame fall after
        // the end, and the signal must have come just once.
        f.driver.Advance(32);
        QCOMPARE(board.ScoreText(), QString("72%"));
        QCOMPARE(board.ShownValue(), 72);
        QCOMPARE(finished.count(), 1);
    }

    void starsPopInTurnAndTheFifthSpins()
    {
        TotalScoreBoard board;
        board.SetScore(100);
        f.driver.Advance(2000 + 16);
        QList<BakedArtClip*> stars = board.FrontStars();
        QCOMPARE(stars[0]->CurrentFrame(), QString("on"));
        QVERIFY(stars[2]->GetScale() < 0.02);  // waits 0.6 s
        // Star 2: grown to 5 after 0.6 + 0.2 s, holds for 0.1 s.
        f.driver.Advance(600 + 200 + 48);
        // 848 ms after the count-up star 2 is inside its hold, which lasts from 800 to 900 ms, so
        // its scale is exactly 5.
        QCOMPARE(stars[2]->GetScale(), 5.0);
        QCOMPARE(stars[2]->rotation(), 0.0);
        // Star 4 turns while it shrinks: half way round half way through.
        f.driver.Advance(1200 + 300 - 848 + 250);
        // Star 4 starts at 1200 ms, grows and holds for 300 ms, then shrinks for 500 ms. Taking
        // off the 848 ms already spent, the clock now stands at 1750 ms, the middle of the
        // shrinking.
        QVERIFY2(qAbs(stars[4]->rotation() - 180) < 20, qPrintable(QString::number(stars[4]->rotation())));
        QVERIFY(stars[4]->GetScale() > 1 && stars[4]->GetScale() < 5);
    }

    void problemButtonAndNoteOnlyBelowFull_data()
    {
        QTest::addColumn<unsigned>("accuracy");
        QTest::addColumn<std::optional<bool>>("missedSome");  // none: from the accuracy
        QTest::addColumn<bool>("problems");
        QTest::newRow("100") << 100u << std::optional<bool>() << false;
        QTest::newRow("99") << 99u << std::optional<bool>() << true;
        QTest::newRow("72") << 72u << std::optional<bool>() << true;
        QTest::newRow("0") << 0u << std::optional<bool>() << true;
        QTest::newRow("72, missed some") << 72u << std::optional<bool>(true) << true;
        // A game without questions: 0 %, and nothing to practise.
        QTest::newRow("0, no question asked") << 0u << std::optional<bool>(false) << false;
    }
    void problemButtonAndNoteOnlyBelowFull()
    {
        QFETCH(unsigned, accuracy);
        QFETCH(std::optional<bool>, missedSome);
        QFETCH(bool, problems);
        ResultsDialog* dialog = Show(accuracy, missedSome);
        f.Settle();
        // The button and the note are withheld differently: without problem questions the button
        // pointer is null, while the note still exists and is merely hidden.
        QCOMPARE(dialog->ReplayProblemQuestionsButton() != nullptr, problems);
        if (problems)
            QCOMPARE(dialog->ReplayProblemQuestionsButton()->pos(), QPointF(0, -123));
        TextNode* note = dialog->ProblemQuestionsText();
        QVERIFY(note);
        QVERIFY(!note->GetText().isEmpty());  // the wording comes with the art
        QCOMPARE(note->isVisible(), problems);
        QCOMPARE(dialog->ReplayGameButton()->pos(), QPointF(-115, 75));
        QCOMPARE(dialog->NewGameButton()->pos(), QPointF(115, 75));
        QCOMPARE(dialog->ScoreBoard()->pos(), QPointF(0, 0));
        QCOMPARE(dialog->ScoreBoard()->GetScale(), 0.7);
        f.driver.Advance(ALL_DONE_MS);
        QCOMPARE(dialog->ScoreBoard()->ScoreText(), QString("%1%").arg(accuracy));
        QCOMPARE(dialog->ScoreBoard()->LitStars(), TotalScoreBoard::EarnedStars(int(accuracy)));
    }

    void buttonsReportTheirChoiceOnce_data()
    {
        // The row's number is an index into the buttons array of the test, so the two orders must
        // match.
        QTest::addColumn<int>("which");
        QTest::addColumn<ResultsDialog::Choice>("choice");
        QTest::newRow("new game") << 0 << ResultsDialog::Choice::NewGame;
        QTest::newRow("replay game") << 1 << ResultsDialog::Choice::ReplayGame;
        QTest::newRow("replay problems") << 2 << ResultsDialog::Choice::ReplayProblemQuestions;
    }
    void buttonsReportTheirChoiceOnce()
    {
        QFETCH(int, which);
        QFETCH(ResultsDialog::Choice, choice);
        // An accuracy below 100 is needed here, or the problem questions button would be null. The
        // guarded pointers turn null by themselves if a tap destroys the dialog.
        QPointer<ResultsDialog> dialog = Show(72);
        f.Settle();
        QSignalSpy chosen(dialog.data(), &ResultsDialog::Chosen);
        QPointer<Node> buttons[] = {dialog->NewGameButton(), dialog->ReplayGameButton(),
                                    dialog->ReplayProblemQuestionsButton()};
        f.Tap(buttons[which]);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<ResultsDialog::Choice>(), choice);
        // A second tap before the dialog is gone asks for nothing more.
        if (dialog && dialog->scene() && buttons[(which + 1) % 3])
            f.Tap(buttons[(which + 1) % 3]);
        // The spy keeps what it recorded even when its sender is gone, so the count can be read
        // either way.
        QCOMPARE(chosen.count(), 1);
    }
};

PELLORIN_TEST_MAIN(TestResultsDialog)
#include "tst_resultsdialog.moc"
