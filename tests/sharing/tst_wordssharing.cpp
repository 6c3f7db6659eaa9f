#include "support/TestMain.h"
#include "support/Fixtures.h"
#include "home/HomeFixture.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/GrownUpsBox.h"
#include "home/OptionsDialog.h"
#include "platform/Paths.h"
#include "sharing/ChoiceCell.h"
#include "sharing/WordsSharing.h"
#include "data/wordsfile/ProfilesSection.h"
#include <QSqlQuery>
#include "shots/WordsFileSamples.h"
#include <QTemporaryDir>

// The export and import as a parent goes through them on the running app:
// options, choices, the file, the question, the message at the end.
class TestWordsSharing : public QObject
{
    Q_OBJECT
    QTemporaryDir m_out;
    // Lives from init to cleanup; App() and all helpers that use it need it set.
    std::unique_ptr<HomeLaunch> m_launch;
    // Read when the chooser is called and not when Flow is made, so it has to be set before the
    // step that asks for a file.
    QString m_chosenFile;  // what the file chooser answers
    // Counts the calls for export and import together, as both use one function.
    int m_chooserCalls = 0;

    QuizApp& App() { return *m_launch->app; }
    template <typename T>
    T* Shown()
    {
        // Gives the first direct child of the dialogs layer that is a T, or null when there is
        // none; dialogs nested deeper are not found.
        for (QGraphicsItem* child : App().Dialogs().DialogsLayer()->childItems())
            if (auto* found = qobject_cast<T*>(child->toGraphicsObject()))
                return found;
        return nullptr;
    }
    // True only while a check is still waiting for its answer; one already answered does not
    // count, even if it is still on the layer.
    bool GrownUpCheckUp()
    {
        GrownUpCheck* check = Shown<GrownUpCheck>();
        return check && !check->IsAnswered();
    }
    WordsSharing* Flow()
    {
        SharingServices services = App().Navigation().MakeSharingServices();
        // Answers before it returns, where a real chooser would wait for the parent. So the flow
        // has already gone on past the choice of file when the button's Activate returns.
        services.chooseExportFile = [this](const QString&, SharingServices::FileAnswer answer) {
            ++m_chooserCalls;
            answer(m_chosenFile);
        };
        services.chooseImportFile = services.chooseExportFile;
        return new WordsSharing(services, &App());
    }
    // Waits for the job, if there is one, then lets the events it queued for this thread run;
    // these bring up the next dialog or message. With no job running it is harmless, so tests also
    // call it after a step that may start none.
    static void Finish(WordsSharing* flow)
    {
        if (flow->Job())
            flow->Job()->WaitForFinished();
        QCoreApplication::processEvents();
    }
    // Sorted by text, so that two lists with the same words compare equal whatever their ids or
    // the order they were added in.
    QStringList Words(const QString& key)
    {
        QSqlQuery query(App().GetDB());
        query.prepare("SELECT question FROM Questions WHERE topic = :t ORDER BY question");
        query.bindValue(":t", key);
        query.exec();
        QStringList words;
        while (query.next())
            words << query.value(0).toString();
        return words;
    }

private slots:
    void init()
    {
        QDir(Paths::StorageDir()).removeRecursively();
        m_launch = std::make_unique<HomeLaunch>();
        App().Navigation().ShowOpeningScreen();
        // Gives custom1 the name Animals and 4 words; the numbers and names the tests expect in
        // the messages all rest on this.
        QVERIFY(WordsFileSamples::FillLists(App().GetDB(), Paths::StorageDir(), 1, 4, 1, {"Animals"}));
        m_chooserCalls = 0;
    }
    void cleanup() { m_launch.reset(); }

    // The export and import sit in the box for grown-ups, which Options'
    // "Grown-ups" opens through the check.
    void grownUpsBoxButtonsOpenTheExport_data()
    {
        QTest::addColumn<bool>("grownUpCheck");
        QTest::newRow("check off") << false;
        QTest::newRow("check on: asked first") << true;
    }
    void grownUpsBoxButtonsOpenTheExport()
    {
        QFETCH(bool, grownUpCheck);
        App().DataStore().GetSettings().SetGrownUpCheck(grownUpCheck);
        App().Navigation().GetOpeningScreen()->OpenOptionsDialog();
        OptionsDialog* options = Shown<OptionsDialog>();
        QVERIFY(options && options->GrownUpsButton());
        options->GrownUpsButton()->Activate();
        if (grownUpCheck) {
            // The check stands in front: no box, nothing started, until it is passed.
            GrownUpCheck* check = Shown<GrownUpCheck>();
            QVERIFY(check);
            QVERIFY(!Shown<GrownUpsBox>());
            // Enters the digits the check is asking for at the moment, one key at a time, which
            // passes it.
            for (int digit : App().DataStore().GrownUp().Current().digits)
                check->OnKey(digit);
        }
        // Both rows meet here: the box is up at once with the check off, and after the digits with
        // it on.
        GrownUpsBox* box = Shown<GrownUpsBox>();
        QVERIFY(box && box->ExportWordsButton() && box->ImportWordsButton());
        QVERIFY(!App().Navigation().Sharing());
        box->ExportWordsButton()->Activate();
        QVERIFY(!GrownUpCheckUp());  // one pass covers the box
        QVERIFY(App().Navigation().Sharing());
        QVERIFY(App().Navigation().Sharing()->ExportChoice());
        // The list that has words is chosen from the start, so a parent can export without
        // touching the choices.
        QCOMPARE(App().Navigation().Sharing()->ExportChoice()->ChosenKeys(), QStringList{"custom1"});
    }

    void exportThenImportThroughTheFlow()
    {
        m_chosenFile = m_out.filePath("family");  // the suffix is added
        WordsSharing* exporter = Flow();
        exporter->StartExport();
        QVERIFY(exporter->ExportChoice());
        exporter->ExportChoice()->Button(ExportChoiceDialog::EXPORT)->Activate();
        // The chooser is asked only after EXPORT is pressed, and just once.
        QCOMPARE(m_chooserCalls, 1);
        QVERIFY(exporter->Progress());
        Finish(exporter);
        QVERIFY(exporter->Message());
        // The message gives the file's name without its folder, and with the suffix the chosen
        // name lacked.
        QCOMPARE(exporter->Message()->MainText(), QString("1 list with 4 words saved:\nfamily.pellorin-words"));
        exporter->Message()->Button("ok")->Activate();

        // An import needs the file as it was really written, so the suffix is given here.
        m_chosenFile = m_out.filePath("family.pellorin-words");
        WordsSharing* importer = Flow();
        importer->StartImport();
        // An import runs two jobs: this one reads the file and leads to the placement, the one
        // after IMPORT writes the words. Each needs its own Finish.
        Finish(importer);
        QVERIFY(importer->Placement());
        // The list came from custom1, which is still filled, so the place offered is the next one
        // and not its old one.
        QCOMPARE(importer->Placement()->Placement(), QStringList{"custom2"});
        importer->Placement()->Button(ImportPlacementDialog::IMPORT)->Activate();
        Finish(importer);
        QVERIFY(importer->Message());
        QCOMPARE(importer->Message()->MainText(), QString("1 list with 4 words imported."));
        QCOMPARE(Words("custom2"), Words("custom1"));
        // The level catalogue shows the new name at once.
        QCOMPARE(App().Levels().GetLevelByKey("custom2")->GetHomeScreenButtonLabel(), QString("Animals 2"));
    }

    void replacingAsksFirstAndNoChangesNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no") << "NO";
        QTest::newRow("yes") << "YES";
    }
    void replacingAsksFirstAndNoChangesNothing()
    {
        QFETCH(QString, answer);
        // A second list, Other, with 2 words in custom2. It differs from Animals in name and in
        // length, so a replaced custom1 cannot be mistaken for an untouched one.
        QVERIFY(WordsFileSamples::FillLists(App().GetDB(), Paths::StorageDir(), 1, 2, 2, {"Other"}));
        m_chosenFile = m_out.filePath("replace.pellorin-words");
        WordsSharing* exporter = Flow();
        // Goes straight to the job, with no choice dialog and no file chooser.
        exporter->ExportTo({"custom2"}, m_chosenFile);
        Finish(exporter);
        const QStringList before = Words("custom1");
        WordsSharing* importer = Flow();
        importer->ImportFrom(m_chosenFile);
        Finish(importer);
        ImportPlacementDialog* placement = importer->Placement();
        QVERIFY(placement);
        // Each Cycle moves the first list on to its next place; the loop goes on until that is
        // custom1, so custom1 has to be among the places offered.
        while (placement->Placement().value(0) != "custom1")
            placement->Cycle(0);
        QCOMPARE(placement->Cells()[0]->Text(), QString("Other \u00B7 2 words\nreplaces Animals"));
        placement->Button(ImportPlacementDialog::IMPORT)->Activate();
        // No Finish in between: the question comes up directly from the button, before anything is
        // written.
        QVERIFY(importer->Message());
        QCOMPARE(importer->Message()->MainText(),
                 QString("Replace Animals?\n4 words and their recordings on this device will be deleted."));
        importer->Message()->Button(answer)->Activate();
        Finish(importer);
        // After NO the four words are as they were. After YES custom1 holds the same two words as
        // custom2, the list the file was made from, and none of the old four.
        if (answer == "NO")
            QCOMPARE(Words("custom1"), before);
        else
            QCOMPARE(Words("custom1"), Words("custom2"));
    }

    void refusedFileIsToldAndChangesNothing()
    {
        m_chosenFile = m_out.filePath("noise.pellorin-words");
        QFile file(m_chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Noise under the right suffix: the file must be refused for what is in it, whatever its
        // name says.
        file.write(Fixtures::NoiseBytes(5, 5000));
        file.close();
        const QStringList before = Words("custom1");
        WordsSharing* importer = Flow();
        importer->StartImport();
        Finish(importer);
        QVERIFY(!importer->Placement());
        QVERIFY(importer->Message());
        // Takes the text from the format's own table, so a new wording there does not break this
        // test.
        QCOMPARE(importer->Message()->MainText(), WordsFileFormat::RefusalText(WordsFileFormat::Refusal::NotSqlite));
        QCOMPARE(Words("custom1"), before);
    }

    // The children's progress: left out unless the parent includes it.
    void childrenStayOutOfTheFileUnlessIncluded()
    {
        // Gives Player 1 answers, so that there is progress to leave out.
        QVERIFY(WordsFileSamples::FillProgress(App().GetDB(), {"Player 1"}, 20));
        m_chosenFile = m_out.filePath("plain.pellorin-words");
        WordsSharing* exporter = Flow();
        exporter->StartExport();
        QVERIFY(exporter->ExportChoice() && exporter->ExportChoice()->ProfilesCell());
        QVERIFY(!exporter->ExportChoice()->IncludesProfiles());
        QCOMPARE(exporter->ExportChoice()->ProfilesCell()->Text(),
                 QString("Children's progress\nnot included (tap to include)"));
        exporter->ExportChoice()->Button(ExportChoiceDialog::EXPORT)->Activate();
        Finish(exporter);
        QCOMPARE(exporter->Message()->MainText(), QString("1 list with 4 words saved:\nplain.pellorin-words"));
        // Opens the exported file as the SQLite database it is and reads its sections directly,
        // without going through an import.
        ScopedConnection file(m_chosenFile);
        QSqlQuery query(file.Db());
        QVERIFY(query.exec("SELECT name FROM Sections") && query.next());
        QCOMPARE(query.value(0).toString(), QString("customLists"));
        // A second row would be a further section; customLists must be the only one.
        QVERIFY(!query.next());
    }

    void childrenTravelThroughTheFlow_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("imported") << false;
        QTest::newRow("cancelled at the children") << true;
    }
    void childrenTravelThroughTheFlow()
    {
        QFETCH(bool, cancel);
        // The two players are on this device and will be in the file as well, so on the way back
        // each child meets a player of the same name.
        QVERIFY(WordsFileSamples::FillProgress(App().GetDB(), {"Player 1", "Sam"}, 30));
        m_chosenFile = m_out.filePath("children.pellorin-words");
        WordsSharing* exporter = Flow();
        exporter->StartExport();
        exporter->ExportChoice()->ToggleProfiles();
        QCOMPARE(exporter->ExportChoice()->ProfilesCell()->Text(), QString("Children's progress\nincluded: 2 players"));
        exporter->ExportChoice()->Button(ExportChoiceDialog::EXPORT)->Activate();
        Finish(exporter);
        QCOMPARE(exporter->Message()->MainText(),
                 QString("1 list with 4 words and the progress of 2 children saved:\nchildren.pellorin-words"));
        exporter->Message()->Button("ok")->Activate();
        // Gives the first column of each row as text. A query that fails gives an empty list,
        // which then differs from the expected values.
        const auto rows = [this](const QString& sql) {
            QSqlQuery query(App().GetDB());
            query.exec(sql);
            QStringList values;
            while (query.next())
                values << query.value(0).toString();
            return values;
        };
        // Taken before the import starts, to show that a cancelled one added no answers.
        const QStringList answersBefore = rows("SELECT COUNT(*) FROM AnswerLog");

        WordsSharing* importer = Flow();
        importer->ImportFrom(m_chosenFile);
        Finish(importer);
        // The lists first, with NEXT: leaving every list out is allowed now.
        ImportPlacementDialog* placement = importer->Placement();
        // When no placement comes up, the failure shows the message the flow gave instead.
        QVERIFY2(placement, qPrintable(importer->Message() ? importer->Message()->MainText() : QString("no message")));
        QCOMPARE(placement->GoButton(), ImportPlacementDialog::NEXT);
        // An empty place means the list is left out; cycling goes on until the only list has none.
        while (!placement->Placement().value(0).isEmpty())
            placement->Cycle(0);
        QVERIFY(placement->Button(ImportPlacementDialog::NEXT)->isEnabled());
        placement->Button(ImportPlacementDialog::NEXT)->Activate();
        ImportProfilesDialog* children = importer->ProfilesChoice();
        QVERIFY(children);
        using ProfilesSection::Arrival;
        // Merge is what both children start with, since each name is already on this device.
        QCOMPARE(children->Arrivals(), QList<Arrival>({Arrival::Merge, Arrival::Merge}));
        QCOMPARE(children->Cells()[0]->Text(), QString("Player 1 \u00B7 30 answers\nadds to Player 1 on this device"));
        // One step turns Sam from merging into a new player. The name is taken, so the newcomer
        // becomes Sam (2), while Player 1 still merges.
        children->Cycle(1);
        QCOMPARE(children->Cells()[1]->Text(), QString("Sam \u00B7 30 answers\nnew player Sam (2)"));
        // Cancelling at this late step must undo the whole import: no new player and no new
        // answer.
        if (cancel) {
            children->Button(ImportProfilesDialog::CANCEL)->Activate();
            Finish(importer);
            QCOMPARE(rows("SELECT name FROM Profiles ORDER BY pk_ID"), QStringList({"Player 1", "Sam"}));
            QCOMPARE(rows("SELECT COUNT(*) FROM AnswerLog"), answersBefore);
            return;
        }
        children->Button(ImportProfilesDialog::IMPORT)->Activate();
        Finish(importer);
        QVERIFY(importer->Message());
        // The answers about the list left out stay out, and are counted.
        const int animals = rows("SELECT COUNT(*) FROM AnswerLog a JOIN Questions q ON q.pk_ID = a.wordId "
                                 "WHERE q.topic = 'custom1'").value(0).toInt();
        // The second line is expected only if some answers were about Animals. The import adds
        // none about that list, so counting them afterwards still gives the number that stayed
        // out, both children together.
        QCOMPARE(importer->Message()->MainText(),
                 QString("Progress of 2 children imported: 1 added to a player of the same name, 1 as a new player.")
                     + (animals > 0 ? QString("\n%1 answers about words that were not imported stayed out.").arg(animals)
                                    : QString()));
        QCOMPARE(rows("SELECT name FROM Profiles ORDER BY pk_ID"), QStringList({"Player 1", "Sam", "Sam (2)"}));
        // Sam (2) gets Sam's 30 answers less those about Animals: if 5 were about that list, 25
        // arrive. Sam's own answers stay as they were, so they can still be counted here.
        QCOMPARE(rows("SELECT COUNT(*) FROM AnswerLog a JOIN Profiles p ON p.pk_ID = a.profileId WHERE p.name = 'Sam (2)'"),
                 QStringList{QString::number(30 - rows("SELECT COUNT(*) FROM AnswerLog a JOIN Questions q ON q.pk_ID = "
                                                       "a.wordId JOIN Profiles p ON p.pk_ID = a.profileId WHERE "
                                                       "p.name = 'Sam' AND q.topic = 'custom1'").value(0).toInt())});
        // Player 1's answers doubled, on the built-in words only.
        QCOMPARE(rows("SELECT COUNT(*) FROM AnswerLog a JOIN Profiles p ON p.pk_ID = a.profileId WHERE p.name = 'Player 1'"),
                 QStringList{QString::number(60 - rows("SELECT COUNT(*) FROM AnswerLog a JOIN Questions q ON q.pk_ID = "
                                                       "a.wordId WHERE a.profileId = 1 AND q.topic = 'custom1'")
                                                      .value(0).toInt())});
    }

    void nothingToExportIsTold()
    {
        // Takes the words out of every custom list, the one init filled included, and leaves the
        // built-in words alone.
        QSqlQuery(App().GetDB()).exec("DELETE FROM Questions WHERE topic LIKE 'custom%'");
        WordsSharing* exporter = Flow();
        exporter->StartExport();
        QVERIFY(!exporter->ExportChoice());
        QCOMPARE(exporter->Message()->MainText(), WordsSharing::NO_WORDS_TEXT);
        // With nothing to save, the parent is told so before being asked for a file name.
        QCOMPARE(m_chooserCalls, 0);
    }
};

PELLORIN_TEST_MAIN(TestWordsSharing)
#include "tst_wordssharing.moc"
