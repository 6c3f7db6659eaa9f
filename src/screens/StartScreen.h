#pragma once
#include "shell/IMobileView.h"

class ArtClip;
class TextNode;

// The first screen until the welcome and home screens exist: the home
// background, the title and a status line that tells when the words are ready.
class StartScreen : public IMobileView
{
    Q_OBJECT
public:
    explicit StartScreen(QGraphicsItem* parent = nullptr);
    void UpdateLayout() override;
    static QStringList FontRoles() { return {STATUS_FONT}; }
    static inline const QString DAMAGED_FILES_TEXT =
        QStringLiteral("Pellorin's files are damaged. Please reinstall the app.");
    static inline const QString DATABASE_FAILED_TEXT =
        QStringLiteral("The words could not be stored. Please check the free space, then start Pellorin again.");
    // What the status line says now.
    static QString StatusText();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void PrerenderArt();
    static inline const QString STATUS_FONT = QStringLiteral("Arial Rounded MT Bold");
    void ShowStatus();

    Node* m_bkg = nullptr;
    Node* m_title = nullptr;
    TextNode* m_status = nullptr;
};
