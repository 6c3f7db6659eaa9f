#include "support/TestMain.h"
#include "TestPaths.h"
#include "platform/ArtButton.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <memory>

namespace {
// Art with behaviour: a C++ class over drawn art, registered under its own name.
class TestGauge : public ArtClip
{
    Q_OBJECT
public:
    TestGauge() : ArtClip("TestMeter") {}
};

// Draws the item at a position and scale into a transparent image.
QImage Render(QGraphicsItem* item, QSize size, QPointF pos, qreal scale = 1)
{
    QGraphicsScene scene(0, 0, size.width(), size.height());
    scene.addItem(item);
    item->setPos(pos);
    if (auto* node = dynamic_cast<Node*>(item))
        node->SetScale(scale);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    }
    scene.removeItem(item);
    return image;
}

QRgb Px(const QImage& image, int x, int y) { return image.pixel(x, y); }
}  // namespace

class TestArtLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from the packaged art and the test sheet alone, with
    // nothing registered and no picture cached by an earlier test.
    void init()
    {
        ArtLibrary::ResetForTests();
        ArtLibrary::AddArtFile(PELLORIN_FIXTURES_DIR "/art/test.svg");
    }
    void cleanupTestCase() { ArtLibrary::ResetForTests(); }

    void resetForgetsRegistrationsAndPictures()
    {
        ArtLibrary::Register("TestGauge", [] { return new TestGauge; });
        {
            std::unique_ptr<ArtClip> clip(new ArtClip("TestMeter"));
            Render(clip.get(), {120, 50}, {50, 20});
        }
        ArtLibrary::ResetForTests();
        QVERIFY(!ArtLibrary::Has("TestGauge"));
        QVERIFY(!ArtLibrary::Has("TestMeter"));  // the added sheet is gone too...
        QVERIFY(ArtLibrary::Has("AlertBox1_bkg"));  // ...the packaged art is indexed again
        ArtLibrary::AddArtFile(PELLORIN_FIXTURES_DIR "/art/test.svg");
        std::unique_ptr<ArtClip> clip(new ArtClip("TestMeter"));
        const int before = ArtClip::RenderCount();
        Render(clip.get(), {120, 50}, {50, 20});
        QCOMPARE(ArtClip::RenderCount(), before + 1);  // drawn again, not taken from a cache
    }

    void resolvesDrawnAndRegisteredNames()
    {
        ArtLibrary::Register("TestGauge", [] { return new TestGauge; });
        QVERIFY(ArtLibrary::Has("TestPanel"));
        QVERIFY(ArtLibrary::Has("TestGauge"));
        QVERIFY(!ArtLibrary::Has("NotAnArt"));  // a group in <defs>
        QVERIFY(!ArtLibrary::Has("TestPanel.m_text"));
        const QStringList names = ArtLibrary::Names();
        for (const char* name : {"TestPanel", "TestMeter", "TestOrigin", "TestButton", "TestGauge"})
            QVERIFY2(names.contains(name), name);

        std::unique_ptr<Node> drawn(ArtLibrary::Create("TestPanel"));
        auto* clip = qobject_cast<ArtClip*>(drawn.get());
        QVERIFY(clip && clip->IsValid());
        QCOMPARE(clip->ArtName(), QString("TestPanel"));

        std::unique_ptr<Node> registered(ArtLibrary::Create("TestGauge"));
        QVERIFY(qobject_cast<TestGauge*>(registered.get()));

        QCOMPARE(ArtLibrary::Create("NoSuchArt"), nullptr);
        QVERIFY(!ArtLibrary::Has("NoSuchArt"));
    }

    void goToFrame_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("current");
        QTest::newRow("plain") << "right" << true << "right";
        QTest::newRow("space") << "largest size" << true << "largest size";
        QTest::newRow("underscore") << "largest_size" << true << "largest size";
        QTest::newRow("unknown stays") << "huge" << false << "small";
        QTest::newRow("case matters") << "Right" << false << "small";
    }
    void goToFrame()
    {
        QFETCH(QString, label);
        QFETCH(bool, found);
        QFETCH(QString, current);
        ArtClip clip("TestMeter");
        QCOMPARE(clip.FrameLabels(), QStringList({"small", "largest size", "right"}));
        QCOMPARE(clip.CurrentFrame(), QString("small"));  // the first frame shows first
        QCOMPARE(clip.GoToFrame(label), found);
        QCOMPARE(clip.CurrentFrame(), current);
        QCOMPARE(clip.property("frameLabel").toString(), current);
    }

    void frameLabelPropertyAndBoundsFollowFrame()
    {
        ArtClip clip("TestMeter");
        QCOMPARE(clip.ContentRect(), QRectF(-50, -20, 60, 40));  // background + "small"
        clip.setProperty("frameLabel", "largest size");
        QCOMPARE(clip.CurrentFrame(), QString("largest size"));
        QCOMPARE(clip.ContentRect(), QRectF(-50, -20, 100, 40));
        QCOMPARE(clip.DisplayedWidth(), 100.0);
    }

    void framesAndBackgroundDraw()
    {
        // Placed at its origin, the art's own units are image pixels.
        std::unique_ptr<ArtClip> owner(new ArtClip("TestMeter"));
        ArtClip* clip = owner.get();
        QImage small = Render(clip, {120, 50}, {50, 20});
        QCOMPARE(Px(small, 20, 10), qRgb(0, 0, 255));   // background
        QCOMPARE(Px(small, 50, 20), qRgb(255, 255, 0));  // frame "small"
        QCOMPARE(qAlpha(Px(small, 80, 20)), 0);          // other frames hidden
        QCOMPARE(Px(small, 20, 37), qRgb(0, 0, 0));      // background part after the frames

        clip->GoToFrame("largest size");
        QImage largest = Render(clip, {120, 50}, {50, 20});
        QCOMPARE(Px(largest, 80, 20), qRgb(255, 0, 255));
        QCOMPARE(Px(largest, 55, 15), qRgb(255, 0, 255));  // the nested field is not drawn

        clip->GoToFrame("right");
        QImage right = Render(clip, {120, 50}, {50, 20});
        QCOMPARE(Px(right, 20, 20), qRgb(255, 255, 255));
        QCOMPARE(qAlpha(Px(right, 50, 20)), 0);
        QCOMPARE(Px(right, 20, 37), qRgb(0, 0, 0));  // still on top of the frame
    }

    void fieldsMeasuredInPlaceAndNotDrawn()
    {
        ArtClip panel("TestPanel");
        QCOMPARE(panel.ContentRect(), QRectF(-50, -30, 100, 60));  // sheet transform ignored
        QVERIFY(panel.HasField("m_text"));
        QCOMPARE(panel.FieldRect("m_text"), QRectF(-40, -10, 80, 20));
        QVERIFY(!panel.HasField("m_other"));
        QCOMPARE(panel.TextField("m_other"), nullptr);

        ArtClip meter("TestMeter");  // a field inside a moved group of a frame
        QCOMPARE(meter.FieldRect("m_area"), QRectF(0, -10, 10, 10));

        std::unique_ptr<ArtClip> clip(new ArtClip("TestPanel"));
        QImage image = Render(clip.get(), {100, 60}, {50, 30});
        QCOMPARE(Px(image, 50, 30), qRgb(0, 255, 0));  // green where the red field rect is
    }

    void textFieldSitsOnFieldWithArtFormat()
    {
        ArtClip panel("TestPanel");
        TextNode* text = panel.TextField("m_text");
        QVERIFY(text);
        QCOMPARE(panel.TextField("m_text"), text);  // made once
        QCOMPARE(text->parentItem(), &panel);
        QCOMPARE(text->pos(), QPointF(-40, -10));
        QCOMPARE(text->FieldWidth(), 80.0);
        QCOMPARE(text->FieldHeight(), 20.0);
        const TextFormat f = text->GetDefaultTextFormat();
        QCOMPARE(f.font, QString("Andika"));
        QCOMPARE(f.size, 16.0);
        QCOMPARE(f.color, 0x123456u);
        QCOMPARE(f.align, TextFormat::Align::Center);
        text->SetText("Hi");
        QCOMPARE(text->GetTextFormat(), f);
        // A field without wording of its own starts empty; one with it shows it.
        QCOMPARE(ArtClip("TestPanel").TextField("m_text")->GetText(), QString());
        QCOMPARE(panel.TextField("m_note")->GetText(), QString("Tap & play\nagain"));
    }

    void originMarker()
    {
        ArtClip clip("TestOrigin");
        QCOMPARE(clip.ContentRect(), QRectF(0, 0, 50, 50));
        std::unique_ptr<ArtClip> drawn(new ArtClip("TestOrigin"));
        QImage image = Render(drawn.get(), {60, 60}, {0, 0});
        QCOMPARE(Px(image, 0, 0), qRgb(0, 255, 255));  // the red marker is not drawn
    }

    void clipRendersAtScreenSizeAndCaches()
    {
        std::unique_ptr<ArtClip> owner(new ArtClip("TestMeter"));
        ArtClip* clip = owner.get();
        const int before = ArtClip::RenderCount();
        QImage x1 = Render(clip, {120, 50}, {50, 20}, 1);
        QCOMPARE(ArtClip::RenderCount(), before + 1);
        Render(clip, {120, 50}, {30, 20}, 1);  // moved, same size: cached
        QCOMPARE(ArtClip::RenderCount(), before + 1);

        QImage x3 = Render(clip, {360, 150}, {150, 60}, 3);  // larger on screen: rendered again
        QCOMPARE(ArtClip::RenderCount(), before + 2);
        // Crisp at the new size: sharp colour edges exactly where the art has them.
        QCOMPARE(Px(x3, 119, 60), qRgb(0, 0, 255));
        QCOMPARE(Px(x3, 121, 60), qRgb(255, 255, 0));
        QCOMPARE(Px(x3, 179, 60), qRgb(255, 255, 0));
        QCOMPARE(qAlpha(Px(x3, 181, 60)), 0);

        Render(clip, {120, 50}, {50, 20}, 1);  // back to the first size: still cached
        QCOMPARE(ArtClip::RenderCount(), before + 2);
        clip->GoToFrame("right");  // another frame is another picture
        Render(clip, {120, 50}, {50, 20}, 1);
        QCOMPARE(ArtClip::RenderCount(), before + 3);
    }

    // A part of a frame's picture is that part of the whole picture, pixel
    // for pixel, and no larger.
    void partOfAPictureIsThatPartOfTheWhole_data()
    {
        QTest::addColumn<QRect>("part");
        QTest::newRow("left edge") << QRect(0, 3, 17, 20);
        QTest::newRow("inside") << QRect(5, 7, 30, 11);
        QTest::newRow("bottom right corner") << QRect(40, 30, 55, 41);
        QTest::newRow("one pixel") << QRect(22, 22, 1, 1);
    }

    void partOfAPictureIsThatPartOfTheWhole()
    {
        QFETCH(QRect, part);
        const SvgArt* art = ArtLibrary::FindSvgArt("TestMeter");
        QVERIFY(art);
        const int frame = art->FrameIndex("right");
        const QRectF bounds = art->Bounds(frame);
        const int w = 95, h = 71;  // an uneven scale, so that edges fall between pixels
        const int pad = ArtClip::PICTURE_PAD;
        const QImage whole = ArtClip::DrawFrame(art, frame, bounds, w, h, nullptr, pad);
        const QImage drawn = ArtClip::DrawFrame(art, frame, bounds, w, h, nullptr, pad, part);
        QCOMPARE(drawn.size(), part.size() + QSize(2 * pad, 2 * pad));
        QCOMPARE(drawn, whole.copy(QRect(part.topLeft(), part.size() + QSize(2 * pad, 2 * pad))));
    }

    // A clip told which part of it can show draws exactly what it drew
    // whole, on the screen it overhangs, and keeps that picture.
    void shownPartDrawsWhatTheWholeDrew_data()
    {
        // Where the art's top-left corner lands on the screen, at an uneven scale.
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("corner");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("overhangs left and top") << 1.63 << QPointF(-13.4, -7.6) << QSize(70, 60);
        QTest::newRow("overhangs right and bottom") << 1.63 << QPointF(20.3, 10.7) << QSize(70, 60);
        QTest::newRow("overhangs every side") << 3.11 << QPointF(-21.5, -9.25) << QSize(60, 50);
        QTest::newRow("inside the screen") << 1.0 << QPointF(10, 5) << QSize(120, 60);
    }

    void shownPartDrawsWhatTheWholeDrew()
    {
        QFETCH(qreal, scale);
        QFETCH(QPointF, corner);
        QFETCH(QSize, screen);
        std::unique_ptr<ArtClip> whole(new ArtClip("TestMeter"));
        whole->GoToFrame("right");
        const QPointF pos = corner - whole->ContentRect().topLeft() * scale;
        const QImage expected = Render(whole.get(), screen, pos, scale);
        QCOMPARE(qAlpha(Px(expected, 30, 25)), 255);  // the art shows
        ArtClip::ClearCache();

        std::unique_ptr<ArtClip> clip(new ArtClip("TestMeter"));
        clip->GoToFrame("right");
        clip->setPos(pos);
        clip->SetScale(scale);
        clip->SetShownPart(clip->mapRectFromScene(QRectF(QPointF(), screen)));
        const int before = ArtClip::RenderCount();
        QCOMPARE(Render(clip.get(), screen, pos, scale), expected);
        QCOMPARE(Render(clip.get(), screen, pos, scale), expected);
        QCOMPARE(ArtClip::RenderCount(), before + 1);
    }

    void prerenderedPictureIsTheOnePainted()
    {
        // The same art drawn on the UI thread and ahead of time on a worker.
        std::unique_ptr<ArtClip> reference(new ArtClip("TestMeter"));
        const QImage drawnNow = Render(reference.get(), {360, 150}, {150, 60}, 3);
        ArtClip::ClearCache();

        QGraphicsScene scene(0, 0, 360, 150);
        QGraphicsView view(&scene);
        PrepareView(view);
        view.setFixedSize(360, 150);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Owned here: the last Render takes it out of the scene.
        std::unique_ptr<ArtClip> owner(new ArtClip("TestMeter"));
        ArtClip* clip = owner.get();
        scene.addItem(clip);
        clip->setPos(150, 60);
        clip->SetScale(3);
        clip->PrerenderAsync();
        QCOMPARE(ArtClip::PendingCount(), 1);
        const int before = ArtClip::RenderCount();
        QImage painted(360, 150, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            scene.render(&painter, QRectF(0, 0, 360, 150), QRectF(0, 0, 360, 150));
        }
        QCOMPARE(ArtClip::PendingCount(), 0);
        QCOMPARE(ArtClip::RenderCount(), before + 1);  // taken over, not drawn a second time
        QCOMPARE(painted, drawnNow);
        Render(clip, {360, 150}, {150, 60}, 3);
        QCOMPARE(ArtClip::RenderCount(), before + 1);  // and kept in the cache
    }

    // Art read ahead on a worker is the art read on the spot: same frames,
    // fields, bounds and pixels; an art looked up meanwhile stays the one
    // object; a reset drops what the worker read before it.
    void indexAheadMatchesIndexOnTheSpot()
    {
        const QStringList names = {"TestMeter", "AlertBox1_bkg", "Answer1Line", "ProgressMeterElement_3"};
        struct Seen
        {
            QStringList frames, fields;
            QRectF bounds;
            QImage picture;
        };
        auto look = [&] {
            QList<Seen> seen;
            for (const QString& name : names) {
                const SvgArt* art = ArtLibrary::FindSvgArt(name);
                if (!art)
                    return QList<Seen>();
                std::unique_ptr<ArtClip> clip(new ArtClip(name));
                seen.append({art->FrameLabels(), art->FieldNames(), art->AllBounds(), Render(clip.get(), {200, 200}, {100, 100}, 0.5)});
            }
            return seen;
        };
        const QList<Seen> onTheSpot = look();
        QCOMPARE(onTheSpot.size(), names.size());

        ArtLibrary::ResetForTests();
        ArtLibrary::AddArtFile(PELLORIN_FIXTURES_DIR "/art/test.svg");
        const SvgArt* early = ArtLibrary::FindSvgArt("TestMeter");  // its file read now, before the worker's
        bool done = false;
        ArtLibrary::IndexAheadAsync([&] { done = true; });
        QVERIFY(ArtLibrary::IsIndexingAhead());
        QTRY_VERIFY(done);
        QVERIFY(!ArtLibrary::IsIndexingAhead());
        QCOMPARE(ArtLibrary::FindSvgArt("TestMeter"), early);
        const QList<Seen> ahead = look();
        QCOMPARE(ahead.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(ahead[i].frames, onTheSpot[i].frames);
            QCOMPARE(ahead[i].fields, onTheSpot[i].fields);
            QCOMPARE(ahead[i].bounds, onTheSpot[i].bounds);
            QCOMPARE(ahead[i].picture, onTheSpot[i].picture);
        }
        QStringList all = ArtLibrary::Names();
        QCOMPARE(all.removeDuplicates(), 0);

        bool late = false;
        ArtLibrary::ResetForTests();
        ArtLibrary::IndexAheadAsync([&] { late = true; });
        ArtLibrary::ResetForTests();
        QTest::qWait(300);
        QVERIFY(!late);
        QVERIFY(!ArtLibrary::IsIndexingAhead());
        QVERIFY(!ArtLibrary::Has("TestMeter"));
    }

    // Art asked for while the workers read the files takes what they read
    // (waiting for them) instead of reading the files again, and the
    // callback still comes; files read ahead keep no renderer.
    void artAskedForDuringIndexAheadTakesTheWorkersFiles()
    {
        bool done = false;
        ArtLibrary::IndexAheadAsync([&] { done = true; });
        QVERIFY(ArtLibrary::IsIndexingAhead());
        const SvgArt* art = ArtLibrary::FindSvgArt("ProgressMeterElement_3");
        QVERIFY(art);
        QVERIFY(!ArtLibrary::IsIndexingAhead());
        QVERIFY(!art->AllBounds().isEmpty());
        QTRY_VERIFY(done);
        QCOMPARE(ArtLibrary::FindSvgArt("ProgressMeterElement_3"), art);
        QCOMPARE(ArtLibrary::RendererCount(), 0);
    }

    // The UI thread's renderers go when released and come back for the next
    // draw, made then or ahead on a worker; the pictures stay the same.
    void renderersReleasedAndMadeAgain_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::newRow("made by the next draw") << false;
        QTest::newRow("made ahead on a worker") << true;
    }
    void renderersReleasedAndMadeAgain()
    {
        QFETCH(bool, ahead);
        const QStringList names = {"TestMeter", "AlertBox1_bkg"};
        bool indexed = false;
        ArtLibrary::IndexAheadAsync([&] { indexed = true; });
        QTRY_VERIFY(indexed);
        QCOMPARE(ArtLibrary::RendererCount(), 0);
        QList<QImage> first;
        for (const QString& name : names) {
            std::unique_ptr<ArtClip> clip(new ArtClip(name));
            first.append(Render(clip.get(), {360, 150}, {150, 60}, 2));
        }
        const int files = ArtLibrary::RendererCount();
        QCOMPARE(files, 2);  // one per file drawn from
        ArtLibrary::ReleaseRenderers();
        QCOMPARE(ArtLibrary::RendererCount(), 0);
        ArtClip::ClearCache();
        if (ahead) {
            ArtLibrary::PrepareRenderersAsync(names);
            QCOMPARE(ArtLibrary::RendererCount(), files);
        }
        const int renders = ArtClip::RenderCount();
        for (int i = 0; i < names.size(); ++i) {
            std::unique_ptr<ArtClip> clip(new ArtClip(names[i]));
            QCOMPARE(Render(clip.get(), {360, 150}, {150, 60}, 2), first[i]);
        }
        QCOMPARE(ArtClip::RenderCount(), renders + names.size());  // drawn again, not kept
        QCOMPARE(ArtLibrary::RendererCount(), files);
        // A release with a worker's renderer not taken yet lets it go too.
        ArtLibrary::ReleaseRenderers();
        ArtLibrary::PrepareRenderersAsync(names);
        ArtLibrary::ReleaseRenderers();
        QCOMPARE(ArtLibrary::RendererCount(), 0);
    }

    void buttonBuildsFourStates()
    {
        ArtButton button("TestButton", "Go");
        QCOMPARE(button.CurrentState(), ArtButton::State::Up);
        QVERIFY(button.UpState()->isVisible());
        QVERIFY(!button.OverState()->isVisible());
        QVERIFY(!button.DownState()->isVisible());
        QVERIFY(!button.HitState()->isVisible());
        QCOMPARE(button.DownState()->GetScale(), 1.05);
        QCOMPARE(button.UpState()->GetScale(), 1.0);
        QCOMPARE(qobject_cast<ArtClip*>(button.DownState())->CurrentFrame(), QString("pressed"));
        QCOMPARE(qobject_cast<ArtClip*>(button.UpState())->CurrentFrame(), QString("normal"));
        for (auto s : {ArtButton::State::Up, ArtButton::State::Over, ArtButton::State::Down})
            QCOMPARE(button.LabelField(s)->GetText(), QString("Go"));
        button.SetText("Stop");
        QCOMPARE(button.LabelField(ArtButton::State::Down)->GetText(), QString("Stop"));
        QCOMPARE(qobject_cast<ArtClip*>(button.HitState())->TextField("m_text")->GetText(), QString());
        // Measured as the up state, though the hidden down state is larger.
        QCOMPARE(button.DisplayedWidth(), 60.0);
        button.SetScale(2);
        QCOMPARE(button.DisplayedHeight(), 60.0);

        ArtButton custom("TestButton", "", 0.95);
        QCOMPARE(custom.DownState()->GetScale(), 0.95);
    }

    void buttonClicksOnReleaseInside_data()
    {
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("centre") << QPointF(100, 100) << true;
        QTest::newRow("just outside the art") << QPointF(134, 100) << true;
        QTest::newRow("outside") << QPointF(150, 100) << false;
        QTest::newRow("far away") << QPointF(10, 190) << false;
    }
    void buttonClicksOnReleaseInside()
    {
        QFETCH(QPointF, release);
        QFETCH(bool, clicked);
        QGraphicsScene scene(0, 0, 200, 200);
        QGraphicsView view(&scene);
        PrepareView(view);
        auto* button = new ArtButton("TestButton", "Go");
        scene.addItem(button);
        button->setPos(100, 100);
        QSignalSpy pressed(button, &ArtButton::Pressed);
        QSignalSpy released(button, &ArtButton::Released);
        QSignalSpy outside(button, &ArtButton::ReleasedOutside);
        QSignalSpy clicks(button, &ArtButton::Clicked);

        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(100, 100));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(button->CurrentState(), ArtButton::State::Down);
        QVERIFY(button->DownState()->isVisible());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(release));
        QCOMPARE(clicks.count(), clicked ? 1 : 0);
        QCOMPARE(released.count(), clicked ? 1 : 0);
        QCOMPARE(outside.count(), clicked ? 0 : 1);
        QVERIFY(button->CurrentState() != ArtButton::State::Down);
    }

    void buttonHoverAndDisabled()
    {
        QGraphicsScene scene(0, 0, 200, 200);
        QGraphicsView view(&scene);
        PrepareView(view);
        auto* button = new ArtButton("TestButton", "Go");
        scene.addItem(button);
        button->setPos(100, 100);
        QTest::mouseMove(view.viewport(), view.mapFromScene(100, 100));
        QTRY_COMPARE(button->CurrentState(), ArtButton::State::Over);
        QTest::mouseMove(view.viewport(), view.mapFromScene(10, 10));
        QTRY_COMPARE(button->CurrentState(), ArtButton::State::Up);

        QSignalSpy pressed(button, &ArtButton::Pressed);
        QSignalSpy clicks(button, &ArtButton::Clicked);
        button->SetButtonEnabled(false);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(100, 100));
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(clicks.count(), 0);
        button->SetButtonEnabled(true);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(100, 100));
        QCOMPARE(clicks.count(), 1);
    }

private:
    static void PrepareView(QGraphicsView& view)
    {
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        view.setFixedSize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
};

PELLORIN_TEST_MAIN(TestArtLibrary)
#include "tst_artlibrary.moc"
