/*
 * Lets the user decide how each child in a file arrives: merged into a player of this device, as a
 * new player, or not at all. The state is m_arrivals, whose entry i belongs to m_carried[i] and to
 * cell i. A tap runs Cycle, which works out the ways open to that child at that moment and moves
 * to the next one, then Refresh rewrites every cell and the IMPORT button. The choices are only
 * recorded here, not carried out.
 */
#include "sharing/ImportProfilesDialog.h"
#include "data/ProfileStore.h"
#include "data/wordsfile/ProfilesSection.h"
#include "furniture/SimpleButtonExtended.h"
#include "sharing/ChoiceCell.h"
#include <QLocale>

using ProfilesSection::Arrival;

namespace {
QString AnswerCount(int n)
{
    // The locale is fixed, so 1234 reads "1,234 answers" whatever the device's own settings are.
    return n == 1 ? QStringLiteral("1 answer")
                  : QLocale(QLocale::English, QLocale::UnitedStates).toString(n) + QStringLiteral(" answers");
}
}  // namespace

ImportProfilesDialog::ImportProfilesDialog(const QList<ProfilesSection::CarriedProfile>& carried,
                                           const QList<ProfilesSection::DeviceProfile>& device,
                                           const QList<Arrival>& arrivals, bool listsChosen, QGraphicsItem* parent)
    : WordsCard(QStringLiteral("Children's progress"),
                QStringLiteral("Tap a child to choose: add to the player of the same name, come as a new player, "
                               "or stay out. Nothing on this device is deleted."),
                parent),
      m_carried(carried), m_device(device), m_arrivals(arrivals), m_listsChosen(listsChosen)
{
    // Children without a given arrival start as left out, and each child then has an entry to
    // index.
    while (m_arrivals.size() < m_carried.size())
        m_arrivals.append(Arrival::LeaveOut);
    const int columns = m_carried.size() > 5 ? 2 : 1;
    for (int i = 0; i < m_carried.size(); ++i) {
        ChoiceCell* cell = AddCell(columns);
        connect(cell, &ChoiceCell::Clicked, this, [this, i] { Cycle(i); });
    }
    Finish({CANCEL, IMPORT}, CustomEvent::ALERT_BOX_OK_SELECTED);
    Refresh();
}

void ImportProfilesDialog::Cycle(int cell)
{
    if (cell < 0 || cell >= m_carried.size())
        return;
    // Merge (when the device has the name), new (while there is room), out.
    QList<Arrival> ways;
    if (ProfilesImport::SameName(m_carried[cell].name, m_device))
        ways.append(Arrival::Merge);
    // Counts the other children who will take up a new place. A merge without a player of that
    // name counts as well, since it adds a player too. With one New, one such Merge and one
    // LeaveOut among the others, adding is 2; a device with 3 players then offers New only if 5 is
    // below MAX_PROFILES.
    int adding = 0;
    for (int i = 0; i < m_carried.size(); ++i)
        adding += i != cell
            && (m_arrivals[i] == Arrival::New
                || (m_arrivals[i] == Arrival::Merge && !ProfilesImport::SameName(m_carried[i].name, m_device)));
    if (m_device.size() + adding < ProfileStore::MAX_PROFILES)
        ways.append(Arrival::New);
    // Staying out is possible at any time, so the list of ways is never empty and the modulo below
    // never divides by zero.
    ways.append(Arrival::LeaveOut);
    // From LeaveOut in {Merge, New, LeaveOut} the index goes from 2 to 3 % 3 = 0, which is Merge.
    // A current choice that is no longer on offer gives -1, and the tap then picks the first way.
    const int at = int(ways.indexOf(m_arrivals[cell]));
    m_arrivals[cell] = ways[(at + 1) % ways.size()];
    Refresh();
}

void ImportProfilesDialog::Refresh()
{
    // The names are worked out anew from all the arrivals at each refresh, so the cells show what
    // each child will be called under the present choices.
    const QStringList names = ProfilesImport::FinalNames(m_carried, m_arrivals, m_device);
    const bool narrow = m_carried.size() > 5;
    // Lists chosen earlier are reason enough to import, so IMPORT then stays enabled even with
    // every child left out.
    bool any = m_listsChosen;
    for (int i = 0; i < m_carried.size(); ++i) {
        ChoiceCell* cell = Cells()[i];
        QString place;
        switch (m_arrivals[i]) {
        case Arrival::Merge:
            place = narrow ? QStringLiteral("adds to ") + names[i] : QStringLiteral("adds to ") + names[i]
                    + QStringLiteral(" on this device");
            break;
        case Arrival::New:
            place = narrow ? QStringLiteral("new: ") + names[i] : QStringLiteral("new player ") + names[i];
            break;
        case Arrival::LeaveOut:
            place = QStringLiteral("stays out");
            break;
        }
        cell->SetText(narrow ? m_carried[i].name
                             : m_carried[i].name + QStringLiteral(" \u00B7 ") + AnswerCount(m_carried[i].answers),
                      place);
        cell->SetChosen(m_arrivals[i] != Arrival::LeaveOut);
        any = any || m_arrivals[i] != Arrival::LeaveOut;
    }
    if (SimpleButtonExtended* button = Button(IMPORT)) {
        button->setEnabled(any);
        button->setOpacity(any ? 1.0 : 0.4);
    }
}
