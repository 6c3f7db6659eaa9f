#pragma once
#include <QByteArray>
#include <QObject>
#include <functional>

class GameWindow;
class QuizApp;

// Start-up timing for the benchmarks. With PELLORIN_REPORT_READY set, the app
// prints "pellorin painted <ns>" at its first painted frame and "pellorin ready
// <ns>" once the words are ready (database filled, no interface effect known
// to have failed: a game could start; effects decode when played), in
// steady-clock nanoseconds. When that can't happen (an effect fails, the data
// file is damaged, the database failed) it
// prints "pellorin not-ready <why>" instead. With the value "quit" the
// app quits after the last line, with "quit-at-paint" after the first one.
// Unset, nothing is installed.
class ReadyReport : public QObject
{
    Q_OBJECT
public:
    using Sink = std::function<void(const QByteArray& line)>;
    static constexpr const char* ENV_VAR = "PELLORIN_REPORT_READY";

    static void InstallFromEnvironment(GameWindow& window, QuizApp& app);

    enum class Quit { NEVER, AT_PAINT, WHEN_READY };
    // Lines go to `sink`; `quit` says when the application quits.
    ReadyReport(GameWindow& window, QuizApp& app, Sink sink, Quit quit);

private:
    void Report(const QByteArray& what, const QByteArray& detail = {});
    void NotReady(const QByteArray& why);
    void WatchSounds();
    void CheckSounds();

    QuizApp& m_app;
    Sink m_sink;
    Quit m_quit;
    bool m_painted = false;
    bool m_done = false;
};
