// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <array>

class QLabel;
class QPainter;

// A label's short plain texts (numbers, commas, spaces) drawn from glyphs
// looked up once per character instead of a text layout per paint, which
// would cost more than everything else a mouse move repaints. Taken only
// where it gives exactly the pixels of the style's own text drawing, checked
// once over every pair of characters; otherwise the label paints as usual.
//
// Over a background of one colour the text is put together from pictures of
// each character at each fraction of a pixel it has been drawn at: the glyphs
// are blended one by one, so wherever no two of them touch the same pixel,
// the picture of the one that does is what drawing the whole text gives.
class TLabelText {
  public:
    // Forgets the check: the font, palette, size or scale may have changed.
    void Reset() { state_ = State::Unchecked; }

    // The label's text over the background (what lies under the label, in
    // device pixels), or a null image where that would not be exact.
    const QImage& Compose(const QLabel& label, const QImage& background);

  private:
    enum class State { Unchecked, Usable, Unusable };

    // One character drawn alone over the background's colour, its origin
    // kMargin logical pixels from the left plus a fraction of a device pixel.
    struct Piece {
        QImage image;  // the pixels the glyph changed, in the box of them
        QRect ink;     // that box, from the device pixel of the origin
        bool clipped = false;
    };

    bool Check(const QLabel& label, const QImage& background);
    bool Layout(const QString& text, QGlyphRun& run) const;
    void Paint(QPainter& painter, const QLabel& label, const QGlyphRun& run) const;
    const Piece& PieceAt(const QLabel& label, int letter, int sixtyFourths);
    // The text's glyphs from their pieces over a background of fill_; false
    // where two of them change one pixel, unless the truth gives that pixel.
    bool Assemble(const QLabel& label, const QString& text, QImage& into, const QImage* truth);

    State state_ = State::Unchecked;
    qreal ratio_ = 0;
    QRawFont font_;
    qreal baseline_ = 0;
    // Per character of kAlphabet: its glyph and advance.
    std::array<quint32, 16> glyphs_{};
    std::array<qreal, 16> advances_{};
    // Pieces over fill_ by letter and fraction; piecesExact_ once they agreed with the style.
    QHash<int, Piece> pieces_;
    QRgb fill_ = 0;
    bool piecesExact_ = false;
    // The last background seen and whether it is all one colour.
    qint64 backgroundKey_ = 0;
    bool plainBackground_ = false;
    QString composedText_;
    QImage composed_;
};
