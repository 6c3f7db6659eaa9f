#pragma once
#include "home/OptionsCard.h"

class Navigator;

// "For grown-ups": what only a grown-up changes, in the options' look. The
// navigator opens it once a grown-up has passed the check, and that one pass
// covers everything in it for this opening: "Players" (the players screen,
// with adding, renaming, pictures and deleting), the grown-up check's own
// switch and, on the yellow tray, the custom words' export and import (a
// place is kept for the progress report). OK stores the options and closes it.
class GrownUpsBox : public OptionsCard
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("For grown-ups");
    static inline const QString PLAYERS_LABEL = QStringLiteral("Players");
    static inline const QString EXPORT_WORDS_LABEL = QStringLiteral("Export words");
    static inline const QString IMPORT_WORDS_LABEL = QStringLiteral("Import words");
    static inline const QString GROWN_UP_CHECK_TEXT_ON = QStringLiteral("Grown-up check: On");
    static inline const QString GROWN_UP_CHECK_TEXT_OFF = QStringLiteral("Grown-up check: Off");

    static QString GrownUpCheckLabel(bool on);

    explicit GrownUpsBox(IMobileView* view, QGraphicsItem* parent = nullptr);

    SimpleButtonExtended* PlayersButton() const { return m_playersButton; }
    SimpleButtonExtended* GrownUpCheckButton() const { return m_grownUpCheckButton; }
    SimpleButtonExtended* ExportWordsButton() const { return m_exportWordsButton; }
    SimpleButtonExtended* ImportWordsButton() const { return m_importWordsButton; }

private:
    // Closes the box as OK does, then asks the navigator for `go`.
    void CloseThen(void (*go)(Navigator&));
    void OnGrownUpCheck();

    SimpleButtonExtended* m_playersButton = nullptr;
    SimpleButtonExtended* m_grownUpCheckButton = nullptr;
    SimpleButtonExtended* m_exportWordsButton = nullptr;
    SimpleButtonExtended* m_importWordsButton = nullptr;
};
