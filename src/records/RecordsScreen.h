#pragma once
#include "records/RecordsServices.h"
#include "ui/IMobileView.h"
#include <QColor>
#include <QStringList>

class ControlsPanel;
class DataGrid;
class Layout;
class Settings;
class ShapeNode;
class SimpleButtonExtended;
class TextNode;

// What the problem-words and results-log screens share: a coloured screen
// with a title, a ten-row grid that Init rebuilds, and the controls panel
// along the bottom.
class RecordsScreen : public IMobileView
{
    Q_OBJECT

public:
    void UpdateLayout() override {}
    QList<QGraphicsItem*> SceneryItems() const override { return {m_bkg}; }
    void CleanUp() override {}
    void OnHelp() override {}
    // Escape: the panel's Home button.
    ArtButton* EscapeButton() const override;

    // Rebuilds the grid from the database.
    virtual void Init() = 0;

    DataGrid* Grid() const { return m_datagrid; }
    ControlsPanel* Panel() const { return m_controlsPanel; }
    TextNode* Title() const { return m_titleTextField; }
    // "Word Wall" beside the title: the third records screen.
    SimpleButtonExtended* WordWallButton() const { return m_wordWallButton; }
    // The words in the grid's place while it has nothing to list; none otherwise.
    TextNode* EmptyNote() const { return m_emptyNote; }

    // The grid's geometry on a screen of that size: header = height / 20,
    // rows 1.2 headers, 90 % of the width from 5 % in, top at a fifth down.
    struct GridGeometry
    {
        QPointF topLeft;
        qreal width = 0;
        qreal headerHeight = 0;
        qreal rowHeight = 0;
    };
    static GridGeometry GridGeometryFor(QSizeF screen);
    // How tall a header tap's target is on a screen of that size: a
    // fingertip, 44 px on a 320 px wide screen. The thin header row reaches
    // it with a touch band above it, in the free space under the title.
    static qreal HeaderTouchHeight(QSizeF screen);
    // The header's text size: the list screens' header size, but never less
    // than about half the header's height, so a parent can read it.
    static qreal HeaderTextSize(const Layout& layout, qreal headerHeight);

protected:
    RecordsScreen(RecordsServices services, QColor background, const QString& title);
    // Builds the controls panel. Called from the screen's own constructor, so
    // that the panel sees the roles the screen offers.
    void BuildControlsPanel(const QStringList& controls);
    void AddGridCard();
    void AddWordWallButton();

    // Puts a new grid in place of the old one, with the screen's geometry and
    // header style; the screen owns it.
    void PlaceGrid(DataGrid* grid);
    // Shows `text` centred under the grid's header (an empty text takes the
    // note away): what the screen will list, and how it comes to.
    void ShowEmptyNote(const QString& text);

    RecordsServices m_services;
    Settings* m_set = nullptr;
    const Layout* m_layout = nullptr;
    ShapeNode* m_bkg = nullptr;
    ShapeNode* m_gridCard = nullptr;
    ControlsPanel* m_controlsPanel = nullptr;
    TextNode* m_titleTextField = nullptr;
    DataGrid* m_datagrid = nullptr;
    SimpleButtonExtended* m_wordWallButton = nullptr;
    TextNode* m_emptyNote = nullptr;
};
