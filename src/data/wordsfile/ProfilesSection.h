#pragma once
#include "data/AnswerHistoryWrite.h"
#include "data/wordsfile/WordsFileSection.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

class CustomListsExport;
class CustomListsImport;

// The children's section of a words file: the profiles with their options,
// their right/wrong counts, finished games and answer history. A word is
// named in a way that holds on any device: a built-in word by its level and
// text, a custom word by its row in the file's own Words table (so only the
// custom words the file carries can be named). The standing columns of the
// answer log are not carried: the importing device folds them again.
//
//   Profiles(id INTEGER PRIMARY KEY, position INTEGER, name TEXT, picture TEXT,
//            created TEXT, questionsPerGame INTEGER, letterCase INTEGER,
//            level TEXT, levelListId INTEGER REFERENCES Lists(id), practice INTEGER)
//       options NULL when not set; the chosen level either a built-in key
//       (`level`) or a list of the file (`levelListId`)
//   ProfileWords(id INTEGER PRIMARY KEY, level TEXT, word TEXT,
//                customWordId INTEGER REFERENCES Words(id))
//       a built-in word (level, word) or a custom word (customWordId)
//   WordCounts(profileId INTEGER, wordRef INTEGER, nRight INTEGER, nWrong INTEGER)
//   Answers(id INTEGER PRIMARY KEY, profileId INTEGER, wordRef INTEGER,
//           answeredAt INTEGER, localDay INTEGER, gameId INTEGER,
//           isRight INTEGER, firstTap INTEGER, responseMs INTEGER)
//       in the order they were given
//   Results(id INTEGER PRIMARY KEY, profileId INTEGER, created TEXT,
//           level TEXT, nRight INTEGER, nWrong INTEGER)
//       `level` is the name the results log showed, as text
namespace ProfilesSection {
inline const QString NAME = QStringLiteral("profiles");
inline constexpr int VERSION = 1;

// What a profile of the file may be called: what the app writes (its own
// names such as "Player 1" or "Sam (2)" included), 1 to 12 characters.
bool IsCarriableName(const QString& name);
// The name a new profile gets: `name` itself when no name in `taken` is the
// same (letter case ignored), otherwise "name (2)", "name (3)" ... shortened
// to 12 characters.
QString FreeName(const QString& name, const QStringList& taken);

// Whether any child of the device has counts, answers or results to carry.
bool AnyProgress(const QSqlDatabase& device);

// How a profile of the file arrives: added to the device's profile of the same
// name, as a new profile, or not at all.
enum class Arrival { Merge, New, LeaveOut };

struct CarriedProfile
{
    QString name, picture;
    int answers = 0, words = 0, results = 0;
};
struct DeviceProfile
{
    int id = -1;
    QString name;
};
}  // namespace ProfilesSection

// Writes every profile of the device. Runs after the lists' section has
// written its words, whose file ids name the custom words.
class ProfilesExport : public ExportSection
{
public:
    explicit ProfilesExport(const CustomListsExport& lists) : m_lists(lists) {}

    QString Name() const override { return ProfilesSection::NAME; }
    int Version() const override { return ProfilesSection::VERSION; }
    bool Gather(const DeviceContext& context, QString* error) override;
    qint64 Steps() const override;
    bool Write(QSqlDatabase file, const DeviceContext& context, QString* error) override;
    int Items() const override { return int(m_profiles.size()); }

    // After Write: the answers written, and those about custom words the file
    // does not carry (a list not chosen, a word without its recording), left behind.
    int AnswersWritten() const { return m_answersWritten; }
    int AnswersLeftBehind() const { return m_answersLeftBehind; }

private:
    struct Profile
    {
        int id = 0;
        QString name, picture, created, levelKey;
        QVariant questionsPerGame, letterCase, practice;
    };
    struct Count
    {
        int profile, word, right, wrong;
    };
    struct Answer
    {
        int profile, word;
        AnswerHistoryWrite::Answer answer;
    };
    struct Result
    {
        int profile;
        QString created, level;
        int right, wrong;
    };
    struct Word
    {
        QString topic, text;
    };
    const CustomListsExport& m_lists;
    QList<Profile> m_profiles;
    QHash<int, Word> m_words;  // by device id
    QList<Count> m_counts;
    QList<Answer> m_answers;
    QList<Result> m_results;
    int m_answersWritten = 0;
    int m_answersLeftBehind = 0;
};

// Reads the profiles of a file, then brings each where the parent chose:
// into the device's profile of the same name (counts added, answers and
// results appended, the device's name, picture and options kept, its unset
// options taken from the file), as a new profile (a free name when its own is
// taken), or not at all. Answers about custom words follow their list; those
// whose word stayed out are dropped and counted. Needs the lists' section
// loaded first (it names the custom words) and applied first (it says where
// they went).
class ProfilesImport : public ImportSection
{
public:
    ProfilesImport(const CustomListsImport& lists, QString deviceDatabasePath)
        : m_lists(lists), m_devicePath(std::move(deviceDatabasePath))
    {
    }

    QString Name() const override { return ProfilesSection::NAME; }
    int Version() const override { return ProfilesSection::VERSION; }
    qint64 LoadSteps(const QSqlDatabase& file) const override;
    WordsFileFormat::Refusal Load(const QSqlDatabase& file, TransferProgress* progress, QString* detail) override;
    qint64 ApplySteps() const override;
    bool Stage(const DeviceContext&, QString*) override { return true; }
    bool Apply(const DeviceContext& context, QString* error) override;
    void Commit(const DeviceContext&) override;
    void Abandon() override {}

    // After Load: the file's profiles and the device's, and how each of the
    // file's arrives (by default into the profile of the same name, else new;
    // left out when the device has no room).
    const QList<ProfilesSection::CarriedProfile>& Profiles() const { return m_carried; }
    const QList<ProfilesSection::DeviceProfile>& DeviceProfiles() const { return m_device; }
    const QList<ProfilesSection::Arrival>& Arrivals() const { return m_arrivals; }
    void SetArrivals(QList<ProfilesSection::Arrival> arrivals) { m_arrivals = std::move(arrivals); }
    static QList<ProfilesSection::Arrival> DefaultArrivals(const QList<ProfilesSection::CarriedProfile>& carried,
                                                           const QList<ProfilesSection::DeviceProfile>& device);
    // The device profile a profile of the file merges into, or none.
    static std::optional<ProfilesSection::DeviceProfile> SameName(const QString& name,
                                                                 const QList<ProfilesSection::DeviceProfile>& device);
    // The names the profiles get: the device profile's when merged, a free
    // name when new, "" when left out.
    static QStringList FinalNames(const QList<ProfilesSection::CarriedProfile>& carried,
                                  const QList<ProfilesSection::Arrival>& arrivals,
                                  const QList<ProfilesSection::DeviceProfile>& device);

    // After Commit: profiles merged and added, and the answers, counts and
    // results dropped because their word or list stayed out.
    int Merged() const { return m_merged; }
    int Added() const { return m_added; }
    int AnswersLeftOut() const { return m_answersLeftOut; }

private:
    struct Count
    {
        int word, right, wrong;
    };
    struct Answer
    {
        int word;
        AnswerHistoryWrite::Answer answer;
    };
    struct Result
    {
        QString created, level;
        int right, wrong;
    };
    struct Profile
    {
        QString name, picture, created;
        QVariant questionsPerGame, letterCase, level, practice;
        int levelList = -1;  // index into the lists' section, -1 for none
        QList<Count> counts;
        QList<Answer> answers;
        QList<Result> results;
    };
    struct WordRef
    {
        QString level, text;      // a built-in word
        qint64 customWordId = 0;  // a custom word of the file
    };
    // The one place an imported profile is finished, after all its rows are
    // in: what is derived from them and not kept by triggers is brought up to
    // date here.
    static bool FinishProfile(const DeviceContext& context, int profileId, QString* error);
    WordsFileFormat::Refusal LoadRows(const QSqlDatabase& file, const QHash<qint64, int>& profileIndex,
                                      const QHash<qint64, int>& wordIndex, TransferProgress* progress,
                                      QString* detail);

    const CustomListsImport& m_lists;
    QString m_devicePath;
    QList<Profile> m_profiles;
    QList<ProfilesSection::CarriedProfile> m_carried;
    QList<ProfilesSection::DeviceProfile> m_device;
    QList<ProfilesSection::Arrival> m_arrivals;
    QList<WordRef> m_words;
    int m_merged = 0, m_added = 0, m_answersLeftOut = 0;
    int m_pendingMerged = 0, m_pendingAdded = 0, m_pendingLeftOut = 0;
};
