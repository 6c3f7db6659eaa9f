// Screenshot scenarios of the progress report: the card while it is written,
// the "saved: open it now?" question, and the message when it cannot be saved.
#include "app/QuizApp.h"
#include "data/wordsfile/WordsTransfer.h"
#include "sharing/ProgressReport.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

namespace {
// Runs the report flow against a scratch path and waits for its outcome. Flow clears the file
// chooser and the file opener, so no outside window or program comes up, and hands ownership to
// the app.
ProgressReport* Flow(QuizApp& app)
{
    SharingServices services = app.Navigation().MakeSharingServices();
    services.chooseReportFile = {};
    services.openFile = {};
    return new ProgressReport(services, &app);
}

void Finish(ProgressReport* flow)
{
    if (flow->Job())
        flow->Job()->WaitForFinished();
    // The job's end may still have to reach the flow through the event loop, so events are
    // processed for another 30 ms.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QString ScratchPath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/") + name;
}
}  // namespace

PELLORIN_SHOT("report_progress")
{
    app.Navigation().ShowOpeningScreen();
    auto* progress = new TransferProgressDialog(ProgressReport::PROGRESS_TITLE);
    // Set by hand, as no report is being written here.
    progress->SetPercent(60);
    app.Dialogs().ShowCentred(progress);
}

PELLORIN_SHOT("report_saved_open")
{
    app.Navigation().ShowOpeningScreen();
    ProgressReport* flow = Flow(app);
    flow->WriteTo(ScratchPath(QStringLiteral("Player 1 progress 2026-03-12.pdf")));
    Finish(flow);
}

PELLORIN_SHOT("report_write_failed")
{
    app.Navigation().ShowOpeningScreen();
    ProgressReport* flow = Flow(app);
    // The write fails because the folder is not there; it must never be created in the temporary
    // directory.
    flow->WriteTo(ScratchPath(QStringLiteral("no-such-folder/report.pdf")));
    Finish(flow);
}
