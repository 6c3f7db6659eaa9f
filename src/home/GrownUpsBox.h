#pragma once
#include "home/OptionsCard.h"

class Navigator;

// "For grown-ups": what only a grown-up changes, in the options' look. The
// navigator opens it once a grown-up has passed the check, and that one pass
// covers everything in it for this opening: "Players" (the players screen,
// with adding, renaming, pictures and deleting), the grown-up check's own
// switch, and the places of the words' export and import and the progress
// report. OK stores the options and closes it.
class GrownUpsBox : public OptionsCard
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("For grown-ups");
    static inline const QString PLAYERS_LABEL = QStringLiteral("Players");
    static inline const QString GROWN_UP_CHECK_TEXT_ON = QStringLiteral("Grown-up check: On");
    static inline const QString GROWN_UP_CHECK_TEXT_OFF = QStringLiteral("Grown-up check: Off");

    static QString GrownUpCheckLabel(bool on);

    explicit GrownUpsBox(IMobileView* view, QGraphicsItem* parent = nullptr);

    SimpleButtonExtended* PlayersButton() const { return m_playersButton; }
    SimpleButtonExtended* GrownUpCheckButton() const { return m_grownUpCheckButton; }

private:
    // Closes the box as OK does, then asks the navigator for `go`.
    void CloseThen(void (*go)(Navigator&));
    void OnGrownUpCheck();

    SimpleButtonExtended* m_playersButton = nullptr;
    SimpleButtonExtended* m_grownUpCheckButton = nullptr;
};
