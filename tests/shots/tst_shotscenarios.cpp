// Every screenshot scenario at the smallest reference size (320x480): no
// text shown smaller than a parent can read (text nodes, the grids' cells
// and the plain text items of library widgets such as the chart) and no
// button smaller than a finger, once the scenario is built and its tweens
// have run.
#include "support/TestMain.h"
#include "app/QuizApp.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtButton.h"
#include "platform/DataGrid.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/TextNode.h"
#include "shots/ShotScenarios.h"
#include <QDir>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <optional>

namespace {
constexpr qreal SMALLEST_TEXT_PX = 11;
constexpr qreal SMALLEST_TARGET_PX = 44;

bool Shown(const QGraphicsItem* item)
{
    return item->isVisible() && item->effectiveOpacity() > 0.01;
}

// Plain text items drawn by a library's widget in the scene (the word wall
// chart's legend, scales and day names), not the inner items of text nodes.
std::optional<std::pair<QString, QFont>> PlainText(const QGraphicsItem* item)
{
    if (item->parentItem() && dynamic_cast<const TextNode*>(item->parentItem()))
        return std::nullopt;
    if (auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
        return std::pair{simple->text(), simple->font()};
    if (auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
        return std::pair{rich->toPlainText(), rich->font()};
    return std::nullopt;
}

// The item's vertical scale on the window: its scene scale times the view's.
qreal ShownScale(const QGraphicsItem* item, const QGraphicsView& view)
{
    const QTransform t = item->sceneTransform() * view.transform();
    return std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
}
}  // namespace

class TestShotScenarios : public QObject
{
    Q_OBJECT
private slots:
    void readableTextAndFingerSizedButtons_data()
    {
        QTest::addColumn<int>("index");
        const QList<ShotScenario>& all = ShotScenarios::All();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void readableTextAndFingerSizedButtons()
    {
        QFETCH(int, index);
        const ShotScenario& scenario = ShotScenarios::All()[index];
        QDir(Paths::StorageDir()).removeRecursively();
        GameWindow window;
        window.resize(320, 480);
        window.show();
        auto* app = new QuizApp();
        app->AttachToWindow(&window);
        QVERIFY(QTest::qWaitFor([app] { return app->XMLdata() != nullptr; }, 5000));
        ManualAnimationDriver driver;
        driver.Install();
        scenario.setUp(*app);
        driver.Advance(5000);
        driver.Uninstall();
        QCoreApplication::processEvents();

        QStringList faults;
        for (QGraphicsItem* item : window.scene()->items()) {
            if (!Shown(item))
                continue;
            const QString where = item->toGraphicsObject() ? item->toGraphicsObject()->objectName() : QString();
            if (auto* text = dynamic_cast<TextNode*>(item)) {
                if (text->GetText().trimmed().isEmpty())
                    continue;
                const qreal px = text->SmallestTextPixelSize() * ShownScale(text, window);
                if (px > 0 && px < SMALLEST_TEXT_PX - 0.05)
                    faults << QStringLiteral("text \"%1\" at %2 px").arg(text->GetText().left(30)).arg(px, 0, 'f', 1);
            } else if (auto* grid = dynamic_cast<DataGrid*>(item)) {
                // A grid's header and cells are drawn by the grid, not by text nodes.
                const qreal px = grid->SmallestTextPixelSize() * ShownScale(grid, window);
                if (px > 0 && px < SMALLEST_TEXT_PX - 0.05)
                    faults << QStringLiteral("grid text at %1 px").arg(px, 0, 'f', 1);
            } else if (const auto plain = PlainText(item)) {
                if (plain->first.trimmed().isEmpty())
                    continue;
                const qreal px = QFontInfo(plain->second).pixelSize() * ShownScale(item, window);
                if (px < SMALLEST_TEXT_PX - 0.05)
                    faults << QStringLiteral("text \"%1\" at %2 px").arg(plain->first.left(30)).arg(px, 0, 'f', 1);
            } else if (auto* button = dynamic_cast<ArtButton*>(item)) {
                if (!button->isEnabled())
                    continue;
                const QRectF target = window.transform().mapRect(button->mapRectToScene(button->HitRect()));
                if (target.width() < SMALLEST_TARGET_PX - 0.5 || target.height() < SMALLEST_TARGET_PX - 0.5)
                    faults << QStringLiteral("button %1 \"%2\" %3x%4 px")
                                  .arg(button->ArtName(), where)
                                  .arg(target.width(), 0, 'f', 1)
                                  .arg(target.height(), 0, 'f', 1);
            }
        }
        delete app;
        QCoreApplication::processEvents();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

PELLORIN_TEST_MAIN(TestShotScenarios)
#include "tst_shotscenarios.moc"
