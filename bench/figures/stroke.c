// SPDX-License-Identifier: GPL-3.0-or-later
/* One paced pencil stroke through the X server, as a hand would make it, and what it cost the
 * program that drew it and the server that showed it.
 * Usage: stroke PID WINDOW LEFT TOP SIDE CELL SERVER_PID [MOVES [INTERVAL_US [BUTTON]]]
 *
 * The view is SIDE x SIDE screen pixels with its top-left corner at (LEFT, TOP) on the screen,
 * in cells of CELL x CELL (one picture pixel each). The pointer goes to the middle of the
 * top-left cell, the left button goes down (BUTTON, default 1; 0 for none), and then MOVES
 * motions (default 2000), INTERVAL_US apart (default 1000), each to the next cell of a snake over
 * the cells. The CPU time of the
 * program (all its threads, from /proc) and of the X server (SERVER_PID) is taken over the
 * motions and the frames they cause; the frames are the damage the X server reports on WINDOW.
 * Prints one line: cpu_ns moves frames last_frame_us server_cpu_ns, last_frame_us being the
 * wall time from the last motion to the last frame on the server. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kQuietNs = 300 * 1000 * 1000 };

static int cell_side, cells;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* Time on a CPU of every thread of the process, in ns (the first field of schedstat). */
static long long process_cpu_ns(int pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", pid);
    DIR* tasks = opendir(path);
    if (!tasks) {
        perror(path);
        exit(1);
    }
    long long total = 0;
    struct dirent* task;
    while ((task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.') continue;
        char stat[300];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", pid, task->d_name);
        FILE* file = fopen(stat, "r");
        if (!file) continue; /* the thread ended meanwhile */
        long long ns = 0;
        if (fscanf(file, "%lld", &ns) == 1) total += ns;
        fclose(file);
    }
    closedir(tasks);
    return total;
}

static void cell_point(int step, int left, int top, int* x, int* y) {
    const int row = step / cells % cells;
    const int column = row % 2 == 0 ? step % cells : cells - 1 - step % cells;
    *x = left + column * cell_side + cell_side / 2;
    *y = top + row * cell_side + cell_side / 2;
}

/* Reads what the server sent until the deadline; answers the number of damage reports and
 * keeps the time of the last one. */
static int wait_until(Display* display, int damage_event, long long deadline, long long* last) {
    int frames = 0;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damage_event + XDamageNotify) {
                ++frames;
                *last = now_ns();
            }
        }
        const long long left = deadline - now_ns();
        if (left <= 0) return frames;
        struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        const struct timespec timeout = {left / 1000000000LL, left % 1000000000LL};
        ppoll(&connection, 1, &timeout, NULL);
    }
}

int main(int argc, char** argv) {
    if (argc < 8) {
        fprintf(
            stderr,
            "usage: %s PID WINDOW LEFT TOP SIDE CELL SERVER_PID [MOVES [INTERVAL_US [BUTTON]]]\n",
            argv[0]);
        return 2;
    }
    const int pid = atoi(argv[1]);
    const Window window = strtoul(argv[2], NULL, 0);
    const int left = atoi(argv[3]);
    const int top = atoi(argv[4]);
    const int side = atoi(argv[5]);
    cell_side = atoi(argv[6]);
    const int server = atoi(argv[7]);
    const int moves = argc > 8 ? atoi(argv[8]) : 2000;
    const long long interval = (argc > 9 ? atoll(argv[9]) : 1000) * 1000LL;
    const unsigned button = argc > 10 ? (unsigned)atoi(argv[10]) : 1;
    if (cell_side <= 0 || side < cell_side) {
        fprintf(stderr, "stroke: a view of %d pixels has no cells of %d\n", side, cell_side);
        return 2;
    }
    cells = side / cell_side;

    Display* display = XOpenDisplay(NULL);
    int damage_event, damage_error, xtest_event, xtest_error, major, minor;
    if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error) ||
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &major, &minor)) {
        fprintf(stderr, "stroke: no X server with the DAMAGE and XTEST extensions\n");
        return 1;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);

    int x, y;
    long long last_frame = 0;
    cell_point(0, left, top, &x, &y);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    if (button) XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
    wait_until(display, damage_event, now_ns() + 200 * 1000 * 1000LL, &last_frame);

    const long long cpu_before = process_cpu_ns(pid);
    const long long server_before = process_cpu_ns(server);
    long long deadline = now_ns();
    long long last_motion = 0;
    int frames = 0;
    for (int step = 1; step <= moves; ++step) {
        cell_point(step, left, top, &x, &y);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        last_motion = now_ns();
        deadline += interval;
        frames += wait_until(display, damage_event, step < moves ? deadline : 0, &last_frame);
    }
    /* Frames keep coming while the program catches up; it is done after a quiet spell. */
    for (;;) {
        const int more = wait_until(display, damage_event, now_ns() + kQuietNs, &last_frame);
        if (more == 0) break;
        frames += more;
    }
    const long long cpu = process_cpu_ns(pid) - cpu_before;
    const long long server_cpu = process_cpu_ns(server) - server_before;

    if (button) XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    printf("%lld %d %d %.1f %lld\n", cpu, moves, frames,
           last_frame > last_motion ? (last_frame - last_motion) / 1e3 : 0.0, server_cpu);
    return 0;
}
