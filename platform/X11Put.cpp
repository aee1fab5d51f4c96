// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/X11Put.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QSysInfo>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Sends rectangles of an image directly to an X window over Qt's xcb connection. Both public
// functions get the connection, then a record of the window that is built on first use and kept in
// a static table: whether the pixel layouts match, the graphics context and the request limit.
// PutOnX11 checks every rectangle before it sends one, packs each into a shared buffer and flushes
// once at the end. Neither the table nor the buffer has a lock, so calls must not overlap between
// threads.
template <class Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Unless usable is true, the other fields keep their defaults.
struct TTarget {
    bool usable = false;
    xcb_window_t id = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    std::size_t largestImage = 0;  // in bytes
};

// Qt's own connection: requests on it reach the server in order with Qt's.
xcb_connection_t* Connection() {
    // Resolved once and kept, null included, so the first call must come after the application
    // object exists.
    static xcb_connection_t* const connection = [] {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }();
    return connection;
}

// The window's pixels are 32-bit 0xAARRGGBB words in host order, as the image's.
bool SameLayout(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth) {
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool wordPixels = false;
    // Depth counts significant bits, not storage: a depth of 24 can still take 32 bits a pixel, so
    // the server's format for that depth decides.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            wordPixels = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!wordPixels) return false;
    const TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &std::free);
    if (!attributes) return false;
    // The window reports only its visual's id; the colour masks are found by walking every
    // screen's depths.
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == attributes->visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                           v.data->blue_mask == 0xFF;
    return false;
}

// Looked up once a window: the answers need round trips.
const TTarget& TargetOf(xcb_connection_t* connection, QWindow* window) {
    static QHash<QWindow*, TTarget> targets;
    const auto known = targets.constFind(window);
    if (known != targets.constEnd()) return *known;
    TTarget target;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (geometry && SameLayout(connection, id, geometry->depth)) {
        target.usable = true;
        target.id = id;
        target.depth = geometry->depth;
        // The limit is in four-byte units, less the request's header: 65535 units give 262140 - 24
        // = 262116 bytes, just too few for 256 × 256 pixels (262144).
        target.largestImage = std::size_t{xcb_get_maximum_request_length(connection)} * 4 -
                              sizeof(xcb_put_image_request_t);
        target.gc = xcb_generate_id(connection);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection, target.gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        // When destroyed is emitted the QWindow part is already gone, so the pointer serves only
        // as a key. Removing the entry keeps a later window at the same address from finding a
        // freed context.
        QObject::connect(window, &QObject::destroyed, [connection, gc = target.gc, window] {
            xcb_free_gc(connection, gc);
            targets.remove(window);
        });
    }
    // The reference points into the table, so it must not be held across another insertion.
    return *targets.insert(window, target);
}

}  // namespace

bool CanPutOnX11(QWindow* window) {
    xcb_connection_t* connection = Connection();
    // The handle is tested first because winId() in TargetOf would otherwise create the platform
    // window.
    return connection != nullptr && window->handle() != nullptr &&
           TargetOf(connection, window).usable;
}

bool PutOnX11(QWindow* window, const QImage& image, std::span<const QRect> rects) {
    xcb_connection_t* connection = Connection();
    if (image.depth() != 32 || connection == nullptr || window->handle() == nullptr) return false;
    const TTarget& target = TargetOf(connection, window);
    if (!target.usable) return false;
    // A separate pass, so that a refusal at the last rectangle still leaves nothing sent.
    for (const QRect& r : rects)
        if (!image.rect().contains(r) ||
            std::size_t(r.width()) * r.height() * 4 > target.largestImage)
            return false;
    // Static, to keep its capacity from call to call.
    static std::vector<std::uint32_t> rows;
    const auto* bits = reinterpret_cast<const std::uint32_t*>(image.constBits());
    const std::size_t stride = image.bytesPerLine() / 4;
    for (const QRect& r : rects) {
        const std::size_t bytes = std::size_t(r.width()) * r.height() * 4;
        rows.resize(std::size_t(r.width()) * r.height());
        // The request carries no stride, so rows are packed end to end; 32-bit pixels meet the
        // 32-bit row padding without filler.
        for (int y = 0; y < r.height(); ++y) {
            std::memcpy(rows.data() + std::size_t(y) * r.width(),
                        bits + (r.top() + y) * stride + r.left(), std::size_t(r.width()) * 4);
        }
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target.id, target.gc, r.width(),
                      r.height(), r.left(), r.top(), 0, target.depth, bytes,
                      reinterpret_cast<const std::uint8_t*>(rows.data()));
    }
    // xcb queues requests; without the flush the pixels could wait for later traffic.
    xcb_flush(connection);
    return true;
}
