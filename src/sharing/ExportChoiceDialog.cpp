#include "sharing/ExportChoiceDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "sharing/ChoiceCell.h"

namespace {
QString WordCount(int n) { return n == 1 ? QStringLiteral("1 word") : QString::number(n) + QStringLiteral(" words"); }
}

ExportChoiceDialog::ExportChoiceDialog(const QList<CustomListsSection::DeviceList>& lists, QGraphicsItem* parent)
    : WordsCard(QStringLiteral("Export words"),
                QStringLiteral("The chosen lists go into one file with their recordings. Tap a list to leave it out."),
                parent)
{
    for (const auto& list : lists)
        if (list.words > 0)
            m_lists.append(list);
    for (int i = 0; i < m_lists.size(); ++i) {
        ChoiceCell* cell = AddCell(2);
        cell->SetText(m_lists[i].name, WordCount(m_lists[i].words));
        cell->SetChosen(true);
        connect(cell, &ChoiceCell::Clicked, this, [this, i] { Toggle(i); });
    }
    Finish({CANCEL, EXPORT}, CustomEvent::ALERT_BOX_OK_SELECTED);
    Refresh();
}

void ExportChoiceDialog::Toggle(int cell)
{
    if (cell < 0 || cell >= Cells().size())
        return;
    Cells()[cell]->SetChosen(!Cells()[cell]->IsChosen());
    Refresh();
}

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
    const int chosen = int(ChosenKeys().size());
    if (SimpleButtonExtended* button = Button(EXPORT)) {
        button->setEnabled(chosen > 0);
        button->setOpacity(chosen > 0 ? 1.0 : 0.4);
    }
}
