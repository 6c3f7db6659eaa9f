#pragma once
#include <QObject>
#include <QString>

// What changed in the stored words and records. The stores send these after
// a change has been committed; views that show the data listen and refresh
// themselves, instead of being refreshed by whoever made the change.
class DataEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A custom list got a new name.
    void CustomListRenamed(const QString& listKey);
    // Words of a custom list were added, replaced or deleted.
    void CustomWordsChanged(const QString& listKey);
    // The right/wrong counts were reset.
    void WordStatsCleared();
    // A finished game was stored, or every result was deleted.
    void QuizResultSaved();
    void QuizResultsCleared();
    // A tap of a game was added to the child's answer log.
    void AnswerLogged(int profileId, int wordId);
    // A profile was added, renamed, given another picture or deleted.
    void ProfilesChanged();
};
