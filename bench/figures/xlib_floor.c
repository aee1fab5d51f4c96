// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor under any toolkit: a bare Xlib program with one 256 x 256 window (times SCALE, the
 * only argument, default 1) drawn from an image in its own memory. A motion with the first
 * button held sets the 8 x 8 cell (times SCALE) under the pointer and puts that cell alone on
 * the server through the connection, as the Qt floor repaints its cell. No menu bar, no
 * widgets, no event queue of its own. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kSide = 256, kCell = 8, kPaper = 0xFFFFFF, kInk = 0x000000 };

int main(int argc, char** argv) {
    const int scale = argc > 1 ? atoi(argv[1]) : 1;
    if (scale < 1 || scale > 4) {
        fprintf(stderr, "usage: %s [SCALE]\n", argv[0]);
        return 2;
    }
    const int side = kSide * scale;
    const int cell = kCell * scale;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xlib_floor: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24) {
        fprintf(stderr, "xlib_floor: needs a 24-bit screen\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, side, side, 0, 0, kPaper);
    XStoreName(display, window, "xlib_floor");
    /* What xdotool finds a program's windows by. */
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char*)&pid, 1);
    XSelectInput(display, window, ExposureMask | ButtonPressMask | PointerMotionMask);
    XMapWindow(display, window);

    unsigned int* pixels = malloc((size_t)side * side * 4);
    for (int i = 0; i < side * side; ++i) pixels[i] = kPaper;
    XImage* image =
        XCreateImage(display, visual, 24, ZPixmap, 0, (char*)pixels, side, side, 32, side * 4);
    const GC gc = XCreateGC(display, window, 0, NULL);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        int x, y;
        if (event.type == Expose) {
            XPutImage(display, window, gc, image, event.xexpose.x, event.xexpose.y, event.xexpose.x,
                      event.xexpose.y, event.xexpose.width, event.xexpose.height);
            continue;
        }
        if (event.type == ButtonPress && event.xbutton.button == Button1) {
            x = event.xbutton.x;
            y = event.xbutton.y;
        } else if (event.type == MotionNotify && (event.xmotion.state & Button1Mask)) {
            x = event.xmotion.x;
            y = event.xmotion.y;
        } else {
            continue;
        }
        if (x < 0 || y < 0 || x >= side || y >= side) continue;
        const int left = x / cell * cell;
        const int top = y / cell * cell;
        for (int row = top; row < top + cell; ++row)
            for (int column = left; column < left + cell; ++column)
                pixels[row * side + column] = kInk;
        XPutImage(display, window, gc, image, left, top, left, top, cell, cell);
        XFlush(display);
    }
}
