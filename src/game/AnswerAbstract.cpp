/*
 * Draws an answer button as one picture, the art's frame with the word on top, and shifts or
 * scales that picture for feedback. Both paint and PrepareComposite go through Composite, which
 * fits a waiting word and redraws only when its key has changed. SetState picks the frame and
 * starts tweens on the pop and nudge values that paint reads. A button that leaves its scene or is
 * destroyed hands its picture to a shared store for later buttons of that size. The store and the
 * picture counter are unlocked statics, so all buttons belong on one thread.
 */
#include "game/AnswerAbstract.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "platform/Tween.h"
#include "ui/TextFieldUtils.h"
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsSceneMouseEvent>
#include <QPropertyAnimation>
#include <QPainter>
#include <QtMath>

namespace {
int s_compositeCount = 0;
constexpr int PAD = ArtClip::PICTURE_PAD;
// Room around the art for the pop and the wobble, so they never draw outside
// the area the view repaints.
constexpr qreal POP_ROOM = 1.25;
// In art units. PlayFeedback goes no further than a nudge of 9 and a pop of 1.16, so both stay
// within these limits; larger feedback needs larger values here.
constexpr qreal NUDGE_ROOM = 12;
constexpr int SPARE_PICTURES = 8;

// Pictures of buttons that left the screen, kept for the next page's buttons
// (the same size on the same screen), so that showing a page allocates none.
QList<QImage>& SparePictures()
{
    static QList<QImage> spare;
    return spare;
}

// The picture comes with old or undefined pixels, so the caller must overwrite the whole of it.
QImage TakePicture(QSize size)
{
    QList<QImage>& spare = SparePictures();
    for (int i = 0; i < spare.size(); ++i)
        if (spare.at(i).size() == size)
            return spare.takeAt(i);
    return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

AnswerAbstract::~AnswerAbstract() { ReleaseComposite(); }

void AnswerAbstract::ReleaseSparePictures() { SparePictures().clear(); }

void AnswerAbstract::ReleaseComposite()
{
    if (!m_composite.isNull()) {
        // A full store drops its oldest picture: the ninth one pushes out the first.
        if (SparePictures().size() >= SPARE_PICTURES)
            SparePictures().removeFirst();
        m_composite.setDevicePixelRatio(1);
        SparePictures().append(std::move(m_composite));
        m_composite = QImage();
    }
    // With the old key left in place, Composite could find it matching and return the null
    // picture.
    m_compositeKey.clear();
}

AnswerAbstract::AnswerAbstract(const QString& artName, QGraphicsItem* parent) : ArtClip(artName, parent)
{
    if (HasField(TEXT_FIELD)) {
        m_textField = TextField(TEXT_FIELD);
        // The word is drawn into the button's picture (see paint), never on its own.
        m_textField->setOpacity(0);
    }
    GoToFrame(FRAME_IDLE);
    setAcceptedMouseButtons(Qt::LeftButton);
    SetCached(true);
}

// Clearing the state also lifts the lock that SetState puts on a wrong answer. Of the arguments
// only the id is used.
void AnswerAbstract::Init(const QString&, int id, double, double)
{
    m_ID = id;
    m_state.clear();
    GoToFrame(FRAME_IDLE);
}

void AnswerAbstract::SetText(const QString& text)
{
    m_textPending = false;
    m_pendingText.clear();
    if (!m_textField)
        return;
    TextFormat format = m_textField->GetDefaultTextFormat();
    // The spacing widens the word, so it must be in the format before FitText measures.
    format.letterSpacing = LETTER_SPACING;
    m_textField->SetDefaultTextFormat(format);
    m_textField->SetText(text);
    FitText();
    // Needs the fitted text's height, so it follows FitText. A text 34 high gets y = -(34 / 1.7) =
    // -20, which puts a little more than half of it above the origin.
    m_textField->setY(-(m_textField->TextHeight() / 1.7));
    update();
}

void AnswerAbstract::SetTextFittedLater(const QString& text)
{
    if (!m_textField)
        return;
    // A second call before the fitting replaces the waiting word. GetText answers the new word at
    // once, though the field still holds the former one.
    m_pendingText = text;
    m_textPending = true;
    update();
}

void AnswerAbstract::FitTextNow()
{
    if (m_textPending)
        SetText(QString(m_pendingText));  // SetText clears the pending word
}

TextNode* AnswerAbstract::TextFieldNode()
{
    FitTextNow();
    return m_textField;
}

void AnswerAbstract::FitText()
{
    // The size AutoAdjustFontSize gives from 38 down to 10 (a word that fits
    // not even at 10 is set at 9, where that search stops), found with fewer
    // measurements and remembered for every button of the same size after it.
    TextFit::Rules rules = TextFieldUtils::AutoAdjustRules(FONT_SIZE_MAX, FONT_SIZE_MIN);
    rules.estimateStart = true;
    TextFit::FitField(m_textField, rules);
    m_textField->SetDefaultTextFormat(m_textField->GetTextFormat());
}

QString AnswerAbstract::GetText() const
{
    if (m_textPending)
        return m_pendingText;
    return m_textField ? m_textField->GetText() : QString();
}

void AnswerAbstract::SetState(const QString& state)
{
    // Wrong is final until Init clears the state: any later state is dropped, with no change of
    // frame and no feedback.
    if (m_state == STATE_WRONG)
        return;
    m_state = state;
    GoToFrame(state);
    PlayFeedback(state);
}

// The tweens drive the Qt properties "pop" and "nudge", whose setters ask for a repaint. Each
// sequence ends at rest (pop 1, nudge 0), which takes paint back to its unscaled drawing. A state
// with no branch here moves nothing.
void AnswerAbstract::PlayFeedback(const QString& state)
{
    if (state == STATE_RIGHT) {
        // A happy jump: swell quickly, settle with a bounce.
        Tween::Sequence({Tween::StepFromTo(this, "pop", 1.0, 1.16, 0.12, Ease::QuadOut),
                         Tween::Step(this, "pop", 1.0, 0.5, Ease::BounceOut)});
    } else if (state == STATE_WRONG) {
        // A gentle head shake, and a small shrink that comes back.
        Tween::Sequence({Tween::StepFromTo(this, "nudge", 0.0, -9.0, 0.06, Ease::SineOut),
                         Tween::Step(this, "nudge", 8.0, 0.09, Ease::SineInOut),
                         Tween::Step(this, "nudge", -6.0, 0.09, Ease::SineInOut),
                         Tween::Step(this, "nudge", 3.0, 0.08, Ease::SineInOut),
                         Tween::Step(this, "nudge", 0.0, 0.07, Ease::SineIn)});
        // Runs beside the shake, as it changes another property. The shake's steps add up to 0.39
        // seconds and these to 0.4, so they end almost together.
        Tween::Sequence({Tween::StepFromTo(this, "pop", 1.0, 0.94, 0.1, Ease::QuadOut),
                         Tween::Step(this, "pop", 1.0, 0.3, Ease::QuadOut)});
    } else if (state == STATE_PRESSED) {
        Tween::Sequence({Tween::StepFromTo(this, "pop", 1.0, 0.93, 0.08, Ease::QuadOut),
                         Tween::Step(this, "pop", 1.0, 0.3, Ease::BounceOut)});
    }
}

void AnswerAbstract::SetPop(qreal pop)
{
    if (pop == m_pop)
        return;
    m_pop = pop;
    update();
}

void AnswerAbstract::SetNudge(qreal nudge)
{
    if (nudge == m_nudge)
        return;
    m_nudge = nudge;
    update();
}

int AnswerAbstract::CompositeCount() { return s_compositeCount; }

// Content from -100 to 100 across gives -100 * 1.25 - 12 - 2 = -139 to 139. The sides are
// multiplied outwards from the origin because the pop scales around it.
QRectF AnswerAbstract::boundingRect() const
{
    const QRectF c = ContentRect();
    return QRectF(QPointF(c.left() * POP_ROOM - NUDGE_ROOM, c.top() * POP_ROOM),
                  QPointF(c.right() * POP_ROOM + NUDGE_ROOM, c.bottom() * POP_ROOM))
        .adjusted(-2, -2, 2, 2);
}

// Presses count on the art's own area only, not on the extra room that boundingRect adds for the
// feedback.
QPainterPath AnswerAbstract::shape() const
{
    QPainterPath path;
    path.addRect(ContentRect());
    return path;
}

const QImage& AnswerAbstract::Composite(const QTransform& world, qreal dpr, QRectF* deviceRect)
{
    FitTextNow();
    const QRectF bounds = ContentRect();
    *deviceRect = QRectF(world.map(bounds.topLeft()) * dpr,
                         QSizeF(bounds.width() * world.m11(), bounds.height() * world.m22()) * dpr);
    // The small subtraction keeps a rounding error from costing a pixel: a width of 200.0000001
    // gives 200, while 200.3 gives 201. The minimum of 1 avoids an empty picture.
    const int w = qMax(1, qCeil(deviceRect->width() - 1e-6));
    const int h = qMax(1, qCeil(deviceRect->height() - 1e-6));
    const QString text = GetText();
    const qreal fontSize = m_textField ? m_textField->GetTextFormat().size : 0;
    const qreal textY = m_textField ? m_textField->y() : 0;
    // The key must name whatever changes the pixels; anything new that is drawn has to join it.
    // The position is left out, so a moved button keeps its picture. The word goes in last, since
    // a later arg would fill a "%1" inside it.
    const QString key =
        QStringLiteral("%1|%2|%3x%4@%5|%6|%7").arg(CurrentFrameIndex()).arg(fontSize).arg(w).arg(h).arg(dpr).arg(textY).arg(text);
    if (key == m_compositeKey)
        return m_composite;

    const QSize size(w + 2 * PAD, h + 2 * PAD);
    // At an unchanged size the button draws over its own picture; otherwise the old one goes to
    // the store before another is taken.
    if (m_composite.size() != size) {
        ReleaseComposite();
        m_composite = TakePicture(size);
    }
    // At ratio 1 the painter counts real pixels, as w, h and PAD do. The screen's ratio is set
    // once the painter has ended.
    m_composite.setDevicePixelRatio(1);
    {
        QPainter p(&m_composite);
        // The frame's shared picture replaces the whole picture, then the word goes on top.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(0, 0, SharedPicture(Art(), ArtName(), CurrentFrameIndex(), w, h));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (m_textField && !text.isEmpty()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // From here the painter works in art units: content 200 wide on 300 pixels is scaled
            // by 1.5, and its top left corner lands PAD pixels in from both edges.
            p.translate(PAD, PAD);
            p.scale(w / bounds.width(), h / bounds.height());
            p.translate(-bounds.topLeft());
            p.translate(m_textField->pos());
            p.setTransform(m_textField->transform(), true);
            // Calling paint directly passes over the field's opacity of 0, which only stops the
            // view from drawing the word a second time.
            m_textField->paint(&p, nullptr, nullptr);
        }
    }
    m_composite.setDevicePixelRatio(dpr);
    ++s_compositeCount;
    m_compositeKey = key;
    return m_composite;
}

// Works out the transform and pixel ratio that paint will meet on the scene's first view, so that
// paint finds the same key. A different scale later still means a new picture. The result comes
// from comparing the counter before and after.
bool AnswerAbstract::PrepareComposite()
{
    if (!Art() || ContentRect().isEmpty() || !scene() || scene()->views().isEmpty())
        return false;
    const QGraphicsView* view = scene()->views().constFirst();
    const QTransform world = deviceTransform(view->viewportTransform());
    // For a rotated or mirrored button paint uses no picture, so there is none to prepare.
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0)
        return false;
    const int before = s_compositeCount;
    QRectF device;
    Composite(world, view->viewport()->devicePixelRatioF(), &device);
    return s_compositeCount != before;
}

void AnswerAbstract::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!Art() || ContentRect().isEmpty())
        return;
    const QTransform world = painter->worldTransform();
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0) {
        // Rotated or mirrored: straight from the art, word on top.
        FitTextNow();
        ArtClip::paint(painter, option, widget);
        if (m_textField) {
            painter->save();
            painter->translate(m_textField->pos());
            painter->setTransform(m_textField->transform(), true);
            m_textField->paint(painter, option, widget);
            painter->restore();
        }
        return;
    }
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QRectF device;
    const QImage& picture = Composite(world, dpr, &device);

    painter->save();
    // The transform is already in the device rectangle, so it must not be applied again.
    painter->setWorldTransform(QTransform());
    if (m_pop == 1 && m_nudge == 0) {
        // At rest the picture lands on whole pixels and stays sharp: a left edge at 100.4 becomes
        // 100, less PAD for the picture's border. The division by dpr below offsets the painter's
        // own scaling by that ratio.
        const QPointF at(qRound(device.left()) - PAD, qRound(device.top()) - PAD);
        painter->drawImage(at / dpr, picture);
    } else {
        // The same picture, scaled around the button's origin and offset sideways.
        const QPointF origin = world.map(QPointF(0, 0)) * dpr;
        const QRectF padded = device.adjusted(-PAD, -PAD, PAD, PAD);
        // Distances from the origin grow with the pop: with the origin at 100 and an edge at 50, a
        // pop of 1.16 puts that edge at 100 - 50 * 1.16 = 42.
        QRectF target(origin + (padded.topLeft() - origin) * m_pop, padded.size() * m_pop);
        // Turns art units into device pixels: a nudge of -9 at scale 2 and ratio 1 moves the
        // picture 18 pixels to the left.
        target.translate(m_nudge * world.m11() * dpr, 0);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(target.topLeft() / dpr, target.size() / dpr), picture,
                           QRectF(QPointF(0, 0), QSizeF(picture.size())));
    }
    painter->restore();
}

void AnswerAbstract::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The signal goes out at the press, not the release, and in every state; a receiver that minds
    // wrong answers has to ask IsAnswerActive.
    event->accept();
    emit Pressed(this);
}

QVariant AnswerAbstract::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A button that leaves the screen gives its picture back.
    if (change == ItemSceneHasChanged && !value.value<QGraphicsScene*>())
        ReleaseComposite();
    return ArtClip::itemChange(change, value);
}
