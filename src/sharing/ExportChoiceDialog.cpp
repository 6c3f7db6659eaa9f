/*
 * Offers the custom lists and the children's progress as cells to tap, and tells the caller what
 * was chosen. The cells themselves hold the choice: ChosenKeys and IncludesProfiles read their
 * chosen flags, and no second copy is kept. Each toggle flips one flag and ends in Refresh, which
 * brings the progress cell's text and the EXPORT button up to date.
 */
#include "sharing/ExportChoiceDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "sharing/ChoiceCell.h"

namespace {
QString WordCount(int n) { return n == 1 ? QStringLiteral("1 word") : QString::number(n) + QStringLiteral(" words"); }
QString PlayerCount(int n) { return n == 1 ? QStringLiteral("1 player") : QString::number(n) + QStringLiteral(" players"); }
}

ExportChoiceDialog::ExportChoiceDialog(const QList<CustomListsSection::DeviceList>& lists, int players,
                                       QGraphicsItem* parent)
    : WordsCard(QStringLiteral("Export words"), QString(), parent), m_players(players)
{
    // Lists without words are dropped, so positions in m_lists can differ from those in the
    // argument: word counts of 0, 4, 0 and 2 leave two cells, 0 and 1, for the second and fourth
    // list.
    for (const auto& list : lists)
        if (list.words > 0)
            m_lists.append(list);
    if (m_lists.isEmpty())
        SetNote(QStringLiteral("No custom words are recorded yet. Tap below to save the children's progress."));
    else if (players > 0 && m_lists.size() > 6)  // room for the rows on a small screen
        SetNote(QStringLiteral("Tap a list to leave it out, or the children's progress to add it."));
    else if (players > 0)
        SetNote(QStringLiteral("The chosen lists go into one file with their recordings. Tap a list to leave it "
                               "out, or the children's progress to add it."));
    else
        SetNote(QStringLiteral("The chosen lists go into one file with their recordings. Tap a list to leave it out."));
    // The list cells are added before the progress cell, so that cell i belongs to m_lists[i].
    // Toggle and ChosenKeys rely on this.
    for (int i = 0; i < m_lists.size(); ++i) {
        ChoiceCell* cell = AddCell(2);
        cell->SetText(m_lists[i].name, WordCount(m_lists[i].words));
        cell->SetChosen(true);
        connect(cell, &ChoiceCell::Clicked, this, [this, i] { Toggle(i); });
    }
    if (players > 0) {
        m_profilesCell = AddCell(1);
        connect(m_profilesCell, &ChoiceCell::Clicked, this, &ExportChoiceDialog::ToggleProfiles);
    }
    Finish({CANCEL, EXPORT}, CustomEvent::ALERT_BOX_OK_SELECTED);
    // Refresh looks up the EXPORT button, so it runs after Finish, which is given the button
    // names.
    Refresh();
}

void ExportChoiceDialog::Toggle(int cell)
{
    // The limit is the number of lists, not of cells, which keeps the progress cell after them out
    // of reach here; it has its own toggle.
    if (cell < 0 || cell >= m_lists.size())
        return;
    Cells()[cell]->SetChosen(!Cells()[cell]->IsChosen());
    Refresh();
}

void ExportChoiceDialog::ToggleProfiles()
{
    if (!m_profilesCell)
        return;
    m_profilesCell->SetChosen(!m_profilesCell->IsChosen());
    Refresh();
}

// Without players there is no progress cell, and the answer is false.
bool ExportChoiceDialog::IncludesProfiles() const { return m_profilesCell && m_profilesCell->IsChosen(); }

QStringList ExportChoiceDialog::ChosenKeys() const
{
    QStringList keys;
    for (int i = 0; i < m_lists.size(); ++i)
        if (Cells()[i]->IsChosen())
            keys.append(m_lists[i].key);
    return keys;
}

void ExportChoiceDialog::Refresh()
{
    if (m_profilesCell)
        m_profilesCell->SetText(QStringLiteral("Children's progress"),
                                IncludesProfiles() ? QStringLiteral("included: ") + PlayerCount(m_players)
                                                   : QStringLiteral("not included (tap to include)"));
    // With no lists to show, the dialog opens with EXPORT dimmed, because the progress starts left
    // out and has to be tapped first.
    const bool any = !ChosenKeys().isEmpty() || IncludesProfiles();
    if (SimpleButtonExtended* button = Button(EXPORT)) {
        button->setEnabled(any);
        button->setOpacity(any ? 1.0 : 0.4);
    }
}
