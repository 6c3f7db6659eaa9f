/*
 * Takes one report from the choice of a file to the closing message. Start asks for a path,
 * WriteTo gathers a request on the UI thread and hands it to the ReportWriter's job, and OnWritten
 * turns the job's result into a question or an error box. The path, the progress card, the message
 * box and the job are kept as members between these steps, since each step returns before the next
 * one is called. End closes the run by deleting the object, so an instance serves one report.
 */
#include "sharing/ProgressReport.h"
#include "data/AnswerLog.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "data/wordsfile/WordsTransfer.h"
#include "platform/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Tracer.h"
#include "sharing/WordsSharing.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

namespace {
constexpr int FACE_PX = 256;

// Draws the picture into a transparent square whose side is FACE_PX, falling back to the first
// picture when the named one is not found. A null image means there was nothing to draw; the cover
// then shows its circle empty.
QImage FaceImage(const QString& picture)
{
    const SvgArt* art = ArtLibrary::FindSvgArt(picture);
    if (!art)
        art = ArtLibrary::FindSvgArt(ProfileStore::FIRST_PICTURE);
    if (!art)
        return {};
    const QRectF bounds = art->Bounds(-1);
    if (bounds.isEmpty())
        return {};
    QImage image(FACE_PX, FACE_PX, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The longer side fills the square and the shorter one is centred. The shift comes after the
    // scale, so it counts in the art's own units: art of 100 by 50 is scaled by 2.56 and moved
    // down 25 units, which leaves 64 pixels free above and below.
    const qreal scale = FACE_PX / std::max(bounds.width(), bounds.height());
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft() + QPointF((std::max(bounds.width(), bounds.height()) - bounds.width()) / 2,
                                                  (std::max(bounds.width(), bounds.height()) - bounds.height()) / 2));
    art->Render(&painter, -1);
    return image;
}
}  // namespace

ProgressReport::ProgressReport(SharingServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_writer(new ReportWriter(this))
{
}

// Waits for a job still running, so that the writing is over before the writer owned by this
// object goes.
ProgressReport::~ProgressReport()
{
    if (m_job)
        m_job->WaitForFinished();
}

QString ProgressReport::SuggestedPath(const QString& childName)
{
    // A fixed locale keeps the date's digits the same whatever the language of the system.
    const QString date =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate::currentDate(), QStringLiteral("yyyy-MM-dd"));
    // The name is the child's as typed: only the characters a file name takes everywhere.
    QString name = childName;
    // "Ann/Bo" becomes "Ann_Bo", so a slash in the name cannot turn into a folder of the path.
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_')
            c = u'_';
    return WordsSharing::DocumentsFolder() + QLatin1Char('/') + name.trimmed() + QStringLiteral(" progress ") + date
        + QStringLiteral(".pdf");
}

// Reads the stores, draws the face and resolves the fonts here, so that the job gets plain values
// and need not touch UI objects. Without a UI state or a stored profile, the first profile's
// values stand in.
ReportWriter::Request ProgressReport::MakeRequest(const QString& pdfPath) const
{
    ReportWriter::Request request;
    request.databasePath = m_services.data.GetDB().databaseName();
    request.profileId = m_services.ui.state ? m_services.ui.state->CurrentProfileId() : ProfileStore::FIRST_PROFILE_ID;
    request.today = AnswerLog::LocalDay(Clock::WallNow());
    const std::optional<ProfileStore::Profile> profile = m_services.data.Profiles().Find(request.profileId);
    request.childName = profile ? profile->name : ProfileStore::FIRST_PROFILE_NAME;
    request.face = FaceImage(profile ? profile->picture : ProfileStore::FIRST_PICTURE);
    if (LevelCatalogue* levels = m_services.data.levels) {
        const QList<LevelData*> all = levels->GetStandardLevelsArray() + levels->GetExtendedLevelsArray();
        for (LevelData* level : all)
            if (level->GetDBKey() != LevelData::ALL_LEVELS_KEY)
                request.levels.append({level->GetDBKey(), level->GetResultsLogTableLevelName()});
    }
    request.faces = {Fonts::Family(QStringLiteral("Arial Rounded MT Bold")), Fonts::Family(QStringLiteral("Arial")),
                     Fonts::Family(Fonts::QUIZ_WORD)};
    // The bold faces the tables and headings use, registered here on the UI thread.
    Fonts::Family(QStringLiteral("Arial"), true);
    request.pdfPath = pdfPath;
    request.csvPath = ReportWriter::CsvPathFor(pdfPath);
    return request;
}

void ProgressReport::Start()
{
    if (!m_services.chooseReportFile) {
        End();
        return;
    }
    // The request is built here only for the child's name; WriteTo builds it anew with the real
    // path. An empty path from the chooser ends the run.
    m_services.chooseReportFile(SuggestedPath(MakeRequest(QString()).childName), [this](const QString& path) {
        if (path.isEmpty())
            End();
        else
            WriteTo(path);
    });
}

void ProgressReport::WriteTo(const QString& pdfPath)
{
    // A name typed without a suffix gets ".pdf"; one that has a suffix is kept as it is. The
    // result is stored first because the request, the message and the opening of the file all use
    // it.
    m_path = QFileInfo(pdfPath).suffix().isEmpty() ? pdfPath + QStringLiteral(".pdf") : pdfPath;
    m_progress = new TransferProgressDialog(PROGRESS_TITLE);
    if (m_services.ui.dialogs)
        m_services.ui.dialogs->ShowCentred(m_progress);
    m_job = m_writer->Start(MakeRequest(m_path));
    connect(m_job, &TransferJob::Progress, this, [this](int percent) {
        if (m_progress)
            m_progress->SetPercent(percent);
    });
    connect(m_job, &TransferJob::Finished, this, &ProgressReport::OnWritten);
}

void ProgressReport::OnWritten()
{
    // The card may be gone already, which the QPointer shows as null.
    if (m_progress)
        m_progress->Dismiss();
    m_progress = nullptr;
    const ReportWriter::Outcome& outcome = m_writer->Result();
    if (!outcome.ok) {
        SuperTracer::Log(QStringLiteral("Progress report failed: ") + outcome.detail, 100);
        Tell(outcome.message);
        return;
    }
    const QString text = QStringLiteral("Report saved:\n") + QFileInfo(m_path).fileName()
        + QStringLiteral("\nwith its answers beside it.\n") + OPEN_QUESTION;
    m_message = AlertBox::ShowCentredOn(m_services.ui.dialogs, nullptr, AlertBox::YESNO, text);
    // With no box there will be no answer to wait for, so the run must end here.
    if (!m_message) {
        End();
        return;
    }
    m_message->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this](const CustomEvent& answer) {
        if (answer.m_customMessage == QStringLiteral("YES") && m_services.openFile)
            m_services.openFile(m_path);
        End();
    });
}

void ProgressReport::Tell(const QString& text)
{
    m_message = AlertBox::ShowCentredOn(m_services.ui.dialogs, nullptr, AlertBox::OK, text);
    if (!m_message) {
        End();
        return;
    }
    m_message->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this](const CustomEvent&) { End(); });
}

// Ended goes out while the object is still whole, so a receiver can read Result. Deletion waits
// for the event loop because End is called from this object's own callbacks.
void ProgressReport::End()
{
    emit Ended();
    deleteLater();
}
