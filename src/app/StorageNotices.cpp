/*
 * Builds the storage message from a set of facts and shows it. Text writes its paragraphs in a
 * fixed order: progress that can't be saved, what a salvage or recovery brought back, then the
 * options file. SalvageText and RecoveryText supply the middle part and can also be called alone.
 * Paragraphs are joined by a blank line and Show splits at that same mark, so a paragraph must not
 * hold a blank line itself.
 */
#include "app/StorageNotices.h"
#include "furniture/AlertBox.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// Only 1 takes the singular: 1 gives "1 result", 2 gives "2 results".
QString Counted(int n, const QString& one, const QString& many)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// What a table that lost rows meant to the parent; tables the message
// doesn't know by name are "other saved progress".
QString LostPhrase(const QString& table)
{
    if (table.compare(QLatin1String("WordStats"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("word counts");
    if (table.compare(QLatin1String("Questions"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("some words");
    if (table.compare(QLatin1String("Profiles"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("some players");
    if (table.compare(QLatin1String("AnswerLog"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("some answer history");
    if (table.compare(QLatin1String("QuizResults"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("some results");
    if (table.compare(QLatin1String("CustomWordListsNames"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("list names");
    // A lost sound row loses nothing the parent made: its recording comes back.
    if (table.compare(QLatin1String("MediaFiles"), Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral("other saved progress");
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }
}  // namespace

QString StorageNotices::SalvageText(const SalvageReport& report)
{
    // With nothing read there is nothing to list as kept or lost, so the lists below are skipped.
    if (report.NothingRead())
        return QStringLiteral("Pellorin could not read its saved progress, so it started anew.");
    QStringList lost;
    // Several tables can share the phrase "other saved progress", so repeats are dropped; a table
    // with an empty phrase is left out of the message.
    for (const QString& table : report.TablesWithLosses()) {
        const QString phrase = LostPhrase(table);
        if (!phrase.isEmpty() && !lost.contains(phrase))
            lost.append(phrase);
    }
    QStringList kept;
    if (report.customLists > 0)
        kept.append(Counted(report.customLists, QStringLiteral("custom list"), QStringLiteral("custom lists")));
    if (report.recordedWords > 0)
        kept.append(Counted(report.recordedWords, QStringLiteral("recorded word"), QStringLiteral("recorded words")));
    if (report.results > 0)
        kept.append(Counted(report.results, QStringLiteral("result"), QStringLiteral("results")));
    // Word counts appear on one side only: if some of their rows were lost they count as lost,
    // even when others were copied.
    if (report.RowsCopied(QStringLiteral("WordStats")) > 0 && !lost.contains(QStringLiteral("word counts")))
        kept.append(QStringLiteral("word counts"));

    // An empty list means repaired, which includes losses in MediaFiles alone. With two lists and
    // one recorded word kept and rows lost from WordStats, the result is: Some progress could not
    // be read. Kept: 2 custom lists, 1 recorded word. Lost: word counts.
    QString text = lost.isEmpty() ? QStringLiteral("Pellorin's saved progress was damaged and has been repaired.")
                                  : QStringLiteral("Some progress could not be read.");
    text += QStringLiteral(" Kept: ") + (kept.isEmpty() ? QStringLiteral("nothing") : kept.join(QStringLiteral(", ")))
        + QLatin1Char('.');
    if (!lost.isEmpty())
        text += QStringLiteral(" Lost: ") + lost.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

QString StorageNotices::RecoveryText(const RecordingRecovery::Result& recovery, const QString& listName)
{
    QStringList sentences;
    // All three values go into one arg call, which fills the places in a single pass, so a list
    // name that contains %1 stays as it is.
    if (recovery.recovered > 0)
        sentences.append(QStringLiteral("%1 found in the folder %2 back in the list \"%3\".")
                             .arg(Counted(recovery.recovered, QStringLiteral("recording"), QStringLiteral("recordings")),
                                  recovery.recovered == 1 ? QStringLiteral("is") : QStringLiteral("are"), listName));
    if (recovery.unplaced > 0)
        sentences.append(QStringLiteral("%1 could not be put in a list (no custom list is empty) and %2 still in the folder.")
                             .arg(Counted(recovery.unplaced, QStringLiteral("recording"), QStringLiteral("recordings")),
                                  recovery.unplaced == 1 ? QStringLiteral("is") : QStringLiteral("are")));
    // Empty when both counts are zero, which Text takes as nothing to tell.
    return sentences.join(QLatin1Char(' '));
}

QString StorageNotices::Text(const Facts& facts)
{
    QStringList paragraphs;
    // Two facts can show the folder as unwritable, the flag for the folder itself or the
    // database's own problem; either is enough.
    const bool folderUnwritable =
        facts.storageFolderUnwritable || facts.databaseProblem == DatabaseFile::Problem::FolderNotWritable;
    // Widest problem first, and only one of the three is told: an unwritable folder already means
    // that no progress is kept.
    if (folderUnwritable)
        paragraphs.append(QStringLiteral("Pellorin cannot save anything: its storage folder %1 cannot be written. "
                                         "The levels can be played, but results, word counts and options will not be kept.")
                              .arg(Native(facts.storageDir)));
    else if (facts.databaseProblem == DatabaseFile::Problem::FileUnusable)
        paragraphs.append(QStringLiteral("Pellorin cannot open its progress file %1. The levels can be played, but "
                                         "results and word counts will not be kept.")
                              .arg(Native(facts.databasePath)));
    else if (facts.databaseReadOnly)
        paragraphs.append(QStringLiteral("Pellorin cannot save progress: its progress file %1 is read-only. Games can "
                                         "be played, but results and word counts will not be kept.")
                              .arg(Native(facts.databasePath)));
    const QString recovery = RecoveryText(facts.recovery, facts.recoveredListName);
    // After a salvage, the recovery joins the salvage paragraph. Without one, recovered or
    // unplaced recordings get their own paragraph, which says that the progress was missing.
    if (facts.salvage) {
        QStringList sentences{SalvageText(*facts.salvage)};
        if (!recovery.isEmpty())
            sentences.append(recovery);
        if (!facts.databaseSetAside.isEmpty())
            sentences.append(
                QStringLiteral("The damaged file was kept as %1.").arg(QFileInfo(facts.databaseSetAside).fileName()));
        paragraphs.append(sentences.join(QLatin1Char(' ')));
    } else if (!recovery.isEmpty()) {
        paragraphs.append(QStringLiteral("Pellorin's saved progress was missing. ") + recovery);
    }
    if (facts.settingsDamaged) {
        QString text = QStringLiteral("Pellorin's options file was damaged, so some options were reset.");
        if (!facts.settingsDamagedCopy.isEmpty())
            text += QStringLiteral(" The damaged file was kept as %1.").arg(QFileInfo(facts.settingsDamagedCopy).fileName());
        paragraphs.append(text);
    }
    // Left out when the folder is unwritable, since that paragraph already says options won't be
    // kept.
    if (facts.settingsUnwritable && !folderUnwritable)
        paragraphs.append(QStringLiteral("Pellorin cannot save its options: the file %1 cannot be written. Options "
                                         "and the game counter will not be kept.")
                              .arg(Native(facts.settingsPath)));
    return paragraphs.join(QStringLiteral("\n\n"));
}

void StorageNotices::Show(IMobileView* screen, const QString& text)
{
    if (!screen || text.isEmpty())
        return;
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    // Backwards, because each new box covers the one before: with three paragraphs the third is
    // shown first and the first ends on top.
    for (auto it = paragraphs.crbegin(); it != paragraphs.crend(); ++it)
        AlertBox::ShowCentred(screen, AlertBox::OK, *it, LONG_MESSAGE);
}
