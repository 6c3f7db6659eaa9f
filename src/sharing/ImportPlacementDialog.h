#pragma once
#include "data/wordsfile/CustomListsSection.h"
#include "sharing/WordsCard.h"

// Where the lists of a file go: one cell per list of the file, saying where it
// goes: into a free list, over a list of this device (replacing its words), or
// nowhere. A tap moves it to the next place no other list has taken.
class ImportPlacementDialog : public WordsCard
{
    Q_OBJECT
public:
    static inline const QString IMPORT = QStringLiteral("IMPORT");
    static inline const QString CANCEL = QStringLiteral("CANCEL");
    // The answer when another question follows (the children's progress):
    // then leaving every list out is a choice too.
    static inline const QString NEXT = QStringLiteral("NEXT");

    ImportPlacementDialog(const QList<CustomListsSection::CarriedList>& lists,
                          const QList<CustomListsSection::DeviceList>& device, const QStringList& placement,
                          bool moreFollows = false, QGraphicsItem* parent = nullptr);
    // IMPORT, or NEXT when more follows.
    QString GoButton() const { return m_moreFollows ? NEXT : IMPORT; }

    const QStringList& Placement() const { return m_placement; }
    // The device lists with words that the placement replaces.
    QList<CustomListsSection::DeviceList> Replaced() const;
    // Moves the list to its next place.
    void Cycle(int cell);
    // What the cell says of a place: "into Custom 3", "replaces Mine", "not imported".
    QString PlaceText(const QString& key) const;

private:
    void Refresh();
    QList<CustomListsSection::CarriedList> m_lists;
    QList<CustomListsSection::DeviceList> m_device;
    QStringList m_placement;
    bool m_moreFollows = false;
};
