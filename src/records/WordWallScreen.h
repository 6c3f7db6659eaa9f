#pragma once
#include "records/ProgressChartView.h"
#include "records/RecordsServices.h"
#include "records/WordWallModel.h"
#include "records/WordWallPage.h"
#include "records/WordWallReading.h"
#include "ui/IMobileView.h"
#include <QHash>
#include <optional>

class ControlsPanel;
class ShapeNode;
class SimpleButtonExtended;
class SoundManager;
class TextNode;

// "Word Wall": every word of the selected level as a tile coloured by how
// well the child knows it (new, learning, known, due), with the child's
// median time, a count per state at the top, pages turned by the arrows or a
// swipe, and the progress chart of the last 30 days. A tap on a tile plays
// the word. It follows the answer log and the custom words while it shows.
// The first frame shows the tiles and counts over the chart's card; the
// chart itself (its module and its days read on workers) is made right after
// that frame, in its reserved place. The words are read and the first page
// drawn on workers while the screen is built (WordWallReading).
class WordWallScreen : public IMobileView
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Word Wall");
    // Where the built-in words' sounds are, as the data file names them.
    static inline const QString WORD_SOUNDS_DIR = QStringLiteral("audio/SightWords");

    explicit WordWallScreen(RecordsServices services);
    ~WordWallScreen() override;

    // Reads the level's words and the chart's days and shows them.
    void Init();
    void UpdateLayout() override {}
    bool FollowsWindowSize() const override { return false; }
    void CleanUp() override;

    // The level shown: the one chosen last, or all levels before any choice.
    QString LevelKey() const { return m_levelKey; }
    const WordWallModel& Model() const { return m_model; }
    WordWallPage* Page() const { return m_page; }
    // The progress chart: the chart module's, or the own-node one without it;
    // null until it is made, right after the wall's first frame.
    ProgressChartView* Chart() const { return m_chart; }
    // Where the chart shows, in this screen, reserved from the start.
    QRectF ChartPlace() const { return m_chartPlace; }
    TextNode* CountsLine() const { return m_counts; }
    TextNode* PageLine() const { return m_pageLine; }
    SimpleButtonExtended* NextButton() const { return m_next; }
    SimpleButtonExtended* PreviousButton() const { return m_previous; }
    ControlsPanel* Panel() const { return m_controlsPanel; }
    // The word last asked to play (its sound file ID).
    QString LastPlayed() const { return m_lastPlayed; }
    // Shows that page (kept within the pages).
    void ShowPage(int page) { m_model.SetPage(page); }
    // The counts line's text for the counts.
    static QString CountsText(const WordWallModel::Counts& counts);

private:
    void BuildLayout();
    void ShowModel();
    // Makes the chart in its place with the level's days (once).
    void MakeChart();
    QList<PracticeQueries::ProgressDay> ChartDays() const;
    void PlayWord(const PracticeQueries::WordTile& tile);

    RecordsServices m_services;
    QString m_levelKey;
    WordWallReading m_reading;
    // The first page, drawn on a worker (a continuation's future, which
    // reads as invalid until it runs).
    std::optional<QFuture<WordWallPage::Drawn>> m_pagePicture;
    WordWallModel m_model;
    TextNode* m_title = nullptr;
    TextNode* m_levelLine = nullptr;
    TextNode* m_counts = nullptr;
    TextNode* m_pageLine = nullptr;
    WordWallPage* m_page = nullptr;
    ProgressChartView* m_chart = nullptr;
    QRectF m_chartPlace;
    ShapeNode* m_chartCard = nullptr;  // the chart's card until the chart shows
    bool m_bChartAsked = false;
    SimpleButtonExtended* m_previous = nullptr;
    SimpleButtonExtended* m_next = nullptr;
    ControlsPanel* m_controlsPanel = nullptr;
    // Each word's sound, loaded at its first tap.
    QHash<QString, SoundManager*> m_sounds;
    QString m_lastPlayed;
    bool m_bLeft = false;
};
