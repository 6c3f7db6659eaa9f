/*
 * Builds sound managers from the folders and words given in the packaged data file and requires
 * that no load ends in failure. Each test reads the document, creates its managers, waits until no
 * asset is loading and then asks for the missing names, because a failure is known only once its
 * load has ended.
 */
#include "support/TestMain.h"
#include "data/QuizDataDocument.h"
#include "data/Word.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/Paths.h"

namespace {
// No asset of the manager is still loading: each is ready or failed for good.
bool Settled(const SoundManager* m)
{
    // Also true for a manager with no assets, so callers check separately that there was something
    // to load.
    return std::none_of(m->Assets().begin(), m->Assets().end(), [](SoundAsset* a) { return a->IsLoading(); });
}
}

// Every sound the shipped data file and the effect table name exists in the
// packaged files and decodes.
class TestShippedSounds : public QObject
{
    Q_OBJECT
private slots:
    void wordSoundsOfTheDataFile()
    {
        const auto doc = QuizDataDocument::ReadFile(Paths::PackagedFile("data/Pellorin-DATA.xml"));
        QVERIFY(doc);
        QStringList ids;
        for (const auto& page : doc->Pages())
            ids << Word::SimplifyString(page.answerText);
        // Different answers can simplify to the same ID, and each repeat would make one more asset
        // to load.
        ids.removeDuplicates();
        // Keeps the test from passing on a document that yields few or no words.
        QVERIFY(ids.size() >= 200);
        SoundManager sounds(doc->Setting("soundsDirectory"), ids, QStringLiteral("sound"));
        QTRY_VERIFY_WITH_TIMEOUT(Settled(&sounds), 20000);
        QCOMPARE(sounds.GetCacheMissingAssests(), QString());
    }

    void interfaceEffectsAndPunctuation()
    {
        const auto doc = QuizDataDocument::ReadFile(Paths::PackagedFile("data/Pellorin-DATA.xml"));
        QVERIFY(doc);
        AudioInterfaceManager effects(doc->Setting("soundsDirInterface"));
        QCOMPARE(effects.SoundEffectNames().size(), 29);
        SoundManager punctuation(doc->Setting("soundsDirInterface"),
                                 {Word::GetPunctuationSoundFileID("."), Word::GetPunctuationSoundFileID("?"),
                                  Word::GetPunctuationSoundFileID("!")},
                                 QStringLiteral("sound"));
        // Both managers load side by side and share the one time limit.
        QTRY_VERIFY_WITH_TIMEOUT(Settled(effects.Sounds()) && Settled(&punctuation), 20000);
        QCOMPARE(effects.GetCacheMissingAssests(), QString());
        QCOMPARE(punctuation.GetCacheMissingAssests(), QString());
    }
};

PELLORIN_TEST_MAIN(TestShippedSounds)
#include "tst_shippedsounds.moc"
