// Screenshot scenarios of the custom words editor: the chooser, a list with
// no, a few and many words in both orders, the recorder in each mode and
// state, every message it shows, and the editor's two dialogs.
#include "furniture/ChangeListNameDialog.h"
#include "editor/CustomWordDetailsScreen.h"
#include "editor/CustomWordStorage.h"
#include "editor/CustomWordsGrid.h"
#include "editor/CustomWordsListScreen.h"
#include "editor/EditorScreensContainer.h"
#include "editor/Take.h"
#include "editor/VolumeGage.h"
#include "editor/WaveformDisplay.h"
#include "data/CustomWordQueries.h"
#include "data/LevelData.h"
#include "editor/WordListsEditorScreen.h"
#include "media/SoundAsset.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/TextInput.h"
#include "platform/audio/Microphone.h"
#include "furniture/SimpleButtonExtended.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QFile>
#include <cmath>
#include <memory>

namespace {
// A microphone the scenario feeds by hand.
class PictureMicrophone : public IMicrophoneSource
{
public:
    using IMicrophoneSource::IMicrophoneSource;
    // The assignment is also the return value, so a start succeeds on a machine with no sound
    // input.
    bool Start() override { return m_active = true; }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }
    void SetGain(qreal gain) override { m_gain = gain; }
    qreal Gain() const override { return m_gain; }
    // Does not look at m_active: a block fed before Start or after Stop is handed to Deliver like
    // any other.
    void Feed(QVector<float> block) { Deliver(std::move(block)); }

private:
    bool m_active = false;
    qreal m_gain = 0.8;
};

// A spoken-word stand-in: a voiced buzz under a rise-and-fall envelope with
// two syllables, so the waveform has a shape worth looking at.
QVector<float> Word(int ms, float peak = 0.7f)
{
    // 44100 samples a second: 400 ms gives 17640 and 700 ms gives 30870. The product is taken in
    // int, so ms must stay below about 48 seconds.
    const int n = ms * 44100 / 1000;
    QVector<float> s(n);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / 44100;
        const double u = double(i) / n;
        // The first syllable fills 45 % of the word and peaks at 1.0, the second fills the rest
        // and peaks at 0.7. Both are zero where they meet and at the word's ends, so the sound has
        // no jumps.
        const double env = u < 0.45 ? std::sin(M_PI * u / 0.45) : 0.7 * std::sin(M_PI * (u - 0.45) / 0.55);
        // The three weights add up to 1 and the envelope stays within 1, so no sample goes beyond
        // `peak`.
        s[i] = float(peak * env * (0.6 * std::sin(2 * M_PI * 170 * t) + 0.3 * std::sin(2 * M_PI * 340 * t)
                                   + 0.1 * std::sin(2 * M_PI * 1020 * t)));
    }
    return s;
}

// Runs the event loop until the app's data has arrived, for 3 seconds at most. Running out of time
// is not reported; the caller simply goes on.
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Editor
{
    EditorScreensContainer* container = nullptr;
};

// Opens the editor on services that need no real microphone or permission. The services have to be
// complete before the container is made from them, and the container becomes the active view
// before its Init. An empty storageDir keeps the default folder.
Editor OpenEditor(QuizApp& app, const QString& storageDir = QString())
{
    WaitForData(app);
    Editor editor;
    EditorServices services = EditorServices::Default(app.Ui(), app.Data());
    if (!storageDir.isEmpty())
        services.storageDir = storageDir;
    services.isMicrophoneAvailable = [](bool) { return true; };
    services.isPermissionGranted = [] { return true; };
    // Recorder::Mic casts the screen's microphone back to this class to feed it, so another class
    // here would leave the recorder without sound.
    services.makeMicrophone = [](QObject* parent) -> IMicrophoneSource* { return new PictureMicrophone(parent); };
    editor.container = new EditorScreensContainer(services);
    app.SetActiveView(editor.container);
    editor.container->Init();
    return editor;
}

// Records each word as a 400 ms sound, one save finished before the next begins, so the words go
// in in the order given. Call it before the list or recorder that is to show them is opened.
void StoreWords(QuizApp& app, const QString& listKey, const QStringList& words)
{
    // Handed to every job below, so it has to outlive the loop. It writes to the app's own storage
    // folder, not to a folder passed to OpenEditor.
    CustomWordStorage storage(app.GetDB(), Paths::StorageDir());
    for (const QString& word : words) {
        WordSaveJob* job = storage.StartAdd(listKey, word, Word(400), &storage);
        QElapsedTimer t;
        t.start();
        // Each word has its own 3 seconds; a save that fails or runs late is passed over without a
        // message.
        while (job->IsRunning() && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Neither sorted nor all in one case, so the order of adding and the alphabetical order give
// different pictures, and capitals are seen among small letters.
const QStringList ELEVEN = {"Grandma", "puppy", "rainbow", "Teddy", "banana", "jump", "kite", "Zoe", "apple",
                            "moon", "seven"};

// An empty `sort` leaves the list in the order it opens with. The slide to the list is not
// finished here; OpenRecorder does that itself before it moves on.
CustomWordsListScreen* OpenList(Editor& editor, const QString& listKey, const QString& sort = QString())
{
    editor.container->Switch_WordListsEditorScreen_to_CustomWordsListScreen(listKey);
    CustomWordsListScreen* list = editor.container->ListScreen();
    if (!sort.isEmpty())
        list->SetSortMode(sort);
    return list;
}

// The recorder at its screen, its flow stepped frame by frame on a hand clock.
struct Recorder
{
    Editor editor;
    CustomWordDetailsScreen* screen = nullptr;
    // Kept on the heap so that its address stays the same when a Recorder is returned by value.
    std::unique_ptr<ManualClock> clock = std::make_unique<ManualClock>(1000);
    bool silent = false;

    // Null when `silent` is set or the screen has no PictureMicrophone; Frames then moves time on
    // without delivering any sound.
    PictureMicrophone* Mic() const { return silent ? nullptr : dynamic_cast<PictureMicrophone*>(screen->Microphone()); }

    // Steps n frames of 16 ms. Sound is taken from `heard` only when `at` is given; `at` moves
    // along with it, so a later call could carry on from there. Once `heard` runs out, or without
    // `at`, the blocks are silence.
    void Frames(int n, const QVector<float>& heard = {}, qsizetype* at = nullptr)
    {
        for (int i = 0; i < n; ++i) {
            // Time first, then sound, then OnFrame, so the screen handles each frame with its new
            // time and its block already in place.
            clock->Advance(16);
            if (PictureMicrophone* mic = Mic()) {
                // One frame of sound: 44100 × 0.016 = 705.6 samples, rounded up.
                QVector<float> block(706, 0.0f);
                if (at)
                    for (int k = 0; k < block.size() && *at < heard.size(); ++k)
                        block[k] = heard[(*at)++];
                mic->Feed(block);
            }
            screen->OnFrame();
        }
    }
    // Start, the word said after a short pause, and (when asked) Stop.
    void Record(bool stop)
    {
        screen->OnStart();
        Frames(34);  // the delay before recording
        // About 6615 samples of silence, then the word's 30870: 37485 in all, which take 54 frames
        // of 706.
        QVector<float> heard(int(0.15 * 44100), 0.0f);
        heard += Word(700);
        qsizetype at = 0;
        // 70 frames deliver the whole word and some silence after it. 40 frames deliver 28240
        // samples, so the picture without Stop is caught about 70 % into the word, in its second
        // syllable.
        Frames(stop ? 70 : 40, heard, &at);
        if (stop) {
            screen->OnStop();
            Frames(2);
        }
    }
};

// Reaches the recorder by way of the "custom1" list, as a user would, so words to be viewed must
// be stored in that list first. Each slide is finished at once, the first before the second switch
// begins. `word` stays empty when adding.
Recorder OpenRecorder(QuizApp& app, int mode, const QString& word = QString(), const QString& storageDir = QString())
{
    Recorder r;
    r.editor = OpenEditor(app, storageDir);
    OpenList(r.editor, "custom1");
    r.editor.container->FinishSlideNow();
    r.editor.container->Switch_CustomWordsListScreen_to_CustomWordDetailsScreen(mode, word, "custom1");
    r.editor.container->FinishSlideNow();
    r.screen = r.editor.container->Recorder();
    r.Frames(2);
    return r;
}

// Waits until the stored word's sound has loaded and is drawn.
void WaitForStoredSound(Recorder& r)
{
    QElapsedTimer t;
    t.start();
    // Loading goes by real time and the event loop, which the hand clock does not drive, so
    // stepping frames alone would not bring the sound in.
    while (!r.screen->Waveform()->IsWaveformShown() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    r.Frames(2);
}

// The recorder on a stored word, in view mode, with its sound loaded and drawn.
Recorder OpenStoredWord(QuizApp& app)
{
    StoreWords(app, "custom1", {"Grandma"});
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_VIEW, "Grandma");
    WaitForStoredSound(r);
    return r;
}

// Lets the save the recorder started run until its first report of at
// least `percent`, and stops it there: the picture shows that report however
// quickly the worker encodes (the screen hears each report before this does).
void StopSaveAtReport(Recorder& r, int percent)
{
    // The job may be deleted while events are processed; the QPointer then turns null, and the
    // loop below ends instead of touching it.
    QPointer<WordSaveJob> job = r.screen->SaveJob();
    if (!job)
        return;
    bool stopped = false;
    QObject::connect(job, &WordSaveJob::Progress, job, [&stopped, job, percent](int reported) {
        // With `percent` at 40 a report of 39 passes and one of 40 or 55 cancels. `stopped` keeps
        // it to a single Cancel if more reports come in before the job ends.
        if (!stopped && reported >= percent) {
            stopped = true;
            job->Cancel();
        }
    });
    QElapsedTimer t;
    t.start();
    while (job && job->IsRunning() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    r.screen->HoldStill();
}
}  // namespace

// The macro supplies the `app` that each scenario body works on.
PELLORIN_SHOT("editor_chooser")
{
    OpenEditor(app);
}

PELLORIN_SHOT("editor_chooser_help")
{
    Editor editor = OpenEditor(app);
    editor.container->Chooser()->OnHelp();
}

PELLORIN_SHOT("editor_list_empty")
{
    Editor editor = OpenEditor(app);
    OpenList(editor, "custom1");
}

PELLORIN_SHOT("editor_list_empty_hint")
{
    Editor editor = OpenEditor(app);
    CustomWordsListScreen* list = OpenList(editor, "custom1");
    // The grid's signal is sent directly, with no mouse event, for a row that holds no word.
    emit list->Grid()->RowTapped(3, false);
}

PELLORIN_SHOT("editor_list_3_time")
{
    StoreWords(app, "custom2", {"Grandma", "puppy", "rainbow"});
    Editor editor = OpenEditor(app);
    OpenList(editor, "custom2");
}

PELLORIN_SHOT("editor_list_3_alpha")
{
    StoreWords(app, "custom2", {"Grandma", "puppy", "rainbow"});
    Editor editor = OpenEditor(app);
    OpenList(editor, "custom2", CustomWordsListScreen::SORT_ALPHA);
}

PELLORIN_SHOT("editor_list_11_time")
{
    StoreWords(app, "custom3", ELEVEN);
    Editor editor = OpenEditor(app);
    OpenList(editor, "custom3");
}

PELLORIN_SHOT("editor_list_11_alpha_page2")
{
    StoreWords(app, "custom3", ELEVEN);
    Editor editor = OpenEditor(app);
    CustomWordsListScreen* list = OpenList(editor, "custom3", CustomWordsListScreen::SORT_ALPHA);
    // Paging comes after OpenList has set the sort mode, so this is the second page of the
    // alphabetical order.
    list->PageForward();
}

PELLORIN_SHOT("editor_list_11_alpha")
{
    StoreWords(app, "custom3", ELEVEN);
    Editor editor = OpenEditor(app);
    OpenList(editor, "custom3", CustomWordsListScreen::SORT_ALPHA);
}

// Two of the list's recordings were lost outside the app (one deleted, one
// emptied): once the page's sounds have settled, those words are marked.
PELLORIN_SHOT("editor_list_needs_recording")
{
    StoreWords(app, "custom2", {"Grandma", "puppy", "rainbow", "Zoë", "Jean-Luc"});
    const CustomWordQueries queries(app.GetDB());
    // The file is named by the word's soundFileId. Only the file goes; the word stays in the
    // database. Both files are spoiled before the editor opens, so the list never loads the good
    // sounds.
    QFile::remove(Paths::StorageDir() + "/" + queries.FindWord("custom2", "puppy").soundFileId + ".mp3");
    // Left in place with no bytes, so the file exists but holds no sound, unlike the one removed
    // above.
    QFile(Paths::StorageDir() + "/" + queries.FindWord("custom2", "Jean-Luc").soundFileId + ".mp3").resize(0);
    Editor editor = OpenEditor(app);
    CustomWordsListScreen* list = OpenList(editor, "custom2");
    QElapsedTimer t;
    t.start();
    while (!list->Sounds()->IsSettled() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // One more pass handles events still waiting when the sounds settled.
    QCoreApplication::processEvents();
}

PELLORIN_SHOT("editor_list_name_dialog")
{
    Editor editor = OpenEditor(app);
    OpenList(editor, "custom1")->OnEditListNameButton();
}

PELLORIN_SHOT("editor_list_name_taken")
{
    Editor editor = OpenEditor(app);
    CustomWordsListScreen* list = OpenList(editor, "custom1");
    list->OnEditListNameButton();
    ChangeListNameDialog* dialog = list->NameDialog();
    // Read from the other list, so the name clashes whatever "custom2" is called at the time.
    dialog->InputField()->SetText(app.Levels().GetLevelByKey("custom2")->m_name);
    emit dialog->SaveButton()->ButtonClicked(dialog->SaveButton());
}

PELLORIN_SHOT("editor_list_name_blank")
{
    Editor editor = OpenEditor(app);
    CustomWordsListScreen* list = OpenList(editor, "custom1");
    list->OnEditListNameButton();
    ChangeListNameDialog* dialog = list->NameDialog();
    // Spaces only: not an empty string, yet nothing to read.
    dialog->InputField()->SetText("   ");
    emit dialog->SaveButton()->ButtonClicked(dialog->SaveButton());
}

PELLORIN_SHOT("editor_list_name_refused")
{
    Editor editor = OpenEditor(app);
    CustomWordsListScreen* list = OpenList(editor, "custom1");
    list->OnEditListNameButton();
    ChangeListNameDialog* dialog = list->NameDialog();
    // The emoji lies outside the basic plane and takes two UTF-16 units in a QString, beside
    // letters that are plain ASCII.
    dialog->InputField()->SetText(QString::fromUtf8("Pets \U0001F436"));
    emit dialog->SaveButton()->ButtonClicked(dialog->SaveButton());
}

PELLORIN_SHOT("editor_recorder_add_ready")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_typing")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText("Grandma");
    r.screen->WordField()->SetFocus();
    r.Frames(2);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_recording")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText("Grandma");
    r.Record(false);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_take")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText("Grandma");
    r.Record(true);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_saving")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText("Grandma");
    r.Record(true);
    r.screen->OnSave();
    r.Frames(10);
    // Frames runs no event loop of its own; the job's reports are waited for here, and the first
    // of 40 or more ends the save.
    StopSaveAtReport(r, 40);
}

PELLORIN_SHOT("editor_recorder_add_duplicate")
{
    // The same word in the same list that OpenRecorder uses, so the save below meets a stored
    // copy.
    StoreWords(app, "custom1", {"Grandma"});
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText("Grandma");
    r.Record(true);
    r.screen->OnSave();
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_refused")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText(QString::fromUtf8("kitty\U0001F431"));
    r.Record(true);
    r.screen->OnSave();
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_accents")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText(QString::fromUtf8("Zoë"));
    r.Record(true);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_not_saved")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->WordField()->SetText("Grandma");
    r.Record(true);
    // Back is pressed with a finished take that was never saved.
    r.screen->OnBackButton();
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_add_save_failed")
{
    // No folder can be made under /proc, so the save has nowhere to write, whatever rights the
    // tool runs with.
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD, QString(), "/proc/no-such-folder");
    r.screen->WordField()->SetText("Grandma");
    r.Record(true);
    r.screen->OnSave();
    r.Frames(10);
    QElapsedTimer t;
    t.start();
    // The job is asked for afresh on each pass, since the screen may have none once the save is
    // over.
    while (r.screen->SaveJob() && r.screen->SaveJob()->IsRunning() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    r.Frames(2);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_no_microphone")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    // Set only after opening, so the first two frames did deliver silence. From here no block
    // arrives at all, which is not the same as blocks of zeros.
    r.silent = true;  // the microphone hears nothing
    r.screen->WordField()->SetText("Grandma");
    r.screen->OnStart();
    // 640 ms, past the 34 frames that Record allows for the delay before recording.
    r.Frames(40);
    // The check comes due on animation time; the picture tool's clock runs it.
}

PELLORIN_SHOT("editor_recorder_help")
{
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_ADD);
    r.screen->HoldStill();
    r.screen->OnHelp();
}

PELLORIN_SHOT("editor_recorder_view")
{
    Recorder r = OpenStoredWord(app);
    r.screen->HoldStill();
}

// A spelling being corrected: Save stands beside Delete.
PELLORIN_SHOT("editor_recorder_view_spelling")
{
    Recorder r = OpenStoredWord(app);
    r.screen->WordField()->SetText("Grandpa");
    r.Frames(2);
    r.screen->HoldStill();
}

// The stored recording is gone: the status says so and how to mend it.
PELLORIN_SHOT("editor_recorder_view_sound_missing")
{
    StoreWords(app, "custom1", {"Grandma"});
    // Removed after the word is stored and before the recorder opens, so the word is found but its
    // sound is not.
    QFile::remove(Paths::StorageDir() + "/" + CustomWordQueries(app.GetDB()).FindWord("custom1", "Grandma").soundFileId
                  + ".mp3");
    Recorder r = OpenRecorder(app, CustomWordDetailsScreen::MODE_VIEW, "Grandma");
    QElapsedTimer t;
    t.start();
    // No waveform will appear to wait for, and WaitForStoredSound would use up its full 3 seconds,
    // so a fixed 300 ms gives the failed load time to be noticed.
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    r.Frames(2);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_view_delete")
{
    Recorder r = OpenStoredWord(app);
    r.screen->OnDelete();
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_edit_ready")
{
    Recorder r = OpenStoredWord(app);
    // Starts from a word whose old sound is already drawn, so the picture shows what replacing
    // does to that waveform.
    r.screen->OnReplaceSound();
    r.Frames(2);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_edit_recording")
{
    Recorder r = OpenStoredWord(app);
    r.screen->OnReplaceSound();
    r.Record(false);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_edit_take")
{
    Recorder r = OpenStoredWord(app);
    r.screen->OnReplaceSound();
    // The same steps as for a new word, but after OnReplaceSound, so the take stands in for a
    // stored sound.
    r.Record(true);
    r.screen->HoldStill();
}

PELLORIN_SHOT("editor_recorder_edit_saving")
{
    Recorder r = OpenStoredWord(app);
    r.screen->OnReplaceSound();
    r.Record(true);
    r.screen->OnSave();
    r.Frames(10);
    StopSaveAtReport(r, 60);
}

