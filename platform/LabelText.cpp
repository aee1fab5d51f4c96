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

namespace {

// What the position, extent and size labels show.
constexpr char16_t kAlphabet[] = u"0123456789-, x";
constexpr int kLetters = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;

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

const QImage& TLabelText::Compose(const QLabel& label, const QImage& background) {
    static const QImage kNone;
    if (background.isNull() || background.format() != QImage::Format_RGB32) return kNone;
    if (state_ != State::Unchecked && ratio_ != background.devicePixelRatio())
        state_ = State::Unchecked;
    if (state_ == State::Unchecked) {
        composed_ = {};
        state_ = Check(label, background) ? State::Usable : State::Unusable;
    }
    if (state_ != State::Usable || !PlainLeftAligned(label)) return kNone;
    const QString text = label.text();
    if (background.cacheKey() != backgroundKey_) {
        backgroundKey_ = background.cacheKey();
        composed_ = {};
        const QRgb fill = background.pixel(0, 0);
        plainBackground_ = AllOneColour(background, fill);
        if (plainBackground_ && fill != fill_) {
            pieces_.clear();
            fill_ = fill;
        }
    } else if (!composed_.isNull() && text == composedText_) {
        return composed_;
    }
    composedText_ = text;
    composed_ = background.copy();
    if (plainBackground_ && piecesExact_ && Assemble(label, text, composed_, nullptr))
        return composed_;
    QGlyphRun run;
    if (!Layout(text, run)) {
        composed_ = {};
        return kNone;
    }
    composed_ = background.copy();
    QPainter painter(&composed_);
    Paint(painter, label, run);
    return composed_;
}

bool TLabelText::Check(const QLabel& label, const QImage& background) {
    ratio_ = background.devicePixelRatio();
    if (!PlainLeftAligned(label)) return false;
    font_ = QRawFont::fromFont(label.font());
    if (!font_.isValid()) return false;
    for (int i = 0; i < kLetters; ++i) {
        const QList<quint32> glyph = font_.glyphIndexesForString(QString(QChar(kAlphabet[i])));
        if (glyph.size() != 1 || glyph[0] == 0) return false;
        glyphs_[i] = glyph[0];
        advances_[i] = font_.advancesForGlyphIndexes(glyph)[0].x();
    }
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    baseline_ = Baseline(QFontMetricsF(label.font()), align, label.height());

    // The style's drawing and this one of every pair, over one colour.
    const QString probe = EveryPair();
    QGlyphRun run;
    if (!Layout(probe, run)) return false;
    const QSize size(qCeil(run.positions().back().x()) + 64, label.height());
    const QRgb fill = background.isNull() ? qRgb(255, 255, 255) : background.pixel(0, 0);
    QImage expected = Blank(size, ratio_, fill);
    {
        QPainter painter(&expected);
        painter.setFont(label.font());
        label.style()->drawItemText(&painter, QRect(QPoint(), size), static_cast<int>(align),
                                    label.palette(), label.isEnabled(), probe,
                                    label.foregroundRole());
    }
    QImage drawn = Blank(size, ratio_, fill);
    {
        QPainter painter(&drawn);
        Paint(painter, label, run);
    }
    if (drawn != expected) return false;

    // The same pairs from pieces, where no two glyphs meet: the pixels where
    // they do are taken from the style's drawing.
    pieces_.clear();
    fill_ = fill;
    piecesExact_ = ratio_ == std::floor(ratio_);
    if (piecesExact_) {
        QImage assembled = Blank(size, ratio_, fill);
        piecesExact_ = Assemble(label, probe, assembled, &expected) && assembled == expected;
    }
    return true;
}

bool TLabelText::Layout(const QString& text, QGlyphRun& run) const {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const int letter = LetterOf(c);
        if (letter < 0) return false;
        glyphs.push_back(glyphs_[letter]);
        positions.push_back({x, 0});
        x += advances_[letter];
    }
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return true;
}

const TLabelText::Piece& TLabelText::PieceAt(const QLabel& label, int letter, int sixtyFourths) {
    const int key = letter * 64 + sixtyFourths;
    const auto found = pieces_.constFind(key);
    if (found != pieces_.constEnd()) return *found;
    const int width = kMargin + qCeil(advances_[letter]) + kMargin;
    QImage alone = Blank(QSize(width, label.height()), ratio_, fill_);
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes({glyphs_[letter]});
    run.setPositions({{kMargin + sixtyFourths / (64.0 * ratio_), 0}});
    {
        QPainter painter(&alone);
        Paint(painter, label, run);
    }
    Piece piece;
    for (int y = 0; y < alone.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x)
            if (row[x] != fill_) piece.ink |= QRect(x, y, 1, 1);
    }
    if (!piece.ink.isNull()) {
        piece.clipped = piece.ink.left() == 0 || piece.ink.right() == alone.width() - 1;
        piece.image = alone.copy(piece.ink);
    }
    piece.ink.translate(-qRound(kMargin * ratio_), 0);
    return *pieces_.insert(key, piece);
}

bool TLabelText::Assemble(const QLabel& label, const QString& text, QImage& into,
                          const QImage* truth) {
    auto* const bits = reinterpret_cast<QRgb*>(into.bits());
    const qsizetype stride = into.bytesPerLine() / 4;
    const int width = into.width();
    qreal x = 0;
    // From this column on no glyph drawn so far changed a pixel.
    int inkEnd = 0;
    for (const QChar c : text) {
        const int letter = LetterOf(c);
        if (letter < 0) return false;
        const qreal device = x * ratio_;
        const int whole = qFloor(device);
        const qreal fraction = (device - whole) * 64;
        const int sixtyFourths = qRound(fraction);
        // Advances are in 64ths of a pixel; anything else is no longer exact.
        if (std::abs(fraction - sixtyFourths) > 1e-9 || sixtyFourths == 64) return false;
        const Piece& piece = PieceAt(label, letter, sixtyFourths);
        if (piece.clipped || piece.image.height() > into.height()) return false;
        const int left = whole + piece.ink.left();
        const int first = std::max(0, -left);
        const int last = std::min(piece.image.width(), width - left);
        // Where no earlier glyph reaches, the piece's box goes in whole.
        const int shared = std::clamp(inkEnd - left, first, std::max(first, last));
        for (int y = 0; y < piece.image.height(); ++y) {
            const int intoY = piece.ink.top() + y;
            const auto* from = reinterpret_cast<const QRgb*>(piece.image.constScanLine(y));
            QRgb* to = bits + intoY * stride + left;
            for (int column = first; column < shared; ++column) {
                if (from[column] == fill_) continue;
                if (to[column] != fill_) {
                    if (!truth) return false;
                    to[column] = truth->pixel(left + column, intoY);
                    continue;
                }
                to[column] = from[column];
            }
            if (shared < last)
                std::memcpy(to + shared, from + shared, (last - shared) * sizeof *to);
        }
        inkEnd = std::max(inkEnd, left + piece.image.width());
        x += advances_[letter];
    }
    return true;
}

void TLabelText::Paint(QPainter& painter, const QLabel& label, const QGlyphRun& run) const {
    if (run.glyphIndexes().isEmpty()) return;
    painter.setPen(QPen(label.palette().brush(label.foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(0, baseline_), run);
}
