/*
 * Checks the packaged SVG art against a table of the names, frames and fields asked of it. The
 * entries of ART_USES go through artExists_data, which makes a test row from each, and Qt Test
 * then runs artExists once per row to look the art up in ArtLibrary and test its drawing, frame
 * and field in turn. A separate test leaves the table aside and compares the number of art files
 * ArtLibrary reports with the number of SVG files in the folder.
 */
#include "support/TestMain.h"
#include "platform/ArtLibrary.h"
#include "platform/Paths.h"
#include <QDir>

// Every art name, frame label and field the code asks for, in one table.
// A row missing from the art files fails the build's tests, not a child's game.
namespace {
// One thing asked of one art. Frame and field are tested on their own, so a row may carry either,
// both or neither, and an art with several fields, such as OptionsDialog_bkg, takes a row for
// each. Unused members must be "" and not null, because the row's tag is built with %s.
struct ArtUse
{
    const char* art;
    const char* frame;  // "" when the code shows no particular frame
    const char* field;  // "" when the code reads no field
};

// Rows are grouped by where the art is used, so the same row can stand in two groups:
// CellRenderer_upSkin is under both records and editor and is checked twice. The progress meter
// has 13 elements with 8 frames each, 104 rows, all written out by hand. A new element or frame
// label is tested only once its own rows are added.
constexpr ArtUse ART_USES[] = {
    // message box and its buttons
    {"AlertBox1_bkg", "", "m_mainTextField"},
    {"AlertBoxGeneric1_button_art", "", "m_text"},
    // screen furniture: buttons, boxes, controls panel
    {"AlertBox1_bkg", "long", "m_longTextArea"},
    {"AlertBoxGeneric1_button_art", "pressed", ""},
    {"BasicButton_art", "pressed", "m_text"},
    {"AddWord_button_art", "pressed", ""},
    {"ControlsPanelBkg1", "", ""},
    {"HelpDialog_bkg", "", "m_mainTextField"},
    // game: pages, puzzle, backgrounds
    {"Answer1Line", "idle", "m_text"},
    {"Answer1Line", "right", ""},
    {"Answer1Line", "wrong", ""},
    {"Answer1Line", "pressed", ""},
    {"PlayAudioButton3", "normal", ""},
    {"PlayAudioButton3", "pressed", ""},
    {"QuestionInvisible", "", ""},
    {"QuestionAnsweredScreen_Kids", "idle", ""},
    {"QuizBkg2_top", "", ""},
    {"QuizBkg2_bottom", "", ""},
    {"QuizBkg3_top", "", ""},
    {"QuizBkg3_bottom", "", ""},
    {"GlowingStar", "", ""},
    {"GlowingStar_halo", "", ""},
    // game: progress meter
    {"ProgressMeterElement_1", "largest size", ""}, {"ProgressMeterElement_1", "off", ""},
    {"ProgressMeterElement_1", "0-percent", ""}, {"ProgressMeterElement_1", "50-percent", ""},
    {"ProgressMeterElement_1", "100-percent-0", ""}, {"ProgressMeterElement_1", "100-percent-1", ""},
    {"ProgressMeterElement_1", "100-percent-2", ""}, {"ProgressMeterElement_1", "100-percent-3", ""},
    {"ProgressMeterElement_2", "largest size", ""}, {"ProgressMeterElement_2", "off", ""},
    {"ProgressMeterElement_2", "0-percent", ""}, {"ProgressMeterElement_2", "50-percent", ""},
    {"ProgressMeterElement_2", "100-percent-0", ""}, {"ProgressMeterElement_2", "100-percent-1", ""},
    {"ProgressMeterElement_2", "100-percent-2", ""}, {"ProgressMeterElement_2", "100-percent-3", ""},
    {"ProgressMeterElement_3", "largest size", ""}, {"ProgressMeterElement_3", "off", ""},
    {"ProgressMeterElement_3", "0-percent", ""}, {"ProgressMeterElement_3", "50-percent", ""},
    {"ProgressMeterElement_3", "100-percent-0", ""}, {"ProgressMeterElement_3", "100-percent-1", ""},
    {"ProgressMeterElement_3", "100-percent-2", ""}, {"ProgressMeterElement_3", "100-percent-3", ""},
    {"ProgressMeterElement_4", "largest size", ""}, {"ProgressMeterElement_4", "off", ""},
    {"ProgressMeterElement_4", "0-percent", ""}, {"ProgressMeterElement_4", "50-percent", ""},
    {"ProgressMeterElement_4", "100-percent-0", ""}, {"ProgressMeterElement_4", "100-percent-1", ""},
    {"ProgressMeterElement_4", "100-percent-2", ""}, {"ProgressMeterElement_4", "100-percent-3", ""},
    {"ProgressMeterElement_5", "largest size", ""}, {"ProgressMeterElement_5", "off", ""},
    {"ProgressMeterElement_5", "0-percent", ""}, {"ProgressMeterElement_5", "50-percent", ""},
    {"ProgressMeterElement_5", "100-percent-0", ""}, {"ProgressMeterElement_5", "100-percent-1", ""},
    {"ProgressMeterElement_5", "100-percent-2", ""}, {"ProgressMeterElement_5", "100-percent-3", ""},
    {"ProgressMeterElement_6", "largest size", ""}, {"ProgressMeterElement_6", "off", ""},
    {"ProgressMeterElement_6", "0-percent", ""}, {"ProgressMeterElement_6", "50-percent", ""},
    {"ProgressMeterElement_6", "100-percent-0", ""}, {"ProgressMeterElement_6", "100-percent-1", ""},
    {"ProgressMeterElement_6", "100-percent-2", ""}, {"ProgressMeterElement_6", "100-percent-3", ""},
    {"ProgressMeterElement_7", "largest size", ""}, {"ProgressMeterElement_7", "off", ""},
    {"ProgressMeterElement_7", "0-percent", ""}, {"ProgressMeterElement_7", "50-percent", ""},
    {"ProgressMeterElement_7", "100-percent-0", ""}, {"ProgressMeterElement_7", "100-percent-1", ""},
    {"ProgressMeterElement_7", "100-percent-2", ""}, {"ProgressMeterElement_7", "100-percent-3", ""},
    {"ProgressMeterElement_8", "largest size", ""}, {"ProgressMeterElement_8", "off", ""},
    {"ProgressMeterElement_8", "0-percent", ""}, {"ProgressMeterElement_8", "50-percent", ""},
    {"ProgressMeterElement_8", "100-percent-0", ""}, {"ProgressMeterElement_8", "100-percent-1", ""},
    {"ProgressMeterElement_8", "100-percent-2", ""}, {"ProgressMeterElement_8", "100-percent-3", ""},
    {"ProgressMeterElement_9", "largest size", ""}, {"ProgressMeterElement_9", "off", ""},
    {"ProgressMeterElement_9", "0-percent", ""}, {"ProgressMeterElement_9", "50-percent", ""},
    {"ProgressMeterElement_9", "100-percent-0", ""}, {"ProgressMeterElement_9", "100-percent-1", ""},
    {"ProgressMeterElement_9", "100-percent-2", ""}, {"ProgressMeterElement_9", "100-percent-3", ""},
    {"ProgressMeterElement_10", "largest size", ""}, {"ProgressMeterElement_10", "off", ""},
    {"ProgressMeterElement_10", "0-percent", ""}, {"ProgressMeterElement_10", "50-percent", ""},
    {"ProgressMeterElement_10", "100-percent-0", ""}, {"ProgressMeterElement_10", "100-percent-1", ""},
    {"ProgressMeterElement_10", "100-percent-2", ""}, {"ProgressMeterElement_10", "100-percent-3", ""},
    {"ProgressMeterElement_11", "largest size", ""}, {"ProgressMeterElement_11", "off", ""},
    {"ProgressMeterElement_11", "0-percent", ""}, {"ProgressMeterElement_11", "50-percent", ""},
    {"ProgressMeterElement_11", "100-percent-0", ""}, {"ProgressMeterElement_11", "100-percent-1", ""},
    {"ProgressMeterElement_11", "100-percent-2", ""}, {"ProgressMeterElement_11", "100-percent-3", ""},
    {"ProgressMeterElement_12", "largest size", ""}, {"ProgressMeterElement_12", "off", ""},
    {"ProgressMeterElement_12", "0-percent", ""}, {"ProgressMeterElement_12", "50-percent", ""},
    {"ProgressMeterElement_12", "100-percent-0", ""}, {"ProgressMeterElement_12", "100-percent-1", ""},
    {"ProgressMeterElement_12", "100-percent-2", ""}, {"ProgressMeterElement_12", "100-percent-3", ""},
    {"ProgressMeterElement_13", "largest size", ""}, {"ProgressMeterElement_13", "off", ""},
    {"ProgressMeterElement_13", "0-percent", ""}, {"ProgressMeterElement_13", "50-percent", ""},
    {"ProgressMeterElement_13", "100-percent-0", ""}, {"ProgressMeterElement_13", "100-percent-1", ""},
    {"ProgressMeterElement_13", "100-percent-2", ""}, {"ProgressMeterElement_13", "100-percent-3", ""},
    // game: results dialog
    {"ResultsDialog1_bkg", "", "m_problemQuestionsText"},
    {"ReplayGame_button_art", "", ""},
    {"ReplayProblemQuestions_button_art", "", ""},
    {"NewGame_button_art", "", ""},
    {"TotalScoreBoard", "", "m_scoreText"},
    {"TotalScoreBoardStar", "off", ""},
    {"TotalScoreBoardStar", "on", ""},
    // home, welcome, options
    {"OpeningScreen_bkg_Pellorin", "", ""},
    {"OpeningPageTitle_Pellorin", "", ""},
    {"OpeningScreen_sun_Pellorin", "", ""},
    {"Carousel_bkg", "", ""},
    {"CarouselPanel_1_bkg", "", ""},
    {"CarouselPanel_2_bkg", "", ""},
    {"CarouselForward_button_art", "pressed", ""},
    {"LevelSelector2_button_art", "pressed", "m_text"},
    {"LevelSelector2oneLine_button_art", "pressed", "m_text"},
    {"ViewResultsLog_button_art", "pressed", "m_text"},
    {"ViewStats_button_art", "pressed", "m_text"},
    {"OpenCustomWordsScreen_button_art", "pressed", "m_text"},
    {"BasicButtonOneLine3_art", "pressed", "m_text"},
    {"Feedback_button3_art", "pressed", "m_text"},
    {"Newsletter_button3_art", "pressed", "m_text"},
    {"OptionsDialogGeneric_button_art", "pressed", "m_text"},
    {"RateThisApp1_button_art", "pressed", ""},
    {"RateThisApp2_button_art", "pressed", ""},
    {"RateThisApp3_button_art", "pressed", ""},
    {"Settings_button_art", "pressed", ""},
    {"WelcomeMessage_Pellorin", "", ""},
    {"OptionsDialog_bkg", "", "m_mainTextField"},
    {"OptionsDialog_bkg", "", "m_settingsArea"},
    {"OptionsDialog_bkg", "", "m_connectionsArea"},
    // records
    {"CellRenderer_upSkin", "", ""},
    {"CellRenderer_upSkin2", "", ""},
    {"CellRenderer_skin_color0", "", ""},
    {"CellRenderer_skin_color1", "", ""},
    {"CellRenderer_skin_color2", "", ""},
    {"CellRenderer_skin_color3", "", ""},
    {"CellRenderer_skin_color4", "", ""},
    {"CellRenderer_skin_color5", "", ""},
    // editor
    {"EditCustomListButton_art", "", "m_text"},
    {"ActionArea_EditWordsLists", "", ""},
    {"Forward_button_art", "", ""},
    {"SortAtoZ_button_art", "", ""},
    {"SortAtoZ_OFF_button_art", "", ""},
    {"SortTime_button_art", "", ""},
    {"SortTime_OFF_button_art", "", ""},
    {"EditName_button_art", "", ""},
    {"edit_icon", "", ""},
    {"CellRenderer_upSkin", "", ""},
    {"CellRenderer_upSkin2", "", ""},
    {"CustomWordDetailsScreen_bkg", "", ""},
    {"HideKeyboard_button_art", "", ""},
    {"BasicButton2_art", "", "m_text"},
    {"VolumeGage_tube", "", ""},  // the parts of the VolumeGage class
    {"VolumeGage_bar", "", ""},
    {"Recording_Indicator", "on", ""},
    {"Recording_Indicator", "off", ""},
    {"PlayAudio_button_art", "", ""},
    {"BasicButtonOneLine2_art", "", "m_text"},
    {"BasicButtonTwoLine2_art", "", "m_text"},
    {"WarningButtonOneLine2_art", "pressed", "m_text"},
    {"AlertBoxNeutral2_button_art", "pressed", "m_text"},
    {"StepNumber", "", "m_text"},
    {"ChangeListNameAlertBox_bkg", "", "m_mainTextField"},
    {"ChangeListNameAlertBox_bkg", "", "m_errorTextField"},
    {"ChangeListNameAlertBox_errorBand", "", ""},
    {"AlertBoxGeneric2_button_art", "", "m_text"},
    {"HelpDialog_WordListsEditorScreen_bkg", "", "m_mainTextField"},
    {"AddWord_button_art", "", ""},
    {"HelpDialog_bkg", "", "m_mainTextField"},
    // rating prompt
    {"RatingDialog_art", "", "m_mainTextField"},
    {"RatingDialog_art", "", "m_statusTextField"},
    {"RateNowButton_art", "pressed", "m_text"},
    {"RateNeverButton_art", "pressed", "m_text"},
    {"Rated_YES_art", "pressed", "m_text"},
};
}  // namespace

// Qt Test finds the private slots by name through the meta-object. A slot ending in _data is not a
// test itself: it runs first and fills the rows for the slot of the same name without the ending,
// so the two must be renamed together.
class TestArtNames : public QObject
{
    Q_OBJECT

private slots:
    // Covers art files that no row of ART_USES names. It compares counts, so a failure shows how
    // many files are out of step but not which ones.
    void everyArtFileIsRead()
    {
        const QDir dir(Paths::PackagedFile("art"));
        // entryList does not go down into subfolders, so an SVG placed in one would not be counted
        // here.
        const QStringList files = dir.entryList({"*.svg"}, QDir::Files);
        // QDir gives an empty list, not an error, for a folder that does not exist. Without this
        // check a wrong path could end in 0 equal to 0 below and pass.
        QVERIFY(!files.isEmpty());
        QCOMPARE(ArtLibrary::ArtFiles().size(), files.size());  // none failed to parse
    }

    // Separate rows let every entry be tested even when an earlier one fails. A loop inside the
    // test would end at its first failure, because a failed QVERIFY2 returns from the function.
    void artExists_data()
    {
        // Column names and types must match the QFETCH lines in artExists; a mismatch shows up
        // only when the test runs. They are QString because Qt Test turns a const char* streamed
        // into a row into a QString.
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("field");
        // The tag has no space between frame and field: the row with "long" and "m_longTextArea"
        // is reported as "AlertBox1_bkg longm_longTextArea". Values are matched to columns by
        // position, so they must be streamed in the order the columns were added.
        for (const ArtUse& use : ART_USES)
            QTest::addRow("%s %s%s", use.art, use.frame, use.field) << use.art << use.frame << use.field;
    }
    // The first check to fail ends the row. The row AlertBox1_bkg, "long", "m_longTextArea" goes
    // through all five: art found, something drawn, frame known, field known, field not empty.
    // ControlsPanelBkg1, with neither frame nor field, needs only the first two.
    void artExists()
    {
        QFETCH(QString, art);
        QFETCH(QString, frame);
        QFETCH(QString, field);
        // Null when there is no such art, so the next check has to come before anything that uses
        // the pointer. It is only read here, not deleted.
        const SvgArt* drawn = ArtLibrary::FindSvgArt(art);
        QVERIFY2(drawn, qPrintable("no art " + art));
        QVERIFY2(!drawn->AllBounds().isEmpty(), qPrintable(art + " draws nothing"));
        // Index 0 counts as found, hence >= 0; a negative index means the label is unknown. Rows
        // with "" skip the lookup.
        if (!frame.isEmpty())
            QVERIFY2(drawn->FrameIndex(frame) >= 0, qPrintable(art + " has no frame " + frame));
        // The field is looked up on the art as a whole, with no frame passed in, so the row's
        // frame plays no part here.
        if (!field.isEmpty()) {
            const ArtField* f = drawn->Field(field);
            QVERIFY2(f, qPrintable(art + " has no field " + field));
            // A field can exist by name and still have no area. The message reads like
            // "TotalScoreBoard.m_scoreText is empty".
            QVERIFY2(!f->rect.isEmpty(), qPrintable(art + "." + field + " is empty"));
        }
    }
};

// Q_OBJECT is used in a .cpp file, so the code moc generates must be included after the complete
// class, or linking fails.
PELLORIN_TEST_MAIN(TestArtNames)
#include "tst_artnames.moc"
