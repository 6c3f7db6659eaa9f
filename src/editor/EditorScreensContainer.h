#pragma once
#include "editor/EditorServices.h"
#include "platform/Tween.h"
#include "ui/IMobileView.h"
#include <QPointer>
#include <memory>

class CustomWordDetailsScreen;
class CustomWordsListScreen;
class CustomWordStorage;
class ShapeNode;
class WordListsEditorScreen;

// The custom words editor: a strip of three screens side by side (the list
// chooser, one list, one word) that slides between them. A switch asked for
// while a slide runs, or towards a screen that already exists, is ignored, so
// quick double taps never make a second list screen or recorder. Leaving the
// recorder, deactivating the app and leaving the editor release the
// recorder's microphone.
class EditorScreensContainer : public IMobileView
{
    Q_OBJECT
public:
    static constexpr double SCREEN_TRANSITION_TIME = 0.25;
    static constexpr Ease SCREEN_TRANSITION_EASE = Ease::Linear;

    explicit EditorScreensContainer(EditorServices services, QGraphicsItem* parent = nullptr);
    ~EditorScreensContainer() override;

    void Init();
    void Open_WordListsEditorScreen();
    // Each returns whether the switch was started.
    bool Switch_WordListsEditorScreen_to_CustomWordsListScreen(const QString& listKey);
    bool Switch_CustomWordsListScreen_to_CustomWordDetailsScreen(int mode, const QString& word,
                                                                 const QString& listKey);
    bool Switch_CustomWordDetailsScreen_to_CustomWordsListScreen();
    bool Switch_CustomWordsListScreen_to_WordListsEditorScreen();
    // Releases the recorder's microphone, if a recorder exists.
    void CleanUpDetailsScreen();

    bool IsSliding() const { return m_bSliding; }
    // Ends a running slide at once, as if its time had passed.
    void FinishSlideNow();
    WordListsEditorScreen* Chooser() const;
    CustomWordsListScreen* ListScreen() const;
    CustomWordDetailsScreen* Recorder() const;
    const EditorServices& Services() const { return m_services; }
    CustomWordStorage& Storage() const { return *m_storage; }

    void UpdateLayout() override;
    // The strip and its screens are laid out once for the size they open at; a
    // resized window shows them fitted whole until the editor is left.
    bool FollowsWindowSize() const override { return false; }
    // Leaving the editor: the recorder lets its microphone go.
    void CleanUp() override { CleanUpDetailsScreen(); }
    // Escape: the way back of the screen in front (the recorder, else the list, else the lists).
    ArtButton* EscapeButton() const override;

signals:
    void SlideFinished();

private:
    void SlideTo(int index, std::function<void()> onEnd);
    qreal ScreenWidth() const;

    EditorServices m_services;
    CustomWordStorage* m_storage;
    ShapeNode* m_background = nullptr;
    QPointer<WordListsEditorScreen> m_wordListsEditorScreen;
    QPointer<CustomWordsListScreen> m_customWordsListScreen;
    QPointer<CustomWordDetailsScreen> m_customWordDetailsScreen;
    TweenTracker m_tweens;
    bool m_bSliding = false;
    qreal m_slideTarget = 0;
    std::function<void()> m_slideEnd;
    void EndSlide();
};
