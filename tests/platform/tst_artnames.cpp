#include "support/TestMain.h"
#include "platform/ArtLibrary.h"
#include "platform/Paths.h"
#include <QDir>

// Every art name, frame label and field the code asks for, in one table.
// A row missing from the art files fails the build's tests, not a child's game.
namespace {
struct ArtUse
{
    const char* art;
    const char* frame;  // "" when the code shows no particular frame
    const char* field;  // "" when the code reads no field
};

constexpr ArtUse ART_USES[] = {
    // message box and its buttons
    {"AlertBox1_bkg", "", "m_mainTextField"},
    {"AlertBoxGeneric1_button_art", "", "m_text"},
    // home screen
    {"OpeningScreen_bkg_Pellorin", "", ""},
    {"OpeningPageTitle_Pellorin", "", ""},
    // screen furniture: buttons, boxes, controls panel
    {"AlertBox1_bkg", "long", "m_longTextArea"},
    {"AlertBoxGeneric1_button_art", "pressed", ""},
    {"BasicButton_art", "pressed", "m_text"},
    {"AddWord_button_art", "pressed", ""},
    {"ControlsPanelBkg1", "", ""},
    {"HelpDialog_bkg", "", "m_mainTextField"},
    // game: pages, puzzle, backgrounds
    // game: progress meter
    // game: results dialog
    // home, welcome, options
    // records
    // editor
    // rating prompt
};
}  // namespace

class TestArtNames : public QObject
{
    Q_OBJECT

private slots:
    void everyArtFileIsRead()
    {
        const QDir dir(Paths::PackagedFile("art"));
        const QStringList files = dir.entryList({"*.svg"}, QDir::Files);
        QVERIFY(!files.isEmpty());
        QCOMPARE(ArtLibrary::ArtFiles().size(), files.size());  // none failed to parse
    }

    void artExists_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("field");
        for (const ArtUse& use : ART_USES)
            QTest::addRow("%s %s%s", use.art, use.frame, use.field) << use.art << use.frame << use.field;
    }
    void artExists()
    {
        QFETCH(QString, art);
        QFETCH(QString, frame);
        QFETCH(QString, field);
        const SvgArt* drawn = ArtLibrary::FindSvgArt(art);
        QVERIFY2(drawn, qPrintable("no art " + art));
        QVERIFY2(!drawn->AllBounds().isEmpty(), qPrintable(art + " draws nothing"));
        if (!frame.isEmpty())
            QVERIFY2(drawn->FrameIndex(frame) >= 0, qPrintable(art + " has no frame " + frame));
        if (!field.isEmpty()) {
            const ArtField* f = drawn->Field(field);
            QVERIFY2(f, qPrintable(art + " has no field " + field));
            QVERIFY2(!f->rect.isEmpty(), qPrintable(art + "." + field + " is empty"));
        }
    }
};

PELLORIN_TEST_MAIN(TestArtNames)
#include "tst_artnames.moc"
