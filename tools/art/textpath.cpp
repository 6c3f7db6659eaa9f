// Prints the outline of a line of text as SVG path data, for lettering that is
// drawn into art (titles, the welcome message):
//   pellorin-textpath FONT_FILE PIXEL_SIZE [start|middle|end] TEXT
// The baseline is y = 0; x = 0 is the start, middle or end of the text.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegularExpression>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: pellorin-textpath FONT_FILE PIXEL_SIZE start|middle|end TEXT\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot read font %s\n", argv[1]);
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(QString::fromLocal8Bit(argv[2]).toInt());
    const QStringList styles = QFontDatabase::applicationFontFamilies(id);
    font.setStyleName(QFontDatabase::styles(styles.value(0)).value(0));
    const QString anchor = QString::fromLocal8Bit(argv[3]);
    const QString text = QString::fromUtf8(argv[4]);

    QPainterPath path;
    path.addText(0, 0, font, text);
    const qreal width = path.boundingRect().right();
    const qreal dx = anchor == "middle" ? -width / 2 : (anchor == "end" ? -width : 0);
    path.translate(dx, 0);

    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        auto num = [](qreal v) { return QString::number(v, 'f', 1).remove(QRegularExpression("\\.0$")); };
        if (e.isMoveTo())
            d += "M" + num(e.x) + " " + num(e.y);
        else if (e.isLineTo())
            d += "L" + num(e.x) + " " + num(e.y);
        else if (e.type == QPainterPath::CurveToElement) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            d += "C" + num(e.x) + " " + num(e.y) + " " + num(c2.x) + " " + num(c2.y) + " " + num(end.x) + " "
                + num(end.y);
            i += 2;
        }
    }
    std::printf("%s\n", qPrintable(d));
    return 0;
}
