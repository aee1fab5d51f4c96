// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LabelText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// What the position, extent and size labels show.
constexpr char16_t kAlphabet[] = u"0123456789-, x";
// The array ends in a zero that is no letter, hence the 1 taken off: 14 letters. A letter's index
// here is also its slot in the face's glyphs and advances.
constexpr int kLetters = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
static_assert(kLetters <= 16, "a face keeps glyphs and pieces for 16 letters");

// Room on each side of a character drawn alone, in logical pixels: ink that
// reaches an edge of it may have been cut off.
constexpr int kMargin = 8;

int LetterOf(QChar c) {
    for (int i = 0; i < kLetters; ++i)
        if (kAlphabet[i] == c.unicode()) return i;
    return -1;
}

// Every ordered pair of letters side by side: kerning between any two shows.
QString EveryPair() {
    QString text;
    for (int a = 0; a < kLetters; ++a)
        for (int b = 0; b < kLetters; ++b)
            text += QString(QChar(kAlphabet[a])) + QChar(kAlphabet[b]);
    return text;
}

// The label draws its text this way: a plain text label with nothing
// between its edge and the text, left-aligned on one line.
bool PlainLeftAligned(const QLabel& label) {
    // In a right-to-left layout a plain AlignLeft comes back as right, so such a label is refused.
    // AlignAbsolute is masked out below because it says nothing of the side.
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    return label.textFormat() != Qt::RichText && label.pixmap().isNull() && !label.wordWrap() &&
           label.margin() == 0 && label.indent() <= 0 && label.frameWidth() == 0 &&
           !(label.textInteractionFlags() &
             (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
           (align & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == Qt::AlignLeft;
}

// Where the style's text drawing puts the baseline of one line in a box of
// that height (as the painter lays out a line: leading first, rounded up).
qreal Baseline(const QFontMetricsF& metrics, Qt::Alignment align, int height) {
    const qreal top = qCeil(metrics.leading());
    const qreal lines = top + metrics.ascent() + metrics.descent();
    qreal offset = 0;
    if (align & Qt::AlignBottom)
        offset = height - lines;
    else if (align & Qt::AlignVCenter)
        offset = (height - lines) / 2;
    return offset + top + metrics.ascent();
}

bool AllOneColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != colour) return false;
    }
    return true;
}

QImage Blank(const QSize& size, qreal ratio, QRgb fill) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

}  // namespace

// Tries the cheapest way first: the picture it has, then new pieces in the columns that differ,
// then all pieces, then a glyph run drawn by the painter. A null result leaves the text to the
// caller. The reference is to a member, so the next call may change what it shows.
const QImage& TLabelText::Compose(const QLabel& label, const QImage& background, QRect* changed) {
    static const QImage kNone;
    QRect unused;
    QRect& differs = changed ? *changed : unused;
    // Everything counts as changed until a path below proves less, so a return that does not touch
    // this reports the whole image.
    differs = background.rect();
    if (background.isNull() || background.format() != QImage::Format_RGB32) return kNone;
    const qreal ratio = background.devicePixelRatio();
    const QRgb fill = background.pixel(0, 0);
    // Pieces and check hold for one ratio and one fill colour, taken from the background's first
    // pixel; another of either needs another face.
    if (state_ != State::Unchecked && (face_->ratio != ratio || face_->fill != fill))
        state_ = State::Unchecked;
    if (state_ == State::Unchecked) {
        // placed_ points into the old face's pieces, which may go with it. A null composed_ keeps
        // the code below from comparing against them.
        composed_ = {};
        face_ = FaceFor(label, ratio, fill);
        state_ = face_->usable ? State::Usable : State::Unusable;
    }
    if (state_ != State::Usable || !PlainLeftAligned(label)) return kNone;
    Face& face = *face_;
    const QString text = label.text();
    if (background.cacheKey() != backgroundKey_) {
        backgroundKey_ = background.cacheKey();
        composed_ = {};
        // The soft edges of a piece are already blended with the fill colour, so pieces fit only a
        // background that has this colour in every pixel.
        plainBackground_ = AllOneColour(background, fill);
    } else if (!composed_.isNull() && text == composedText_) {
        differs = {};
        return composed_;
    }
    composedText_ = text;
    // The text being put together, in the room the one before it left.
    std::vector<Placed>& placed = placing_;
    if (plainBackground_ && face.piecesExact &&
        Place(face, label, text, background.height(), placed)) {
        // Only the columns where the pieces differ are put together again:
        // a new position mostly changes a digit or two.
        if (!composed_.isNull() && placedValid_) {
            // From "12, 40" to "13, 40" only the second character differs, so only the columns its
            // old and new pieces cover are redone.
            const auto [left, right] = Differing(placed_, placed);
            const int from = std::max(left, 0);
            const int to = std::min(right, composed_.width());
            // Texts can differ without a visible change: a space added at the end has no ink, and
            // the range comes back empty.
            if (to <= from) {
                std::swap(placed_, placed);
                differs = {};
                return composed_;
            }
            auto* into = reinterpret_cast<QRgb*>(composed_.bits());
            const auto* under = reinterpret_cast<const QRgb*>(background.constBits());
            const qsizetype intoStride = composed_.bytesPerLine() / 4;
            const qsizetype underStride = background.bytesPerLine() / 4;
            for (int y = 0; y < composed_.height(); ++y) {
                // The background goes back first, which wipes the old characters. Assemble then
                // gets all the pieces, not just the new ones, since an unchanged neighbour may
                // reach into these columns.
                std::memcpy(into + y * intoStride + from, under + y * underStride + from,
                            (to - from) * sizeof(QRgb));
            }
            // A failure here leaves the columns half drawn; the full copy of the background below
            // replaces them.
            if (Assemble(face, placed, composed_, from, to)) {
                std::swap(placed_, placed);
                differs = QRect(from, 0, to - from, composed_.height());
                return composed_;
            }
        }
        composed_ = background.copy();
        placedValid_ = Assemble(face, placed, composed_, 0, composed_.width());
        if (placedValid_) {
            std::swap(placed_, placed);
            return composed_;
        }
    }
    // From here on placed_ no longer describes composed_, so the next text must not be compared
    // with it.
    placedValid_ = false;
    QGlyphRun run;
    if (!Layout(face, text, run)) {
        // Left in place, the old picture would be returned for this text on the next call, as
        // composedText_ already names it.
        composed_ = {};
        return kNone;
    }
    composed_ = background.copy();
    QPainter painter(&composed_);
    Paint(face, painter, label, run);
    return composed_;
}

std::shared_ptr<TLabelText::Face> TLabelText::FaceFor(const QLabel& label, qreal ratio, QRgb fill) {
    // Labels alike share their check and their pieces: the check draws every
    // pair of characters twice, which several labels at every start would feel.
    static QHash<QString, std::weak_ptr<Face>> faces;
    // All that the check and the pieces depend on has to be in the key, or unlike labels would
    // share a face. The width is left out because the text starts at the left edge whatever the
    // width.
    const QString key = QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(label.font().key())
                            .arg(label.palette().brush(label.foregroundRole()).color().rgba())
                            .arg(label.isEnabled())
                            .arg(label.height())
                            .arg(int(label.alignment()))
                            .arg(int(label.layoutDirection()))
                            .arg(ratio)
                            .arg(fill)
                            .arg(quintptr(label.style()));
    std::weak_ptr<Face>& known = faces[key];
    // A face found unusable is shared as well, so a failed check is not repeated while a label
    // still holds its face. The weak pointers let a face go with its last label.
    if (std::shared_ptr<Face> face = known.lock()) return face;
    auto face = std::make_shared<Face>();
    face->ratio = ratio;
    face->fill = fill;
    face->usable = Check(*face, label);
    known = face;
    return face;
}

// Fills the face and then proves it: the style and Paint each draw the same probe, and a single
// differing pixel makes the face unusable.
bool TLabelText::Check(Face& face, const QLabel& label) {
    if (!PlainLeftAligned(label)) return false;
    face.font = QRawFont::fromFont(label.font());
    if (!face.font.isValid()) return false;
    for (int i = 0; i < kLetters; ++i) {
        const QList<quint32> glyph = face.font.glyphIndexesForString(QString(QChar(kAlphabet[i])));
        // Each letter needs exactly one glyph of its own; index 0 is the font's sign for a missing
        // character.
        if (glyph.size() != 1 || glyph[0] == 0) return false;
        face.glyphs[i] = glyph[0];
        // These advances know no kerning. A font that kerns any of the pairs visibly therefore
        // fails the comparison below.
        face.advances[i] = face.font.advancesForGlyphIndexes(glyph)[0].x();
    }
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    face.baseline = Baseline(QFontMetricsF(label.font()), align, label.height());

    // The style's drawing and this one of every pair, over one colour.
    const QString probe = EveryPair();
    QGlyphRun run;
    if (!Layout(face, probe, run)) return false;
    // The last position is where the last glyph starts, so 64 more logical pixels make room for
    // the glyph itself.
    const QSize size(qCeil(run.positions().back().x()) + 64, label.height());
    const QRgb fill = face.fill;
    QImage expected = Blank(size, face.ratio, fill);
    {
        QPainter painter(&expected);
        painter.setFont(label.font());
        label.style()->drawItemText(&painter, QRect(QPoint(), size), static_cast<int>(align),
                                    label.palette(), label.isEnabled(), probe,
                                    label.foregroundRole());
    }
    QImage drawn = Blank(size, face.ratio, fill);
    {
        QPainter painter(&drawn);
        Paint(face, painter, label, run);
    }
    if (drawn != expected) return false;

    // Pieces are cut as texts need them: checking them all here would draw
    // hundreds at every start. Whole device pixels only: a fraction of a
    // logical pixel is not one of a device pixel.
    face.piecesExact = face.ratio == std::floor(face.ratio);
    return true;
}

// Sets glyphs side by side in logical pixels, by advance alone, at y 0; Paint adds the baseline.
// One character outside the alphabet refuses the whole text and leaves run as it was.
bool TLabelText::Layout(const Face& face, const QString& text, QGlyphRun& run) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const int letter = LetterOf(c);
        if (letter < 0) return false;
        glyphs.push_back(face.glyphs[letter]);
        positions.push_back({x, 0});
        x += face.advances[letter];
    }
    run.setRawFont(face.font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return true;
}

// Draws a letter once for each 64th of a device pixel it can start at and keeps the result in the
// face. Placed holds the piece's address, so a stored piece must stay where it is.
const TLabelText::Piece& TLabelText::PieceAt(Face& face, const QLabel& label, int letter,
                                             int sixtyFourths) {
    // Letter 3 at 16 sixty-fourths has key 3 * 64 + 16 = 208; sixtyFourths must stay below 64 or
    // the key falls to the next letter.
    const int key = letter * 64 + sixtyFourths;
    std::optional<Piece>& known = face.pieces[key];
    if (known) return *known;
    const int width = kMargin + qCeil(face.advances[letter]) + kMargin;
    QImage alone = Blank(QSize(width, label.height()), face.ratio, face.fill);
    QGlyphRun run;
    run.setRawFont(face.font);
    run.setGlyphIndexes({face.glyphs[letter]});
    // The shift is in device pixels and the position in logical ones: 32 sixty-fourths at ratio 2
    // give 32 / 128 = 0.25 logical, half a device pixel.
    run.setPositions({{kMargin + sixtyFourths / (64.0 * face.ratio), 0}});
    {
        QPainter painter(&alone);
        Paint(face, painter, label, run);
    }
    Piece piece;
    for (int y = 0; y < alone.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x)
            if (row[x] != face.fill) piece.ink |= QRect(x, y, 1, 1);
    }
    // A space has no ink and keeps a null image; it still takes its place in the text, and the
    // later steps pass over it.
    if (!piece.ink.isNull()) {
        // Only the sides count as clipped: the picture is as high as the label, which cuts the
        // text at the same rows.
        piece.clipped = piece.ink.left() == 0 || piece.ink.right() == alone.width() - 1;
        piece.image = alone.copy(piece.ink);
    }
    // Now relative to the glyph's origin: at ratio 2 the margin is 16 device pixels, so ink found
    // at column 17 starts at 1. Ink left of the origin gets a negative value. The copy above
    // needed the old coordinates.
    piece.ink.translate(-qRound(kMargin * face.ratio), 0);
    return known.emplace(std::move(piece));
}

bool TLabelText::Place(Face& face, const QLabel& label, const QString& text, int height,
                       std::vector<Placed>& into) {
    into.clear();
    into.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const int letter = LetterOf(c);
        if (letter < 0) return false;
        const qreal device = x * face.ratio;
        // With an advance of 7.25 at ratio 1 the third character starts at 14.5: whole is 14 and
        // the rest 32 sixty-fourths.
        const int whole = qFloor(device);
        const qreal fraction = (device - whole) * 64;
        const int sixtyFourths = qRound(fraction);
        // Advances are in 64ths of a pixel; anything else is no longer exact.
        if (std::abs(fraction - sixtyFourths) > 1e-9 || sixtyFourths == 64) return false;
        const Piece& piece = PieceAt(face, label, letter, sixtyFourths);
        // Such a text is left to the glyph run. What into holds by then is of no use, and the next
        // call clears it.
        if (piece.clipped || piece.image.height() > height) return false;
        into.push_back({&piece, whole + piece.ink.left()});
        x += face.advances[letter];
    }
    return true;
}

std::pair<int, int> TLabelText::Differing(const std::vector<Placed>& before,
                                          const std::vector<Placed>& after) {
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
    std::size_t sameAtEnd = 0;
    // Taking same off both sizes keeps the common end from running into the common start: from
    // "11" to "1" the start takes one character, nothing is left for the end, and the second 1 is
    // the difference.
    while (sameAtEnd < before.size() - same && sameAtEnd < after.size() - same &&
           before[before.size() - 1 - sameAtEnd] == after[after.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    // Without any ink among the differing characters these stay as they are, left above right,
    // which the caller reads as an empty range.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (const auto* text : {&before, &after}) {
        for (std::size_t i = same; i < text->size() - sameAtEnd; ++i) {
            const Placed& one = (*text)[i];
            if (one.piece->image.isNull()) continue;
            left = std::min(left, one.left);
            right = std::max(right, one.left + one.piece->image.width());
        }
    }
    return {left, right};
}

// Puts the pieces in by copying, with no blending. Where two of them have ink in the same pixel a
// copy would be wrong, so it returns false, with into partly drawn. The columns in the clip must
// hold the plain background beforehand.
bool TLabelText::Assemble(const Face& face, const std::vector<Placed>& placed, QImage& into,
                          int clipLeft, int clipRight) {
    auto* const bits = reinterpret_cast<QRgb*>(into.bits());
    const qsizetype stride = into.bytesPerLine() / 4;
    // From this column on no glyph drawn so far changed a pixel.
    int inkEnd = 0;
    for (const Placed& one : placed) {
        const Piece& piece = *one.piece;
        const int left = one.left;
        // Columns counted within the piece: one 6 wide at column 20, clipped to 22 up to 24, gives
        // first 2 and last 4. An inkless piece has width 0 and drops out below.
        const int first = std::max(0, clipLeft - left);
        const int last = std::min(piece.image.width(), clipRight - left);
        if (first >= last) continue;
        // Where no earlier glyph reaches, the piece's box goes in whole.
        const int shared = std::clamp(inkEnd - left, first, last);
        for (int y = 0; y < piece.image.height(); ++y) {
            const int intoY = piece.ink.top() + y;
            const auto* from = reinterpret_cast<const QRgb*>(piece.image.constScanLine(y));
            QRgb* to = bits + intoY * stride + left;
            for (int column = first; column < shared; ++column) {
                if (from[column] == face.fill) continue;
                if (to[column] != face.fill) return false;
                to[column] = from[column];
            }
            if (shared < last)
                std::memcpy(to + shared, from + shared, (last - shared) * sizeof *to);
        }
        // A wide earlier piece can reach further right than this one, so the end never moves back.
        inkEnd = std::max(inkEnd, left + last);
    }
    return true;
}

// The check, the pieces and whole texts are all drawn here, so what the check proves of this
// drawing holds for the other two. A change made for one of them alone would break that.
void TLabelText::Paint(const Face& face, QPainter& painter, const QLabel& label,
                       const QGlyphRun& run) {
    if (run.glyphIndexes().isEmpty()) return;
    painter.setPen(QPen(label.palette().brush(label.foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(0, face.baseline), run);
}
