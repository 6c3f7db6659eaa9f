#include "support/TestMain.h"
#include "support/Fixtures.h"
#include "TestPaths.h"
#include "data/WordDatabase.h"
#include "data/wordsfile/TransferProgress.h"
#include "data/wordsfile/WordsFileImporter.h"
#include "data/wordsfile/WordsFileWriter.h"
#include "data/wordsfile/WordsTransfer.h"
#include "shots/WordsFileSamples.h"
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

using WordsFileFormat::Refusal;

namespace {
// A device: its database and storage folder in a fresh temporary folder.
struct Device
{
    QTemporaryDir dir;
    std::unique_ptr<WordDatabase> db;
    QString storage;

    explicit Device(const QString& name)
    {
        db = std::make_unique<WordDatabase>(name);
        storage = dir.filePath("storage");
        QDir().mkpath(storage);
        if (!db->Open(dir.filePath("words.db")) || !db->SetUp())
            qFatal("device %s could not be set up", qPrintable(name));
    }
    DeviceFiles Files() const { return DeviceFiles{db->GetDB().databaseName(), storage, {}}; }

    QStringList Rows(const QString& sql) const
    {
        QSqlQuery query(db->GetDB());
        if (!query.exec(sql))
            return {"ERROR: " + query.lastError().text()};
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join('|');
        }
        return rows;
    }
    // Everything an import may touch: list names, words with their sound rows,
    // and every file of the storage folder with its content.
    QStringList Snapshot() const
    {
        QStringList all = Rows("SELECT listKey, name FROM CustomWordListsNames ORDER BY listKey");
        all += Rows("SELECT q.pk_ID, q.topic, q.question, q.type, q.created_ts, m.fileName FROM Questions q "
                    "LEFT JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID ORDER BY q.pk_ID");
        QDirIterator files(storage, QDir::Files | QDir::Hidden);
        QStringList listing;
        while (files.hasNext()) {
            QFile file(files.next());
            file.open(QIODevice::ReadOnly);
            listing << files.fileName() + ":" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        listing.sort();
        return all + listing;
    }
    // "name: word=<sha of its recording>, ..." for each custom list with words.
    QStringList ListsWithRecordings() const
    {
        QStringList lists;
        for (const QString& row : Rows("SELECT listKey, name FROM CustomWordListsNames ORDER BY pk_ID")) {
            const QString key = row.section('|', 0, 0);
            QStringList words;
            for (const QString& word : Rows("SELECT q.question, m.fileName FROM Questions q JOIN MediaFiles m ON "
                                            "m.fk_questionTable = q.pk_ID WHERE q.topic = '" + key + "' ORDER BY q.question")) {
                QFile file(storage + "/" + word.section('|', 1) + ".mp3");
                if (!file.open(QIODevice::ReadOnly))
                    words << word.section('|', 0, 0) + "=MISSING";
                else
                    words << word.section('|', 0, 0) + "=" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            }
            if (!words.isEmpty())
                lists << row.section('|', 1) + ": " + words.join(", ");
        }
        return lists;
    }
    QStringList SoundFileNames() const { return Rows("SELECT fileName FROM MediaFiles WHERE fileName IS NOT NULL"); }
};

void Wait(TransferJob* job)
{
    QSignalSpy finished(job, &TransferJob::Finished);
    QVERIFY(finished.wait(30000) || !job->IsRunning());
}

void Exec(const QString& path, const QString& sql)
{
    ScopedConnection file(path);
    QSqlQuery query(file.Db());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}  // namespace

class TestWordsFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_out;
    int m_devices = 0;
    QStringList m_named;  // every name the naming rule gave

    std::unique_ptr<Device> NewDevice() { return std::make_unique<Device>(QString("device%1").arg(++m_devices)); }
    CustomListsImport::NameRecording Namer()
    {
        return [this](const QString& word, const QDateTime& time) {
            const QString name = WordsFileSamples::NameRecording(word, time);
            m_named << name;
            return name;
        };
    }
    // A source device with "Animals" (custom1, 4 words) and "Farm" (custom3, 3 words).
    std::unique_ptr<Device> SourceDevice()
    {
        auto device = NewDevice();
        if (!WordsFileSamples::FillLists(device->db->GetDB(), device->storage, 1, 4, 1, {"Animals"})
            || !WordsFileSamples::FillLists(device->db->GetDB(), device->storage, 1, 3, 3, {"Farm"}))
            qFatal("sample words could not be stored");
        return device;
    }
    QString Export(const Device& device, const QStringList& keys, const QString& name = "words.pellorin-words")
    {
        const QString path = m_out.filePath(name);
        WordsExport exporter(device.Files());
        TransferJob* job = exporter.Start(keys, path);
        Wait(job);
        if (!exporter.Result().ok)
            qFatal("export failed: %s", qPrintable(exporter.Result().detail));
        return path;
    }

private slots:
    void roundTripGivesTheSameListsWordsAndRecordings()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1", "custom3"});
        auto target = NewDevice();
        m_named.clear();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        QCOMPARE(import.Lists().size(), 2);
        QCOMPARE(import.ListsSection().Placement(), QStringList({"custom1", "custom2"}));
        Wait(import.Apply());
        QVERIFY2(import.Applied(), qPrintable(import.Detail()));

        QCOMPARE(target->ListsWithRecordings(), source->ListsWithRecordings());
        QVERIFY(!target->ListsWithRecordings().join("").contains("MISSING"));
        // Every recording is named by the app's rule, never by the file.
        for (const QString& name : target->SoundFileNames())
            QVERIFY2(m_named.contains(name), qPrintable(name));
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE topic = 'custom2' AND nRightAnswers = 0"), QStringList{"3"});
        // Nothing staged is left behind.
        QCOMPARE(QDir(target->storage).entryList({".import-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void wordsTheAppDoesNotKeepStayOut()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"});
        const QString refused = source->Rows("SELECT question FROM Questions WHERE topic = 'custom1' ORDER BY pk_ID").value(1);
        auto target = NewDevice();
        WordsImport import(target->Files(), Namer(), nullptr, [refused](const QString& word) { return word != refused; });
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        QCOMPARE(import.ListsSection().WordsLeftOut(), 1);
        Wait(import.Apply());
        QVERIFY(import.Applied());
        QCOMPARE(import.ListsSection().WordsImported(), 3);
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE question = '" + refused + "'"), QStringList{"0"});
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM MediaFiles"), QStringList{"3"});
    }

    void fileDescribesItself()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom3"});
        ScopedConnection file(path);
        QSqlQuery query(file.Db());
        QVERIFY(query.exec("SELECT value FROM Metadata WHERE key = 'format'") && query.next());
        QCOMPARE(query.value(0).toString(), WordsFileFormat::FORMAT_ID);
        QVERIFY(query.exec("SELECT value FROM Metadata WHERE key = 'formatVersion'") && query.next());
        QCOMPARE(query.value(0).toInt(), WordsFileFormat::FORMAT_VERSION);
        QVERIFY(query.exec("SELECT value FROM Metadata WHERE key = 'appVersion'") && query.next());
        QCOMPARE(query.value(0).toString(), WordsFileFormat::AppVersion());
        QVERIFY(query.exec("SELECT name, version, items FROM Sections") && query.next());
        QCOMPARE(query.value(0).toString() + query.value(1).toString() + query.value(2).toString(), QString("customLists11"));
        QVERIFY(query.exec("PRAGMA application_id") && query.next());
        QCOMPARE(query.value(0).toInt(), WordsFileFormat::APPLICATION_ID);
        QVERIFY(query.exec("SELECT r.mp3, r.sha256, r.bytes FROM Recordings r"));
        int recordings = 0;
        while (query.next()) {
            ++recordings;
            const QByteArray mp3 = query.value(0).toByteArray();
            QCOMPARE(query.value(1).toString(), QString(QCryptographicHash::hash(mp3, QCryptographicHash::Sha256).toHex()));
            QCOMPARE(query.value(2).toInt(), mp3.size());
        }
        QCOMPARE(recordings, 3);
    }

    void chosenListIsReplacedOthersStay()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom3"});
        auto target = NewDevice();
        QVERIFY(WordsFileSamples::FillLists(target->db->GetDB(), target->storage, 2, 5, 1, {"Mine", "Keep"}));
        const QStringList keptFiles = target->Rows("SELECT m.fileName FROM MediaFiles m WHERE topic = 'custom2'");
        const QStringList oldFiles = target->Rows("SELECT m.fileName FROM MediaFiles m WHERE topic = 'custom1'");
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.ListsSection().Placement(), QStringList{"custom3"});  // the first free one
        import.ListsSection().SetPlacement({"custom1"});
        Wait(import.Apply());
        QVERIFY(import.Applied());
        QCOMPARE(target->Rows("SELECT name FROM CustomWordListsNames WHERE listKey IN ('custom1','custom2') ORDER BY listKey"),
                 QStringList({"Farm", "Keep"}));
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE topic = 'custom1'"), QStringList{"3"});
        QCOMPARE(target->Rows("SELECT m.fileName FROM MediaFiles m WHERE topic = 'custom2'"), keptFiles);
        for (const QString& id : oldFiles)
            QVERIFY2(!QFile::exists(target->storage + "/" + id + ".mp3"), qPrintable(id));
        for (const QString& id : keptFiles)
            QVERIFY(QFile::exists(target->storage + "/" + id + ".mp3"));
    }

    void leftOutListChangesNothing()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"});
        auto target = NewDevice();
        const QStringList before = target->Snapshot();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        import.ListsSection().SetPlacement({QString()});
        Wait(import.Apply());
        QVERIFY(import.Applied());
        QCOMPARE(target->Snapshot(), before);
    }

    void finalNames_data()
    {
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("expected");
        // The device holds "Custom 1" ... "Custom 10" with custom2 renamed "Animals".
        QTest::newRow("own name") << QStringList{"Farm"} << QStringList{"custom3"} << QStringList{"Farm"};
        QTest::newRow("name kept on the device") << QStringList{"Animals"} << QStringList{"custom3"} << QStringList{"Animals 2"};
        QTest::newRow("name of the replaced list") << QStringList{"Animals"} << QStringList{"custom2"} << QStringList{"Animals"};
        QTest::newRow("two alike") << QStringList{"Zoo", "Zoo"} << QStringList{"custom3", "custom4"} << QStringList{"Zoo", "Zoo 2"};
        QTest::newRow("long name shortened") << QStringList{"Custom 5"} << QStringList{"custom3"} << QStringList{"Custom 5 2"};
        QTest::newRow("full length") << QStringList{"Animals12345"} << QStringList{"custom3", ""} << QStringList{"Animals12345"};
        QTest::newRow("left out") << QStringList{"Zoo", "Farm"} << QStringList{"", "custom3"} << QStringList{"", "Farm"};
    }
    void finalNames()
    {
        QFETCH(QStringList, imported);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, expected);
        QList<CustomListsSection::DeviceList> device;
        for (int i = 1; i <= 10; ++i)
            device.append({QString("custom%1").arg(i), i == 2 ? QString("Animals") : QString("Custom %1").arg(i), 0});
        QList<CustomListsSection::CarriedList> lists;
        for (const QString& name : imported)
            lists.append({name, {}});
        QCOMPARE(CustomListsImport::FinalNames(lists, targets, device), expected);
    }

    void defaultPlacementUsesFreeListsOnly()
    {
        QList<CustomListsSection::DeviceList> device;
        for (int i = 1; i <= 10; ++i)
            device.append({QString("custom%1").arg(i), QString("Custom %1").arg(i), i % 3 == 1 ? 5 : 0});
        // custom1, 4, 7 and 10 hold words.
        QCOMPARE(CustomListsImport::DefaultPlacement(7, device),
                 QStringList({"custom2", "custom3", "custom5", "custom6", "custom8", "custom9", ""}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("refusal");
        QTest::newRow("not sqlite") << "noise" << int(Refusal::NotSqlite);
        QTest::newRow("empty file") << "empty" << int(Refusal::NotSqlite);
        QTest::newRow("cut short") << "truncate" << int(Refusal::NotSqlite);
        QTest::newRow("over 200 MB") << "huge" << int(Refusal::TooLarge);
        QTest::newRow("another sqlite file") << "foreign" << int(Refusal::NotWordsFile);
        QTest::newRow("metadata missing") << "DROP TABLE Metadata" << int(Refusal::NotWordsFile);
        QTest::newRow("another format") << "UPDATE Metadata SET value = 'other' WHERE key = 'format'" << int(Refusal::NotWordsFile);
        QTest::newRow("newer format") << "UPDATE Metadata SET value = '2' WHERE key = 'formatVersion'" << int(Refusal::NewerVersion);
        QTest::newRow("newer section") << "UPDATE Sections SET version = 2" << int(Refusal::NewerVersion);
        QTest::newRow("sections missing") << "DROP TABLE Sections" << int(Refusal::MissingTables);
        QTest::newRow("recordings missing") << "DROP TABLE Recordings" << int(Refusal::MissingTables);
        QTest::newRow("words missing") << "DROP TABLE Words" << int(Refusal::MissingTables);
        QTest::newRow("lists a view") << "ALTER TABLE Lists RENAME TO L2; CREATE VIEW Lists AS SELECT * FROM L2" << int(Refusal::MissingTables);
        QTest::newRow("a recording missing") << "DELETE FROM Recordings WHERE wordId = 2" << int(Refusal::MissingTables);
        QTest::newRow("bad checksum") << "UPDATE Recordings SET mp3 = mp3 || x'00' WHERE wordId = 2" << int(Refusal::BadChecksum);
        QTest::newRow("checksum blank") << "UPDATE Recordings SET sha256 = '' WHERE wordId = 1" << int(Refusal::BadChecksum);
        QTest::newRow("not mp3") << "notmp3" << int(Refusal::NotMp3);
        QTest::newRow("word is a path") << "UPDATE Words SET word = '../../x' WHERE id = 1" << int(Refusal::BadContent);
        QTest::newRow("word too long") << "UPDATE Words SET word = 'abcdefghijklm' WHERE id = 1" << int(Refusal::BadContent);
        QTest::newRow("word twice") << "UPDATE Words SET word = (SELECT word FROM Words WHERE id = 2) WHERE id = 1" << int(Refusal::BadContent);
        QTest::newRow("word of no list") << "UPDATE Words SET listId = 99 WHERE id = 1" << int(Refusal::BadContent);
        QTest::newRow("list name blank") << "UPDATE Lists SET name = ' '" << int(Refusal::BadContent);
        QTest::newRow("no section this app reads") << "UPDATE Sections SET name = 'somethingElse'" << int(Refusal::NothingToImport);
    }
    void refusals()
    {
        QFETCH(QString, damage);
        QFETCH(int, refusal);
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"}, QString("damaged-%1.pellorin-words").arg(QTest::currentDataTag()));
        if (damage == "noise") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(Fixtures::NoiseBytes(7, 40000));
        } else if (damage == "empty") {
            QVERIFY(QFile::resize(path, 0));
        } else if (damage == "truncate") {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        } else if (damage == "huge") {
            QVERIFY(QFile::resize(path, WordsFileFormat::MAX_FILE_BYTES + 1));  // sparse: no disk taken
        } else if (damage == "foreign") {
            QFile::remove(path);
            Exec(path, "CREATE TABLE Notes (id INTEGER PRIMARY KEY, text TEXT)");
        } else if (damage == "notmp3") {
            const QByteArray noise = Fixtures::NoiseBytes(3, 9000);
            ScopedConnection file(path);
            QSqlQuery query(file.Db());
            query.prepare("UPDATE Recordings SET mp3 = :mp3, sha256 = :sha WHERE wordId = 3");
            query.bindValue(":mp3", noise);
            query.bindValue(":sha", QString(QCryptographicHash::hash(noise, QCryptographicHash::Sha256).toHex()));
            QVERIFY(query.exec());
        } else {
            for (const QString& sql : damage.split("; "))
                Exec(path, sql);
        }

        auto target = NewDevice();
        QVERIFY(WordsFileSamples::FillLists(target->db->GetDB(), target->storage, 1, 3, 2, {"Ours"}));
        const QStringList before = target->Snapshot();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(int(import.Refusal()), refusal);
        QVERIFY(!import.RefusalText().isEmpty());
        QCOMPARE(import.RefusalText(), WordsFileFormat::RefusalText(Refusal(refusal)));
        QCOMPARE(target->Snapshot(), before);
    }

    void failureHalfWayLeavesTheDeviceAsItWas_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("after");
        QTest::newRow("writing the first recording") << "stage" << 0;
        QTest::newRow("writing a later recording") << "stage" << 4;
        QTest::newRow("storing the first word") << "apply" << 0;
        QTest::newRow("storing a later word") << "apply" << 5;
        QTest::newRow("the commit") << "commit" << 0;
    }
    void failureHalfWayLeavesTheDeviceAsItWas()
    {
        QFETCH(QString, step);
        QFETCH(int, after);
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1", "custom3"});
        auto target = NewDevice();
        QVERIFY(WordsFileSamples::FillLists(target->db->GetDB(), target->storage, 2, 4, 1, {"Mine", "Keep"}));
        const QStringList before = target->Snapshot();
        DeviceFiles files = target->Files();
        auto count = std::make_shared<int>(0);
        files.fault = [step, after, count](const QString& at) { return at == step && (*count)++ == after; };
        WordsImport import(files, Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        import.ListsSection().SetPlacement({"custom1", "custom3"});  // one replaces, one is free
        Wait(import.Apply());
        QVERIFY(!import.Applied());
        QCOMPARE(import.FailureText(), WordsFileImporter::FAILED_TEXT);
        QCOMPARE(target->Snapshot(), before);
        // The same import without the fault then goes through.
        WordsImport again(target->Files(), Namer());
        Wait(again.Read(path));
        again.ListsSection().SetPlacement({"custom1", "custom3"});
        Wait(again.Apply());
        QVERIFY(again.Applied());
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE topic IN ('custom1', 'custom3')"), QStringList{"7"});
    }

    void fullDiskLeavesNoFileAndSaysSo()
    {
        auto source = SourceDevice();
        QTemporaryDir folder;
        const QString path = folder.filePath("words.pellorin-words");
        // An older file of that name stays whole.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older file");
        old.close();
        WordsExport exporter(source->Files());
        exporter.SetMaxPageCount(4);
        Wait(exporter.Start({"custom1", "custom3"}, path));
        QVERIFY(!exporter.Result().ok);
        QCOMPARE(exporter.Result().message, WordsFileWriter::DISK_FULL_TEXT);
        QCOMPARE(ReadAll(path), QByteArray("older file"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"words.pellorin-words"});
    }

    void failedWriteLeavesNoFile()
    {
        auto source = SourceDevice();
        QTemporaryDir folder;
        const QString path = folder.filePath("words.pellorin-words");
        DeviceFiles files = source->Files();
        files.fault = [](const QString& at) { return at == "commit"; };
        WordsExport exporter(files);
        Wait(exporter.Start({"custom1"}, path));
        QVERIFY(!exporter.Result().ok);
        QCOMPARE(exporter.Result().message, WordsFileWriter::WRITE_FAILED_TEXT);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // A folder that does not exist: the same message, nothing made.
        WordsExport nowhere(source->Files());
        Wait(nowhere.Start({"custom1"}, folder.filePath("missing/words.pellorin-words")));
        QCOMPARE(nowhere.Result().message, WordsFileWriter::WRITE_FAILED_TEXT);
    }

    void exportReplacesAnOlderFileWhole()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"}, "again.pellorin-words");
        Export(*source, {"custom1", "custom3"}, "again.pellorin-words");
        auto target = NewDevice();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Lists().size(), 2);
    }

    void wordWithoutItsRecordingIsLeftOut()
    {
        auto source = SourceDevice();
        const QString gone = source->Rows("SELECT fileName FROM MediaFiles WHERE topic = 'custom3' ORDER BY pk_ID").value(0);
        QVERIFY(QFile::remove(source->storage + "/" + gone + ".mp3"));
        WordsExport exporter(source->Files());
        Wait(exporter.Start({"custom3"}, m_out.filePath("partial.pellorin-words")));
        QVERIFY(exporter.Result().ok);
        QCOMPARE(exporter.Result().missingRecordings, 1);
        QCOMPARE(exporter.Result().words, 2);
    }

    void progressRisesToTheEnd()
    {
        auto source = SourceDevice();
        WordsExport exporter(source->Files());
        TransferJob* job = exporter.Start({"custom1", "custom3"}, m_out.filePath("progress.pellorin-words"));
        QSignalSpy progress(job, &TransferJob::Progress);
        Wait(job);
        QCoreApplication::processEvents();
        QVERIFY(!progress.isEmpty());
        int last = -1;
        for (const QList<QVariant>& step : progress) {
            QVERIFY(step.at(0).toInt() >= last);
            last = step.at(0).toInt();
        }
        QCOMPARE(last, 100);
    }
};

PELLORIN_TEST_MAIN(TestWordsFile)
#include "tst_wordsfile.moc"
