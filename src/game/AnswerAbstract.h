#pragma once
#include "game/IPuzzleAnswer.h"
#include "platform/ArtClip.h"
#include <QImage>

class TextNode;

// An answer button: a clip of the answer art (frames "idle", "right", "wrong",
// "pressed", text field m_text) showing one word.
//
// The button is drawn as one finished picture: the art's frame with the word
// on it, made once at the on-screen size and kept until the frame, the word or
// the size change. Moving it (fly-in, shake) only moves that picture, and the
// feedback pop and wobble draw the same picture scaled or offset, so nothing is
// rendered again while it moves. Any shadow is part of the art.
class AnswerAbstract : public ArtClip, public IPuzzleAnswer
{
    Q_OBJECT
    Q_PROPERTY(qreal pop READ Pop WRITE SetPop)
    Q_PROPERTY(qreal nudge READ Nudge WRITE SetNudge)

public:
    static inline const QString STATE_RIGHT = QStringLiteral("right");
    static inline const QString STATE_WRONG = QStringLiteral("wrong");
    static inline const QString STATE_PRESSED = QStringLiteral("pressed");
    static inline const QString FRAME_IDLE = QStringLiteral("idle");
    static inline const QString TEXT_FIELD = QStringLiteral("m_text");
    static constexpr int FONT_SIZE_MAX = 38;
    static constexpr int FONT_SIZE_MIN = 10;
    static constexpr qreal LETTER_SPACING = 2;

    explicit AnswerAbstract(const QString& artName, QGraphicsItem* parent = nullptr);
    ~AnswerAbstract() override;

    // IPuzzleAnswer
    void Init(const QString& artClass, int id, double unused1 = 0, double unused2 = 0) override;
    void SetMainPosition(QPointF point) override { m_mainPosition = point; }
    QPointF GetMainPosition() const override { return m_mainPosition; }
    void SetScale(double scale) override { Node::SetScale(scale); }
    void SetText(const QString& text) override;
    int GetID() const override { return m_ID; }
    double GetCenterOffset() const override { return 0; }
    QString GetText() const override;
    void SetState(const QString& state) override;
    bool IsAnswerActive() const override { return m_state != STATE_WRONG; }

    // Shows the word like SetText, but fits it only when it is first needed
    // (the button's picture is made or drawn, or its field is asked for): a
    // game's pages fit their words a page at a time while the child plays,
    // not all at the tap that starts the game.
    void SetTextFittedLater(const QString& text);
    // Fits now a word given to SetTextFittedLater (nothing when fitted):
    // before the button shows, so that its first picture is not followed by
    // a repaint for the fitted word.
    void FitTextNow();

    QString State() const { return m_state; }
    // The word's field, with the word fitted in it.
    TextNode* TextFieldNode();

    // Feedback drawing: scale of the picture around the button's origin, and
    // its sideways offset in art units.
    qreal Pop() const { return m_pop; }
    void SetPop(qreal pop);
    qreal Nudge() const { return m_nudge; }
    void SetNudge(qreal nudge);

    // Makes now the picture the button will show at its present size on its
    // scene's view, so that its first frame on screen makes none. False when
    // there is nothing to make (no view yet, or the picture is up to date).
    bool PrepareComposite();

    // Pictures made by all answer buttons so far (to check that moving makes none).
    static int CompositeCount();
    // Drops the pictures kept for a next page's buttons (once the game is over).
    static void ReleaseSparePictures();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void Pressed(AnswerAbstract* answer);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    const QImage& Composite(const QTransform& world, qreal dpr, QRectF* deviceRect);
    // Gives the picture's memory back for the next page's buttons.
    void ReleaseComposite();
    void PlayFeedback(const QString& state);
    void FitText();

    int m_ID = -1;
    QPointF m_mainPosition;
    QString m_state;
    TextNode* m_textField = nullptr;
    qreal m_pop = 1;
    qreal m_nudge = 0;
    QImage m_composite;
    QString m_compositeKey;
    QString m_pendingText;
    bool m_textPending = false;
};
