#pragma once
#include "data/wordsfile/CustomListsSection.h"
#include "sharing/WordsCard.h"

// What to export: one cell per custom list that holds words, all chosen at
// first; a tap chooses or leaves out a list. Below them, when the device has
// players, one wide cell for the children's progress (their profiles, counts,
// results and answers), left out at first. EXPORT answers only while at least
// one list or the progress is chosen.
class ExportChoiceDialog : public WordsCard
{
    Q_OBJECT
public:
    static inline const QString EXPORT = QStringLiteral("EXPORT");
    static inline const QString CANCEL = QStringLiteral("CANCEL");

    // `players`: the device's profiles (0: no progress cell).
    explicit ExportChoiceDialog(const QList<CustomListsSection::DeviceList>& lists, int players = 0,
                                QGraphicsItem* parent = nullptr);
    // The keys of the chosen lists, in list order.
    QStringList ChosenKeys() const;
    void Toggle(int cell);
    // Whether the children's progress goes into the file, and its cell.
    bool IncludesProfiles() const;
    void ToggleProfiles();
    ChoiceCell* ProfilesCell() const { return m_profilesCell; }

private:
    void Refresh();
    QList<CustomListsSection::DeviceList> m_lists;
    ChoiceCell* m_profilesCell = nullptr;
    int m_players = 0;
};
