// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <array>

class QLabel;
class QPainter;

// A label's short plain texts (numbers, commas, spaces) drawn from glyphs
// looked up once per character instead of a text layout per paint, which
// would cost more than everything else a mouse move repaints. Taken only
// where it gives exactly the pixels of the style's own text drawing, checked
// once over every pair of characters; otherwise the label paints as usual.
class TLabelText {
  public:
    // Forgets the check: the font, palette, size or scale may have changed.
    void Reset() { state_ = State::Unchecked; }

    // Draws the label's text at its place over what the painter holds, or
    // does nothing and answers false when that would not be exact.
    bool Draw(QPainter& painter, const QLabel& label, const QImage& background);

  private:
    enum class State { Unchecked, Usable, Unusable };

    bool Check(const QLabel& label, const QImage& background);
    bool Layout(const QString& text, QGlyphRun& run) const;
    void Paint(QPainter& painter, const QLabel& label, const QGlyphRun& run) const;

    State state_ = State::Unchecked;
    qreal ratio_ = 0;
    QRawFont font_;
    qreal baseline_ = 0;
    // Per character of kAlphabet: its glyph and advance.
    std::array<quint32, 16> glyphs_{};
    std::array<qreal, 16> advances_{};
};
