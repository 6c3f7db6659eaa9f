#pragma once
#include <QList>
#include <QPointF>
#include <QSizeF>

class Node;
class Settings;
class TextNode;
struct TextFormat;

// One cell of a button grid: its centre (from the area's top-left corner),
// its column and row, and the scale that makes the metrics art fit the cell.
struct PositionInGrid
{
    double x = 0;
    double y = 0;
    int m_column = 0;
    int m_row = 0;
    double m_scale = 1;
};

// Screen metrics and scaling rules. All art is drawn for a portrait screen
// 320 px wide; the main scale maps it to the device.
class Layout
{
public:
    explicit Layout(Settings* settings = nullptr) : m_pSet(settings) {}

    // The smallest text a parent reads with ease and the smallest target a
    // child's finger hits, in px on the 320 px wide reference screen; on
    // other screens they scale with the main scale.
    static constexpr double READABLE_TEXT_PX = 11;
    static constexpr double FINGER_PX = 44;
    double ReadableTextSize() const { return READABLE_TEXT_PX * m_mainScale; }
    double FingerSize() const { return FINGER_PX * m_mainScale; }

    void Update(QSizeF size);

    QPointF center() const { return m_screenCenter; }
    QSizeF size() const { return m_screenSize; }
    int AspectRatio() const { return m_aspectRatio; }

    double GetMainScale(bool reduceOn43 = true) const;
    void AdjustToScale(Node* node, bool reduceOn43 = false, double factor = 1) const;
    void AdjustToScaleRelativeToScreenWidth(Node* node, double ratio) const;
    void AdjustDialogBoxScale(Node* node, double ratio = 0.8) const;
    QPointF GetProgressMeterSize() const;
    QPointF GetProgressMeterPosition() const;

    // Fixed text styles of the list screens; a size of 0 means the default
    // (screen height / 35, / 25 and / 20).
    TextFormat GetGridHeaderTextFormat(double size = 0) const;
    TextFormat GetGridMainTextFormat(double size = 0) const;
    // A title (style 1) or status line (styles 2 to 4) across the screen's top; caller owns it.
    TextNode* GetGridPageTextField(int style = 1, double size = 0) const;

    static void AdjustToScaleRelativeToX(Node* node, double ratio, double width);
    static void AdjustToScaleRelativeToY(Node* node, double ratio, double height);
    static void AdjustScaleToFit(QSizeF box, Node* node, double factor);
    // Scales the node to fill the area less `margin` on each axis (keeping its
    // shape) and puts it at `centre`, raised by half the margin.
    static void PlaceElement(Node* node, QSizeF areaSize, QPointF centre, double margin = 0.2);
    static QList<PositionInGrid> SetAllowedWordPositionsArray4(int columns, int rows, QSizeF area,
                                                               QPointF margin, Node* metricsArt);
    static QList<PositionInGrid> SetAllowedWordPositionsArray3(int columns, int rows, Node* area,
                                                               QPointF margin, Node* metricsArt);

    // Aspect class (133, 150 or 167) of a raw aspect height / width x 100.
    static int AspectClass(int rawAspect);

private:
    Settings* m_pSet;
    QSizeF m_screenSize;
    QPointF m_screenCenter;
    int m_aspectRatio = 0;
    double m_mainScale = 1;
};
