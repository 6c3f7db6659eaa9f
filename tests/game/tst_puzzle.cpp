#include "platform/PictureCache.h"
#include "support/TestMain.h"
#include "FakePageHost.h"
#include "game/AnswerAbstract.h"
#include "game/GameArt.h"
#include "game/GamePreparation.h"
#include "game/GlowingStar.h"
#include "game/Page.h"
#include <QThreadPool>
#include "platform/ArtClip.h"
#include "game/Puzzle_Pellorin.h"
#include "game/QuizBackgrounds.h"
#include "game/Skin.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtButton.h"
#include "platform/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/TextNode.h"
#include "data/QuizDataDocument.h"
#include "platform/Paths.h"
#include "ui/BuildConfig.h"
#include "ui/Settings.h"
#include "ui/TextFieldUtils.h"
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QGraphicsView>
#include <QPainter>
#include <memory>

namespace {
Puzzle_Pellorin* PuzzleOf(const Page& page) { return dynamic_cast<Puzzle_Pellorin*>(page.GetPuzzle()); }

// A fixed sequence of draws for the random source, then the seeded generator again.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(QList<double> draws)
    {
        auto queue = std::make_shared<QList<double>>(std::move(draws));
        Random::SetSource([queue] { return queue->isEmpty() ? 0.5 : queue->takeFirst(); });
    }
    ~ScriptedRandom() { Random::SetSource({}); }
};
}  // namespace

class TestPuzzle : public QObject
{
    Q_OBJECT
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualAnimationDriver> m_driver;

    // A scene of the screen's size shown by a view, with the page on it.
    struct Stage
    {
        QGraphicsScene scene;
        QGraphicsView view;
        explicit Stage(QSizeF size)
        {
            scene.setSceneRect(QRectF(QPointF(0, 0), size));
            view.setScene(&scene);
            view.setFrameShape(QFrame::NoFrame);
            view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view.resize(size.toSize());
            view.show();
        }
        void Tap(QGraphicsItem* item)
        {
            const QPoint at = view.mapFromScene(item->sceneBoundingRect().center());
            QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
        }
        QImage Render()
        {
            QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            scene.render(&p, QRectF(QPointF(0, 0), image.size()), scene.sceneRect());
            return image;
        }
    };

    AnswerAbstract* ButtonWithText(const Page& page, const QString& text)
    {
        for (AnswerAbstract* a : PuzzleOf(page)->Answers())
            if (a->GetText() == text)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase() { GameArt::Register(); }
    void init()
    {
        Random::Seed(4242);
        m_clock = std::make_unique<ManualClock>();
        m_driver = std::make_unique<ManualAnimationDriver>(m_clock.get());
        m_driver->Install();
    }
    void cleanup()
    {
        m_driver->Uninstall();
        m_driver.reset();
        m_clock.reset();
        Random::SetSource({});
    }

    void layoutFigure_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::newRow("320x480") << QSizeF(320, 480);
        QTest::newRow("768x1024") << QSizeF(768, 1024);
        QTest::newRow("1080x1920") << QSizeF(1080, 1920);
    }
    // The play button's centre is at half the quiz area plus the shift, whatever
    // the art; slot 0 starts at the quiz area's top and slot 3 ends at its bottom,
    // with equal gaps on both sides of the play button.
    void layoutFigure()
    {
        QFETCH(QSizeF, screen);
        FakePageHost host(screen);
        Page page(host, WordRecord("the"), 0, 0);
        Puzzle_Pellorin* puzzle = PuzzleOf(page);
        QVERIFY(puzzle && puzzle->PlayButton());
        const double h = screen.height();
        QCOMPARE(puzzle->PlayButton()->y(), h / 1.4 / 2 + h / 80);
        if (screen.height() == 480)
            QVERIFY(qAbs(puzzle->PlayButton()->y() - 177.43) < 0.005);
        QCOMPARE(puzzle->PlayButton()->x(), screen.width() / 2);

        const QuizLayout_Pellorin& layout = puzzle->QuizLayout();
        const double ah = layout.AnswerSize().height();
        const double qh = layout.QuestionSize().height();
        QVERIFY(ah > 0 && qh > 0);
        QCOMPARE(layout.AnswerSlot(0).y() - ah / 2, 0.0);
        QCOMPARE(layout.AnswerSlot(3).y() + ah / 2, h / 1.4);
        const double play = layout.PlayButtonAnchor().y();
        const double gapAbove = (play - qh / 2) - (layout.AnswerSlot(1).y() + ah / 2);
        const double gapBelow = (layout.AnswerSlot(2).y() - ah / 2) - (play + qh / 2);
        QVERIFY(qAbs(gapAbove - gapBelow) < 1e-9);
        for (AnswerAbstract* a : puzzle->Answers())
            QCOMPARE(a->GetMainPosition(), layout.AnswerSlot(a->GetID()) + QPointF(0, h / 80));
        // The buttons as shown (answers at the main scale) never overlap, top to bottom.
        const QList<AnswerAbstract*>& answers = puzzle->Answers();
        const QList<QPair<double, double>> column = {
            {answers[0]->GetMainPosition().y(), answers[0]->DisplayedHeight()},
            {answers[1]->GetMainPosition().y(), answers[1]->DisplayedHeight()},
            {puzzle->PlayButton()->y(), puzzle->PlayButton()->DisplayedHeight()},
            {answers[2]->GetMainPosition().y(), answers[2]->DisplayedHeight()},
            {answers[3]->GetMainPosition().y(), answers[3]->DisplayedHeight()}};
        for (int i = 1; i < column.size(); ++i)
            QVERIFY2(column[i].first - column[i - 1].first >= (column[i].second + column[i - 1].second) / 2,
                     qPrintable(QString("%1: %2 %3 %4 %5").arg(i).arg(column[i - 1].first).arg(column[i - 1].second)
                                    .arg(column[i].first).arg(column[i].second)));
        // Every button is a comfortable target: at least 44 px high on a 320 px screen.
        QVERIFY(puzzle->Answers().first()->DisplayedHeight() * 320 / screen.width() >= 44);
    }

    // Over many pages, the right answer lands in each of the four slots about
    // equally often (chi-square with 3 degrees of freedom, far below 16.3, the
    // 0.1 % bound; the seeded source makes the figure the same on every run).
    void rightAnswerSlotIsUniform()
    {
        FakePageHost host;
        int counts[4] = {0, 0, 0, 0};
        const int n = 800;
        for (int i = 0; i < n; ++i) {
            const Page page(host, WordRecord("the"), i, i);
            QCOMPARE(page.Answers().size(), 4);
            int slot = -1;
            for (int s = 0; s < 4; ++s)
                if (page.Answers().at(s).m_text == "the")
                    slot = s;
            QVERIFY(slot >= 0);
            ++counts[slot];
            QCOMPARE(PuzzleOf(page)->Answers().at(slot)->GetText(), QString("the"));
        }
        double chi2 = 0;
        for (int c : counts)
            chi2 += (c - n / 4.0) * (c - n / 4.0) / (n / 4.0);
        QVERIFY2(chi2 < 16.27, qPrintable(QString("chi2 %1: %2 %3 %4 %5").arg(chi2).arg(counts[0]).arg(counts[1])
                                              .arg(counts[2]).arg(counts[3])));
    }

    void letterCaseRule_data()
    {
        QTest::addColumn<int>("textCase");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("shown");
        QTest::newRow("upper the") << int(Settings::CASE_UPPER) << "the" << "THE";
        QTest::newRow("lower The") << int(Settings::CASE_LOWER) << "The" << "the";
        QTest::newRow("original The") << int(Settings::CASE_ORIGINAL) << "The" << "The";
        QTest::newRow("lower I") << int(Settings::CASE_LOWER) << "I" << "I";
        QTest::newRow("upper I") << int(Settings::CASE_UPPER) << "I" << "I";
        QTest::newRow("lower I'm") << int(Settings::CASE_LOWER) << "I'm" << "i'm";
    }
    // The option applies to the buttons and to the right answer alike, so the
    // right button is judged right.
    void letterCaseRule()
    {
        QFETCH(int, textCase);
        QFETCH(QString, word);
        QFETCH(QString, shown);
        FakePageHost host;
        host.textCase = textCase;
        host.wrongWords = {"Cat", "dog", "SUN"};
        Page page(host, WordRecord(word), 0, 0);
        Puzzle_Pellorin* puzzle = PuzzleOf(page);
        QCOMPARE(puzzle->CorrectAnswerText(), shown);
        AnswerAbstract* right = ButtonWithText(page, shown);
        QVERIFY(right);
        for (AnswerAbstract* a : puzzle->Answers())
            if (a != right)
                QCOMPARE(a->GetText(), Puzzle_Pellorin::ModifyText(a->GetText(), textCase));
        QVERIFY(puzzle->CheckAnswer(right));
        QCOMPARE(host.rights, 1);
        QCOMPARE(host.wrongs, 0);
    }

    // A wrong choice that differs only in letter case looks the same under the
    // upper-case option and is judged right.
    // Words fitted in idle time before the first game: a button showing one
    // of them, in the letter case it was prepared for, does no fitting of its
    // own (one layout, for its height) and gets the size fitting gives.
    void preparedWordsNeedNoFitting_data()
    {
        QTest::addColumn<int>("textCase");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("original") << int(Settings::CASE_ORIGINAL) << QStringList{"Prepared", "wonderfully", "ox"};
        QTest::newRow("upper") << int(Settings::CASE_UPPER) << QStringList{"uppercased", "zigzag", "I"};
    }
    void preparedWordsNeedNoFitting()
    {
        QFETCH(int, textCase);
        QFETCH(QStringList, words);
        QObject owner;
        GamePreparation* preparation = GamePreparation::Start(words, textCase, &owner);
        QSignalSpy done(preparation, &GamePreparation::Done);
        QVERIFY(done.wait(5000));
        for (const QString& word : words) {
            AnswerAbstract answer(QStringLiteral("Answer1Line"));
            const int layouts = TextNode::LayoutCount();
            answer.SetText(Puzzle_Pellorin::ModifyText(word, textCase));
            QVERIFY2(TextNode::LayoutCount() - layouts <= 1, qPrintable(word));
            TextNode* field = answer.TextField(AnswerAbstract::TEXT_FIELD);
            const qreal prepared = field->GetTextFormat().size;
            QCOMPARE(qreal(TextFieldUtils::AutoAdjustFontSize(field, AnswerAbstract::FONT_SIZE_MAX, AnswerAbstract::FONT_SIZE_MIN)),
                     prepared);
        }
        // A word it was not given is fitted on the spot.
        AnswerAbstract other(QStringLiteral("Answer1Line"));
        const int layouts = TextNode::LayoutCount();
        other.SetText(QStringLiteral("not") + QLatin1String(QTest::currentDataTag()));
        QVERIFY(TextNode::LayoutCount() - layouts > 1);
    }

    // A paused preparation fits no word until it is resumed (a game fits
    // its own), then finishes.
    void pausedPreparationFitsNothingUntilResumed()
    {
        const QStringList words = {"pausedword", "waitingword"};
        QObject owner;
        GamePreparation* preparation = GamePreparation::Start(words, Settings::CASE_ORIGINAL, &owner);
        QSignalSpy done(preparation, &GamePreparation::Done);
        preparation->SetPaused(true);
        QTRY_VERIFY(!ArtLibrary::IsIndexingAhead());
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(done.count(), 0);
        {
            AnswerAbstract answer(QStringLiteral("Answer1Line"));
            const int layouts = TextNode::LayoutCount();
            answer.SetText(words.first());
            QVERIFY(TextNode::LayoutCount() - layouts > 1);  // fitted on the spot
        }
        preparation->SetPaused(false);
        QVERIFY(done.count() == 1 || done.wait(5000));
        AnswerAbstract answer(QStringLiteral("Answer1Line"));
        const int layouts = TextNode::LayoutCount();
        answer.SetText(words.last());
        QVERIFY(TextNode::LayoutCount() - layouts <= 1);  // fitted by the preparation
    }

    void choiceInOtherCapitalsIsRightUnderUpperCase()
    {
        FakePageHost host;
        host.textCase = Settings::CASE_UPPER;
        host.wrongWords = {"The", "dog", "sun"};
        Page page(host, WordRecord("the"), 0, 0);
        int judgedRight = 0;
        for (AnswerAbstract* a : PuzzleOf(page)->Answers())
            judgedRight += a->GetText() == "THE";
        QCOMPARE(judgedRight, 2);
    }

    // Taps through the view: the same wrong button twice counts once and stays
    // red; taps the game refuses change nothing; the right one ends in "right".
    void judgingTaps()
    {
        FakePageHost host;
        Stage stage(host.GetLayout().size());
        auto* page = new Page(host, WordRecord("the"), 0, 0);
        stage.scene.addItem(page);
        page->Init();
        page->Show();
        Puzzle_Pellorin* puzzle = PuzzleOf(*page);
        puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_NONE);
        m_driver->Advance(600);
        AnswerAbstract* wrong = ButtonWithText(*page, "dog");
        AnswerAbstract* right = ButtonWithText(*page, "the");
        QVERIFY(wrong && right);

        host.allowed = false;
        stage.Tap(wrong);
        stage.Tap(right);
        QCOMPARE(host.wrongs + host.rights, 0);
        QVERIFY(wrong->State().isEmpty() && right->State().isEmpty());
        QCOMPARE(puzzle->GetLastAnswerPressed(), nullptr);

        host.allowed = true;
        stage.Tap(wrong);
        QCOMPARE(host.wrongs, 1);
        QCOMPARE(wrong->State(), AnswerAbstract::STATE_WRONG);
        QCOMPARE(wrong->CurrentFrame(), QString("wrong"));
        QVERIFY(!wrong->IsAnswerActive());
        QCOMPARE(puzzle->GetLastAnswerPressed(), wrong);
        stage.Tap(wrong);
        QCOMPARE(host.wrongs, 1);
        wrong->SetState(AnswerAbstract::STATE_RIGHT);  // a wrong button takes no other state
        QCOMPARE(wrong->CurrentFrame(), QString("wrong"));

        // The judged button is known to the game when it hears of the tap.
        Node* reported = nullptr;
        host.onTap = [&](bool) { reported = puzzle->GetLastAnswerPressed(); };
        stage.Tap(right);
        QCOMPARE(host.rights, 1);
        QCOMPARE(reported, right);
        QCOMPARE(right->CurrentFrame(), QString("right"));
        m_driver->Advance(1000);
        QCOMPARE(right->Pop(), 1.0);  // the feedback pop settles
    }

    // Without colour feedback every tapped button shows "pressed" and stays tappable.
    void withoutColourFeedback()
    {
        FakePageHost host;
        PageVirtualXMLdata record = WordRecord("the");
        record.m_colorFeedback = "no";
        Page page(host, record, 0, 0);
        Puzzle_Pellorin* puzzle = PuzzleOf(page);
        QVERIFY(!puzzle->ColorFeedback());
        AnswerAbstract* wrong = ButtonWithText(page, "cat");
        QVERIFY(!puzzle->CheckAnswer(wrong));
        QCOMPARE(wrong->CurrentFrame(), QString("pressed"));
        QVERIFY(wrong->IsAnswerActive());
    }

    void flyIn_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("top") << Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_TOP;
        QTest::newRow("sides") << Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_SIDES;
        QTest::newRow("centre") << Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_CENTER;
        QTest::newRow("none") << Puzzle_Pellorin::ANIMATE_ANSWERS_NONE;
    }
    // Each pattern's start points, and every button at rest after half a second,
    // with no picture of a button made again while they move.
    void flyIn()
    {
        QFETCH(int, pattern);
        FakePageHost host(QSizeF(1080, 1920));
        Stage stage(host.GetLayout().size());
        auto* page = new Page(host, WordRecord("the"), 0, 0);
        stage.scene.addItem(page);
        page->Init();
        page->Show();
        Puzzle_Pellorin* puzzle = PuzzleOf(*page);
        puzzle->AnimateAllAnswersIN(pattern);
        const double width = host.GetLayout().size().width();
        for (AnswerAbstract* a : puzzle->Answers()) {
            const QPointF main = a->GetMainPosition();
            QPointF start = main;
            if (pattern == Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_TOP)
                start = QPointF(main.x(), 0);
            else if (pattern == Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_SIDES)
                start = QPointF(a->GetID() % 2 ? width + a->DisplayedWidth() / 2 : -a->DisplayedWidth() / 2, main.y());
            else if (pattern == Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_CENTER)
                start = puzzle->PlayButton()->pos();
            QCOMPARE(a->pos(), start);
        }
        stage.Render();
        const int pictures = AnswerAbstract::CompositeCount();
        for (int t = 0; t < 5; ++t) {
            m_driver->Advance(100);
            stage.Render();
        }
        m_driver->Advance(50);
        for (AnswerAbstract* a : puzzle->Answers())
            QCOMPARE(a->pos(), a->GetMainPosition());
        stage.Render();
        QCOMPARE(AnswerAbstract::CompositeCount(), pictures);
    }

    // A page made ahead, a piece a call while hidden in the scene, shows and
    // flies in without making a button picture, and a tap on it takes the
    // feedback look drawn ahead on a worker instead of drawing it.
    void pageMadeAheadShowsWithoutMakingPictures()
    {
        ArtClip::ClearCache();
        FakePageHost host(QSizeF(1080, 1920));
        Stage stage(host.GetLayout().size());
        auto* page = new Page(host, WordRecord("the"), 0, 0);
        stage.scene.addItem(page);
        Puzzle_Pellorin* puzzle = PuzzleOf(*page);
        const int before = AnswerAbstract::CompositeCount();
        int calls = 1;
        while (page->PrepareAhead())
            ++calls;
        QCOMPARE(calls, int(puzzle->Answers().size()) + 1);  // a picture a call, then the background
        QCOMPARE(AnswerAbstract::CompositeCount(), before + int(puzzle->Answers().size()));
        QVERIFY(page->Background());
        QVERIFY(!page->PrepareAhead());  // nothing left
        PictureCache::DrawingPool().waitForDone();
        const int drawnAhead = ArtClip::PendingCount();
        QVERIFY(drawnAhead >= 2);  // the background's scenery and the feedback looks

        const int pictures = AnswerAbstract::CompositeCount();
        page->Show();
        puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_SIDES);
        for (int t = 0; t < 6; ++t) {
            stage.Render();
            m_driver->Advance(100);
        }
        QCOMPARE(AnswerAbstract::CompositeCount(), pictures);

        AnswerAbstract* right = ButtonWithText(*page, "the");
        QVERIFY(right);
        const int pending = ArtClip::PendingCount();
        right->SetState(AnswerAbstract::STATE_RIGHT);
        stage.Render();
        QCOMPARE(ArtClip::PendingCount(), pending - 1);  // taken, not drawn
        delete page;
    }

    // The rounded pick: the ends of the range get half the weight.
    void randomPatternAndEasing_data()
    {
        QTest::addColumn<double>("draw");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("easing");
        QTest::newRow("0") << 0.0 << 0 << 0;
        QTest::newRow("0.16") << 0.16 << 0 << 1;
        QTest::newRow("0.17") << 0.17 << 1 << 1;
        QTest::newRow("0.5") << 0.5 << 2 << 2;
        QTest::newRow("0.84") << 0.84 << 3 << 3;
        QTest::newRow("0.99") << 0.99 << 3 << 4;
    }
    void randomPatternAndEasing()
    {
        QFETCH(double, draw);
        FakePageHost host;
        Page page(host, WordRecord("the"), 0, 0);
        ScriptedRandom script({draw, draw});
        PuzzleOf(page)->AnimateAllAnswersIN();
        QTEST(PuzzleOf(page)->LastPattern(), "pattern");
        QFETCH(int, easing);
        QCOMPARE(PuzzleOf(page)->LastEasing(), Puzzle_Pellorin::AnswerTweenEasings().at(easing));
    }

    void shakeOverTheButtonsThatExist_data()
    {
        QTest::addColumn<QStringList>("wrongWords");
        QTest::newRow("four") << QStringList{"cat", "dog", "sun"};
        QTest::newRow("two") << QStringList{"cat"};
        QTest::newRow("one") << QStringList{};
    }
    // A page with fewer choices than the usual four fills the first slots, and
    // a shake only swaps the places of the buttons it has, even when every draw
    // is at the top of the range.
    void shakeOverTheButtonsThatExist()
    {
        QFETCH(QStringList, wrongWords);
        FakePageHost host;
        host.wrongWords = wrongWords;
        Page page(host, WordRecord("the"), 0, 0);
        Puzzle_Pellorin* puzzle = PuzzleOf(page);
        const int n = int(wrongWords.size()) + 1;
        QCOMPARE(puzzle->Answers().size(), n);
        QList<QPointF> slotPlaces;
        for (int i = 0; i < n; ++i)
            slotPlaces << puzzle->QuizLayout().AnswerSlot(i) + puzzle->QuizShift();
        for (int run = 0; run < 30; ++run) {
            std::unique_ptr<ScriptedRandom> script;
            if (run == 0)
                script = std::make_unique<ScriptedRandom>(QList<double>(21, 0.999));
            page.ShakeIt();
            m_driver->Advance(600);
            QList<QPointF> places;
            for (AnswerAbstract* a : puzzle->Answers()) {
                places << a->GetMainPosition();
                QCOMPARE(a->pos(), a->GetMainPosition());
            }
            for (const QPointF& slot : slotPlaces)
                QCOMPARE(places.count(slot), 1);
        }
        QCOMPARE(host.rights + host.wrongs, 0);
    }

    // The record's defaults, its sounds, autoplay and the play button.
    void pageBuildAndShow()
    {
        FakePageHost host;
        Stage stage(host.GetLayout().size());
        auto* page = new Page(host, WordRecord("look", 42), 3, 2);
        stage.scene.addItem(page);
        QCOMPARE(page->GetQuestionPrimaryKey(), 42);
        QCOMPARE(page->GetIndex(), 3);
        QCOMPARE(page->GetQuizOrdinal(), 2);
        QVERIFY(page->IsQuizPage());
        QCOMPARE(page->NAnswers(), 4);
        QCOMPARE(page->BkgName(), QString("QuizBkg2"));
        QCOMPARE(host.requested, QStringList({"look_snd"}));  // answers of layout 0 have no sound
        QVERIFY(!page->isVisible());
        page->Init();
        page->Show();
        QVERIFY(page->isVisible());
        QCOMPARE(host.played, QStringList({"look_snd"}));
        stage.Tap(PuzzleOf(*page)->PlayButton());
        QCOMPARE(host.played, QStringList({"look_snd", "look_snd"}));
        host.autoplay = false;
        auto* quiet = new Page(host, WordRecord("look"), 0, 0);
        stage.scene.addItem(quiet);
        quiet->Show();
        QCOMPARE(host.played.size(), 2);
        // The answered-question overlay is there, showing nothing.
        auto* overlay = qobject_cast<ArtClip*>(page->QuestionAnsweredScreen());
        QVERIFY(overlay);
        QCOMPARE(overlay->CurrentFrame(), QString("idle"));
    }

    void backgrounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<uint>("color");
        QTest::newRow("QuizBkg2 320") << "QuizBkg2" << QSizeF(320, 480) << uint(QuizBkg2::COLOR_MAIN);
        QTest::newRow("QuizBkg3 320") << "QuizBkg3" << QSizeF(320, 480) << uint(QuizBkg3::COLOR_MAIN);
        QTest::newRow("QuizBkg2 768") << "QuizBkg2" << QSizeF(768, 1024) << uint(QuizBkg2::COLOR_MAIN);
        QTest::newRow("QuizBkg3 1080") << "QuizBkg3" << QSizeF(1080, 1920) << uint(QuizBkg3::COLOR_MAIN);
    }
    // A page's background covers the screen exactly, lowest of the page's
    // items, in its main colour between its scenery bands.
    void backgrounds()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, screen);
        QFETCH(uint, color);
        FakePageHost host(screen);
        Stage stage(screen);
        PageVirtualXMLdata record = WordRecord("the");
        record.m_bkgName = name;
        auto* page = new Page(host, record, 0, 0);
        stage.scene.addItem(page);
        page->Init();
        page->Init();  // a page shown again keeps one background
        page->Show();
        QVERIFY(page->Background());
        QVERIFY(dynamic_cast<IGameBackground*>(page->Background()));
        QCOMPARE(page->childItems().first(), page->Background());
        QCOMPARE(page->Background()->mapRectToScene(page->Background()->UnscaledBounds()), QRectF(QPointF(0, 0), screen));
        QCOMPARE(page->Background()->GetScaleX(), 1.0);
        const QImage image = stage.Render();
        QCOMPARE(image.pixel(2, int(screen.height() * 0.6)) & 0xFFFFFF, color);
        QVERIFY((image.pixel(2, 2) & 0xFFFFFF) != color);  // the scenery shows at the top
    }

    // The glowing star jumps from frame 140 to a random frame below 100.
    void glowingStarTimeline()
    {
        GlowingStar star;
        QVERIFY(star.Halo());
        for (int i = 0; i < 139; ++i)
            star.AdvanceFrame();
        QCOMPARE(star.TimelineFrame(), 139);
        QCOMPARE(star.Halo()->opacity(), GlowingStar::GlowAt(139));
        {
            ScriptedRandom script({0.576});
            star.AdvanceFrame();
        }
        QCOMPARE(star.TimelineFrame(), 57);
        // Driven by the display's frames on its own.
        m_driver->Advance(1000);
        QVERIFY(star.TimelineFrame() > 57 + 50);
    }

    void skinElementArt_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("art");
        QTest::newRow("random, low") << "RandomSet_1" << 0.0 << "ProgressMeterElement_1";
        QTest::newRow("random, high") << "RandomSet_1" << 0.999 << "ProgressMeterElement_13";
        QTest::newRow("random, middle") << "RandomSet_1" << 0.5 << "ProgressMeterElement_7";
        QTest::newRow("named") << "ProgressMeterElement_2" << 0.0 << "ProgressMeterElement_2";
    }
    void skinElementArt()
    {
        QFETCH(QString, element);
        QFETCH(double, draw);
        const Skin skin{"skin", "Bkg_1", "WordPad_1", "WordFunShape_1", element};
        ScriptedRandom script({draw});
        QTEST(skin.getProgressMeterElementClass(), "art");
    }

    // The word is fitted into the button, spaced out and set a little above its middle.
    void answerTextFitting()
    {
        FakePageHost host;
        host.wrongWords = {"a", "together", "because"};
        Page page(host, WordRecord("the"), 0, 0);
        for (AnswerAbstract* a : PuzzleOf(page)->Answers()) {
            TextNode* field = a->TextFieldNode();
            QVERIFY(field);
            const TextFormat format = field->GetTextFormat();
            QCOMPARE(format.letterSpacing, 2.0);
            QVERIFY(format.size >= AnswerAbstract::FONT_SIZE_MIN && format.size <= AnswerAbstract::FONT_SIZE_MAX);
            QVERIFY(field->TextWidth() <= 0.9 * field->FieldWidth());
            QCOMPARE(field->y(), -(field->TextHeight() / 1.7));
        }
    }

    // A page's buttons show their words at once but fit them only when first
    // needed: when the page makes its pictures ahead, when it shows (before
    // it is visible), when it is drawn, or when a button's field is asked
    // for; then at the size SetText gives.
    void pageFitsItsWordsWhenFirstNeeded_data()
    {
        QTest::addColumn<QString>("need");
        QTest::newRow("made ahead") << "ahead";
        QTest::newRow("shown") << "shown";
        QTest::newRow("drawn") << "drawn";
        QTest::newRow("field asked for") << "field";
    }
    void pageFitsItsWordsWhenFirstNeeded()
    {
        QFETCH(QString, need);
        FakePageHost host;
        // Words no other test fits, so that none comes from the remembered fits.
        host.wrongWords = {"lateword" + need, "pendingwords" + need, "zz" + need};
        Stage stage(host.GetLayout().size());
        const int layouts = TextNode::LayoutCount();
        auto* page = new Page(host, WordRecord("fitlater" + need), 0, 0);
        stage.scene.addItem(page);
        const QList<AnswerAbstract*> answers = PuzzleOf(*page)->Answers();
        QCOMPARE(answers.size(), 4);
        QStringList shown;
        for (AnswerAbstract* a : answers) {
            shown << a->GetText();
            QVERIFY(a->TextField(AnswerAbstract::TEXT_FIELD)->GetText().isEmpty());  // nothing laid out yet
        }
        QCOMPARE(TextNode::LayoutCount(), layouts);
        QVERIFY(shown.contains("fitlater" + need));
        if (need == "ahead") {
            while (page->PrepareAhead()) {
            }
        } else if (need == "shown") {
            page->Show();
        } else if (need == "drawn") {
            page->setVisible(true);
            stage.Render();
        }
        for (AnswerAbstract* a : answers) {
            TextNode* field = need == "field" ? a->TextFieldNode() : a->TextField(AnswerAbstract::TEXT_FIELD);
            QCOMPARE(field->GetText(), a->GetText());
            AnswerAbstract now(QStringLiteral("Answer1Line"));
            now.SetText(a->GetText());
            QCOMPARE(field->GetTextFormat().size, now.TextFieldNode()->GetTextFormat().size);
            QCOMPARE(field->y(), now.TextFieldNode()->y());
        }
        delete page;
    }

    // The quicker fitting lands on the size that fitting from 38 down gives.
    void answerTextFittingMatchesTheFullSearch()
    {
        QStringList words{"I", "a", "go", "everybody's", "mmmmmmmmmmmm", "WWWWWWWWWWWW", "ill", "Thanksgiving"};
        const auto doc = QuizDataDocument::ReadFile(Paths::PackagedFile("data/" + BuildConfig::DATA_FILE_NAME));
        QVERIFY(doc);
        for (const QuizDataDocument::Page& page : doc->Pages())
            words << page.answerText << page.answerText.toUpper();
        words += doc->DecoyWords();
        QVERIFY(words.size() > 500);
        for (const QString& word : words) {
            AnswerAbstract quick(QStringLiteral("Answer1Line"));
            quick.SetText(word);
            AnswerAbstract full(QStringLiteral("Answer1Line"));
            full.SetText(word);
            TextNode* field = full.TextFieldNode();
            const int size = TextFieldUtils::AutoAdjustFontSize(field, 38, 10);
            QCOMPARE(quick.TextFieldNode()->GetTextFormat().size, qreal(size));
        }
    }

    // A word fitted once keeps that size on the next button of the same
    // size, and a button of another size fits it anew.
    void answerTextFittingAgainAndInAnotherSize()
    {
        AnswerAbstract first(QStringLiteral("Answer1Line"));
        first.SetText(QStringLiteral("together"));
        const qreal fitted = first.TextFieldNode()->GetTextFormat().size;
        AnswerAbstract again(QStringLiteral("Answer1Line"));
        again.SetText(QStringLiteral("together"));
        QCOMPARE(again.TextFieldNode()->GetTextFormat().size, fitted);

        AnswerAbstract narrow(QStringLiteral("Answer1Line"));
        TextNode* field = narrow.TextFieldNode();
        field->SetFieldSize(field->FieldWidth() / 2, field->FieldHeight());
        narrow.SetText(QStringLiteral("together"));
        const qreal narrowSize = field->GetTextFormat().size;
        QVERIFY(narrowSize < fitted);
        QCOMPARE(narrowSize, qreal(TextFieldUtils::AutoAdjustFontSize(field, 38, 10)));
    }
};

PELLORIN_TEST_MAIN(TestPuzzle)
#include "tst_puzzle.moc"
