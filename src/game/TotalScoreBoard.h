#pragma once
#include "platform/Node.h"
#include <QList>
#include <QPointer>

class ArtClip;
class BakedArtClip;
class TextNode;
class QAbstractAnimation;

// The score and stars of the results dialog: the accuracy counts up from 0 to
// its value as "NN%", then the earned stars pop in one after the other.
class TotalScoreBoard : public Node
{
    Q_OBJECT
public:
    static constexpr double COUNT_UP_SECONDS = 2.0;
    static constexpr qreal STAR_SPACING = 40;
    static constexpr qreal STAR_Y = 20;

    explicit TotalScoreBoard(int maxStars = 5, int oneStarScore = 0, QGraphicsItem* parent = nullptr);

    void SetScore(int score);

    // Stars earned by a score: whole part of (score - one-star score) /
    // (100 - one-star score) x (max - 1) + 1, not below 0 (nor above max).
    static int EarnedStars(int score, int maxStars = 5, int oneStarScore = 0);

    int ShownValue() const { return m_score; }
    QString ScoreText() const;
    int MaxStars() const { return m_nMaxStars; }
    // The back stars (always "off") and the front ones that light up.
    const QList<ArtClip*>& BackStars() const { return m_starsOffArray; }
    const QList<BakedArtClip*>& FrontStars() const { return m_starsArray; }
    int LitStars() const;

signals:
    // The count-up reached its value and the stars began to pop in.
    void CountUpFinished();

private:
    void ShowValue(int value, bool withPercent);
    void AnimateStars(int score);

    int m_nMaxStars;
    int m_oneStarScore;
    int m_score = 0;
    ArtClip* m_visual = nullptr;
    TextNode* m_scoreText = nullptr;
    QList<ArtClip*> m_starsOffArray;
    QList<BakedArtClip*> m_starsArray;
    QPointer<QAbstractAnimation> m_countUp;
};
