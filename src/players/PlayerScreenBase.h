#pragma once
#include "players/PlayersServices.h"
#include "ui/IMobileView.h"

class FacePages;
class TextNode;

// What the picker and the players screen share: the home background, a title
// over a header strip, and the players' faces on sliding pages, made again
// whenever the profiles change. The faces take the middle of the screen; a
// screen's own buttons go in the band under them.
class PlayerScreenBase : public IMobileView
{
    Q_OBJECT
public:
    PlayerScreenBase(PlayersServices services, const QString& title, QGraphicsItem* parent = nullptr);

    void UpdateLayout() override;
    void CleanUp() override;
    FacePages* Pages() const { return m_pages; }

protected:
    // A face was tapped.
    virtual void OnChosen(int profileId) = 0;
    // Places the screen's own buttons in the band (top-left corner, size).
    virtual void LayoutBand(QPointF, QSizeF) {}
    // The band's share of the screen's height (none without buttons).
    virtual qreal BandShare() const { return 0; }
    // Makes the faces again from the stored profiles.
    void Rebuild();

    PlayersServices m_services;

private:
    Node* m_bkg = nullptr;
    ShapeNode* m_header = nullptr;
    TextNode* m_title = nullptr;
    FacePages* m_pages = nullptr;
};
