// The cold-start floor: a bare Qt window that paints what any first screen
// paints (a filled rectangle, a text item and an SVG item) at the app's
// window size. It links only Qt Widgets and Qt Svg, and speaks the app's
// start-up report: with PELLORIN_REPORT_READY set it prints
// "pellorin painted <steady-clock ns>" at its first paint, and quits then
// when the value is "quit".
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QSvgRenderer>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

class FloorView : public QGraphicsView
{
protected:
    void paintEvent(QPaintEvent* e) override
    {
        QGraphicsView::paintEvent(e);
        if (m_painted)
            return;
        m_painted = true;
        if (!qEnvironmentVariableIsSet("PELLORIN_REPORT_READY"))
            return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch()).count();
        std::printf("pellorin painted %lld\n", static_cast<long long>(ns));
        std::fflush(stdout);
        if (qgetenv("PELLORIN_REPORT_READY") == "quit")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_painted = false;
};

const char STAR_SVG[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<circle cx='50' cy='50' r='40' fill='#FFD23F' stroke='#4A85FF' stroke-width='8'/></svg>";

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QGraphicsScene scene(0, 0, 480, 800);
    scene.addRect(40, 40, 200, 120, QPen(Qt::NoPen), QColor(0x4A85FF));
    scene.addText(QStringLiteral("Hello"))->setPos(60, 200);
    QSvgRenderer renderer(QByteArray::fromRawData(STAR_SVG, sizeof STAR_SVG - 1));
    auto* star = new QGraphicsSvgItem;
    star->setSharedRenderer(&renderer);
    star->setPos(200, 300);
    scene.addItem(star);
    FloorView view;
    view.setScene(&scene);
    view.resize(480, 800);
    view.show();
    return application.exec();
}
