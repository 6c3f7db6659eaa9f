#pragma once
#include "game/IGameBackground.h"
#include "platform/Node.h"
#include <QString>

class ArtClip;
class ShapeNode;

// A game background: the screen filled with its main colour, with its drawn
// scenery on top (a band along the top of the screen, scaled to the screen's
// width, and one along the bottom). Its size is the screen's, whatever the
// scenery.
class QuizBackground : public Node, public IGameBackground
{
    Q_OBJECT
public:
    QuizBackground(quint32 mainColor, const QString& topArt, const QString& bottomArt,
                   QGraphicsItem* parent = nullptr);

    void Init(const Layout& layout) override;
    quint32 MainColor() const { return m_mainColor; }
    QRectF UnscaledBounds() const override;

private:
    quint32 m_mainColor;
    QString m_topArt;
    QString m_bottomArt;
    ShapeNode* m_fill = nullptr;
};

// The default background of every page: light blue sky with clouds and hills.
class QuizBkg2 : public QuizBackground
{
    Q_OBJECT
public:
    static constexpr quint32 COLOR_MAIN = 0x9CBCFF;
    static inline const QString NAME = QStringLiteral("QuizBkg2");
    explicit QuizBkg2(QGraphicsItem* parent = nullptr);
};

// A sunny beach: sky and sea along the top, warm sand below.
class QuizBkg3 : public QuizBackground
{
    Q_OBJECT
public:
    static constexpr quint32 COLOR_MAIN = 0xE9D1B2;
    static inline const QString NAME = QStringLiteral("QuizBkg3");
    explicit QuizBkg3(QGraphicsItem* parent = nullptr);
};
