// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImmediateFrame.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/WindowImage.h"
#include "platform/X11Put.h"

namespace {

TImmediateFrame* open = nullptr;

// QRect's own intersection and union are calls into Qt: these are inlined
// in the loops every move runs.
QRect Meet(const QRect& a, const QRect& b) {
    const int left = std::max(a.left(), b.left());
    const int top = std::max(a.top(), b.top());
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    return left <= right && top <= bottom ? QRect(QPoint(left, top), QPoint(right, bottom))
                                          : QRect();
}

QRect Join(const QRect& a, const QRect& b) {
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

qint64 Area(const QRect& r) {
    return qint64{r.width()} * r.height();
}

// Pixels a joined rectangle may hold beyond its parts' own.
constexpr qint64 kSlack = 64;

// What went to the window past Qt and is told to Qt a few frames later, in
// one: Qt keeps what was painted and not yet sent by it in a region whose
// every union costs more the more pieces it holds.
struct TOwed {
    QPointer<QWidget> window;
    std::vector<QRect> parts;  // each bounding what was sent near it, in the window
    int frames = 0;
};
TOwed owed;
constexpr int kFramesOwed = 16;
constexpr int kPartsOwed = 8;
// Parts this close are told as one.
constexpr int kNear = 32;

void SettleOwed() {
    if (owed.window && !owed.parts.empty()) {
        if (QBackingStore* store = owed.window->backingStore()) {
            QRegion parts;
            for (const QRect& part : owed.parts) parts += part;
            // Already in the image: marked painted, so that Qt's own copy gets it too.
            store->beginPaint(parts);
            store->endPaint();
            store->flush(parts, owed.window->windowHandle());
        }
    }
    owed = {};
}

// Qt answers an expose of the window from its own copy of it on the server,
// which lacks what was sent past Qt until that is told to Qt.
class TExposeWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose) SettleOwed();
        return false;
    }
};

void WatchExposes(QWindow* window) {
    static QPointer<TExposeWatch> watch;
    if (!watch) watch = new TExposeWatch(qApp);
    static constexpr char kWatched[] = "tessoraExposesWatched";
    if (window->property(kWatched).toBool()) return;
    window->setProperty(kWatched, true);
    window->installEventFilter(watch);
}

void Owe(QWidget* window, const TRects& sent) {
    if (owed.window != window) {
        SettleOwed();
        WatchExposes(window->windowHandle());
    }
    owed.window = window;
    for (const QRect& r : sent) {
        const auto near = std::find_if(owed.parts.begin(), owed.parts.end(), [&](const QRect& p) {
            return p.adjusted(-kNear, -kNear, kNear, kNear).intersects(r);
        });
        if (near != owed.parts.end()) {
            *near |= r;
        } else {
            owed.parts.push_back(r);
        }
    }
    if (++owed.frames >= kFramesOwed || owed.parts.size() > kPartsOwed) SettleOwed();
}

// Puts the painted parts of the window's image on screen past Qt; false
// where they must go through Qt.
bool PutPastQt(QWidget* window, QBackingStore* store, const TRects& painted) {
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (image == nullptr) return false;
    const int ratio = static_cast<int>(image->devicePixelRatio());
    TRects devicePixels;
    for (const QRect& r : painted) devicePixels.emplace_back(r.topLeft() * ratio, r.size() * ratio);
    if (!PutOnX11(window->windowHandle(), *image, devicePixels)) return false;
    Owe(window, painted);
    return true;
}

bool HidesWhatIsUnder(const QWidget* widget) {
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent)) return true;
    return widget->autoFillBackground() &&
           widget->palette().brush(widget->backgroundRole()).isOpaque() && widget->mask().isEmpty();
}

// Where the window's image may be written as the widgets' paint events would:
// a window on screen, its image of its size in whole device pixels.
QBackingStore* WritableStore(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (handle == nullptr || !handle->isExposed()) return nullptr;
    const qreal ratio = window->devicePixelRatio();
    if (ratio < 1 || ratio != std::floor(ratio)) return nullptr;
    QBackingStore* store = window->backingStore();
    if (store == nullptr || store->size() != window->size()) return nullptr;
    return store;
}

}  // namespace

TShowing ShowingOf(const QWidget* widget) {
    TShowing showing{widget->rect(), {}, {}};
    for (const QObject* child : widget->children()) {
        if (!child->isWidgetType()) continue;
        const auto* over = static_cast<const QWidget*>(child);
        if (over->isWindow() || !over->isVisible()) continue;
        (HidesWhatIsUnder(over) ? showing.opaqueCovers : showing.seeThroughCovers)
            .push_back(Meet(over->geometry(), showing.inside));
    }
    const QWidget* layer = widget;
    QPoint origin;  // the widget's top-left corner in layer's coordinates
    while (!layer->isWindow()) {
        const QWidget* parent = layer->parentWidget();
        origin += layer->pos();
        const QObjectList& children = parent->children();
        for (auto above = std::find(children.begin(), children.end(), layer) + 1;
             above < children.end(); ++above) {
            if (!(*above)->isWidgetType()) continue;
            const auto* sibling = static_cast<const QWidget*>(*above);
            if (sibling->isWindow() || !sibling->isVisible()) continue;
            const QRect over = Meet(sibling->geometry().translated(-origin), showing.inside);
            if (over.isEmpty()) continue;
            (HidesWhatIsUnder(sibling) ? showing.opaqueCovers : showing.seeThroughCovers)
                .push_back(over);
        }
        showing.inside = Meet(showing.inside, parent->rect().translated(-origin));
        layer = parent;
    }
    for (TRects* covers : {&showing.opaqueCovers, &showing.seeThroughCovers}) {
        TRects inside;
        for (const QRect& cover : *covers)
            if (const QRect part = Meet(cover, showing.inside); !part.isEmpty())
                inside.push_back(part);
        *covers = inside;
    }
    return showing;
}

void TImmediateFrame::Settle() {
    SettleOwed();
}

TImmediateFrame::TImmediateFrame() : outer_(open) {
    open = this;
}

TImmediateFrame::~TImmediateFrame() {
    open = outer_;
    Present();
}

TImmediateFrame::Suspension::Suspension() : suspended_(open) {
    if (suspended_) suspended_->Present();
    open = nullptr;
}

TImmediateFrame::Suspension::~Suspension() {
    open = suspended_;
}

QBackingStore* TImmediateFrame::StoreOf(const QWidget* window) {
    if (window != checkedWindow_) {
        checkedWindow_ = window;
        checkedStore_ = WritableStore(window);
    }
    return checkedStore_;
}

bool TImmediateFrame::Takes(const QWidget* widget) {
    return open != nullptr && widget->isVisible() && widget->updatesEnabled() &&
           widget->graphicsEffect() == nullptr && open->StoreOf(widget->window()) != nullptr;
}

bool TImmediateFrame::Take(QWidget* widget, TImmediatelyPainted* painter, const QRect& changed) {
    if (!Takes(widget)) return false;
    const QRect part = Meet(changed, widget->rect());
    if (part.isEmpty()) return true;
    for (Change& change : open->changes_) {
        if (change.widget != widget) continue;
        // Parts side by side, as a stroke's last pixel and its new one, go as
        // one: each rectangle is a request to the server and a frame there.
        for (QRect& known : change.parts) {
            const QRect both = Join(known, part);
            if (Area(both) <= Area(known) + Area(part) + kSlack) {
                known = both;
                return true;
            }
        }
        change.parts.push_back(part);
        return true;
    }
    open->changes_.push_back({widget, painter, {part}});
    return true;
}

void TImmediateFrame::Present() {
    // One flush per window: in practice the one the pointer is over.
    QVarLengthArray<Change*, 8> sameWindow;
    for (std::size_t first = 0; first < changes_.size(); ++first) {
        if (!changes_[first].widget) continue;
        QWidget* window = changes_[first].widget->window();
        sameWindow.clear();
        for (std::size_t i = first; i < changes_.size(); ++i) {
            if (changes_[i].widget && changes_[i].widget->window() == window) {
                sameWindow.push_back(&changes_[i]);
            }
        }
        PresentIn(window, sameWindow);
        for (Change* change : sameWindow) change->widget = nullptr;
    }
    // Its room kept for the next frame: a move's few changes need no allocation.
    changes_.clear();
    checkedWindow_ = nullptr;
}

namespace {

// A rectangle less what a cover takes of it, as up to four rectangles.
void AddUncovered(const QRect& part, const QRect& cover, TRects& into) {
    const QRect taken = Meet(part, cover);
    if (taken.isEmpty()) {
        into.push_back(part);
        return;
    }
    if (taken.top() > part.top())
        into.emplace_back(part.left(), part.top(), part.width(), taken.top() - part.top());
    if (taken.bottom() < part.bottom())
        into.emplace_back(QPoint(part.left(), taken.bottom() + 1), part.bottomRight());
    if (taken.left() > part.left())
        into.emplace_back(QPoint(part.left(), taken.top()),
                          QPoint(taken.left() - 1, taken.bottom()));
    if (taken.right() < part.right())
        into.emplace_back(QPoint(taken.right() + 1, taken.top()),
                          QPoint(part.right(), taken.bottom()));
}

// The parts of a change the widget shows; what a see-through sibling lies
// over is left to Qt.
TRects ShownParts(QWidget* widget, const TRects& changed) {
    const TShowing showing = ShowingOf(widget);
    TRects parts;
    for (const QRect& part : changed) {
        const QRect inside = Meet(part, showing.inside);
        if (!inside.isEmpty()) parts.push_back(inside);
    }
    for (const QRect& cover : showing.seeThroughCovers)
        for (const QRect& part : parts) {
            const QRect under = Meet(part, cover);
            if (!under.isEmpty()) widget->update(under);
        }
    TRects uncovered;
    for (const auto* covers : {&showing.opaqueCovers, &showing.seeThroughCovers}) {
        for (const QRect& cover : *covers) {
            uncovered.clear();
            for (const QRect& part : parts) AddUncovered(part, cover, uncovered);
            std::swap(parts, uncovered);
        }
    }
    return parts;
}

}  // namespace

void TImmediateFrame::PresentIn(QWidget* window, TChanges changes) {
    // As checked when the changes were taken: no event has run since.
    QBackingStore* store = StoreOf(window);
    struct Shown {
        Change* change;
        QPoint origin;  // in the window
        TRects parts;
    };
    QVarLengthArray<Shown, 8> shown;
    for (Change* change : changes) {
        QWidget* widget = change->widget;
        if (!store || !widget->isVisible()) {
            for (const QRect& part : change->parts) widget->update(part);
            continue;
        }
        TRects parts = ShownParts(widget, change->parts);
        if (!parts.empty())
            shown.push_back({change, widget->mapTo(window, QPoint(0, 0)), std::move(parts)});
    }
    if (shown.empty()) return;
    // The parts of widgets shown lie apart: sent past Qt, they need no region.
    const bool pastQt = CanPutOnX11(window->windowHandle());
    if (!pastQt) {
        QRegion painted;
        for (const Shown& one : shown)
            for (const QRect& part : one.parts) painted += part.translated(one.origin);
        store->beginPaint(painted);
    }
    TRects painted;
    for (const Shown& one : shown) {
        const TWindowImage image(store->paintDevice(), -one.origin, false);
        const bool written = one.change->painter->PaintInto(image, one.parts);
        for (const QRect& part : one.parts) {
            if (written) {
                painted.push_back(part.translated(one.origin));
            } else {
                one.change->widget->update(part);
            }
        }
    }
    if (pastQt && !painted.empty() && PutPastQt(window, store, painted)) return;
    QRegion flushed;
    for (const QRect& part : painted) flushed += part;
    if (pastQt) store->beginPaint(flushed);
    store->endPaint();
    if (!flushed.isEmpty()) store->flush(flushed, window->windowHandle());
}
