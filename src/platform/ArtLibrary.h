#pragma once
#include "platform/TextNode.h"
#include <QHash>
#include <QRectF>
#include <QStringList>
#include <functional>

class Node;
class QPainter;
class QSvgRenderer;
struct ArtSheet;

// A named text field or area inside an art item: its rectangle in the art's
// units and, for text, the format and wrapping the art gives it.
struct ArtField
{
    QString name;
    QString elementId;
    QRectF rect;
    TextFormat format;
    bool wrap = false;  // multi-line with word wrap
    QString text;       // wording that belongs to the art, shown when the field is made
};

// One art item indexed from an SVG file (see ArtLibrary for the file rules).
// Coordinates are the art's units with the art's origin at (0, 0).
class SvgArt
{
public:
    QString Name() const { return m_name; }
    QString File() const;
    QStringList FrameLabels() const { return m_frameLabels; }
    // Index of a frame label ("largest size" and "largest_size" both match
    // the id suffix "largest_size"); -1 when the art has no such frame.
    int FrameIndex(const QString& label) const;
    QStringList FieldNames() const;
    const ArtField* Field(const QString& name) const;
    // Drawn bounds of the background with the frame (-1: background only).
    QRectF Bounds(int frame) const;
    // Drawn bounds of the background and every frame.
    QRectF AllBounds() const;
    // Draws the background and the frame (or only the background for -1)
    // in art units onto the painter's current transform.
    void Render(QPainter* painter, int frame) const;
    // The same with another renderer of this art's file: a worker thread
    // draws with its own (see SheetData), never with the shared one.
    void Render(QPainter* painter, int frame, QSvgRenderer* renderer) const;
    // The SVG text of the art's file.
    QByteArray SheetData() const;

private:
    friend class ArtLibrary;
    friend struct ArtIndexer;
    struct Part
    {
        QString id;
        int frame;  // -1: background, drawn in every frame
        QRectF bounds;
    };
    void EnsureGeometry() const;

    QString m_name;
    ArtSheet* m_sheet = nullptr;
    QStringList m_frameLabels;
    QStringList m_frameIds;
    QString m_originId;
    mutable QList<Part> m_parts;  // document order
    mutable QList<ArtField> m_fields;
    mutable bool m_measured = false;
};

// The registry from art name to a factory of display nodes. Code asks for art
// by name only; it never names a file.
//
// Drawn art is SVG under art/ in the packaged files, indexed once on first
// need. In a file:
//  - An art item is a <g> whose id is the art name (no '.'), outside <defs>
//    and not inside another art item.
//  - Its frames are child <g>s with ids "<ArtName>.<frame label>"; a space in
//    a label is written '_' ("ProgressMeterElement_3.largest_size"). The first
//    frame in the file is shown first.
//  - Its named text fields and areas are <rect>s with ids "<ArtName>.<field>"
//    ("X.m_text", "X.m_settingsArea"). They are measured, never drawn, so a
//    file may outline them for its author. A text field's format is given with
//    text attributes on its rect: font-family (a font role), font-size,
//    font-weight (bold or >= 600), color (else fill) for the text colour, text-anchor
//    (start, middle, end), letter-spacing, and data-wrap="1" for wrapped
//    multi-line text. A field whose wording is part of the art (a note
//    printed on a dialog) carries it in data-text.
//  - Everything else in the item is its background, drawn in every frame.
//  - The art's units are the file's user units (one unit is one pixel of the
//    320 px wide design screen); the item's own transform and the file's
//    viewBox only place it on the sheet and do not matter.
//  - Registration: the art's (0, 0) is the centre of the drawn bounds of its
//    background and all its frames, so buttons and dialogs are placed by
//    their centre. An element with id "<ArtName>.origin" (a small circle, not
//    drawn) moves the origin to its centre instead.
//  - Text in art is not used: labels are text fields filled by code.
//  - The renderer has no clipping, masks or filters: draw soft shadows as
//    translucent shapes, and keep a background inside its screen rectangle,
//    since its drawn bounds are its size.
// Art with behaviour is a C++ class registered under its name; a registered
// class wins over drawn art of the same name (it usually draws that art).
class ArtLibrary
{
public:
    using Factory = std::function<Node*()>;

    static void Register(const QString& name, Factory factory);
    // A new node for the art (the caller owns it or gives it a parent);
    // nullptr, logged, for an unknown name.
    static Node* Create(const QString& name);
    static bool Has(const QString& name);
    // Every registered and drawn art name, sorted.
    static QStringList Names();

    // The drawn art of that name, or nullptr.
    static const SvgArt* FindSvgArt(const QString& name);
    // Adds one more SVG file to the index (tests, add-on art).
    static void AddArtFile(const QString& path);
    // The SVG files indexed so far (indexes every file first).
    static QStringList ArtFiles();
    // Reads and measures, on a worker thread, every art file not indexed yet,
    // and adds them to the library on the UI thread when done: for idle time
    // before a screen that needs many sheets, so that its first use finds
    // them ready. A file needed before then is indexed on the spot as usual.
    // `then` runs on the UI thread once the files are in (not after a reset,
    // nor when indexing ahead is already under way).
    static void IndexAheadAsync(std::function<void()> then = {});
    static bool IsIndexingAhead();
    // The UI thread draws art with one parsed renderer per file, made on the
    // first draw. A screen at rest that draws nothing new lets them go (the
    // next draw makes its file's again); one about to draw much starts them
    // on workers for the files of the art named, so that its first draw
    // finds them parsed.
    static void ReleaseRenderers();
    static void PrepareRenderersAsync(const QStringList& artNames);
    // Files with a renderer made or being made.
    static int RendererCount();
    // Tests: forgets every registered factory, added file and index, and the
    // rendered pictures, so the next use indexes the packaged art afresh. No
    // art node may be alive.
    static void ResetForTests();
};
