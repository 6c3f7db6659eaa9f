/*
 * Shows a score as a number counting up, followed by a row of stars. The constructor lays unlit
 * stars in two layers at the same places; only the front layer is animated. SetScore runs a tween
 * that feeds ShowValue, and its finish shows the exact score, starts the stars through
 * AnimateStars and emits CountUpFinished.
 */
#include "game/TotalScoreBoard.h"
#include "platform/ArtClip.h"
#include "platform/BakedArtClip.h"
#include "platform/TextNode.h"
#include "platform/Tween.h"
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <cmath>

TotalScoreBoard::TotalScoreBoard(int maxStars, int oneStarScore, QGraphicsItem* parent)
    : Node(parent), m_nMaxStars(qMax(0, maxStars)), m_oneStarScore(oneStarScore)
{
    m_visual = new ArtClip(QStringLiteral("TotalScoreBoard"));
    AddChild(m_visual);
    m_scoreText = m_visual->TextField(QStringLiteral("m_scoreText"));
    ShowValue(0, false);
    for (int i = 0; i < m_nMaxStars; ++i) {
        // Centres the row on x = 0: five stars stand at -80, -40, 0, 40 and 80, four at -60, -20,
        // 20 and 60.
        const QPointF place((i - (m_nMaxStars - 1) / 2.0) * STAR_SPACING, STAR_Y);
        auto* back = new ArtClip(QStringLiteral("TotalScoreBoardStar"));
        back->GoToFrame(QStringLiteral("off"));
        back->setPos(place);
        AddChild(back);
        m_starsOffArray.append(back);
    }
    // The front stars above all the back ones, so a growing star covers its neighbours.
    for (int i = 0; i < m_nMaxStars; ++i) {
        auto* front = new BakedArtClip(QStringLiteral("TotalScoreBoardStar"));
        front->GoToFrame(QStringLiteral("off"));
        front->SetRestScale(1, 1);
        front->setPos(m_starsOffArray[i]->pos());
        AddChild(front);
        m_starsArray.append(front);
    }
}

int TotalScoreBoard::EarnedStars(int score, int maxStars, int oneStarScore)
{
    // A one-star score of 100 would make the divisor below zero, so this case is all or nothing.
    if (oneStarScore >= 100)
        return score >= 100 ? maxStars : 0;
    // With five stars and a one-star score of 0, a score of 80 gives 0.8 x 4 + 1 = 4.2, so 4
    // stars; 0 gives 1 and 100 gives 5. With a one-star score of 50, a score of 40 gives 0.2, so
    // none.
    const double n = double(score - oneStarScore) / (100 - oneStarScore) * (maxStars - 1) + 1;
    return qBound(0, int(std::floor(n)), maxStars);
}

QString TotalScoreBoard::ScoreText() const { return m_scoreText ? m_scoreText->GetText() : QString(); }

int TotalScoreBoard::LitStars() const
{
    int lit = 0;
    for (BakedArtClip* star : m_starsArray)
        lit += star->CurrentFrame() == QLatin1String("on");
    return lit;
}

void TotalScoreBoard::ShowValue(int value, bool withPercent)
{
    m_score = value;
    if (m_scoreText)
        m_scoreText->SetText(withPercent ? QStringLiteral("%1%").arg(value) : QString::number(value));
}

void TotalScoreBoard::SetScore(int score)
{
    // A count-up still running would go on writing its own values over the new one's. The QPointer
    // turns null if the animation has been deleted, so the test holds after a finished run too.
    if (m_countUp)
        m_countUp->stop();
    ShowValue(0, false);
    // The value is held as a whole number: fractions of the tween are dropped.
    m_countUp = Tween::Value(
        this, 0.0, double(score), COUNT_UP_SECONDS, Ease::QuadOut,
        [this](const QVariant& v) { ShowValue(int(v.toDouble()), true); },
        [this, score] {
            ShowValue(score, true);
            // The stars are set to "on" before the signal goes out, so a listener already reads
            // the full count from LitStars.
            AnimateStars(score);
            emit CountUpFinished();
        });
}

void TotalScoreBoard::AnimateStars(int score)
{
    const int earned = EarnedStars(score, m_nMaxStars, m_oneStarScore);
    // EarnedStars never exceeds the maximum, which is also the number of front stars, so the index
    // stays in range.
    for (int i = 0; i < earned; ++i) {
        BakedArtClip* star = m_starsArray[i];
        // Almost invisible until its turn comes, though its frame is already "on".
        star->SetScale(0.01);
        star->setRotation(0);
        star->GoToFrame(QStringLiteral("on"));
        QAbstractAnimation* shrink = Tween::Step(star, "scale", 1.0, 0.5, Ease::Linear);
        if (i == 4) {  // the fifth star turns one full circle as it settles
            auto* together = new QParallelAnimationGroup;
            together->addAnimation(shrink);
            together->addAnimation(Tween::Step(star, "rotation", 360.0, 0.5, Ease::Linear));
            shrink = together;
        }
        // Each star grows for 0.2 s, waits 0.1 s and shrinks for 0.5 s. The next starts 0.3 s
        // after it, just as the shrinking begins; the fifth starts at 1.2 s and settles at 2.0 s.
        Tween::Sequence({Tween::Pause(0.3 * i), Tween::Step(star, "scale", 5.0, 0.2, Ease::BounceOut),
                         Tween::Pause(0.1), shrink});
    }
}
