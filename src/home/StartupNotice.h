#pragma once
#include "platform/Node.h"

class AppStatus;
class ShapeNode;
class TextNode;

// A banner on the first screens that tells a parent why no game can start:
// the app's packaged files are damaged, or the words could not be stored.
// It shows when the screen is made, or later when the data file turns out
// damaged or the database refuses the words; otherwise it stays hidden.
class StartupNotice : public Node
{
    Q_OBJECT
public:
    static inline const QString DAMAGED_FILES_TEXT =
        QStringLiteral("Pellorin's files are damaged. Please reinstall the app.");
    static inline const QString DATABASE_FAILED_TEXT =
        QStringLiteral("The words could not be stored. Please check the free space, then start Pellorin again.");
    // What is wrong now, or "" when nothing is.
    static QString ProblemText(const AppStatus& status);

    explicit StartupNotice(const AppStatus* status, QGraphicsItem* parent = nullptr);
    // The banner across `width`, with its top edge at `top` (in the parent's units).
    void UpdateLayout(qreal width, qreal top, qreal height);
    QString Text() const;

private:
    void Refresh();

    const AppStatus* m_status;
    ShapeNode* m_bkg = nullptr;
    TextNode* m_text = nullptr;
    qreal m_width = 0;
    qreal m_height = 0;
};
