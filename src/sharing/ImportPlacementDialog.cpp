/*
 * Lets the user decide, for each list of a file, which list of the device it goes into. The state
 * is m_placement: entry i holds the device key for m_lists[i], or an empty string when the list is
 * not imported. A tap runs Cycle, which changes one entry and calls Refresh to redraw the cells
 * and the go button from it. Only the choice is recorded here; no words are written or deleted.
 */
#include "sharing/ImportPlacementDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "sharing/ChoiceCell.h"

namespace {
QString WordCount(int n) { return n == 1 ? QStringLiteral("1 word") : QString::number(n) + QStringLiteral(" words"); }
}

ImportPlacementDialog::ImportPlacementDialog(const QList<CustomListsSection::CarriedList>& lists,
                                             const QList<CustomListsSection::DeviceList>& device,
                                             const QStringList& placement, bool moreFollows, QGraphicsItem* parent)
    : WordsCard(QStringLiteral("Import words"),
                QStringLiteral("Tap a list to choose where it goes: into a free list, in place of a list "
                               "(its words are deleted), or not at all."),
                parent),
      m_lists(lists), m_device(device), m_placement(placement), m_moreFollows(moreFollows)
{
    // Cycle and Refresh index the placement by list, so a shorter one is filled up, and the added
    // lists start as not imported.
    while (m_placement.size() < m_lists.size())
        m_placement.append(QString());
    const int columns = m_lists.size() > 5 ? 2 : 1;
    for (int i = 0; i < m_lists.size(); ++i) {
        ChoiceCell* cell = AddCell(columns);
        connect(cell, &ChoiceCell::Clicked, this, [this, i] { Cycle(i); });
    }
    Finish({CANCEL, GoButton()}, CustomEvent::ALERT_BOX_OK_SELECTED);
    Refresh();
}

QString ImportPlacementDialog::PlaceText(const QString& key) const
{
    for (const auto& list : m_device) {
        if (list.key != key)
            continue;
        // A device list without words counts as free, so nothing is lost by using it and the text
        // does not say "replaces".
        if (list.words == 0)
            return QStringLiteral("into ") + list.name;
        return QStringLiteral("replaces ") + list.name;
    }
    return QStringLiteral("not imported");
}

QList<CustomListsSection::DeviceList> ImportPlacementDialog::Replaced() const
{
    QList<CustomListsSection::DeviceList> replaced;
    // The result follows the device's order, not the file's, and leaves out free lists because
    // they have no words to lose.
    for (const auto& list : m_device)
        if (list.words > 0 && m_placement.contains(list.key))
            replaced.append(list);
    return replaced;
}

void ImportPlacementDialog::Cycle(int cell)
{
    if (cell < 0 || cell >= m_lists.size())
        return;
    // Free lists first, then the lists with words, then nowhere.
    QStringList places;
    for (const auto& list : m_device)
        if (list.words == 0)
            places.append(list.key);
    for (const auto& list : m_device)
        if (list.words > 0)
            places.append(list.key);
    places.append(QString());
    // A key that is not among the places gives -1, and the first step then lands on place 0.
    const int at = int(places.indexOf(m_placement[cell]));
    // The search wraps round and takes the first place no other list holds. With places A, B and
    // nowhere, a list at A whose neighbour holds B skips to nowhere, and the next tap brings it
    // back to A. Nowhere is never taken, as several lists may stay out, so the search always finds
    // a place.
    for (int step = 1; step <= places.size(); ++step) {
        const QString& next = places[(at + step) % places.size()];
        bool taken = false;
        for (int other = 0; other < m_placement.size(); ++other)
            taken = taken || (other != cell && !next.isEmpty() && m_placement[other] == next);
        if (!taken) {
            m_placement[cell] = next;
            break;
        }
    }
    Refresh();
}

void ImportPlacementDialog::Refresh()
{
    bool any = false;
    for (int i = 0; i < m_lists.size(); ++i) {
        // Cell i shows list i, because the constructor adds the cells in list order.
        ChoiceCell* cell = Cells()[i];
        // Two columns leave room for the name alone.
        const bool narrow = m_lists.size() > 5;
        cell->SetText(narrow ? m_lists[i].name
                             : m_lists[i].name + QStringLiteral(" \u00B7 ") + WordCount(int(m_lists[i].words.size())),
                      PlaceText(m_placement[i]));
        cell->SetChosen(!m_placement[i].isEmpty());
        any = any || !m_placement[i].isEmpty();
    }
    // When another question follows, leaving every list out still lets the user go on.
    const bool go = any || m_moreFollows;
    if (SimpleButtonExtended* button = Button(GoButton())) {
        button->setEnabled(go);
        button->setOpacity(go ? 1.0 : 0.4);
    }
}
