/*
 * Drives the custom word editor of a running quiz application through simulated taps, typing,
 * sound and time, then checks the screens, the database rows and the recording files against each
 * other. The fixture builds the application, replaces the editor's microphone with a synthetic one
 * and offers steps such as opening a list, recording and adding a word, from which the tests are
 * put together. Each step needs the screen before it: the chooser opens a list, and the list opens
 * the word screen. Animation time moves when a test advances it, while encoding and file writing
 * need the event loop, so tests wait for such work with RunUntil and for slides or dialogs with a
 * fixed advance. Some tests go on from the editor into a real game to see that stored words are
 * asked and heard, or left out.
 */
#include "support/WordRows.h"
#include "support/SyntheticMicrophone.h"
#include "support/TestMain.h"
#include "data/CustomWordQueries.h"
#include "data/LevelData.h"
#include "data/QuizQueries.h"
#include "editor/BadWordDetector.h"
#include "furniture/ChangeListNameDialog.h"
#include "editor/CustomWordDetailsScreen.h"
#include "editor/CustomWordStorage.h"
#include "editor/CustomWordsGrid.h"
#include "editor/CustomWordsListScreen.h"
#include "editor/EditorScreensContainer.h"
#include "editor/Take.h"
#include "editor/VolumeGage.h"
#include "editor/WaveformDisplay.h"
#include "editor/WordListsEditorScreen.h"
#include "game/AnswerAbstract.h"
#include "game/IGamePage.h"
#include "game/Page.h"
#include "game/PagesScreen.h"
#include "game/Puzzle_Pellorin.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundAsset.h"
#include "media/SoundManager.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtClip.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/TextInput.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "app/QuizApp.h"
#include "data/DatabaseRepair.h"
#include "ui/Settings.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

namespace {
// A real application on a shown 320 x 480 window with the manual animation
// driver and clock, and an editor whose microphone is synthetic.
struct EditorFixture
{
    // The driver keeps a plain pointer to the clock, so the clock is declared first and outlives
    // it when the members are destroyed in reverse order. TearDown resets them in that same order.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<ManualAnimationDriver> driver;
    std::unique_ptr<GameWindow> window;
    // Owned by the fixture: created in SetUp and deleted in TearDown, before the window it is
    // attached to.
    QuizApp* app = nullptr;
    EditorScreensContainer* editor = nullptr;
    // The latest microphone handed to the editor. The pointer turns null by itself when the
    // microphone is destroyed, so tests that check for release accept either null or inactive.
    QPointer<SyntheticMicrophone> mic;
    // Counts the calls of the factory below, which shows whether a second recorder or a second
    // Start really took a new microphone.
    int micsMade = 0;
    bool micListed = true;
    // The folder the editor really uses, default or overridden. Tests build the expected recording
    // paths from it as folder, sound file id and ".mp3".
    QString storageDir;

    // Builds everything in dependency order. It may run a second time inside one test, after a
    // TearDown, so it sets every field it relies on afresh. A failing check in here returns from
    // SetUp only, not from a test body that called it.
    void SetUp(const QString& storage = QString())
    {
        clock = std::make_unique<ManualClock>(1000);
        driver = std::make_unique<ManualAnimationDriver>(clock.get());
        window = std::make_unique<GameWindow>();
        window->resize(320, 480);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        app = new QuizApp();
        app->AttachToWindow(window.get());
        app->OnResize(QSize(320, 480));
        // The app writes to its database only once the check after the first
        // paint has passed; so does a test that stores rows itself.
        QVERIFY(QTest::qWaitFor([this] { return app->Repair().IsSettled(); }, 10000));
        // Installed only after the two waits above, which run on real time. From here on the tests
        // move the animations themselves through Advance.
        driver->Install();
        micsMade = 0;
        mic = nullptr;
        // Puts the application in the state of a first recording, in which the microphone check
        // comes early. microphoneCheck depends on this flag starting out false and turning true
        // once sound was heard.
        QuizApp::GetApp()->DataStore().GetSettings().bMicrophoneWorkedAtLeastOnce = false;
        // Starts from the real services and replaces just what a test must control: the
        // microphone, its availability, the permission and, on request, the folder.
        EditorServices services = EditorServices::Default(app->Ui(), app->Data());
        if (!storage.isEmpty())
            services.storageDir = storage;
        storageDir = services.storageDir;
        // The new source begins with no samples, so it is silent until a test calls SetSamples.
        // The lambda captures the fixture, which therefore has to outlive the editor.
        services.makeMicrophone = [this](QObject* parent) -> IMicrophoneSource* {
            ++micsMade;
            mic = new SyntheticMicrophone({}, parent);
            return mic;
        };
        services.isMicrophoneAvailable = [this](bool) { return micListed; };
        services.isPermissionGranted = [] { return true; };
        editor = new EditorScreensContainer(services);
        app->SetActiveView(editor);
        editor->Init();
    }
    // Ends one application run. Passing false leaves the storage folder in place, so that a
    // following SetUp in the same test acts like a restart of the application on the same data.
    void TearDown(bool wipeStorage = true)
    {
        // Uninstalled first, while the driver still exists. Then the application goes before its
        // window, and the driver before the clock it points to.
        driver->Uninstall();
        delete app;
        app = nullptr;
        window.reset();
        driver.reset();
        clock.reset();
        // Removes the default storage folder, not an overriding one given to SetUp.
        if (wipeStorage)
            QDir(Paths::StorageDir()).removeRecursively();
    }

    void Advance(int ms) { driver->Advance(ms); }
    // Runs the frames and the event loop until `done` holds (the encoder's
    // slices and the file write run on the event loop).
    bool RunUntil(const std::function<bool()>& done, int maxMs = 10000)
    {
        // Measures real time, not the manual clock. maxMs therefore limits how long a stuck test
        // can hang, and says nothing about how much animated time goes by.
        QElapsedTimer guard;
        guard.start();
        // The condition is asked before the first frame, so one that already holds moves no time
        // at all.
        while (!done() && guard.elapsed() < maxMs) {
            // Each round is one 16 ms frame and a short turn of the event loop. A hundred rounds
            // move the animations by 1.6 s, however long they really took.
            driver->Advance(16);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        // Asked once more, so a condition that came true in the very last round still counts
        // although the time is up.
        return done();
    }
    void Tap(const QGraphicsItem* item, QPointF local = {}) const
    {
        // Maps item to scene to window and clicks there, so the press goes to whatever lies on top
        // at that place, as a finger's would. The default point is the item's own origin; items
        // whose origin is not a good place to press need a point of their own, such as the centre
        // of their bounding rectangle. The item must not be null.
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, window->mapFromScene(item->mapToScene(local)));
    }
    void Settle() { Advance(900); }

    // Null while no list is open. The word screen below behaves alike, which is how tests tell
    // that a screen has been left.
    CustomWordsListScreen* List() const { return editor->ListScreen(); }
    CustomWordDetailsScreen* Recorder() const { return editor->Recorder(); }

    // Must start at the chooser, with its buttons in place. The 300 ms cover the slide to the
    // list; the result is null if the tap did not open one.
    CustomWordsListScreen* OpenList(const QString& key = "custom1")
    {
        Tap(editor->Chooser()->ListButton(key));
        Advance(300);
        return List();
    }
    // Needs an open list that has finished sliding, since it taps that list's own button. Returns
    // null if no word screen came up.
    CustomWordDetailsScreen* OpenAdd()
    {
        Tap(List()->AddWordButton());
        Advance(300);
        return Recorder();
    }
    // The synthetic word is heard from the moment Start is pressed.
    void Record(CustomWordDetailsScreen* recorder, QVector<float> heard, int listenMs, bool stop = true)
    {
        // Set before Start because the samples run from the press, so the delay before recording
        // uses up the beginning of them. The word screen must already hold a microphone, or there
        // is none to give them to.
        mic->SetSamples(std::move(heard));
        Tap(recorder->StartButton());
        // listenMs counts from the end of the delay, not from the press. A call with 1500
        // therefore stops 1500 ms after recording began.
        Advance(CustomWordDetailsScreen::DELAY_BEFORE_RECORDING_MS + listenMs);
        // Without Stop the take is left running, for tests where the length limit or the
        // microphone check has to end it.
        if (stop)
            Tap(recorder->StopButton());
        // Two frames, so that the state and the buttons have caught up before a test looks at
        // them.
        Advance(32);
    }
    // Silence, then sound, then silence, in milliseconds. The defaults make 600 + 500 + 200 = 1300
    // ms, which ends well within the usual 1500 ms of listening after the delay.
    static QVector<float> Spoken(int leadMs = 600, int wordMs = 500, int tailMs = 200)
    {
        return SyntheticMicrophone::SpokenWord(leadMs, wordMs, tailMs);
    }
    // Adds a word through the recorder, as a parent would; true once back on
    // the list. `takeMs` receives the length of the take that was saved.
    bool AddWord(const QString& word, double* takeMs = nullptr)
    {
        CustomWordDetailsScreen* recorder = OpenAdd();
        if (!recorder)
            return false;
        recorder->WordField()->SetText(word);
        Record(recorder, Spoken(), 1500);
        // Read before Save is pressed, because a successful save closes the word screen and the
        // take goes with it.
        if (takeMs)
            *takeMs = recorder->CurrentTake()->DurationMs();
        Tap(recorder->SaveButton());
        // Waits for the slide as well as for the screen to go. A tap sent while the list is still
        // moving could miss its target.
        return RunUntil([this] { return !Recorder() && !editor->IsSliding(); });
    }
    AlertBox* ShownAlert() const
    {
        // Returns the first box that still waits for an answer; boxes already answered can still
        // be in the layer and are passed over. Children that are not graphics objects give a null
        // pointer, which the cast turns into null again.
        for (QGraphicsItem* child : app->Dialogs().DialogsLayer()->childItems())
            if (auto* box = qobject_cast<AlertBox*>(child->toGraphicsObject()))
                if (!box->IsAnswered())
                    return box;
        return nullptr;
    }
    int Rows(const QString& sql, const QVariantMap& binds = {}) const
    {
        QSqlQuery q(app->GetDB());
        q.prepare(sql);
        for (auto it = binds.begin(); it != binds.end(); ++it)
            q.bindValue(it.key(), it.value());
        // A failed statement or an empty result gives -1, so a misspelt query cannot pass for a
        // count of 0.
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    int WordCount(const char* column, int pk) const
    {
        // A column name cannot be bound as a value, so it is written into the statement; callers
        // pass fixed names. The result is -1 when the word has no statistics row for profile 1.
        return Rows(QStringLiteral("SELECT %1 FROM WordStats WHERE fk_profile = 1 AND fk_question = :pk").arg(column),
                    {{":pk", pk}});
    }
    void StoreWords(const QString& key, const QStringList& words)
    {
        // Stores words without going through the screens, for tests that need a filled list to
        // begin with. The storage object lives until the loop is over, and each job is waited for
        // before the next one starts.
        CustomWordStorage storage(app->GetDB(), storageDir);
        for (const QString& w : words) {
            WordSaveJob* job = storage.StartAdd(key, w, Spoken(0, 300, 0), &storage);
            RunUntil([job] { return !job->IsRunning(); });
            clock->Advance(1000);  // a second apart, so "newest first" is well defined
        }
    }
};
}  // namespace

// The test slots share nothing but the fixture, and that is rebuilt for each of them. Slots ending
// in _data supply the rows for the slot of the same name, which then runs once per row with its
// own fresh application.
class TestEditorScreens : public QObject
{
    Q_OBJECT
    EditorFixture f;

private slots:
    // Qt Test calls this before each test and each data row, and cleanup after it even when a
    // check failed. A test can therefore stop halfway without spoiling the next one.
    void init() { f.SetUp(); }
    void cleanup() { f.TearDown(); }

    void resizeKeepsTheListControlsOnScreen()
    {
        CustomWordsListScreen* list = f.OpenList();
        QVERIFY(list);
        // Lets the slide end first, so the resize meets a list at rest and the positions below are
        // final ones.
        f.Settle();
        f.window->resize(1000, 600);
        f.app->OnResize(QSize(1000, 600));
        QCoreApplication::processEvents();
        // Done and Add Word stay along the bottom of the screen the window
        // shows, and still work.
        const QRectF shown = f.window->mapToScene(f.window->viewport()->rect()).boundingRect();
        const QPointF addWord = list->AddWordButton()->sceneBoundingRect().center();
        QVERIFY(shown.contains(addWord));
        // Compared with the layout's height, not with window pixels, because the scene is scaled
        // to the window. In a layout 480 units high, the button's centre would have to lie below
        // 408.
        QVERIFY(addWord.y() > 0.85 * f.app->GetLayout().size().height());
        f.Tap(list->AddWordButton());
        f.Advance(300);
        QVERIFY(f.Recorder());
    }

    void recorderInstructionsFitTheirBand()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        QVERIFY(recorder);
        TextNode* status = recorder->StatusField();
        QCOMPARE(status->GetText(), CustomWordDetailsScreen::ADD_INSTRUCTIONS);
        // Every mode's instructions show whole, the closing note included.
        for (const QString& text : {CustomWordDetailsScreen::ADD_INSTRUCTIONS, CustomWordDetailsScreen::VIEW_INSTRUCTIONS,
                                    CustomWordDetailsScreen::EDIT_INSTRUCTIONS}) {
            status->SetText(text);
            QVERIFY2(status->TextHeight() <= status->FieldHeight(),
                     qPrintable(QStringLiteral("%1 > %2").arg(status->TextHeight()).arg(status->FieldHeight())));
        }
        // Rules out a fit bought with tiny letters. It is read after the loop, so it speaks for
        // the last text set, the edit instructions.
        QVERIFY(status->GetTextFormat().size >= 8);
    }

    void theShellOpensAndLeavesTheEditor()
    {
        // Opens the editor as the home screen does, which puts a new container in place of the
        // fixture's. From here the test uses its own pointer and keeps away from f.editor and the
        // helpers built on it.
        f.app->Navigation().OnOpeningScreen_ShowWordListsEditorScreen();
        auto* editor = qobject_cast<EditorScreensContainer*>(f.app->CurrentScreen());
        QVERIFY(editor);
        WordListsEditorScreen* chooser = editor->Chooser();
        QCOMPARE(chooser->ListButtons().size(), 10);
        QCOMPARE(chooser->ListButtons().first()->Name(), QString("custom1"));
        QCOMPARE(chooser->ListButtons().last()->Name(), QString("custom10"));
        QCOMPARE(chooser->ListButton("custom3")->Text(), f.app->Levels().GetLevelByKey("custom3")->m_name);
        QVERIFY(chooser->Panel()->Control("home"));
        f.Tap(chooser->Panel()->Control("home"));
        f.Advance(100);
        // The cast gives null for a screen of another type, so this shows that the home button
        // really left the editor.
        QVERIFY(!qobject_cast<EditorScreensContainer*>(f.app->CurrentScreen()));
    }

    // Follows one word the whole way: recorded and saved, shown in the list, stored as rows and a
    // file, then asked and played in a game. takeMs carries the length of the take from the
    // recorder to the end, where the stored sound is measured against it.
    void addWordEndToEnd()
    {
        f.StoreWords("custom1", {"apple"});
        CustomWordsListScreen* list = f.OpenList();
        QVERIFY(list);
        QCOMPARE(list->CachedTotal(), 1);
        // Puts the new word clearly later than the stored one, so newest first has one right
        // answer.
        f.clock->Advance(2000);
        double takeMs = 0;
        QVERIFY(f.AddWord("Zebra", &takeMs));
        // Back on the refreshed list: the new word first, the count one higher.
        QCOMPARE(list->PageWords().value(0), QString("Zebra"));
        QCOMPARE(list->CachedTotal(), 2);
        QCOMPARE(list->StatsLine()->GetText(), QString("Words in this list: 2"));
        const CustomWordQueries::Entry entry = CustomWordQueries(f.app->GetDB()).FindWord("custom1", "Zebra");
        // A word that is not found comes back with a negative key, so this must hold before the
        // entry's other fields mean anything.
        QVERIFY(entry.pk > 0);
        QVERIFY(QFile::exists(f.storageDir + "/" + entry.soundFileId + ".mp3"));
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM Questions WHERE topic = 'custom1' AND question = 'Zebra'"), 1);
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM MediaFiles WHERE fk_questionTable = :pk", {{":pk", entry.pk}}), 1);
        // Leaving the recorder let the microphone go.
        QVERIFY(!f.mic || !f.mic->IsActive());

        // A game of that list, started as the home screen does, asks it and
        // plays the recording from the private folder.
        f.Tap(list->DoneButton());
        f.Advance(400);
        f.Tap(f.editor->Chooser()->Panel()->Control("home"));
        f.Advance(100);
        // The game needs its question data and the interface sounds first. Both load on the event
        // loop, so starting at once after leaving the editor would be too early.
        QVERIFY(f.RunUntil([this] { return f.app->XMLdata() && f.app->InterfaceSounds()
                                        && f.app->InterfaceSounds()->GetCacheAssestsPercentageReady() == 100.0; }));
        Random::Seed(4);  // asks the older word first: the game runs through a question to reach the new one
        f.app->DataStore().SetLevelKey("custom1");
        f.app->Navigation().OnOpeningScreen_SelectionMade("smart");
        PagesScreen* game = f.app->Navigation().GetPagesScreen();
        QVERIFY(game);
        Puzzle_Pellorin* puzzle = nullptr;
        // The list has two words, so the new one must turn up within two questions. If it comes
        // first the loop ends there; otherwise the older word is answered correctly to bring up
        // the next page.
        for (int asked = 0; asked < 2; ++asked) {
            const bool asking =
                f.RunUntil([game] { return game->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
            QVERIFY2(asking, qPrintable("sounds not loaded: " + game->WordSounds()->GetCacheMissingAssests()));
            f.Advance(600);  // the answers fly in
            auto* page = qobject_cast<Page*>(game->CurrentPage()->View());
            auto* shown = dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle());
            if (page->GetQuestionPrimaryKey() == entry.pk) {
                puzzle = shown;
                break;
            }
            // Finds the answer by its text, since its place among the answers is not known.
            // Tapping the centre of its bounding rectangle makes sure that the press lands on it.
            for (AnswerAbstract* answer : shown->Answers())
                if (answer->GetText() == shown->CorrectAnswerText())
                    f.Tap(answer, answer->boundingRect().center());
            // The answer must have been taken. If the game were still waiting, the next round's
            // wait would succeed at once on the same question.
            QVERIFY(game->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER);
        }
        QVERIFY(puzzle);
        QCOMPARE(puzzle->CorrectAnswerText(), QString("Zebra"));
        QCOMPARE(puzzle->GetQuestionSoundID(), entry.soundFileId);
        const SoundAsset* sound = game->WordSounds()->GetAsset(entry.soundFileId);
        QVERIFY(sound && sound->IsReady());
        QCOMPARE(QUrl(sound->FileURL()).toLocalFile(), f.storageDir + "/" + entry.soundFileId + ".mp3");
        // An MP3 file is made of whole frames, so its length cannot match the take to the sample.
        // A take of 700 ms passes with anything between 640 and 760 ms.
        QVERIFY2(qAbs(sound->LengthMs() - takeMs) < 60.0, qPrintable(QString::number(sound->LengthMs())));
        const PlaybackChannelPtr played = game->WordSounds()->playSound(entry.soundFileId);
        QVERIFY(played);
        QVERIFY(f.RunUntil([&played] { return played->IsFinished(); }, 5000));
        // A channel can finish early. Its end position shows that the recording was played right
        // through, within the same 60 ms.
        QVERIFY2(qAbs(played->PositionMs() - takeMs) < 60.0, qPrintable(QString::number(played->PositionMs())));
    }

    // A recording deleted, emptied, cut short or overwritten outside the app
    // never stalls its list's game: once the sounds have settled the word's
    // page is left out, the game plays the rest to its results (a game left
    // with no page ends at once), and the list marks the word.
    void damagedRecordingsAreLeftOutAndMarked_data()
    {
        // Each row names a kind of damage and how many words suffer it, counted from the front of
        // the word list. The last row spoils all three, which leaves the game without a single
        // page.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("damaged");  // of the list's three words, the weakest first
        QTest::newRow("deleted") << "delete" << 1;
        QTest::newRow("emptied") << "empty" << 1;
        QTest::newRow("cut to 300 bytes") << "cut" << 1;
        QTest::newRow("junk bytes") << "junk" << 1;
        QTest::newRow("every recording deleted") << "delete" << 3;
    }
    void damagedRecordingsAreLeftOutAndMarked()
    {
        QFETCH(QString, damage);
        QFETCH(int, damaged);
        const QStringList words{"apple", "kite", "moon"};
        f.StoreWords("custom1", words);
        CustomWordQueries queries(f.app->GetDB());
        QStringList spoilt;
        // Damages the first words of the list. Each also gets three wrong answers on record, so
        // the game's selection is sure to reach for the spoilt words.
        for (int i = 0; i < damaged; ++i) {
            const CustomWordQueries::Entry entry = queries.FindWord("custom1", words[i]);
            const QString path = f.storageDir + "/" + entry.soundFileId + ".mp3";
            QFile file(path);
            if (damage == "delete") {
                QVERIFY(file.remove());
            } else if (damage == "empty" || damage == "cut") {
                // Without this, a file of 300 bytes or fewer would not be shortened by the cut,
                // and the row would test nothing.
                QVERIFY(file.size() > 300);
                QVERIFY(file.resize(damage == "empty" ? 0 : 300));
            } else {
                // The junk gets exactly the size of the old file, so the size alone cannot give
                // the damage away; the contents have to be looked at.
                const qint64 size = file.size();
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // A fixed seed writes the same junk on every run, so a failure can be repeated.
                QRandomGenerator junk(7);
                QByteArray bytes(size, Qt::Uninitialized);
                for (char& b : bytes)
                    b = char(junk.bounded(256));
                QCOMPARE(file.write(bytes), size);
            }
            // Answered wrongly before: the weakest-first selection picks it first.
            QSqlQuery(f.app->GetDB()).exec(
                QStringLiteral("INSERT INTO WordStats (fk_profile, fk_question, nWrongAnswers) VALUES (1, %1, 3)").arg(entry.pk));
            spoilt << words[i];
        }

        CustomWordsListScreen* list = f.OpenList();
        QVERIFY(f.RunUntil([list] { return list->Sounds()->IsSettled(); }));
        f.Advance(32);
        QStringList marked = list->WordsNeedingRecording();
        // The list reports its words in its own order. Sorting is enough to compare them, because
        // the words were damaged in alphabetical order: apple, kite, moon.
        marked.sort();
        QCOMPARE(marked, spoilt);
        // Its word screen says why and how to mend it.
        f.Tap(list->Grid(), list->Grid()->CellCentre(int(list->PageWords().indexOf(spoilt.first())), true));
        f.Advance(300);
        CustomWordDetailsScreen* recorder = f.Recorder();
        QVERIFY(recorder);
        // The word screen has to try the recording before it can know, so the message comes after
        // a while and is waited for. The Replace button checked next is the way to mend the word.
        QVERIFY(f.RunUntil([recorder] { return recorder->StatusText() == CustomWordDetailsScreen::SOUND_MISSING_MESSAGE; }));
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->ReplaceButton()));
        f.Tap(recorder->DoneButton());
        QVERIFY(f.RunUntil([this] { return !f.Recorder() && !f.editor->IsSliding(); }));
        list = f.List();

        f.Tap(list->DoneButton());
        f.Advance(400);
        f.Tap(f.editor->Chooser()->Panel()->Control("home"));
        f.Advance(100);
        QVERIFY(f.RunUntil([this] { return f.app->XMLdata() && f.app->InterfaceSounds()
                                        && f.app->InterfaceSounds()->GetCacheAssestsPercentageReady() == 100.0; }));
        f.app->DataStore().SetLevelKey("custom1");
        f.app->Navigation().OnOpeningScreen_SelectionMade("smart");
        PagesScreen* game = f.app->Navigation().GetPagesScreen();
        QVERIFY(game);
        // Plays the words that are left: two with one damaged, none with all three. In the last
        // case the loop is skipped and the results must appear without a single question.
        for (int asked = 0; asked < 3 - damaged; ++asked) {
            QVERIFY(f.RunUntil([game] { return game->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER; }));
            // The spoilt pages must be gone by the first question, not dropped when their turn
            // comes.
            QCOMPARE(game->PageCount(), 3 - damaged);
            f.Advance(600);  // the answers fly in
            auto* page = qobject_cast<Page*>(game->CurrentPage()->View());
            auto* shown = dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle());
            QVERIFY(!spoilt.contains(shown->CorrectAnswerText()));
            for (AnswerAbstract* answer : shown->Answers())
                if (answer->GetText() == shown->CorrectAnswerText())
                    f.Tap(answer, answer->boundingRect().center());
        }
        QVERIFY(f.RunUntil([game] { return game->ResultsDialog() != nullptr; }));
        QCOMPARE(game->Results().RightCount(), 3 - damaged);
        QCOMPARE(game->Results().WrongCount(), 0);
        // A game that played questions is logged; one left with none is not,
        // as for any game without questions.
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM QuizResults WHERE nRightAnswers = :r AND nWrongAnswers = 0",
                        {{":r", 3 - damaged}}),
                 damaged < 3 ? 1 : 0);
        // The count above looks for the expected result only. This one counts every row, so a
        // second or a wrong log entry would show as well.
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM QuizResults"), damaged < 3 ? 1 : 0);
    }

    void twoQuickAddWordTapsMakeOneRecorder()
    {
        CustomWordsListScreen* list = f.OpenList();
        f.Tap(list->AddWordButton());
        // One frame later the slide has only just begun, so the second tap meets the list while it
        // is moving out.
        f.Advance(16);
        f.Tap(list->AddWordButton());
        f.Advance(400);
        // Each word screen opened for adding takes a microphone, so a count of one shows that no
        // second screen was made, not even for a moment. The loop below then counts the screens
        // that are there.
        QCOMPARE(f.micsMade, 1);
        int recorders = 0;
        for (QGraphicsItem* child : f.editor->childItems())
            if (qobject_cast<CustomWordDetailsScreen*>(child->toGraphicsObject()))
                ++recorders;
        QCOMPARE(recorders, 1);
        // Done, and a second Done during the slide back, leave once.
        f.Tap(f.Recorder()->DoneButton());
        f.Advance(16);
        // Calls the switch directly during the slide. It must report false, because a second
        // switch would move the container too far or remove a screen twice.
        QVERIFY(!f.editor->Switch_CustomWordDetailsScreen_to_CustomWordsListScreen());
        f.Advance(400);
        QVERIFY(!f.Recorder());
        QVERIFY(f.mic.isNull() || !f.mic->IsActive());
        // The container itself moves sideways, by one window width of 320 for the list. At the
        // chooser it stands at 0 again, which is checked further down.
        QCOMPARE(f.editor->x(), -320.0);
        // Done on the list: back at the chooser, only it left.
        f.Tap(list->DoneButton());
        f.Advance(400);
        QVERIFY(!f.List());
        QCOMPARE(f.editor->x(), 0.0);
    }

    void startPressedTwiceStartsOneTake()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        f.mic->SetSamples(EditorFixture::Spoken(0, 1500, 0));
        f.Tap(recorder->StartButton());
        f.Advance(200);
        f.Tap(recorder->StartButton());
        // 200 + 350 = 550 ms after the first press. With a delay of 500 ms the first press has
        // been recording for 50 ms, while a delay restarted by the second press would have 150 ms
        // to go.
        f.Advance(350);
        // A restarted delay would still be running 350 ms after the second press.
        QCOMPARE(recorder->StateName(), QString("recording"));
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->StopButton()));
        QVERIFY(!CustomWordDetailsScreen::IsButtonOn(recorder->StartButton()));
    }

    void takeDropsLeadingSilenceAndStopsAtTheLimit()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        recorder->WordField()->SetText("moon");
        // 1 s of silence after the delay, then sound that never ends; no Stop.
        f.Record(recorder, EditorFixture::Spoken(1500, 4000, 0), 3400, false);
        // Nobody pressed Stop, so the take must have ended by itself. The sound begins 1500 ms
        // after Start, ahead of the 2 s microphone check, so it was not the check that ended it.
        QCOMPARE(recorder->StateName(), QString("idle"));
        const Take* take = recorder->CurrentTake();
        QVERIFY(!take->IsEmpty());
        // The first sample kept is already louder than the threshold, so the silence before the
        // sound was cut off.
        QVERIFY(std::fabs(take->Samples().first()) > Take::SPEECH_THRESHOLD);
        // The limit is 2 s of sound; the extra 50 ms allow for a take that is ended on a frame or
        // on a block of samples.
        QVERIFY(take->DurationMs() <= 2000 + 50);
        QVERIFY(recorder->Waveform()->IsWaveformShown());
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
    }

    // A device hands its samples over in periods: Stop keeps what it still
    // held, so the end of the word is not lost.
    void stopKeepsWhatTheMicrophoneStillHeld()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        // Of the 600 ms recorded, whole periods of 250 ms deliver 500 and the other 100 are still
        // in the device when Stop is pressed. A take of at least 580 ms is possible only if that
        // remainder is fetched.
        f.mic->SetPeriodMs(250);
        f.Record(recorder, EditorFixture::Spoken(0, 3000, 0), 600);
        QCOMPARE(recorder->StateName(), QString("idle"));
        QVERIFY2(recorder->CurrentTake()->DurationMs() >= 580, qPrintable(QString::number(recorder->CurrentTake()->DurationMs())));
    }

    void saveEnabledWhenTheWordIsTypedAfterTheTake()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        QVERIFY(recorder->Waveform()->IsWaveformShown());
        // Save needs both a take and a word. Here the take comes first, the reverse of the other
        // tests, so it is the typing that has to switch the button on.
        QVERIFY(!CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        // Sends real key presses to the line edit, so the button must react to typing and not just
        // to SetText.
        QTest::keyClicks(recorder->WordField()->LineEdit(), "kite");
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        // Emptied again, there is nothing to save.
        recorder->WordField()->SetText("");
        QVERIFY(!CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        recorder->WordField()->SetText("kite");
        f.Tap(recorder->SaveButton());
        QVERIFY(f.RunUntil([this] { return !f.Recorder() && !f.editor->IsSliding(); }));
        QCOMPARE(CustomWordQueries(f.app->GetDB()).FindWord("custom1", "kite").word, QString("kite"));
    }

    void anEmptyTakeIsNeitherPlayedNorSaved()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        recorder->WordField()->SetText("kite");
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        // The good first take matters: Play is on now, so finding it off later shows that the
        // silent take replaced the old one and did not leave it playable.
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->PlayButton()));
        // A second take that hears nothing above the threshold.
        f.Record(recorder, QVector<float>(44100, 0.005f), 1000);
        QVERIFY(recorder->CurrentTake()->IsEmpty());
        QVERIFY(!CustomWordDetailsScreen::IsButtonOn(recorder->PlayButton()));
        QVERIFY(!CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        // With the buttons off, a tap would not show whether the handlers guard themselves.
        // Calling them directly shows that both refuse an empty take: no playback starts and no
        // save job is made.
        recorder->OnPlay();
        recorder->OnSave();
        f.Advance(200);
        QCOMPARE(recorder->StateName(), QString("idle"));
        QVERIFY(!recorder->SaveJob());
    }

    void playbackOfTheTake()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->PlayButton());
        f.Advance(32);
        QCOMPARE(recorder->StateName(), QString("playing"));
        // The length follows from the number of samples at 44100 per second. For example, 30870
        // samples give 700 ms.
        QCOMPARE(recorder->PlayingDuration(), 1000.0 * recorder->CurrentTake()->SampleCount() / 44100);
        QVERIFY(f.RunUntil([recorder] { return recorder->StateName() == "idle"; }, 5000));
    }

    void duplicateWord_data()
    {
        // typed is entered in a list that already holds stored. The row with the capital Ë matters
        // because SQLite's own NOCASE folds A to Z only, and the last row shows that a longer word
        // sharing the same beginning is no duplicate.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");
        QTest::newRow("same letters, same capitals") << "Zebra" << true << "Zebra";
        QTest::newRow("other capitals") << "zebra" << true << "Zebra";
        QTest::newRow("Moon beside moon") << "Moon" << true << "moon";
        QTest::newRow("capital beyond A-Z") << QString::fromUtf8("ZOË") << true << QString::fromUtf8("Zoë");
        QTest::newRow("another word") << "Zebras" << false << "Zebra";
    }
    void duplicateWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        f.StoreWords("custom1", {stored});
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        recorder->WordField()->SetText(typed);
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->SaveButton());
        if (refused) {
            f.Advance(100);
            AlertBox* alert = f.ShownAlert();
            QVERIFY(alert);
            // The message repeats the spelling that was typed, not the one already stored.
            QCOMPARE(alert->MainText(), "Sorry, the word \"" + typed + "\" already exists in this list.");
            QCOMPARE(recorder->StateName(), QString("idle"));
            // A refusal must not cost the parent the recording: the take is still there and still
            // counts as unsaved.
            QVERIFY(recorder->IsUnsaved());
            QCOMPARE(CustomWordQueries(f.app->GetDB()).CountWords("custom1"), 1);
        } else {
            QVERIFY(f.RunUntil([this] { return !f.Recorder(); }));
            QCOMPARE(CustomWordQueries(f.app->GetDB()).CountWords("custom1"), 2);
        }
    }

    void aFailedSaveStaysWithTheTake()
    {
        // init has already built a normal application, so it is taken down and built again with
        // another folder. The new one lies under /proc, where no folder can be created, so writing
        // the recording has to fail.
        f.TearDown();
        f.SetUp("/proc/no-such-folder");
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        recorder->WordField()->SetText("kite");
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->SaveButton());
        // Waits for the job to end, not for the screen to close, because after a failure the
        // screen stays open.
        QVERIFY(f.RunUntil([recorder] { return recorder->SaveJob() && !recorder->SaveJob()->IsRunning(); }));
        f.Advance(100);
        // Still the same screen object, not a new one opened in its place.
        QCOMPARE(f.Recorder(), recorder);
        QCOMPARE(recorder->StateName(), QString("idle"));
        QVERIFY(recorder->IsUnsaved());
        QVERIFY(!recorder->CurrentTake()->IsEmpty());
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        QVERIFY(f.ShownAlert());
        QCOMPARE(f.ShownAlert()->MainText(), CustomWordDetailsScreen::SAVE_FAILED_MESSAGE);
        // The failed file write must not leave a row behind, or the list would show a word without
        // a sound.
        QCOMPARE(CustomWordQueries(f.app->GetDB()).CountWords("custom1"), 0);
    }

    void doneAsksAboutAnUnsavedTake()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        recorder->WordField()->SetText("kite");
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->DoneButton());
        // Gives the dialog time to arrive before one of its buttons is tapped. Tests that answer
        // an alert use the same 900 ms.
        f.Advance(900);
        AlertBox* alert = f.ShownAlert();
        QVERIFY(alert);
        QCOMPARE(alert->MainText(), QString("The word has not been saved. Exit anyway?"));
        f.Tap(alert->Button("NO"));
        f.Advance(400);
        // NO keeps the same screen, and with it the word and the take. The second Done must then
        // ask again.
        QCOMPARE(f.Recorder(), recorder);
        f.Tap(recorder->DoneButton());
        f.Advance(900);
        f.Tap(f.ShownAlert()->Button("YES"));
        f.Advance(400);
        QVERIFY(!f.Recorder());
    }

    void microphoneCheck()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        // A microphone that hears nothing: the take is abandoned after 2 s.
        f.Record(recorder, {}, 1400, false);
        // This and the next check bracket the moment of the microphone check. With a delay of 500
        // ms they look at 1932 and 2132 ms after Start, on either side of the 2 s mark.
        QCOMPARE(recorder->StateName(), QString("recording"));
        f.Advance(200);
        QCOMPARE(recorder->StateName(), QString("idle"));
        QVERIFY(f.ShownAlert());
        QVERIFY(f.ShownAlert()->IsLongMessage());
        QCOMPARE(f.ShownAlert()->MainText(), CustomWordDetailsScreen::NO_MICROPHONE_MESSAGE);
        // Silence must not set the flag. The settings would otherwise claim a working microphone
        // that was never heard.
        QVERIFY(!QuizApp::GetApp()->DataStore().GetSettings().bMicrophoneWorkedAtLeastOnce);
        f.Tap(f.ShownAlert()->Button("ok"));
        f.Advance(300);
        // With sound the check passes and later checks come at 3 s.
        f.Record(recorder, EditorFixture::Spoken(0, 1500, 0), 1400);
        // Goes past the 2 s mark for the second take too, so a check that still wanted to complain
        // would have had its chance.
        f.Advance(200);
        QVERIFY(QuizApp::GetApp()->DataStore().GetSettings().bMicrophoneWorkedAtLeastOnce);
        QVERIFY(!f.ShownAlert());
    }

    void aCheckDueAfterLeavingDoesNothing()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        f.mic->SetSamples({});
        f.Tap(recorder->StartButton());
        // Leaves during the delay, before any recording has begun. The microphone check of that
        // press would fall due later, when the screen is already gone.
        f.Advance(100);
        // Nothing was heard, so Done leaves without asking.
        f.Tap(recorder->DoneButton());
        // Runs well past the 2 s mark. A check still pending would raise an alert here or touch a
        // screen that no longer exists.
        f.Advance(2500);
        QVERIFY(!f.Recorder());
        QVERIFY(!f.ShownAlert());
    }

    void aNewTakeIsNotCutShortByTheLastPlayback()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->PlayButton());
        f.Advance(32);
        // The playback must really be running, since the test is about pressing Start in the
        // middle of it.
        QCOMPARE(recorder->StateName(), QString("playing"));
        f.mic->SetSamples(EditorFixture::Spoken(0, 3000, 0));
        f.Tap(recorder->StartButton());
        // Past the end of the earlier playback, the new take still records.
        f.Advance(CustomWordDetailsScreen::DELAY_BEFORE_RECORDING_MS + 1500);
        // 1500 ms of listening stays inside the 2 s limit and the sound goes on throughout, so
        // neither the limit nor silence can have ended the take.
        QCOMPARE(recorder->StateName(), QString("recording"));
    }

    void gaugeFollowsTheMicrophone()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        f.Record(recorder, QVector<float>(44100 * 3, 0.995f), 300, false);
        // The bar does not round to the nearest step: 0.995 shows as 0.9, and only the full 1.0
        // fills it. The separate gauge below checks the same edge without a microphone.
        QCOMPARE(recorder->Gauge()->BarScale(), 0.9);
        QCOMPARE(recorder->RecordingSign()->CurrentFrame(), QString("on"));
        VolumeGage gauge;
        gauge.SetVolume(1.0);
        QCOMPARE(gauge.BarScale(), 1.0);
        gauge.SetVolume(0.99);
        QCOMPARE(gauge.BarScale(), 0.9);
    }

    void deactivationReleasesTheMicrophone()
    {
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        QVERIFY(recorder->HoldsMicrophone());
        // Kept apart because f.mic will point to the second microphone after the next Start. The
        // first one must be checked on its own.
        QPointer<SyntheticMicrophone> first = f.mic;
        f.app->OnDeactivate();
        QVERIFY(!recorder->HoldsMicrophone());
        QVERIFY(first.isNull() || !first->IsActive());
        // The next Start takes a microphone again.
        recorder->WordField()->SetText("kite");
        f.Tap(recorder->StartButton());
        f.Advance(100);
        QVERIFY(recorder->HoldsMicrophone());
        // One microphone from opening the screen and one from the new Start. A count of 1 would
        // mean that the released one was used again.
        QCOMPARE(f.micsMade, 2);
        QVERIFY(f.mic->IsActive());
    }

    void leavingTheEditorReleasesTheMicrophone()
    {
        f.OpenList();
        f.OpenAdd();
        // The microphone is active as soon as the word screen opens for adding, before Start is
        // pressed. That is why leaving the editor has to let it go even when nothing was recorded.
        QVERIFY(f.mic && f.mic->IsActive());
        f.editor->CleanUp();
        QVERIFY(f.mic.isNull() || !f.mic->IsActive());
    }

    void viewReplaceAndDelete()
    {
        f.StoreWords("custom1", {"moon"});
        CustomWordsListScreen* list = f.OpenList();
        // Kept for later, because replacing the sound gives the word a new file id and the old
        // file must then be gone.
        const QString oldId = CustomWordQueries(f.app->GetDB()).FindWord("custom1", "moon").soundFileId;
        f.Tap(list->Grid(), list->Grid()->CellCentre(0, true));
        f.Advance(300);
        CustomWordDetailsScreen* recorder = f.Recorder();
        QVERIFY(recorder);
        QCOMPARE(recorder->Mode(), CustomWordDetailsScreen::MODE_VIEW);
        QVERIFY(!f.mic);  // view mode holds no microphone
        // The stored file has to be read before its waveform can show. Play is checked after that
        // and not before.
        QVERIFY(f.RunUntil([recorder] { return recorder->Waveform()->IsWaveformShown(); }, 5000));
        f.Advance(32);
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->PlayButton()));
        f.Tap(recorder->ReplaceButton());
        f.Advance(32);
        QCOMPARE(recorder->Mode(), CustomWordDetailsScreen::MODE_EDIT);
        // Replacing a sound changes the recording only, so the spelling is locked in this mode. In
        // view mode it can be edited, as the spelling test further down shows.
        QVERIFY(recorder->WordField()->IsReadOnly());
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->SaveButton());
        QVERIFY(f.RunUntil([this] { return !f.Recorder() && !f.editor->IsSliding(); }));
        const QString newId = CustomWordQueries(f.app->GetDB()).FindWord("custom1", "moon").soundFileId;
        // The replacement is a new file under a new name, so the old one has to be removed on its
        // own. The two checks that follow make sure that exactly the new file is left.
        QVERIFY(newId != oldId);
        QVERIFY(!QFile::exists(f.storageDir + "/" + oldId + ".mp3"));
        QVERIFY(QFile::exists(f.storageDir + "/" + newId + ".mp3"));

        // Delete: NO keeps it, YES removes rows and file.
        f.Tap(list->Grid(), list->Grid()->CellCentre(0, true));
        f.Advance(300);
        // Fetched again, because the earlier word screen closed after the save and its pointer is
        // no longer good.
        recorder = f.Recorder();
        f.Tap(recorder->DeleteButton());
        f.Advance(900);
        f.Tap(f.ShownAlert()->Button("NO"));
        f.Advance(300);
        // Answering NO must leave the button usable; the second round below presses it again.
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->DeleteButton()));
        f.Tap(recorder->DeleteButton());
        f.Advance(900);
        f.Tap(f.ShownAlert()->Button("YES"));
        f.Advance(400);
        QVERIFY(!f.Recorder());
        QCOMPARE(list->CachedTotal(), 0);
        QVERIFY(!QFile::exists(f.storageDir + "/" + newId + ".mp3"));
    }

    void aRefusedDeleteSaysSoOverTheShade()
    {
        f.StoreWords("custom1", {"moon"});
        CustomWordsListScreen* list = f.OpenList();
        f.Tap(list->Grid(), list->Grid()->CellCentre(0, true));
        f.Advance(300);
        CustomWordDetailsScreen* recorder = f.Recorder();
        QVERIFY(recorder);
        // The trigger makes every delete from the questions table fail, which stands for a
        // database that refuses. Nothing else about the word is changed.
        QSqlQuery(f.app->GetDB()).exec(
            "CREATE TRIGGER refuse BEFORE DELETE ON Questions BEGIN SELECT RAISE(ABORT, 'refused'); END");
        f.Tap(recorder->DeleteButton());
        f.Advance(900);
        f.Tap(f.ShownAlert()->Button("YES"));
        f.Advance(900);
        // The YES answer opened the failure message: it keeps the shade, and
        // Done beneath it does not leave the word.
        AlertBox* failed = f.ShownAlert();
        QVERIFY(failed);
        QCOMPARE(failed->MainText(), CustomWordDetailsScreen::DELETE_FAILED_MESSAGE);
        // The second alert opens while the first one is being answered. Closing the first must not
        // take the shade away from under the second.
        QVERIFY(f.app->Dialogs().DialogShade()->isVisible());
        f.Tap(recorder->DoneButton());
        f.Advance(400);
        // The tap on Done landed on the shade, so the word screen is still the same one.
        QCOMPARE(f.Recorder(), recorder);
        f.Tap(failed->Button("ok"));
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(CustomWordQueries(f.app->GetDB()).CountWords("custom1"), 1);
    }

    void paging_data()
    {
        // A page holds ten words. Ten is the most that needs no arrows, and eleven the fewest that
        // fill a second page.
        QTest::addColumn<int>("nWords");
        QTest::newRow("10 words") << 10;
        QTest::newRow("11 words") << 11;
    }
    void paging()
    {
        QFETCH(int, nWords);
        QStringList words;
        // Padded to two digits, w00 to w10, so that alphabetical order is also the order of
        // creation. The oldest word is then first from A to Z, which the sort check at the end
        // uses.
        for (int i = 0; i < nWords; ++i)
            words << QString("w%1").arg(i, 2, 10, QChar('0'));
        f.StoreWords("custom4", words);
        CustomWordsListScreen* list = f.OpenList("custom4");
        QCOMPARE(list->PageWords().size(), 10);
        QCOMPARE(list->PageWords().first(), words.last());  // newest first
        if (nWords == 10) {
            QVERIFY(!list->BackArrow()->isVisible());
            QVERIFY(!list->ForwardArrow()->isVisible());
            return;
        }
        QVERIFY(list->BackArrow()->isVisible() && !list->BackArrow()->IsButtonEnabled());
        QVERIFY(list->ForwardArrow()->IsButtonEnabled());
        f.Tap(list->ForwardArrow());
        // With eleven words, newest first, page 2 holds only the oldest, w00.
        QCOMPARE(list->PageWords(), QStringList{words.first()});
        QVERIFY(list->BackArrow()->IsButtonEnabled());
        QVERIFY(!list->ForwardArrow()->IsButtonEnabled());
        // The second cell was filled on page 1. It must be cleared when the shorter page is shown.
        QVERIFY(!list->Grid()->IsIconShown(1));
        // A sort press on page 2 shows page 1 of the new order.
        f.Tap(list->SortAlphaButton());
        // The sort is pressed on page 2, where the first entry is not 0, so this shows that the
        // position is reset together with the order.
        QCOMPARE(list->FirstEntry(), 0);
        QCOMPARE(list->PageWords().first(), words.first());
    }

    // A to Z ignores letter case for every letter.
    void alphaOrderIgnoresLetterCase()
    {
        // Capitals and small letters are mixed on purpose. Sorted by character code, all capitals
        // would come before the small letters and É after z, whereas here É belongs between cherry
        // and Grandma.
        f.StoreWords("custom1", {"apple", "Zoe", "cherry", "Grandma", QString::fromUtf8("Émile"), "Teddy", "banana"});
        CustomWordsListScreen* list = f.OpenList();
        f.Tap(list->SortAlphaButton());
        QCOMPARE(list->PageWords(), (QStringList{"apple", "banana", "cherry", QString::fromUtf8("Émile"), "Grandma",
                                                 "Teddy", "Zoe"}));
        // The two sort buttons show which order is in force: the chosen one has state 1 and the
        // other state 2.
        QCOMPARE(list->SortAlphaButton()->VisualState(), 1);
        QCOMPARE(list->SortTimeButton()->VisualState(), 2);
    }

    void emptyList()
    {
        CustomWordsListScreen* list = f.OpenList();
        QCOMPARE(list->StatsLine()->GetText(), QString("Words in this list: 0"));
        QVERIFY(!list->BackArrow()->isVisible());
        QVERIFY(list->AddWordButton()->IsPulsing());
        // A tap on an empty cell is answered with a hint and does not open a word screen.
        f.Tap(list->Grid(), list->Grid()->CellCentre(4, false));
        f.Advance(900);
        QVERIFY(f.ShownAlert());
        QCOMPARE(f.ShownAlert()->MainText(), QString("To add a word, please press the '+Add Word' button below."));
        f.Tap(f.ShownAlert()->Button("ok"));
        f.Advance(300);
        // Once the list has a word the invitation stops.
        QVERIFY(f.AddWord("kite"));
        QVERIFY(!list->AddWordButton()->IsPulsing());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");  // empty: accepted
        QTest::newRow("own name") << "@own" << "";
        // The blanks around the name must be trimmed away, since the test compares with the
        // trimmed text.
        QTest::newRow("new name") << "  Animals " << "";
        QTest::newRow("another list's name") << "@other" << "already exists";
        QTest::newRow("blanks") << "   " << "Please enter at least one character or cancel.";
    }
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        CustomWordsListScreen* list = f.OpenList("custom1");
        const QString own = f.app->Levels().GetLevelByKey("custom1")->m_name;
        if (typed == "@own")
            typed = own;
        if (typed == "@other")
            typed = f.app->Levels().GetLevelByKey("custom2")->m_name;
        f.Tap(list->EditNameButton());
        f.Advance(900);
        ChangeListNameDialog* dialog = list->NameDialog();
        QVERIFY(dialog);
        // The dialog opens with the current name filled in, so saving it unchanged is an ordinary
        // case and must not be refused as a duplicate.
        QCOMPARE(dialog->GetInputTextFieldText(), own);
        dialog->InputField()->SetText(typed);
        f.Tap(dialog->SaveButton());
        f.Advance(100);
        if (error.isEmpty()) {
            QVERIFY(!list->NameDialog());
            QCOMPARE(list->Title()->GetText(), typed.trimmed());
            QCOMPARE(f.app->Database().GetCustomWordListNameFromDB("custom1"), typed.trimmed());
            // Back at the chooser the button shows the name.
            f.Tap(list->DoneButton());
            f.Advance(400);
            QCOMPARE(f.editor->Chooser()->ListButton("custom1")->Text(), typed.trimmed());
        } else {
            // A refusal keeps the same dialog open with its message, and the stored name stays as
            // it was.
            QCOMPARE(list->NameDialog(), dialog);
            QVERIFY(dialog->ErrorText().contains(error));
            QCOMPARE(f.app->Database().GetCustomWordListNameFromDB("custom1"), own);
            f.Tap(dialog->CancelButton());
            f.Advance(100);
            QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        }
    }

    // The widest name the field takes stays inside the title band and its
    // chooser button; a short name after it gets the full size back.
    void longListNameFitsTitleAndButton()
    {
        // A failing check inside this lambda returns from the lambda only. The test goes on, but
        // is still reported as failed.
        auto rename = [this](CustomWordsListScreen* list, const QString& name) {
            f.Tap(list->EditNameButton());
            f.Advance(900);
            ChangeListNameDialog* dialog = list->NameDialog();
            QVERIFY(dialog);
            dialog->InputField()->SetText(name);
            f.Tap(dialog->SaveButton());
            f.Advance(100);
            QVERIFY(!list->NameDialog());
        };
        auto labelSize = [this](const QString& key) {
            return f.editor->Chooser()->ListButton(key)->LabelField(ArtButton::State::Up)->GetTextFormat().size;
        };
        // Taken from a list that is never renamed here, so it gives the size of an ordinary label
        // to compare with.
        const qreal fullSize = labelSize("custom3");
        CustomWordsListScreen* list = f.OpenList("custom1");
        const qreal titleSize = list->Title()->GetTextFormat().size;
        rename(list, "WWWWWWWWWWWW");
        TextNode* title = list->Title();
        // The right edge of the drawn text, not of the field: the gutter plus the text's width,
        // brought into scene coordinates so that it can be compared with the button beside it.
        const qreal titleRight = title->mapToScene(QPointF(TextNode::GUTTER + title->TextWidth(), 0)).x();
        QVERIFY2(titleRight < list->EditNameButton()->sceneBoundingRect().left(),
                 qPrintable(QString::number(titleRight)));
        f.Tap(list->DoneButton());
        f.Advance(400);
        SimpleButtonExtended* button = f.editor->Chooser()->ListButton("custom1");
        TextNode* label = button->LabelField(ArtButton::State::Up);
        auto* clip = qobject_cast<ArtClip*>(label->parentObject());
        QVERIFY(clip);
        // The label must fit the width that the button's artwork gives its text. The next check
        // shows that the letters were made smaller to get there.
        QVERIFY(label->TextWidth() <= clip->FieldRect("m_text").width());
        QVERIFY(labelSize("custom1") < fullSize);

        // Opened again because Done closed the list, so the old pointer must not be used. The
        // short name then shows that the reduced size does not stick.
        list = f.OpenList("custom1");
        rename(list, "Pets");
        QCOMPARE(list->Title()->GetTextFormat().size, titleSize);
        f.Tap(list->DoneButton());
        f.Advance(400);
        QCOMPARE(labelSize("custom1"), fullSize);
    }

    // A list name is kept exactly as typed, or refused with a message that
    // says what is not allowed; nothing is dropped or cut while typing.
    void listNamesKeptOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");  // empty: stored exactly
        QTest::newRow("apostrophe and space") << "Emma's words" << "";
        QTest::newRow("hyphen") << "Jean-Luc" << "";
        QTest::newRow("accents") << QString::fromUtf8("Zoë's café") << "";
        QTest::newRow("a default name") << "Custom 1" << "";
        // Ten letters, a space and nine letters: exactly the limit of 20, with the space counted.
        // The next row is one letter longer and must be refused.
        QTest::newRow("twenty characters") << "abcdefghij klmnopqrs" << "";
        QTest::newRow("twenty-one characters") << "abcdefghij klmnopqrst"
                                               << "at most 20 characters long; this one has 21";
        // The emoji takes two UTF-16 units. The message has to quote it whole, not half of the
        // pair.
        QTest::newRow("emoji") << QString::fromUtf8("Pets \U0001F436") << QString::fromUtf8("\"\U0001F436\" is not allowed in a list name.");
        QTest::newRow("slash") << "A/B" << "\"/\" is not allowed in a list name.";
    }
    void listNamesKeptOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        CustomWordsListScreen* list = f.OpenList("custom1");
        const QString own = f.app->Levels().GetLevelByKey("custom1")->m_name;
        f.Tap(list->EditNameButton());
        f.Advance(900);
        ChangeListNameDialog* dialog = list->NameDialog();
        QVERIFY(dialog);
        // The field opens with the list's present name, so it is emptied first; inserted text
        // would otherwise be added to it.
        dialog->InputField()->SetText("");
        // Typed in: insert goes through what the field would refuse or cut.
        dialog->InputField()->LineEdit()->insert(typed);
        // The field holds the whole text before Save is pressed. Refusing is left to Save, which
        // can say why.
        QCOMPARE(dialog->GetInputTextFieldText(), typed);
        f.Tap(dialog->SaveButton());
        f.Advance(100);
        if (error.isEmpty()) {
            QVERIFY(!list->NameDialog());
            QCOMPARE(f.app->Database().GetCustomWordListNameFromDB("custom1"), typed);
        } else {
            QCOMPARE(list->NameDialog(), dialog);
            QVERIFY2(dialog->ErrorText().contains(error), qPrintable(dialog->ErrorText()));
            QCOMPARE(f.app->Database().GetCustomWordListNameFromDB("custom1"), own);
        }
    }

    // A word is kept exactly as typed, named in its file so that it reads
    // back, or refused with a message that says what is not allowed.
    void wordsKeptOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");  // empty: stored exactly
        // The accented rows and the one in another script show that letters are not limited to A
        // to Z, even though the names of the recording files are.
        QTest::newRow("accent") << QString::fromUtf8("café") << "";
        QTest::newRow("diaeresis") << QString::fromUtf8("Zoë") << "";
        QTest::newRow("hyphen") << "Jean-Luc" << "";
        QTest::newRow("apostrophe") << "Emma's" << "";
        QTest::newRow("another script") << QString::fromUtf8("кошка") << "";
        QTest::newRow("twenty characters") << "abcdefghijklmnopqrst" << "";
        QTest::newRow("emoji") << QString::fromUtf8("cat\U0001F431") << QString::fromUtf8(
            "\"\U0001F431\" is not allowed: a word may hold letters, digits, apostrophes and hyphens.");
        // A space is fine in a list's name but not in a word, so the two sets of rules must not be
        // merged.
        QTest::newRow("space") << "ice cream" << "a space is not allowed";
        QTest::newRow("twenty-one characters") << "abcdefghijklmnopqrstu"
                                               << "A word may be at most 20 characters long; this one has 21.";
    }
    void wordsKeptOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        f.OpenList();
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        recorder->WordField()->LineEdit()->insert(typed);
        QCOMPARE(recorder->WordField()->GetText(), typed);
        f.Record(recorder, EditorFixture::Spoken(), 1500);
        f.Tap(recorder->SaveButton());
        // The refusal comes at Save, after a complete take. The screen then stays idle with
        // nothing stored, so the word can be corrected.
        if (!error.isEmpty()) {
            f.Advance(100);
            QVERIFY(f.ShownAlert());
            QVERIFY2(f.ShownAlert()->MainText().contains(error), qPrintable(f.ShownAlert()->MainText()));
            QCOMPARE(recorder->StateName(), QString("idle"));
            QCOMPARE(f.Rows("SELECT COUNT(*) FROM Questions WHERE topic = 'custom1'"), 0);
            return;
        }
        QVERIFY(f.RunUntil([this] { return !f.Recorder() && !f.editor->IsSliding(); }));
        const CustomWordQueries::Entry entry = CustomWordQueries(f.app->GetDB()).FindWord("custom1", typed);
        QCOMPARE(entry.word, typed);
        QCOMPARE(f.List()->PageWords(), QStringList{typed});
        // The file's name is safe (no character outside A-Z, a-z, 0-9, "%-._~")
        // and gives the word back.
        QVERIFY(QFile::exists(f.storageDir + "/" + entry.soundFileId + ".mp3"));
        // The name is the word written with harmless characters, then an underscore and 14 digits.
        // A letter such as é cannot appear as it is and has to be written with the allowed ones.
        QVERIFY2(QRegularExpression("^[A-Za-z0-9%._~-]+_[0-9]{14}$").match(entry.soundFileId).hasMatch(),
                 qPrintable(entry.soundFileId));
        // Different words must not end up alike once they are rewritten for a file name, so the
        // word read back from the name has to match to the letter.
        QCOMPARE(CustomWordStorage::WordOfSoundFileId(entry.soundFileId), typed);
        // It plays from the list.
        QVERIFY(f.RunUntil([this] { return f.List()->Sounds()->IsSettled(); }));
        QVERIFY(f.List()->WordsNeedingRecording().isEmpty());
        QVERIFY(f.List()->Sounds()->playSound(entry.soundFileId));
    }

    // Save, Delete and Replace Sound act while a recording plays: the
    // playback stops and the press is carried out.
    void buttonsActDuringPlayback_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "save";
        QTest::newRow("delete") << "delete";
        QTest::newRow("replace") << "replace";
    }
    void buttonsActDuringPlayback()
    {
        QFETCH(QString, button);
        f.StoreWords("custom1", {"moon"});
        CustomWordsListScreen* list = f.OpenList();
        CustomWordDetailsScreen* recorder = nullptr;
        // Save needs an unsaved take, so this case records a new word. Delete and Replace exist
        // for a stored word, so the other cases open one and wait until its sound has been read.
        if (button == "save") {
            recorder = f.OpenAdd();
            recorder->WordField()->SetText("kite");
            f.Record(recorder, EditorFixture::Spoken(), 1500);
        } else {
            f.Tap(list->Grid(), list->Grid()->CellCentre(0, true));
            f.Advance(300);
            recorder = f.Recorder();
            QVERIFY(f.RunUntil([recorder] { return recorder->Waveform()->IsWaveformShown(); }, 5000));
            f.Advance(32);
        }
        f.Tap(recorder->PlayButton());
        f.Advance(32);
        QCOMPARE(recorder->StateName(), QString("playing"));
        if (button == "save") {
            // The button must be on while the sound plays; a press that waited for the end of the
            // playback would be lost.
            QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
            f.Tap(recorder->SaveButton());
            QVERIFY(f.RunUntil([this] { return !f.Recorder() && !f.editor->IsSliding(); }));
            QCOMPARE(CustomWordQueries(f.app->GetDB()).CountWords("custom1"), 2);
        } else if (button == "delete") {
            f.Tap(recorder->DeleteButton());
            f.Advance(900);
            QVERIFY(f.ShownAlert());
            // Checked while the question is still open, so the playback ended with the press and
            // not with the answer.
            QCOMPARE(recorder->StateName(), QString("idle"));
            f.Tap(f.ShownAlert()->Button("YES"));
            f.Advance(400);
            QVERIFY(!f.Recorder());
            QCOMPARE(CustomWordQueries(f.app->GetDB()).CountWords("custom1"), 0);
        } else {
            f.Tap(recorder->ReplaceButton());
            f.Advance(32);
            QCOMPARE(recorder->Mode(), CustomWordDetailsScreen::MODE_EDIT);
            QCOMPARE(recorder->StateName(), QString("idle"));
            // Replace leads straight to a screen that is ready to record, with the old playback
            // over.
            QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->StartButton()));
        }
    }

    // The word screen corrects a spelling: the recording stays (its file
    // renamed after the new spelling) and so do the counts.
    void aSpellingChangedKeepsItsSoundAndCounts()
    {
        f.StoreWords("custom1", {"elefant"});
        CustomWordQueries queries(f.app->GetDB());
        const CustomWordQueries::Entry before = queries.FindWord("custom1", "elefant");
        QVERIFY(before.pk > 0);
        // Gives each stored question three right and two wrong answers. The list holds one word,
        // so this makes exactly one row.
        QSqlQuery(f.app->GetDB()).exec("INSERT INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                                       "SELECT 1, pk_ID, 3, 2 FROM Questions");
        QFile old(f.storageDir + "/" + before.soundFileId + ".mp3");
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The bytes are kept in memory because the old file will be gone when they are compared
        // with the renamed one.
        const QByteArray sound = old.readAll();
        old.close();
        CustomWordsListScreen* list = f.OpenList();
        f.Tap(list->Grid(), list->Grid()->CellCentre(0, true));
        f.Advance(300);
        CustomWordDetailsScreen* recorder = f.Recorder();
        QCOMPARE(recorder->Mode(), CustomWordDetailsScreen::MODE_VIEW);
        QVERIFY(!recorder->WordField()->IsReadOnly());
        // Nothing has changed yet, so there is nothing to save. The button comes on once the
        // spelling differs from the stored one.
        QVERIFY(!CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        recorder->WordField()->SetText("elephant");
        QVERIFY(CustomWordDetailsScreen::IsButtonOn(recorder->SaveButton()));
        f.Tap(recorder->SaveButton());
        QVERIFY(f.RunUntil([this] { return !f.Recorder() && !f.editor->IsSliding(); }));
        const CustomWordQueries::Entry after = queries.FindWord("custom1", "elephant");
        // The same key means that the row was changed and not replaced. The counts hang on that
        // key, so a new row would have lost them.
        QCOMPARE(after.pk, before.pk);
        QCOMPARE(after.created, before.created);
        QVERIFY(queries.FindWord("custom1", "elefant").pk < 0);
        QCOMPARE(f.WordCount("nRightAnswers", after.pk), 3);
        QCOMPARE(f.WordCount("nWrongAnswers", after.pk), 2);
        QCOMPARE(CustomWordStorage::WordOfSoundFileId(after.soundFileId), QString("elephant"));
        QVERIFY(!QFile::exists(f.storageDir + "/" + before.soundFileId + ".mp3"));
        QFile renamed(f.storageDir + "/" + after.soundFileId + ".mp3");
        QVERIFY(renamed.open(QIODevice::ReadOnly));
        // Byte for byte the same, so the sound was renamed and not encoded a second time, which
        // would cost quality.
        QCOMPARE(renamed.readAll(), sound);
        QCOMPARE(list->PageWords(), QStringList{"elephant"});
    }

    // The step badges count the steps the mode's instructions name.
    void stepBadgesFollowTheMode()
    {
        f.StoreWords("custom1", {"moon"});
        CustomWordsListScreen* list = f.OpenList();
        // Collects the text and height of the visible badges in the order in which they are
        // children of the screen. Hidden ones are skipped, so the length of the list is the number
        // of steps shown.
        auto badges = [this](CustomWordDetailsScreen* recorder) {
            QList<QPair<QString, qreal>> shown;
            for (QGraphicsItem* child : recorder->childItems())
                if (auto* clip = qobject_cast<ArtClip*>(child->toGraphicsObject()))
                    if (clip->ArtName() == "StepNumber" && clip->isVisible())
                        shown.append({clip->TextField("m_text")->GetText(), clip->y()});
            return shown;
        };
        CustomWordDetailsScreen* recorder = f.OpenAdd();
        auto added = badges(recorder);
        // Four steps for adding. Viewing has none and replacing a sound has three, because there
        // is no word to type.
        QCOMPARE(added.size(), 4);
        // Add mode: 1 beside the word, 2 beside Start and Stop.
        QCOMPARE(added[0].first, QString("1"));
        // A badge counts as standing beside a control when their heights differ by less than 30
        // units.
        QVERIFY(qAbs(added[0].second - recorder->WordField()->sceneBoundingRect().center().y()) < 30);
        QCOMPARE(added[1].first, QString("2"));
        QVERIFY(qAbs(added[1].second - recorder->StartButton()->y()) < 30);
        // Nothing was recorded, so Done leaves at once without asking about unsaved work.
        f.Tap(recorder->DoneButton());
        f.Advance(400);
        f.Tap(list->Grid(), list->Grid()->CellCentre(0, true));
        f.Advance(300);
        recorder = f.Recorder();
        QVERIFY(badges(recorder).isEmpty());  // view mode has no steps
        f.Tap(recorder->ReplaceButton());
        f.Advance(32);
        QVERIFY(recorder->StatusText().startsWith("Step 1: Press the \"Start\" button"));
        const auto edited = badges(recorder);
        QCOMPARE(edited.size(), 3);
        // Edit mode: "Step 1" is recording, so 1 stands beside Start and Stop.
        QCOMPARE(edited[0].first, QString("1"));
        QVERIFY(qAbs(edited[0].second - recorder->StartButton()->y()) < 30);
        QCOMPARE(edited[2].first, QString("3"));
        QVERIFY(qAbs(edited[2].second - recorder->SaveButton()->y()) < 30);
    }

    void rejectedWordListedUntilDone()
    {
        // Taken from the detector's own entries, so the test needs no word of its own and still
        // fits when the entries change.
        const QString rude = BadWordDetector::Entries().last();
        CustomWordsListScreen* list = f.OpenList();
        // The word is saved and listed like any other, with no refusal. It is marked in the
        // database by its type, which the queries below look for.
        QVERIFY(f.AddWord(rude));
        QVERIFY(list->PageWords().contains(rude));
        // A game never asks it.
        QVERIFY(QuizQueries(f.app->GetDB()).SelectGameWords(Fixtures::PLAYER_1, "custom1", 7).wordIDs.isEmpty());
        f.Tap(list->DoneButton());
        f.Advance(400);
        // Leaving the list is what removes the word, from both tables. A row left in only one of
        // them would be a loose end.
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM Questions WHERE type = 'bad_word'"), 0);
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM MediaFiles WHERE type = 'bad_word'"), 0);
    }

    void rejectedLeftoversArePurgedWhenTheListOpens()
    {
        const QString rude = BadWordDetector::Entries().last();
        CustomWordsListScreen* list = f.OpenList();
        QVERIFY(f.AddWord(rude));
        QVERIFY(list->PageWords().contains(rude));
        // The app stops before Done; the next visit opens the list afresh.
        f.TearDown(false);
        // The storage was kept, so this application finds the rejected word still stored. The
        // cleanup after the test wipes the folder.
        f.SetUp();
        list = f.OpenList();
        // The word is gone as soon as the list opens, before any Done, so an interrupted visit
        // cannot bring it back.
        QVERIFY(!list->PageWords().contains(rude));
        QCOMPARE(f.Rows("SELECT COUNT(*) FROM Questions WHERE type = 'bad_word'"), 0);
    }
};

// The test class is declared in a source file, so the code that moc generates for it has to be
// included here, after the class is complete.
PELLORIN_TEST_MAIN(TestEditorScreens)
#include "tst_editorscreens.moc"
