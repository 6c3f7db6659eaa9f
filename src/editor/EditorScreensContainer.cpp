/*
 * Runs the editor's screens as children of one wide strip: the chooser sits at x 0, the list one
 * screen width to the right and the recorder two, and moving the strip brings one of them into
 * view. Each switch builds or reveals the screen it heads for, then SlideTo starts a tween, and
 * work that must wait until the old screen is out of sight runs from EndSlide. The list and the
 * recorder are removed after the way back; the chooser stays.
 */
#include "editor/EditorScreensContainer.h"
#include "editor/CustomWordDetailsScreen.h"
#include "editor/CustomWordStorage.h"
#include "editor/CustomWordsListScreen.h"
#include "editor/WordListsEditorScreen.h"
#include "platform/Node.h"
#include "ui/Layout.h"

// The base reads services.ui before the move empties services, and m_storage uses m_services, so
// m_services has to stay declared ahead of it.
EditorScreensContainer::EditorScreensContainer(EditorServices services, QGraphicsItem* parent)
    : IMobileView(services.ui, parent), m_services(std::move(services)),
      m_storage(new CustomWordStorage(m_services.data.GetDB(), m_services.storageDir, this, m_services.data.Events()))
{
}

EditorScreensContainer::~EditorScreensContainer()
{
    // The tween's callback holds this object, so it is stopped before the rest goes.
    m_tweens.StopAll();
    CleanUpDetailsScreen();
}

WordListsEditorScreen* EditorScreensContainer::Chooser() const { return m_wordListsEditorScreen; }
CustomWordsListScreen* EditorScreensContainer::ListScreen() const { return m_customWordsListScreen; }
CustomWordDetailsScreen* EditorScreensContainer::Recorder() const { return m_customWordDetailsScreen; }

qreal EditorScreensContainer::ScreenWidth() const
{
    return m_ui.layout->size().width();
}

void EditorScreensContainer::Init()
{
    UpdateLayout();
    Open_WordListsEditorScreen();
}

void EditorScreensContainer::UpdateLayout()
{
    const QSizeF size = m_ui.layout->size();
    if (!m_background) {
        m_background = new ShapeNode;
        AddChild(m_background);
    }
    m_background->Clear();
    m_background->FillRect(QRectF(QPointF(), size), QColor(0x00, 0xFF, 0xF0));
    m_background->setZValue(-1);
}

void EditorScreensContainer::Open_WordListsEditorScreen()
{
    if (m_wordListsEditorScreen)
        return;
    m_wordListsEditorScreen = new WordListsEditorScreen(this);
    m_wordListsEditorScreen->setPos(0, 0);
    AddChild(m_wordListsEditorScreen);
    m_wordListsEditorScreen->Init();
}

void EditorScreensContainer::SlideTo(int index, std::function<void()> onEnd)
{
    m_bSliding = true;
    // The screens are spaced in the strip's own units but x is in the parent's, hence the scale:
    // index 2 with a width of 1000 and a scale of 0.5 gives -1000.
    m_slideTarget = -index * ScreenWidth() * GetScaleX();
    m_slideEnd = std::move(onEnd);
    m_tweens.Track(Tween::To(this, "x", m_slideTarget, SCREEN_TRANSITION_TIME, SCREEN_TRANSITION_EASE, 0,
                             [this] { EndSlide(); }));
}

void EditorScreensContainer::EndSlide()
{
    // The flag and the stored callback are cleared before anything runs, so the callback or a
    // SlideFinished listener can start another slide without its state being wiped. The signal
    // comes last, when the old screen is already hidden or removed.
    m_bSliding = false;
    std::function<void()> onEnd = std::move(m_slideEnd);
    m_slideEnd = nullptr;
    if (onEnd)
        onEnd();
    emit SlideFinished();
}

void EditorScreensContainer::FinishSlideNow()
{
    if (!m_bSliding)
        return;
    // Stopped first, so that the tween cannot move the strip again after it is put in place.
    m_tweens.StopAll();
    setX(m_slideTarget);
    EndSlide();
}

bool EditorScreensContainer::Switch_WordListsEditorScreen_to_CustomWordsListScreen(const QString& listKey)
{
    if (m_bSliding || m_customWordsListScreen || !m_wordListsEditorScreen)
        return false;
    m_customWordsListScreen = new CustomWordsListScreen(this);
    m_customWordsListScreen->setPos(ScreenWidth(), 0);
    AddChild(m_customWordsListScreen);
    m_customWordsListScreen->Init(listKey);
    // The chooser is hidden, not deleted, and only once the slide has carried it out of view; the
    // way back shows it again.
    SlideTo(1, [this] {
        if (m_wordListsEditorScreen)
            m_wordListsEditorScreen->setVisible(false);
    });
    return true;
}

bool EditorScreensContainer::Switch_CustomWordsListScreen_to_CustomWordDetailsScreen(int mode, const QString& word,
                                                                                     const QString& listKey)
{
    if (m_bSliding || m_customWordDetailsScreen || !m_customWordsListScreen)
        return false;
    m_customWordDetailsScreen = new CustomWordDetailsScreen(this);
    m_customWordDetailsScreen->setPos(2 * ScreenWidth(), 0);
    AddChild(m_customWordDetailsScreen);
    m_customWordDetailsScreen->Init(mode, word, listKey);
    SlideTo(2, [this] {
        if (m_customWordsListScreen)
            m_customWordsListScreen->setVisible(false);
    });
    return true;
}

bool EditorScreensContainer::Switch_CustomWordDetailsScreen_to_CustomWordsListScreen()
{
    if (m_bSliding || !m_customWordDetailsScreen || !m_customWordsListScreen)
        return false;
    // The microphone goes at the start of the slide, though the recorder itself lives until its
    // end.
    CleanUpDetailsScreen();
    m_customWordsListScreen->setVisible(true);
    m_customWordsListScreen->Refresh();
    SlideTo(1, [this] {
        if (CustomWordDetailsScreen* recorder = m_customWordDetailsScreen) {
            // Cleared by hand because deleteLater leaves the object alive until control returns to
            // the event loop; the next switch and EscapeButton must already find no recorder.
            m_customWordDetailsScreen = nullptr;
            recorder->CleanUp();
            RemoveChild(recorder);
            recorder->deleteLater();
        }
    });
    return true;
}

bool EditorScreensContainer::Switch_CustomWordsListScreen_to_WordListsEditorScreen()
{
    if (m_bSliding || !m_customWordsListScreen || m_customWordDetailsScreen || !m_wordListsEditorScreen)
        return false;
    m_wordListsEditorScreen->setVisible(true);
    m_wordListsEditorScreen->RefreshOpenCustomWordsListButtonNames();
    SlideTo(0, [this] {
        if (CustomWordsListScreen* list = m_customWordsListScreen) {
            m_customWordsListScreen = nullptr;
            list->CleanUp();
            RemoveChild(list);
            list->deleteLater();
        }
    });
    return true;
}

void EditorScreensContainer::CleanUpDetailsScreen()
{
    if (m_customWordDetailsScreen)
        m_customWordDetailsScreen->ReleaseMicrophone();
}

ArtButton* EditorScreensContainer::EscapeButton() const
{
    // No button is offered during a slide, when a switch would be refused anyway.
    if (m_bSliding)
        return nullptr;
    if (m_customWordDetailsScreen)
        return m_customWordDetailsScreen->EscapeButton();
    if (m_customWordsListScreen)
        return m_customWordsListScreen->EscapeButton();
    return m_wordListsEditorScreen ? m_wordListsEditorScreen->EscapeButton() : nullptr;
}
