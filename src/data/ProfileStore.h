#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class DataEvents;

// The children who play on this device: their names, pictures and options,
// and the deletion of one child's rows. Every value is bound; a failing read
// gives no rows.
class ProfileStore
{
public:
    static constexpr int FIRST_PROFILE_ID = 1;
    static inline const QString FIRST_PROFILE_NAME = QStringLiteral("Player 1");
    static inline const QString FIRST_PICTURE = QStringLiteral("ProfileFace_1");
    static constexpr int MAX_PROFILES = 30;
    static constexpr int MAX_NAME_LENGTH = 12;

    struct Profile
    {
        int id = -1;
        QString name;
        QString picture;  // an art name
    };
    // A profile's own options; an unset one is decided by the app.
    struct Options
    {
        std::optional<int> nQuestionsPerGame;
        std::optional<int> answerTextCase;
        std::optional<QString> levelKey;
        std::optional<int> practice;  // Classic or Smart, as Settings counts them
    };
    // A change's outcome: the profile's id (-1 on failure) and, when refused,
    // the message for the person typing.
    struct Outcome
    {
        int id = -1;
        QString error;
        bool ok() const { return id >= 0 && error.isEmpty(); }
    };

    explicit ProfileStore(QSqlDatabase db, DataEvents* events = nullptr) : m_db(std::move(db)), m_events(events) {}

    // Every profile, oldest first.
    QList<Profile> List() const;
    std::optional<Profile> Find(int id) const;
    int Count() const;

    // "" when the name may be used (by profile `exceptId` when renaming),
    // otherwise why not: empty, longer than 12 characters, characters other
    // than letters, spaces, apostrophes and hyphens, or another profile's
    // name ignoring letter case. The name is taken without outer spaces.
    QString CheckName(const QString& name, int exceptId = -1) const;
    // The same without the look-up of the other names.
    static QString CheckNameShape(const QString& name);

    Outcome Add(const QString& name, const QString& picture);
    Outcome Rename(int id, const QString& name);
    bool SetPicture(int id, const QString& picture);
    // Deletes the profile with its word counts, answer log and results in one
    // transaction; refused (false) for the last profile and an unknown id.
    bool Delete(int id);

    Options GetOptions(int id) const;
    // Stores the options that are set; the others are left as they are.
    bool SetOptions(int id, const Options& options) const;
    // Gives every profile's unset options the values of `fallback` (those it has).
    bool FillUnsetOptions(const Options& fallback) const;

private:
    void Changed() const;
    QSqlDatabase m_db;
    DataEvents* m_events = nullptr;
};
