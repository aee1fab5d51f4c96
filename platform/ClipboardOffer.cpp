// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClipboardOffer.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Long enough for any owner that is running, short enough to go unnoticed.
constexpr std::chrono::milliseconds kOwnerAnswer{500};

// Shared by the two ways an owner fails: no answer to the probe, and a format offered whose bytes
// never came.
constexpr char kOwnerSilent[] = "программа, владеющая буфером обмена, не отвечает";

// Waits for one round trip to the server. The zero argument makes the server create a name it does
// not know yet, so XCB_ATOM_NONE comes back only when the request itself fails. The reply is
// allocated by xcb with malloc, hence std::free.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks the clipboard's owner for its list of formats and waits for any reply. False means only
// that the time ran out; whenever the question cannot be put, the result is true, so a failed
// probe never makes an owner look silent.
bool AnswersOn(xcb_connection_t* connection, int screenNumber, std::chrono::milliseconds timeout) {
    const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = Atom(connection, "TARGETS");
    const xcb_atom_t property = Atom(connection, "TESSORA_CLIPBOARD_PROBE");
    if (clipboard == XCB_ATOM_NONE || targets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return true;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard),
                                      nullptr),
        &std::free);
    // With no owner there is nobody to wait for.
    if (!owner || owner->owner == XCB_WINDOW_NONE) return true;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return true;
    // The reply to a selection request is an event sent to a window, so the probe needs one of its
    // own. It is never mapped, and the server destroys it when the connection closes.
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(connection, window, clipboard, targets, property, XCB_CURRENT_TIME);
    // xcb only queues requests; without the flush the poll below could wait for an answer to a
    // question never sent.
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        // Drained before each poll, since an event xcb has already read into its queue no longer
        // makes the descriptor readable.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit marks an event sent by another client, as a selection owner's reply is:
            // 31 arrives as 159, and the mask gives 31 again. A refusal counts too, for it shows
            // the owner is running.
            const bool notified = (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
            std::free(event);
            if (notified) return true;
        }
        if (xcb_connection_has_error(connection)) return true;
        // Measured from the fixed deadline, so unrelated events and interrupted polls do not
        // lengthen the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (poll(&descriptor, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return true;
    }
}

// Forgotten at each change of the clipboard.
std::optional<ClipboardOffer>& KnownOffer() {
    static std::optional<ClipboardOffer> known;
    // A static initialiser runs once, so the signal is connected a single time however often this
    // is called. The first call needs the QGuiApplication to exist.
    static const bool watching = [] {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                         [] { known.reset(); });
        return true;
    }();
    (void)watching;
    return known;
}

}  // namespace

bool ClipboardOwnerAnswers(std::chrono::milliseconds timeout) {
    if (QGuiApplication::platformName() != "xcb") return true;
    // This process would have to answer its own request while it is blocked in the probe's poll,
    // and would seem silent.
    if (QGuiApplication::clipboard()->ownsClipboard()) return true;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const bool answers =
        xcb_connection_has_error(connection) || AnswersOn(connection, screenNumber, timeout);
    // Needed even after a failed connect, which still returns an object to free.
    xcb_disconnect(connection);
    return answers;
}

ClipboardOffer OfferedOnClipboard(bool askAgain) {
    std::optional<ClipboardOffer>& known = KnownOffer();
    // A known silence is not probed again even with askAgain, so a stuck owner costs the wait once
    // until the clipboard changes.
    if (known && (!askAgain || *known == ClipboardOffer::OwnerSilent)) return *known;
    if (!ClipboardOwnerAnswers(kOwnerAnswer)) {
        known = ClipboardOffer::OwnerSilent;
    } else {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        known = data != nullptr && HoldsPicture(*data) ? ClipboardOffer::Picture
                                                       : ClipboardOffer::NoPicture;
    }
    return *known;
}

TReadPicture PictureOnClipboard(TPictureReader read) {
    // Asked again: the owner may have stopped since its formats were learned.
    if (!ClipboardOwnerAnswers(kOwnerAnswer)) {
        // Recorded so that the next OfferedOnClipboard answers at once instead of waiting out the
        // timeout again.
        KnownOffer() = ClipboardOffer::OwnerSilent;
        return {{}, kOwnerSilent};
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !HoldsPicture(*data)) return {{}, "в буфере обмена нет рисунка"};
    TReadPicture picture = PictureFromMimeData(*data, read);
    // Qt gives no bytes where the owner offered a format and then did not
    // send it in time.
    if (picture.Error == kNoBytes) picture.Error = kOwnerSilent;
    return picture;
}
