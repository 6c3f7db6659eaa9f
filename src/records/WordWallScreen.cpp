#include "records/WordWallScreen.h"
#include "furniture/WordStateColours.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "media/SoundAsset.h"
#include "media/SoundManager.h"
#include "platform/ArtClip.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/TextNode.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "records/ProgressCharts.h"
#include "records/WordWallPage.h"
#include "ui/AppDataStore.h"
#include "ui/Layout.h"
#include <QFutureWatcher>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {
// Tiles keep a finger's size on a phone and grow a little on bigger screens,
// so a tablet shows more words a page rather than bigger ones.
constexpr qreal TILE_WIDTH = 72;
constexpr qreal TILE_HEIGHT = 48;
constexpr qreal MAX_TILE_GROWTH = 1.6;

TextNode* MakeLine(Node* parent, qreal width, qreal size, quint32 color, const QString& font)
{
    auto* line = new TextNode;
    line->SetSelectable(false);
    TextFormat format;
    format.font = font;
    format.size = size;
    format.bold = true;
    format.color = color;
    format.align = TextFormat::Align::Center;
    line->SetDefaultTextFormat(format);
    line->SetFieldSize(width, size * 1.5);
    parent->AddChild(line);
    return line;
}
}  // namespace

WordWallScreen::WordWallScreen(RecordsServices services)
    : IMobileView(services.ui), m_services(std::move(services))
{
    // The tiles' face is registered on a worker while the words are read.
    Fonts::WarmUpAsync({Fonts::QUIZ_WORD});
    const QString chosen = m_ui.state ? m_ui.state->SelectedLevelKey() : QString();
    m_levelKey = m_services.data.levels && m_services.data.levels->GetLevelByKey(chosen) ? chosen
                                                                                       : LevelData::ALL_LEVELS_KEY;
    // The words are read on a worker while the screen is built.
    m_reading = WordWallReading(m_services.data, m_ui.state ? m_ui.state->CurrentProfileId() : 1, m_levelKey,
                                AnswerLog::LocalDay(Clock::WallNow()));
    BuildLayout();
    // The first page drawn on a worker once its words are read, for the
    // window's pixels as they are when the wall fills it unscaled.
    if (const QFuture<QList<PracticeQueries::WordTile>> tiles = m_reading.TilesRead(); tiles.isValid()) {
        const WordWallPage::Grid grid = m_page->GetGrid();
        const int pageSize = grid.columns * grid.rows;
        const qreal scale = std::max(1.0, qGuiApp->devicePixelRatio());
        const QPointF origin = m_page->pos() * scale;
        m_pagePicture = QFuture<QList<PracticeQueries::WordTile>>(tiles).then(
            WordWallReading::Pool(), [grid, pageSize, scale, origin](const QList<PracticeQueries::WordTile>& read) {
                return WordWallPage::Picture(read.mid(0, pageSize), grid, scale, origin);
            });
    }
    connect(&m_model, &WordWallModel::Changed, this, &WordWallScreen::ShowModel);
    // What it shows follows the log and the lists while it is up.
    if (DataEvents* events = m_services.data.Events()) {
        connect(events, &DataEvents::AnswerLogged, this, &WordWallScreen::Init);
        connect(events, &DataEvents::CustomWordsChanged, this, &WordWallScreen::Init);
        connect(events, &DataEvents::CustomListRenamed, this, &WordWallScreen::Init);
    }
}

WordWallScreen::~WordWallScreen() = default;

void WordWallScreen::BuildLayout()
{
    const QSizeF screen = m_ui.layout ? m_ui.layout->size() : QSizeF(320, 480);
    const qreal W = screen.width(), H = screen.height();
    const qreal s = W / 320;

    auto* bkg = new ShapeNode;
    bkg->FillRect(QRectF(QPointF(), screen), QColor(0x4A, 0x85, 0xFF));
    AddChild(bkg);
    if (m_ui.layout) {
        m_title = m_ui.layout->GetGridPageTextField();
        m_title->SetText(TITLE);
        AddChild(m_title);
    }
    const QString levelName =
        m_services.data.levels ? m_services.data.levels->ResultsLogName(m_levelKey) : QStringLiteral("All Levels");
    m_levelLine = MakeLine(this, W, std::max(11.0, H * 0.03), 0xFFFFFF, QStringLiteral("Arial Rounded MT Bold"));
    m_levelLine->SetText(levelName);
    m_levelLine->setPos(0, H * 0.085);
    // The counts share one line: its size follows the width.
    m_counts = MakeLine(this, W, std::max(11.0, std::min(H * 0.026, W / 28)), 0xFFFFFF,
                        QStringLiteral("Arial Rounded MT Bold"));
    m_counts->setPos(0, H * 0.125);

    m_controlsPanel = new ControlsPanel(this);
    m_controlsPanel->Init({QStringLiteral("homeButton_auto"), QStringLiteral("moreAppsButton")});
    AddChild(m_controlsPanel);
    m_controlsPanel->PlaceAtBottom();
    const qreal panelTop = m_controlsPanel->Background()
                               ? m_controlsPanel->y() - m_controlsPanel->Background()->DisplayedHeight() / 2
                               : H * 0.9;

    // From the bottom up: the chart over the panel, the pager over the
    // chart, and the tiles fill what is left under the counts.
    m_previous = new SimpleButtonExtended(ControlsPanel::BUTTON_ART, QStringLiteral("Back"), QStringLiteral("previous"));
    m_next = new SimpleButtonExtended(ControlsPanel::BUTTON_ART, QStringLiteral("Next"), QStringLiteral("next"));
    qreal pagerHeight = 44;
    for (SimpleButtonExtended* arrow : {m_previous, m_next}) {
        if (m_ui.layout)
            m_ui.layout->AdjustToScale(arrow, false, 0.85);
        pagerHeight = std::max(pagerHeight, arrow->DisplayedHeight());
        AddChild(arrow);
    }
    const qreal gap = H * 0.015;
    const qreal chartHeight = std::max(90.0, H * 0.2);
    const qreal chartTop = panelTop - gap - chartHeight;
    const qreal pagerY = chartTop - gap - pagerHeight / 2;
    const qreal tilesTop = H * 0.175;
    const QRectF tiles(W * 0.04, tilesTop, W * 0.92, pagerY - pagerHeight / 2 - gap - tilesTop);

    const qreal growth = std::clamp(s * 0.6, 1.0, MAX_TILE_GROWTH) * std::min(s, 1.0);
    const int columns = std::max(3, int(tiles.width() / (TILE_WIDTH * growth)));
    const int rows = std::max(2, int(tiles.height() / (TILE_HEIGHT * growth)));
    m_page = new WordWallPage(tiles.size(), columns, rows);
    m_page->setPos(tiles.topLeft());
    AddChild(m_page);
    m_model.SetPageSize(columns * rows);
    connect(m_page, &WordWallPage::TileTapped, this, &WordWallScreen::PlayWord);
    connect(m_page, &WordWallPage::Swiped, this, [this](int direction) {
        direction < 0 ? m_model.Next() : m_model.Previous();
    });

    m_previous->setPos(W * 0.04 + m_previous->DisplayedWidth() / 2, pagerY);
    m_next->setPos(W * 0.96 - m_next->DisplayedWidth() / 2, pagerY);
    connect(m_next, &ArtButton::Released, this, [this] { m_model.Next(); });
    connect(m_previous, &ArtButton::Released, this, [this] { m_model.Previous(); });
    const qreal pageTextSize = std::max(11.0, std::min(H * 0.026, W / 24));
    m_pageLine = MakeLine(this, W * 0.5, pageTextSize, 0xFFFFFF, QStringLiteral("Arial Rounded MT Bold"));
    m_pageLine->setPos(W * 0.25, pagerY - pageTextSize * 0.75);

    // The chart's place holds its card until the chart is made after the
    // first frame; its module is read meanwhile on a worker.
    m_chartPlace = QRectF(W * 0.04, chartTop, W * 0.92, chartHeight);
    const ProgressChartTheme theme = ProgressCharts::Theme(m_chartPlace.size());
    m_chartCard = new ShapeNode;
    m_chartCard->FillRect(QRectF(QPointF(), m_chartPlace.size()), theme.card, 1.0, theme.radius);
    m_chartCard->setPos(m_chartPlace.topLeft());
    AddChild(m_chartCard);
    ProgressCharts::LoadInBackground();
    connect(m_page, &WordWallPage::FirstPainted, this, [this] {
        if (m_bChartAsked)
            return;
        m_bChartAsked = true;
        m_reading.StartDays();
        ProgressCharts::WhenLoaded(this, [this] {
            // And once the days are read.
            const QFuture<QList<PracticeQueries::ProgressDay>> days = m_reading.DaysRead();
            if (!days.isValid() || days.isFinished()) {
                MakeChart();
                return;
            }
            auto* watcher = new QFutureWatcher<QList<PracticeQueries::ProgressDay>>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
                watcher->deleteLater();
                MakeChart();
            });
            watcher->setFuture(days);
        });
    });
}

QList<PracticeQueries::ProgressDay> WordWallScreen::ChartDays() const
{
    const int profile = m_ui.state ? m_ui.state->CurrentProfileId() : 1;
    const int today = AnswerLog::LocalDay(Clock::WallNow());
    return m_services.data.Practice().ProgressDays(profile, m_levelKey, today);
}

void WordWallScreen::MakeChart()
{
    if (m_chart || m_bLeft)
        return;
    m_chart = ProgressCharts::Make(m_chartPlace.size(), this);
    const std::optional<QList<PracticeQueries::ProgressDay>> read = m_reading.TakeDays();
    m_chart->SetDays(read ? *read : ChartDays());
    m_chart->Item()->setPos(m_chartPlace.topLeft());
    delete m_chartCard;
    m_chartCard = nullptr;
}

void WordWallScreen::Init()
{
    if (m_bLeft)
        return;
    const int profile = m_ui.state ? m_ui.state->CurrentProfileId() : 1;
    const int today = AnswerLog::LocalDay(Clock::WallNow());
    // Before it is made, the chart takes its days when it is.
    if (m_chart)
        m_chart->SetDays(ChartDays());
    // The first time, the words the worker read; afterwards (something
    // changed) what was read ahead is out of date.
    if (std::optional<QList<PracticeQueries::WordTile>> read = m_reading.TakeTiles()) {
        m_model.SetTiles(*read);
        // The buttons' art drawn on workers too, now that the screen is in the view.
        ArtClip::PrerenderAllAsync(this);
        if (m_pagePicture && m_model.Page() == 0)
            m_page->SetTiles(m_model.PageTiles(), *m_pagePicture);
        m_pagePicture.reset();
        return;
    }
    m_reading.Drop();
    m_pagePicture.reset();
    m_model.SetTiles(m_services.data.Practice().LevelWords(profile, m_levelKey, today));
}

QString WordWallScreen::CountsText(const WordWallModel::Counts& c)
{
    return QStringLiteral("New %1  ·  Learning %2  ·  Known %3  ·  Due %4")
        .arg(c.fresh)
        .arg(c.learning)
        .arg(c.known)
        .arg(c.due);
}

void WordWallScreen::ShowModel()
{
    // Each count after a dot of its tiles' colour, so the line is the key.
    const WordWallModel::Counts c = m_model.GetCounts();
    using State = WordStateRule::State;
    auto item = [](State state, const QString& label, int n) {
        return QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;%2&nbsp;%3")
            .arg(WordStateFill(state).name(), label)
            .arg(n);
    };
    m_counts->SetHtmlText(QStringLiteral("<div align=\"center\">") + item(State::New, QStringLiteral("New"), c.fresh)
                          + QStringLiteral(" &nbsp; ") + item(State::Learning, QStringLiteral("Learning"), c.learning)
                          + QStringLiteral(" &nbsp; ") + item(State::Known, QStringLiteral("Known"), c.known)
                          + QStringLiteral(" &nbsp; ") + item(State::Due, QStringLiteral("Due"), c.due)
                          + QStringLiteral("</div>"));
    m_page->SetTiles(m_model.PageTiles());
    const bool paged = m_model.PageCount() > 1;
    m_pageLine->setVisible(paged);
    m_pageLine->SetText(QStringLiteral("Page %1 of %2").arg(m_model.Page() + 1).arg(m_model.PageCount()));
    m_previous->setVisible(paged && m_model.Page() > 0);
    m_next->setVisible(paged && m_model.Page() < m_model.PageCount() - 1);
}

void WordWallScreen::PlayWord(const PracticeQueries::WordTile& tile)
{
    if (tile.soundFile.isEmpty())
        return;
    m_lastPlayed = tile.soundFile;
    if (SoundManager* sounds = m_sounds.value(tile.soundFile)) {
        sounds->playSound(tile.soundFile);
        return;
    }
    // Loaded off the UI thread at the first tap, played when ready.
    const bool custom = m_levelKey.startsWith(QStringLiteral("custom"));
    auto* sounds = new SoundManager(custom ? Paths::StorageDirUrl() : WORD_SOUNDS_DIR, {tile.soundFile},
                                    custom ? SoundAsset::KIND_CUSTOM_SOUND : SoundAsset::KIND_SOUND, this);
    m_sounds.insert(tile.soundFile, sounds);
    const QString id = tile.soundFile;
    connect(sounds, &SoundManager::Settled, this, [this, sounds, id] {
        if (!m_bLeft)
            sounds->playSound(id);
    });
}

void WordWallScreen::CleanUp() { m_bLeft = true; }
