#pragma once
#include "home/HomeServices.h"
#include "ui/IMobileView.h"

class Settings;
class ShapeNode;
class SimpleButtonExtended;
class StartupNotice;

// The first screen of a new user: a welcome message (its text is part of the
// art) and one "CONTINUE" button that leads to the home screen. Shown at
// every launch until a game has been started once.
class WelcomeScreen : public IMobileView
{
    Q_OBJECT
public:
    static inline const QString MESSAGE_ART = QStringLiteral("WelcomeMessage_Pellorin");
    static constexpr quint32 BKG_COLOR = 0x4A85FF;
    // The font roles this screen draws with (registered ahead of a first screen).
    static QStringList FontRoles();

    explicit WelcomeScreen(HomeServices services, QGraphicsItem* parent = nullptr);

    void UpdateLayout() override;
    QList<QGraphicsItem*> SceneryItems() const override { return {m_bkg}; }
    SimpleButtonExtended* ContinueButton() const { return m_continueButton; }
    Node* WelcomeMessage() const { return m_welcomeMessage; }
    StartupNotice* Notice() const { return m_notice; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void LayoutMessage(QSizeF screen);
    void PrerenderArt();

    HomeServices m_services;
    Settings* m_set;
    quint32 m_bkgColor = BKG_COLOR;
    ShapeNode* m_bkg = nullptr;
    QString m_buttonArtSuffix = QStringLiteral("3_art");
    Node* m_welcomeMessage = nullptr;
    SimpleButtonExtended* m_continueButton = nullptr;
    StartupNotice* m_notice = nullptr;
    bool m_bInitialized = false;
};
