// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    // device pixels), or a null image where that would not be exact. Where
    // changed is given, it gets the device pixels in which the image differs
    // from the one composed before (all of it when that was another).
    const QImage& Compose(const QLabel& label, const QImage& background, QRect* changed = nullptr);
    // What the last Compose answered.
    const QImage& Composed() const { return composed_; }

  private:
    enum class State { Unchecked, Usable, Unusable };

    // One character drawn alone over the background's colour, its origin
    // kMargin logical pixels from the left plus a fraction of a device pixel.
    struct Piece {
        QImage image;  // the pixels the glyph changed, in the box of them
        QRect ink;     // that box, from the device pixel of the origin
        bool clipped = false;
    };

    // What the check found for labels of one font, colour, size and scale
    // over one background colour, and the pieces cut for them so far.
    struct Face {
        qreal ratio = 0;
        QRgb fill = 0;
        bool usable = false;
        QRawFont font;
        qreal baseline = 0;
        // Per character of kAlphabet: its glyph and advance.
        std::array<quint32, 16> glyphs{};
        std::array<qreal, 16> advances{};
        // By letter and fraction; where the scale allows them.
        bool piecesExact = false;
        // Where they stay: a text's placed pieces point at them.
        std::vector<std::optional<Piece>> pieces = std::vector<std::optional<Piece>>(16 * 64);
    };

    static std::shared_ptr<Face> FaceFor(const QLabel& label, qreal ratio, QRgb fill);
    static bool Check(Face& face, const QLabel& label);
    static bool Layout(const Face& face, const QString& text, QGlyphRun& run);
    static void Paint(const Face& face, QPainter& painter, const QLabel& label,
                      const QGlyphRun& run);
    static const Piece& PieceAt(Face& face, const QLabel& label, int letter, int sixtyFourths);
    // The text's glyphs from their pieces over a background of the face's
    // colour; false where two of them change one pixel.
    // A character of a text put together from pieces, and the device column
    // its piece's box starts at.
    struct Placed {
        const Piece* piece = nullptr;
        int left = 0;
        bool operator==(const Placed& other) const {
            return piece == other.piece && left == other.left;
        }
    };
    // The text's pieces, or false where its pieces would not give its pixels.
    static bool Place(Face& face, const QLabel& label, const QString& text, int height,
                      std::vector<Placed>& into);
    // The placed pieces over a background of the face's colour, in the
    // columns from clipLeft to clipRight; false where two change one pixel.
    static bool Assemble(const Face& face, const std::vector<Placed>& placed, QImage& into,
                         int clipLeft, int clipRight);
    // Where two texts' pieces differ, in device columns from left to right.
    static std::pair<int, int> Differing(const std::vector<Placed>& before,
                                         const std::vector<Placed>& after);

    State state_ = State::Unchecked;
    std::shared_ptr<Face> face_;
    // The last background seen and whether it is all one colour.
    qint64 backgroundKey_ = 0;
    bool plainBackground_ = false;
    QString composedText_;
    QImage composed_;
    // Of the composed text, where it was put together from pieces.
    std::vector<Placed> placed_;
    bool placedValid_ = false;
    std::vector<Placed> placing_;
};
