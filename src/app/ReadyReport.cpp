/*
 * Turns start-up signals into timestamped lines: the window's first paint gives one, and the
 * outcome of loading gives another. Loading is followed from the data file's arrival through
 * WatchSounds to CheckSounds, which may run again until it can decide. Once m_done is set, later
 * signals add no second outcome.
 */
#include "app/ReadyReport.h"
#include "media/SoundManager.h"
#include "media/AudioInterfaceManager.h"
#include "platform/GameWindow.h"
#include "app/QuizApp.h"
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

void ReadyReport::InstallFromEnvironment(GameWindow& window, QuizApp& app)
{
    if (!qEnvironmentVariableIsSet(ENV_VAR))
        return;
    const QByteArray value = qgetenv(ENV_VAR);
    const Quit quit = value == "quit" ? Quit::WHEN_READY : value == "quit-at-paint" ? Quit::AT_PAINT : Quit::NEVER;
    // Nothing holds the pointer: the constructor makes the app the parent, which deletes the
    // report with itself.
    new ReadyReport(window, app, [](const QByteArray& line) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    }, quit);
}

ReadyReport::ReadyReport(GameWindow& window, QuizApp& app, Sink sink, Quit quit)
    : QObject(&app)
    , m_app(app)
    , m_sink(std::move(sink))
    , m_quit(quit)
{
    auto painted = [this] {
        m_painted = true;
        Report("painted");
    };
    // A window that has painted already won't signal its first paint again, so that case is
    // reported at once.
    if (window.HasPainted())
        painted();
    else
        connect(&window, &GameWindow::FirstPaint, this, painted, Qt::SingleShotConnection);
    connect(&app.Status(), &AppStatus::DataFileArrived, this, &ReadyReport::WatchSounds, Qt::SingleShotConnection);
    connect(&app.Status(), &AppStatus::DataFileFailed, this, [this] { NotReady("data-file-damaged"); });
}

void ReadyReport::Report(const QByteArray& what, const QByteArray& detail)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    QByteArray line = "pellorin " + what + ' ' + QByteArray::number(qlonglong(ns));
    if (!detail.isEmpty())
        line += ' ' + detail;
    m_sink(line + '\n');
    // Paint and outcome can come in either order, so each line tests again whether to quit; the
    // queued call lets the current signal handling finish first.
    if ((m_quit == Quit::AT_PAINT && m_painted) || (m_quit == Quit::WHEN_READY && m_done && m_painted))
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void ReadyReport::NotReady(const QByteArray& why)
{
    if (m_done)
        return;
    m_done = true;
    Report("not-ready", why);
}

void ReadyReport::WatchSounds()
{
    if (m_app.Status().DatabaseFailed()) {
        NotReady("database-failed");
        return;
    }
    AudioInterfaceManager* sounds = m_app.InterfaceSounds();
    // Connected before the first check, so a check that finds sounds still loading is repeated
    // when they settle.
    if (sounds && sounds->Sounds())
        connect(sounds->Sounds(), &SoundManager::Settled, this, &ReadyReport::CheckSounds);
    CheckSounds();
}

void ReadyReport::CheckSounds()
{
    if (m_done)
        return;
    const AudioInterfaceManager* sounds = m_app.InterfaceSounds();
    if (sounds && sounds->GetCacheAssestsPercentageReady() >= 100.0) {
        m_done = true;
        Report("ready");
        return;
    }
    // Settled without every sound: the missing ones will never be ready.
    if (!sounds || !sounds->Sounds() || sounds->Sounds()->IsSettled())
        NotReady(sounds ? sounds->GetCacheMissingAssests().toUtf8() : QByteArray("no-interface-sounds"));
}
