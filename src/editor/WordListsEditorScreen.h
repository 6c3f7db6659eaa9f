#pragma once
#include "ui/IMobileView.h"
#include <QList>

class ArtClip;
class ControlsPanel;
class EditorScreensContainer;
class LevelData;
class ShapeNode;
class SimpleButtonExtended;
class TextNode;

// The editor's list chooser: one button per custom list, named by the list's
// name, in a grid of two columns by five rows; Home and "?" below.
class WordListsEditorScreen : public IMobileView
{
    Q_OBJECT
public:
    static constexpr int N_LEVELS_EXPECTED = 16;

    explicit WordListsEditorScreen(EditorScreensContainer* container, QGraphicsItem* parent = nullptr);

    void Init();
    void RefreshOpenCustomWordsListButtonNames();
    void UpdateLayout() override;
    // Escape: the panel's Home or Done button.
    ArtButton* EscapeButton() const override;
    void OnHelp() override;

    const QList<SimpleButtonExtended*>& ListButtons() const { return m_openCustomWordsListButtonsArray; }
    SimpleButtonExtended* ListButton(const QString& listKey) const;
    ControlsPanel* Panel() const { return m_panel; }
    TextNode* Title() const { return m_title; }

private:
    EditorScreensContainer* m_container;
    QList<LevelData*> m_allCustomLevelsArray;
    QList<SimpleButtonExtended*> m_openCustomWordsListButtonsArray;
    ShapeNode* m_bands = nullptr;
    TextNode* m_title = nullptr;
    ControlsPanel* m_panel = nullptr;
    ArtClip* m_actionArea = nullptr;
};
