#pragma once
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class TextNode;

// Chooses the font size a text is set at so that it fits a box, and remembers
// every choice. All the places that fit text (answer buttons, button labels,
// titles, dialog messages, grid cells) state their rules here. Fitting
// measures the text at several sizes, a full text layout each, and the same
// words come back on many pages and in every game: a text is measured only the
// first time its look, box and rules come together (UI thread only).
class TextFit
{
public:
    // How a text is held against its box and which sizes are tried.
    struct Rules
    {
        enum class Search {
            // A size at a time from the largest down: the first that fits.
            Stepwise,
            // From the largest down, each next size smaller by the share the
            // text is too large (at least 5 %), in whole sizes.
            Proportional,
        };
        // Sizes are tried from `largest` down to just above `floor`, at most
        // 101 of them; a text that fits at none is set at the first size not
        // tried: mostly the floor, never measured.
        qreal largest = 12;
        qreal floor = 0;
        // A size that fits is rounded down to a multiple of this.
        int step = 1;
        Search search = Search::Stepwise;
        // What share of the box's width a text on one line may take (a
        // multi-line text takes all of it).
        qreal oneLineWidthShare = 1;
        // Off: only the height is held against the box.
        bool limitWidth = true;
        // The measured height is taken this much larger.
        qreal heightFactor = 1;
        // Kept clear on every side of the box.
        qreal inset = 0;
        // How far the measured height may pass the box's.
        qreal heightTolerance = 0;
        // Stepwise: the largest size only with room to spare, and tried only
        // after the size below it fits.
        bool roomAtTop = false;
        // Stepwise: the search starts just above a size estimated from one
        // measurement at the largest (the text grows about in step with its
        // font), and runs again from the largest when the estimate was low.
        bool estimateStart = false;
    };

    // What a text measures at one font size.
    struct Extent
    {
        qreal width = 0;
        qreal height = 0;
        // The part of the width that does not grow with the font (letter spacing).
        qreal fixedWidth = 0;
    };
    using Measure = std::function<Extent(qreal size)>;

    // What is fitted: a key naming everything the measurements depend on
    // besides the size (text, face, weight, letter spacing, wrapping), the box
    // and whether the text may take several lines.
    struct Subject
    {
        QString key;
        QSizeF box;
        bool multiline = false;
    };

    struct Fit
    {
        qreal size = 0;
        bool fits = false;  // false: no size tried fits, `size` is the first one not tried
    };

    // The size for the subject under the rules: the one chosen before for the
    // same subject and rules, or found now with `measure`.
    static Fit Choose(const Subject& subject, const Rules& rules, const Measure& measure);

    // How a field's text is measured across.
    enum class Width {
        Layout,     // its laid-out text
        WidestRun,  // its widest word when it wraps (wrapping never keeps a word whole
                    // that is wider than the field), else its widest line
    };
    // Fits the field's text in its box (an auto-sized field: its box at the
    // largest size) and leaves its text format at the chosen size; the
    // default format is left to the caller.
    static Fit FitField(TextNode* field, const Rules& rules, Width width = Width::Layout);

    // `font` at the size at which every one of `lines` fits `room`: the font
    // as it is at `rules.largest`, else at the chosen pixel size.
    static QFont FitLines(const QFont& font, const QStringList& lines, QSizeF room, const Rules& rules);

    // The widest of the runs in `font`, with `letterSpacing` added after every character.
    static qreal WidestRun(const QFont& font, const QStringList& runs, qreal letterSpacing = 0);

    // Drops every fit remembered so far.
    static void Forget();
};
