#pragma once
#include "data/wordsfile/ProfilesSection.h"
#include "sharing/WordsCard.h"

// How the children of a file arrive: one cell per profile of the file, saying
// what becomes of it: added to the player of the same name on this device,
// a new player (under the free name it will get), or left out. A tap moves
// it to the next of those; a new player is offered only while there is room.
// Nothing on the device is deleted either way.
class ImportProfilesDialog : public WordsCard
{
    Q_OBJECT
public:
    static inline const QString IMPORT = QStringLiteral("IMPORT");
    static inline const QString CANCEL = QStringLiteral("CANCEL");

    // `listsChosen`: whether lists of the file are imported too (IMPORT then
    // answers even with every child left out).
    ImportProfilesDialog(const QList<ProfilesSection::CarriedProfile>& carried,
                         const QList<ProfilesSection::DeviceProfile>& device,
                         const QList<ProfilesSection::Arrival>& arrivals, bool listsChosen,
                         QGraphicsItem* parent = nullptr);

    const QList<ProfilesSection::Arrival>& Arrivals() const { return m_arrivals; }
    void Cycle(int cell);

private:
    void Refresh();
    QList<ProfilesSection::CarriedProfile> m_carried;
    QList<ProfilesSection::DeviceProfile> m_device;
    QList<ProfilesSection::Arrival> m_arrivals;
    bool m_listsChosen = false;
};
