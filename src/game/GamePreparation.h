#pragma once
#include <QObject>
#include <QStringList>
#include <memory>

class AnswerAbstract;
class Timer;

// Idle-time work before the first game of a run, so that it starts as fast as
// the next ones: the art files are read and measured and the game's fonts
// registered on workers, then the words' answer text is fitted on the UI
// thread, a few words per turn of the event loop, which the first pages then
// find done.
class GamePreparation : public QObject
{
    Q_OBJECT
public:
    // At most this much of one turn of the event loop goes to fitting words.
    static constexpr int SLICE_MS = 3;

    // Starts preparing for games with these words, shown in that letter case
    // (a Settings case); the preparation belongs to `parent` and deletes
    // itself when done.
    static GamePreparation* Start(const QStringList& words, int textCase, QObject* parent);

    // A game under way fits its own words: the idle-time fitting waits
    // meanwhile, so that it takes no turn from the game's frames.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }

signals:
    void Done();

private:
    GamePreparation(const QStringList& words, int textCase, QObject* parent);
    void FitWords();
    void FitWordsLater();

    QStringList m_words;
    int m_next = 0;
    int m_textCase = 0;
    bool m_paused = false;
    bool m_fitQueued = false;
    std::unique_ptr<AnswerAbstract> m_sample;
};
