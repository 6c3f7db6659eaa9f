/*
 * Checks which effect ids an AudioInterfaceManager offers for a folder, how a random draw becomes
 * one of them, and which effects play when a file is missing. Ids and EffectIds build the expected
 * lists, and FixedDraw replaces the random source that the whole program shares, so a test can
 * name the variant it wants. The last test goes through a real decoding run over copied files,
 * with order mattering: no failure is known until the sounds have settled.
 */
#include "TestPaths.h"
#include "media/AudioInterfaceManager.h"
#include "platform/Random.h"
#include "platform/audio/AudioOutput.h"
#include "support/TestMain.h"
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace {
// Numbering starts at 0, so Ids("w", 3) gives w0, w1, w2, and a count of 0 gives an empty list.
QStringList Ids(const QString& kind, int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << kind + QString::number(i);
    return ids;
}

// Lists are compared in order, so the kinds must stay in this sequence. The last three kinds add a
// fixed 6 ids: EffectIds(8, 15) has 29.
QStringList EffectIds(int right, int wrong)
{
    return Ids("r", right) + Ids("w", wrong) + Ids("score", 3) + Ids("start", 1) + Ids("wordDrop", 2);
}

// Installs a fixed draw for the lifetime of the object.
struct FixedDraw
{
    // The lambda copies the number, so the source stays valid after the constructor returns.
    explicit FixedDraw(double u) { Random::SetSource([u] { return u; }); }
    // Cleared in the destructor, the source also goes when a failed check returns early. Two
    // objects alive at once do not nest: the first one destroyed clears the source for both.
    ~FixedDraw() { Random::SetSource({}); }
};
} // namespace

class TestAudioInterfaceManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the output is switched before any sound is
    // triggered.
    void initTestCase() { AudioOutput::Instance().UseSilentOutput(); }

    void effectIdsPerFolder_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("adult") << "audio/Interface_adult" << EffectIds(8, 4);
        QTest::newRow("adult, no talking") << "audio/Interface_adult_noTalking" << EffectIds(3, 2);
        QTest::newRow("children") << "audio/Interface" << EffectIds(8, 15);
        // Only the trailing slash differs from the first row, yet the larger set is expected: the
        // folder name is matched exactly.
        QTest::newRow("any other folder") << "audio/Interface_adult/" << EffectIds(8, 15);
    }
    void effectIdsPerFolder()
    {
        QFETCH(QString, dir);
        QFETCH(QStringList, ids);
        AudioInterfaceManager manager(dir);
        QCOMPARE(manager.SoundEffectNames(), ids);
        QCOMPARE(manager.Sounds()->SoundNames(), ids);
        QCOMPARE(manager.EffectCount("rollover"), 0);
    }

    void choosesByRoundedDraw_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("id");
        QTest::newRow("lowest draw") << "w" << 0.0 << "w0";
        // The draw is multiplied by the highest index and rounded. With 15 variants that is 14, so
        // 0.5 / 14 lands on the border between w0 and w1, and the tiny offset avoids the tie. In
        // the same way 0.5 gives 7 and 0.9999 gives 13.9986, thus w14.
        QTest::newRow("just below the first half step") << "w" << 0.5 / 14 - 1e-9 << "w0";
        QTest::newRow("just above it") << "w" << 0.5 / 14 + 1e-9 << "w1";
        QTest::newRow("middle") << "w" << 0.5 << "w7";
        QTest::newRow("highest draw") << "w" << 0.9999 << "w14";
        QTest::newRow("right, highest") << "r" << 0.9999 << "r7";
        QTest::newRow("single variant") << "start" << 0.9999 << "start0";
        QTest::newRow("rollover") << "rollover" << 0.5 << "";
        QTest::newRow("unknown kind") << "boing" << 0.5 << "";
    }
    void choosesByRoundedDraw()
    {
        QFETCH(QString, kind);
        QFETCH(double, draw);
        QFETCH(QString, id);
        AudioInterfaceManager manager("audio/Interface");
        FixedDraw fixed(draw);
        QCOMPARE(manager.ChooseEffectID(kind), id);
    }

    void endVariantsHaveHalfTheWeight()
    {
        AudioInterfaceManager manager("audio/Interface");
        // The fixed seed makes the counts the same on every run, so the tolerances cannot fail by
        // chance.
        Random::Seed(20260101);
        QMap<QString, int> counts;
        // Rounding gives each inner index a full step of the 14 and each end only half a step:
        // 28000 / 14 is 2000, and about 1000 for w0 and w14.
        const int draws = 28000; // 2000 expected for each inner variant
        for (int i = 0; i < draws; ++i)
            ++counts[manager.ChooseEffectID("w")];
        QCOMPARE(QStringList(counts.keys()).size(), 15);
        for (const QString& id : counts.keys())
            QVERIFY2(Ids("w", 15).contains(id), qPrintable(id));
        // Held as a double so that the divisions below are not integer divisions, which would give
        // 0 for the end variants.
        const double middle = counts["w7"];
        QVERIFY2(std::abs(counts["w0"] / middle - 0.5) < 0.1, qPrintable(QString::number(counts["w0"])));
        QVERIFY2(std::abs(counts["w14"] / middle - 0.5) < 0.1, qPrintable(QString::number(counts["w14"])));
        QVERIFY2(std::abs(middle - 2000) < 200, qPrintable(QString::number(middle)));
    }

    // Effects are decoded on demand: one not decoded yet plays, one whose
    // file fails never does and keeps the set below 100 %.
    void triggersEveryEffectButFailedOnes()
    {
        QTemporaryDir dir;
        const QString tone = QStringLiteral(PELLORIN_FIXTURES_DIR "/audio/tone440_500ms_22k_mono.mp3");
        for (const QString& id : EffectIds(8, 15))
            if (id != "w3")
                QVERIFY(QFile::copy(tone, dir.filePath(id + ".mp3")));
        AudioInterfaceManager manager(dir.path());
        QCOMPARE(manager.GetCacheAssestsPercentageReady(), 100.0);  // no failure known yet
        QVERIFY(!manager.Sounds()->GetAsset("r0")->IsReady());
        {
            // A draw of 0 picks r0, the very asset just seen not to be ready.
            FixedDraw fixed(0.0);
            QVERIFY(manager.triggerSound("r")); // not decoded yet, plays
        }
        QTRY_VERIFY_WITH_TIMEOUT(manager.Sounds()->IsSettled(), 10000);
        QCOMPARE(manager.GetCacheMissingAssests(), QString("*w3*"));
        // One of the 29 files was left out, so the share stays at about 96.6 however long one
        // waits.
        QCOMPARE(manager.GetCacheAssestsPercentageReady(), 28.0 / 29 * 100);
        QVERIFY(manager.triggerSound("r"));
        QVERIFY(manager.triggerSound("start"));
        QVERIFY(!manager.triggerSound("rollover"));
        QVERIFY(!manager.triggerSound("boing"));
        {
            // 3 / 14 times the highest index 14 is 3. The block after it draws w4, showing that a
            // failed variant does not silence its kind.
            FixedDraw fixed(3.0 / 14); // w3, whose file is missing
            QVERIFY(!manager.triggerSound("w"));
        }
        {
            FixedDraw fixed(4.0 / 14);
            QVERIFY(manager.triggerSound("w"));
        }
        // The check decoded every effect and kept none of them.
        for (const SoundAsset* asset : manager.Sounds()->Assets())
            QVERIFY2(asset->IsReady() != asset->HasFailed(), qPrintable(asset->FileID()));
    }
};

PELLORIN_TEST_MAIN(TestAudioInterfaceManager)
#include "tst_audiointerfacemanager.moc"
