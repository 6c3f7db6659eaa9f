#pragma once
#include "data/CustomWordQueries.h"
#include "furniture/ChangeListNameDialog.h"
#include "furniture/PanelOwners.h"
#include "ui/IMobileView.h"
#include <QPointer>

class ArtClip;
class ChangeListNameDialog;
class ControlsPanel;
class CustomWordsGrid;
class EditorScreensContainer;
class LevelData;
class ShapeNode;
class SimpleButtonExtended;
class SoundManager;
class TextNode;

// The words of one custom list, ten to a page, newest first or A to Z.
// A tap on a word plays it, on its edit icon opens the recorder on it; Add
// Word opens the recorder on a new word; the pencil renames the list; Done
// purges rejected words and returns to the chooser.
class CustomWordsListScreen : public IMobileView, public IBackButtonOwner, public IAddWordOwner
{
    Q_OBJECT
public:
    static constexpr int m_nGridRows = 10;
    static constexpr int m_nEntries = 10;
    static inline const QString SORT_TIME = QStringLiteral("time");
    static inline const QString SORT_ALPHA = QStringLiteral("alpha");
    static constexpr double PULSE_SECONDS = 1.0;

    explicit CustomWordsListScreen(EditorScreensContainer* container, QGraphicsItem* parent = nullptr);
    ~CustomWordsListScreen() override;

    void Init(const QString& listKey);
    void Refresh();
    void OnAddWordButton() override;
    void OnEditListNameButton();
    void OnBackButton() override;
    // Removes every rejected word of every list; the number removed (0 when
    // the purge failed; nothing is then removed).
    int RemoveBadWords();
    void UpdateStatsText();
    void UpdateLayout() override;
    void CleanUp() override;
    // Escape: the panel's Home or Done button.
    ArtButton* EscapeButton() const override;

    void SetSortMode(const QString& mode);
    void PageForward();
    void PageBack();

    // What the screen shows, for tests and the screenshots.
    const QString& ListKey() const { return m_listKey; }
    int CachedTotal() const { return m_cachedTotalNumberOfListEntries; }
    const QString& SortMode() const { return m_currentSortMode; }
    int FirstEntry() const { return m_nFirstEntry; }
    const QStringList& SoundFileNames() const { return m_soundFileNamesArray; }
    QStringList PageWords() const;
    // The page's words marked as needing a new recording (their sound failed to load).
    QStringList WordsNeedingRecording() const;
    CustomWordsGrid* Grid() const { return m_grid; }
    TextNode* Title() const { return m_title; }
    TextNode* StatsLine() const { return m_stats; }
    SimpleButtonExtended* BackArrow() const { return m_back; }
    SimpleButtonExtended* ForwardArrow() const { return m_forward; }
    SimpleButtonExtended* SortAlphaButton() const { return m_sortAlpha; }
    SimpleButtonExtended* SortTimeButton() const { return m_sortTime; }
    SimpleButtonExtended* EditNameButton() const { return m_editName; }
    SimpleButtonExtended* AddWordButton() const;
    SimpleButtonExtended* DoneButton() const;
    ChangeListNameDialog* NameDialog() const { return m_nameDialog; }
    SoundManager* Sounds() const { return m_soundManager; }

private:
    void LoadPage();
    QStringList FailedSoundIds() const;
    void PlaceTitle();
    void UpdateArrows();
    void UpdateSortButtons();
    void FitSortTargets();
    void OnRowTapped(int row, bool actionsColumn);
    void OnNameDialogAnswer(const QString& message);
    static void SetEnabledLook(SimpleButtonExtended* button, bool enabled);

    EditorScreensContainer* m_container;
    QString m_listKey;
    LevelData* m_currentLevel = nullptr;
    int m_cachedTotalNumberOfListEntries = 0;
    QString m_currentSortMode = SORT_TIME;
    int m_nFirstEntry = 0;
    bool m_bOpened = false;
    QStringList m_soundFileNamesArray;
    SoundManager* m_soundManager = nullptr;

    ArtClip* m_bkg = nullptr;
    ShapeNode* m_bands = nullptr;
    CustomWordsGrid* m_grid = nullptr;
    TextNode* m_title = nullptr;
    int m_titleFontSize = 0;  // the title's size for a name that fits
    TextNode* m_stats = nullptr;
    TextNode* m_sortLabel = nullptr;
    SimpleButtonExtended* m_back = nullptr;
    SimpleButtonExtended* m_forward = nullptr;
    SimpleButtonExtended* m_sortAlpha = nullptr;
    SimpleButtonExtended* m_sortTime = nullptr;
    SimpleButtonExtended* m_editName = nullptr;
    ControlsPanel* m_panel = nullptr;
    QPointer<ChangeListNameDialog> m_nameDialog;
};
