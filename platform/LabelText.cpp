// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LabelText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtMath>
#include <cmath>

namespace {

// What the position, extent and size labels show.
constexpr char16_t kAlphabet[] = u"0123456789-, x";
constexpr int kLetters = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;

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

QImage Blank(const QSize& size, qreal ratio, QRgb fill) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

}  // namespace

bool TLabelText::Draw(QPainter& painter, const QLabel& label, const QImage& background) {
    if (state_ != State::Unchecked && ratio_ != background.devicePixelRatio())
        state_ = State::Unchecked;
    if (state_ == State::Unchecked)
        state_ = Check(label, background) ? State::Usable : State::Unusable;
    if (state_ != State::Usable || !PlainLeftAligned(label)) return false;
    QGlyphRun run;
    if (!Layout(label.text(), run)) return false;
    Paint(painter, label, run);
    return true;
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
    return drawn == expected;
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

void TLabelText::Paint(QPainter& painter, const QLabel& label, const QGlyphRun& run) const {
    if (run.glyphIndexes().isEmpty()) return;
    painter.setPen(QPen(label.palette().brush(label.foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(0, baseline_), run);
}
