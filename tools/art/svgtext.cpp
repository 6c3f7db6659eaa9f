// Prints a word as an SVG path, for words that are part of drawn art:
//   pellorin-svgtext FONT-FILE SIZE TEXT [OUTLINE-WIDTH]
// The path is centred on x = 0 with its baseline on y = 0. With an outline
// width, the path is the letters grown by a round outline of that width (half
// of it each side), as one shape to fill: art draws it much faster than a
// stroke of the same width.
#include <QGuiApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: pellorin-svgtext FONT-FILE SIZE TEXT\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(QString::fromLocal8Bit(argv[2]).toInt());
    const QStringList styles = QFontDatabase::styles(font.family());
    if (!styles.isEmpty())
        font.setStyleName(styles.first());
    QPainterPath path;
    path.addText(0, 0, font, QString::fromUtf8(argv[3]));
    path.translate(-path.boundingRect().center().x(), 0);
    if (argc >= 5) {
        QPainterPathStroker stroker;
        stroker.setWidth(QString::fromLocal8Bit(argv[4]).toDouble());
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        path = (stroker.createStroke(path) + path).simplified();
    }
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        auto n = [](qreal v) { return QString::number(v, 'f', 2); };
        if (e.isMoveTo())
            d += "M" + n(e.x) + " " + n(e.y);
        else if (e.isLineTo())
            d += "L" + n(e.x) + " " + n(e.y);
        else if (e.type == QPainterPath::CurveToElement) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += "C" + n(e.x) + " " + n(e.y) + " " + n(c2.x) + " " + n(c2.y) + " " + n(to.x) + " " + n(to.y);
            i += 2;
        }
    }
    std::printf("%s\n", qPrintable(d));
    return 0;
}
