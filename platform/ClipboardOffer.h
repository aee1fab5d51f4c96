// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "platform/ImageExchange.h"

// What the clipboard offers to Paste. Another program owns the clipboard on
// X11, and Qt waits seconds for each answer it does not give: the owner is
// first asked once, briefly, on a connection of its own, and a silent owner
// is then not asked through Qt at all.
enum class ClipboardOffer { Picture, NoPicture, OwnerSilent };

// Learned once for each change of the clipboard and kept; askAgain asks
// again unless the owner was silent, for clipboards that do not tell of
// their changes.
ClipboardOffer OfferedOnClipboard(bool askAgain = false);

// The picture on the clipboard as read reads it, or why there is none.
TReadPicture PictureOnClipboard(TPictureReader read);

// Whether the X client owning the clipboard answers a request for its
// formats within timeout. Elsewhere than on X11, and with no owner or the
// program itself as the owner, it answers.
bool ClipboardOwnerAnswers(std::chrono::milliseconds timeout);
