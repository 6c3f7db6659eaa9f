#pragma once
#include "data/wordsfile/CustomListsSection.h"
#include "sharing/WordsCard.h"

// What to export: one cell per custom list that holds words, all chosen at
// first; a tap chooses or leaves out a list. EXPORT answers only while at
// least one list is chosen.
class ExportChoiceDialog : public WordsCard
{
    Q_OBJECT
public:
    static inline const QString EXPORT = QStringLiteral("EXPORT");
    static inline const QString CANCEL = QStringLiteral("CANCEL");

    explicit ExportChoiceDialog(const QList<CustomListsSection::DeviceList>& lists, QGraphicsItem* parent = nullptr);
    // The keys of the chosen lists, in list order.
    QStringList ChosenKeys() const;
    void Toggle(int cell);

private:
    void Refresh();
    QList<CustomListsSection::DeviceList> m_lists;
};
