/*
 * Runs an export or an import as a chain of callbacks: a dialog's answer or a job's Finished
 * signal starts the next step. Export goes from the choice to the file chooser, one job and a
 * closing message. Import uses two jobs on the same m_import, one to read the file and one to
 * apply it, and the answers given in between are stored on that object before the second starts.
 * Cancelling leads straight to End, while results and refusals pass through Tell, which ends the
 * flow once its message is answered.
 */
#include "sharing/WordsSharing.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "data/ProfileStore.h"
#include "data/wordsfile/WordsTransfer.h"
#include "furniture/AlertBox.h"
#include "platform/Tracer.h"
#include "sharing/ExportChoiceDialog.h"
#include "sharing/ImportPlacementDialog.h"
#include "sharing/TransferProgressDialog.h"
#include "ui/DialogHost.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {
QString Count(int n, const QString& one, const QString& many)
{
    // Only 1 takes the singular, so 0 reads "0 lists".
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}
}  // namespace

WordsSharing::WordsSharing(SharingServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

// m_job is a QPointer, so a job that has already been deleted reads as null and is not waited for.
WordsSharing::~WordsSharing()
{
    // The work must not outlive what it writes into.
    if (m_job)
        m_job->WaitForFinished();
}

QString WordsSharing::DocumentsFolder()
{
    // The location is empty when the system knows no such folder; the home folder stands in then,
    // so that the choosers still have somewhere to start.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return QDir::homePath();
    QDir().mkpath(documents);  // a new account may not have it yet
    return documents;
}

QString WordsSharing::SuggestedExportPath()
{
    // The fixed locale keeps the date in plain digits whatever the user's language, and year first
    // makes the files sort by day.
    const QString date = QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate::currentDate(), QStringLiteral("yyyy-MM-dd"));
    return DocumentsFolder() + QStringLiteral("/Pellorin words ") + date + QLatin1Char('.')
        + WordsFileFormat::FILE_SUFFIX;
}

static DeviceFiles Files(const SharingServices& services)
{
    // Hands over the database's file name and not the open connection, because a QSqlDatabase may
    // be used only on the thread that created it and the work runs on another.
    return DeviceFiles{services.data.GetDB().databaseName(), services.storageDir, {}};
}

// --- export -----------------------------------------------------------------

void WordsSharing::StartExport()
{
    const QList<CustomListsSection::DeviceList> lists = CustomListsSection::DeviceLists(m_services.data.GetDB());
    // Lists without words don't count: a device with nothing but empty lists and no progress has
    // nothing to export.
    bool anyWords = false;
    for (const auto& list : lists)
        anyWords = anyWords || list.words > 0;
    const bool anyProgress = ProfilesSection::AnyProgress(m_services.data.GetDB());
    if (!anyWords && !anyProgress) {
        Tell(NO_WORDS_TEXT);
        return;
    }
    // The number of children is passed as 0 when there is no progress, even if profiles exist.
    m_exportChoice = new ExportChoiceDialog(lists, anyProgress ? ProfileStore(m_services.data.GetDB()).Count() : 0);
    m_exportChoice->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this](const CustomEvent& event) {
        // Any answer other than the export button counts as cancelling.
        if (event.m_customMessage != ExportChoiceDialog::EXPORT) {
            End();
            return;
        }
        // The choices are read now and captured by value, since the file chooser may answer later,
        // when the dialog is already gone.
        const QStringList keys = m_exportChoice->ChosenKeys();
        const bool withProfiles = m_exportChoice->IncludesProfiles();
        if (!m_services.chooseExportFile) {
            End();
            return;
        }
        // An empty path means the parent cancelled the chooser, which ends the flow without a
        // message.
        m_services.chooseExportFile(SuggestedExportPath(), [this, keys, withProfiles](const QString& path) {
            if (path.isEmpty())
                End();
            else
                ExportTo(keys, path, withProfiles);
        });
    });
    m_services.ui.dialogs->ShowCentred(m_exportChoice);
}

void WordsSharing::ExportTo(const QStringList& listKeys, const QString& path, bool withProfiles)
{
    // Kept, like m_path, because OnExported words its message from them when the job is done.
    m_withProfiles = withProfiles;
    QString target = path;
    // Only a name with no suffix at all gets one: "words" becomes "words.pellorin-words", while
    // "words.txt" stays as the parent typed it.
    if (QFileInfo(target).suffix().isEmpty())
        target += QLatin1Char('.') + WordsFileFormat::FILE_SUFFIX;
    m_path = target;
    ShowProgress(QStringLiteral("Exporting words"));
    m_export = new WordsExport(Files(m_services), this);
    m_job = m_export->Start(listKeys, target, withProfiles);
    connect(m_job, &TransferJob::Progress, this, [this](int percent) {
        // The card may have been closed by the time a percentage arrives; the QPointer is null
        // then and the report is dropped.
        if (m_progress)
            m_progress->SetPercent(percent);
    });
    connect(m_job, &TransferJob::Finished, this, &WordsSharing::OnExported);
}

void WordsSharing::OnExported()
{
    // The card goes first on success and failure alike, so that the message doesn't share the
    // screen with it.
    CloseProgress();
    const WordsExport::Outcome& outcome = m_export->Result();
    if (!outcome.ok) {
        // The detail goes to the log, and the parent sees only the outcome's message.
        SuperTracer::Log(QStringLiteral("Export failed: ") + outcome.detail, 100);
        Tell(outcome.message);
        return;
    }
    QStringList saved;
    // The lists are left out only when children were exported and no list was, so saved has at
    // least one entry. With 2 lists, 30 words and 1 child the text starts "2 lists with 30 words
    // and the progress of 1 child saved:".
    if (outcome.lists > 0 || !m_withProfiles)
        saved << Count(outcome.lists, QStringLiteral("list"), QStringLiteral("lists")) + QStringLiteral(" with ")
                + Count(outcome.words, QStringLiteral("word"), QStringLiteral("words"));
    if (m_withProfiles)
        saved << QStringLiteral("the progress of ") + Count(outcome.profiles, QStringLiteral("child"), QStringLiteral("children"));
    QString text = saved.join(QStringLiteral(" and ")) + QStringLiteral(" saved:\n") + QFileInfo(m_path).fileName();
    // Needed when the children stand alone, as the text then begins with "the progress of". The
    // text can't be empty here, so index 0 exists.
    text[0] = text[0].toUpper();
    if (outcome.missingRecordings > 0)
        text += QStringLiteral("\n") + Count(outcome.missingRecordings, QStringLiteral("word"), QStringLiteral("words"))
            + QStringLiteral(" had no recording and stayed behind.");
    if (outcome.answersLeftBehind > 0)
        text += QStringLiteral("\n") + Count(outcome.answersLeftBehind, QStringLiteral("answer"), QStringLiteral("answers"))
            + QStringLiteral(" about words not in the file stayed behind.");
    Tell(text);
}

// --- import -----------------------------------------------------------------

void WordsSharing::StartImport()
{
    if (!m_services.chooseImportFile) {
        End();
        return;
    }
    m_services.chooseImportFile(DocumentsFolder(), [this](const QString& path) {
        if (path.isEmpty())
            End();
        else
            ImportFrom(path);
    });
}

void WordsSharing::ImportFrom(const QString& path)
{
    m_path = path;
    ShowProgress(QStringLiteral("Reading the file"));
    // Made once for the whole import: the placement and arrivals are set on this object later, and
    // Apply works from it.
    m_import = new WordsImport(Files(m_services), m_services.nameRecording, this, m_services.keepWord);
    m_job = m_import->Read(path);
    connect(m_job, &TransferJob::Progress, this, [this](int percent) {
        if (m_progress)
            m_progress->SetPercent(percent);
    });
    connect(m_job, &TransferJob::Finished, this, &WordsSharing::OnRead);
}

void WordsSharing::OnRead()
{
    CloseProgress();
    // A refused file ends here, before any question is asked.
    if (m_import->Refusal() != WordsFileFormat::Refusal::None) {
        SuperTracer::Log(QStringLiteral("Import refused: ") + m_import->Detail(), 100);
        Tell(m_import->RefusalText());
        return;
    }
    // Lists are asked about before children, because AskProfiles looks at the placement to tell
    // whether any list is coming in. A file with children alone skips the first question.
    if (!m_import->Lists().isEmpty())
        AskPlacement();
    else if (m_import->HasProfiles() && !m_import->ProfilesSection().Profiles().isEmpty())
        AskProfiles();
    else
        Tell(WordsFileFormat::RefusalText(WordsFileFormat::Refusal::NothingToImport));
}

void WordsSharing::AskPlacement()
{
    // The dialog is told whether a question about the children comes after it; this is the same
    // test AfterLists makes.
    const bool profilesFollow = m_import->HasProfiles() && !m_import->ProfilesSection().Profiles().isEmpty();
    m_placement = new ImportPlacementDialog(m_import->Lists(), m_import->DeviceLists(),
                                            m_import->ListsSection().Placement(), profilesFollow);
    m_placement->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this](const CustomEvent& event) {
        // The dialog itself says which label means going on; any other answer ends the flow.
        if (event.m_customMessage != m_placement->GoButton()) {
            End();
            return;
        }
        // Storing the placement changes nothing on the device yet. If the parent then says no to
        // replacing, the flow ends without Apply.
        m_import->ListsSection().SetPlacement(m_placement->Placement());
        const QList<CustomListsSection::DeviceList> replaced = m_placement->Replaced();
        // With no list to be replaced there is nothing to confirm, so the question is skipped.
        if (replaced.isEmpty()) {
            AfterLists();
            return;
        }
        // Nothing on the device goes without the parent saying so.
        QStringList names;
        // One question covers all the lists: replacing A with 12 words and B with 8 asks "Replace
        // A, B?" and speaks of 20 words.
        int words = 0;
        for (const auto& list : replaced) {
            names.append(list.name);
            words += list.words;
        }
        const QString question = QStringLiteral("Replace ") + names.join(QStringLiteral(", ")) + QStringLiteral("?\n")
            + Count(words, QStringLiteral("word"), QStringLiteral("words"))
            + QStringLiteral(" and their recordings on this device will be deleted.");
        m_message = AlertBox::ShowCentredOn(m_services.ui.dialogs, nullptr, AlertBox::YESNO, question);
        m_message->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this](const CustomEvent& answer) {
            // Anything but YES gives up the whole import, children included, and doesn't lead back
            // to the placement.
            if (answer.m_customMessage == QStringLiteral("YES"))
                AfterLists();
            else
                End();
        });
    });
    m_services.ui.dialogs->ShowCentred(m_placement);
}

void WordsSharing::AfterLists()
{
    // Reached only once replacing is settled, so the work starts at once when the file brings no
    // children.
    if (m_import->HasProfiles() && !m_import->ProfilesSection().Profiles().isEmpty())
        AskProfiles();
    else
        Apply();
}

void WordsSharing::AskProfiles()
{
    const ProfilesImport& profiles = m_import->ProfilesSection();
    // An empty key marks a list that isn't placed anywhere. The flag stays false when all keys are
    // empty, and also when the file has no lists, as the loop then has nothing to go through.
    bool listsChosen = false;
    for (const QString& key : m_import->ListsSection().Placement())
        listsChosen = listsChosen || !key.isEmpty();
    m_profilesChoice = new ImportProfilesDialog(profiles.Profiles(), profiles.DeviceProfiles(), profiles.Arrivals(),
                                                listsChosen);
    m_profilesChoice->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this](const CustomEvent& event) {
        if (event.m_customMessage != ImportProfilesDialog::IMPORT) {
            End();
            return;
        }
        // Has to be set before Apply starts the job, which works from the section's arrivals.
        m_import->ProfilesSection().SetArrivals(m_profilesChoice->Arrivals());
        Apply();
    });
    m_services.ui.dialogs->ShowCentred(m_profilesChoice);
}

void WordsSharing::Apply()
{
    ShowProgress(QStringLiteral("Importing words"));
    // From here m_job is the writing job and no longer the finished reading one, so the destructor
    // waits for the right work.
    m_job = m_import->Apply();
    connect(m_job, &TransferJob::Progress, this, [this](int percent) {
        if (m_progress)
            m_progress->SetPercent(percent);
    });
    connect(m_job, &TransferJob::Finished, this, &WordsSharing::OnApplied);
}

void WordsSharing::OnApplied()
{
    CloseProgress();
    // On failure no signal is sent and no name is refreshed.
    if (!m_import->Applied()) {
        SuperTracer::Log(QStringLiteral("Import failed: ") + m_import->Detail(), 100);
        Tell(m_import->FailureText());
        return;
    }
    const QStringList keys = m_import->ListsSection().ChangedListKeys();
    // The name in the catalogue is refreshed before the signals go out, so that a listener asking
    // for it gets the new one. A missing catalogue, level or event source just skips its part.
    for (const QString& key : keys) {
        if (m_services.data.levels)
            if (LevelData* level = m_services.data.levels->GetLevelByKey(key))
                m_services.data.levels->RefreshLevelDataName(*level);
        if (DataEvents* events = m_services.data.Events()) {
            emit events->CustomListRenamed(key);
            emit events->CustomWordsChanged(key);
        }
    }
    QString text;
    const bool profiles = m_import->HasProfiles();
    // The sentence about lists is dropped only when the file brought children and no list changed;
    // otherwise "0 lists with 0 words imported." is said plainly.
    if (!keys.isEmpty() || !profiles)
        text = Count(int(keys.size()), QStringLiteral("list"), QStringLiteral("lists")) + QStringLiteral(" with ")
            + Count(m_import->ListsSection().WordsImported(), QStringLiteral("word"), QStringLiteral("words"))
            + QStringLiteral(" imported.");
    if (m_import->ListsSection().WordsLeftOut() > 0)
        text += QStringLiteral("\n") + Count(m_import->ListsSection().WordsLeftOut(), QStringLiteral("word"),
                                             QStringLiteral("words"))
            + QStringLiteral(" the app does not keep stayed out.");
    if (profiles) {
        const ProfilesImport& section = m_import->ProfilesSection();
        // Merged and added children are counted apart but summed in front: 2 merged and 1 added
        // give "Progress of 3 children imported: 2 added to a player of the same name, 1 as a new
        // player."
        QStringList how;
        if (section.Merged() > 0)
            how << QString::number(section.Merged()) + QStringLiteral(" added to a player of the same name");
        if (section.Added() > 0)
            how << QString::number(section.Added()) + (section.Added() == 1 ? QStringLiteral(" as a new player")
                                                                              : QStringLiteral(" as new players"));
        if (!how.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Progress of ")
                + Count(section.Merged() + section.Added(), QStringLiteral("child"), QStringLiteral("children"))
                + QStringLiteral(" imported: ") + how.join(QStringLiteral(", ")) + QLatin1Char('.');
        if (section.AnswersLeftOut() > 0)
            text += QStringLiteral("\n") + Count(section.AnswersLeftOut(), QStringLiteral("answer"), QStringLiteral("answers"))
                + QStringLiteral(" about words that were not imported stayed out.");
        // Sent whenever the file carried children's progress, even if both counts are 0.
        if (DataEvents* events = m_services.data.Events()) {
            emit events->ProfilesChanged();
            emit events->QuizResultSaved();
        }
        // Happens when no list changed, no child was merged or added, and nothing was reported as
        // left out.
        if (text.isEmpty())
            text = QStringLiteral("Nothing was imported.");
    }
    Tell(text);
}

// --- steps ------------------------------------------------------------------

void WordsSharing::ShowProgress(const QString& title)
{
    // Closes an earlier card first, so that m_progress doesn't lose track of one still on show.
    CloseProgress();
    m_progress = new TransferProgressDialog(title);
    m_services.ui.dialogs->ShowCentred(m_progress);
}

void WordsSharing::CloseProgress()
{
    if (m_progress)
        m_progress->Dismiss();
    // Cleared at once and not left to the QPointer, so a late percentage can't reach a dismissed
    // card.
    m_progress = nullptr;
}

void WordsSharing::Tell(const QString& text)
{
    m_message = AlertBox::ShowCentredOn(m_services.ui.dialogs, nullptr, AlertBox::OK, text);
    // With no box there would be no button to end the flow, so it ends right away.
    if (!m_message) {
        End();
        return;
    }
    m_message->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this](const CustomEvent&) { End(); });
}

void WordsSharing::End()
{
    emit Ended();
    // End runs inside listeners that captured this object, so it is deleted only when control is
    // back in the event loop. Ended goes out first, while the object is still whole.
    deleteLater();
}
