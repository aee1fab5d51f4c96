# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program on an X server of its own: start it, find its windows, press, drag
and type at client coordinates, look at the screen, and close windows the way a window manager
would. Everything started here is stopped by its process id."""

import contextlib
import ctypes
import os
import re
import select
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from PIL import Image, ImageChops
import Xlib.error
from Xlib import X, display as xdisplay
from Xlib.protocol import event as xevent

SOURCE_DIR = Path(__file__).resolve().parents[2]
PROGRAM_VARIABLE = "TESSORA_E2E_PROGRAM"
SCREEN_SIZE = (1280, 1024)
MAIN_TITLE = "^Тессора"
# The main window has a fixed client area; the menu bar sits above it inside the same X window.
MAIN_CLIENT_SIZE = (335, 311)


def wait_until(predicate, timeout=5.0, interval=0.02):
    """Polls predicate until it returns something true, which is returned; None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result or time.monotonic() >= deadline:
            return result or None
        time.sleep(interval)


def _die_with_parent():
    # A test killed by its timeout must not leave its X server or program behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _stop(process, grace=2.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# Lower-case Cyrillic letters (а..я, then ё) and their capitals, in X's keysym numbers.
CYRILLIC_KEYSYMS = [(lower, lower + 0x20) for lower in range(0x6C0, 0x6E0)] + [(0x6A3, 0x6B3)]
XF86_KEYSYMS = range(0x1008FF00, 0x10090000)


def _add_cyrillic_keys(connection):
    """Gives the server's keyboard the Cyrillic letters on keys nothing here uses. Without
    them xdotool maps each such key for the moment of pressing it, and a program that reads
    the key before it hears of the new mapping takes it for another: under load an access key
    or a typed letter would now and then be lost."""
    first = connection.display.info.min_keycode
    count = connection.display.info.max_keycode - first + 1
    modifiers = {code for codes in connection.get_modifier_mapping() for code in codes}
    spare = [first + offset for offset, keysyms in enumerate(
                connection.get_keyboard_mapping(first, count))
             if first + offset not in modifiers and
             all(keysym == 0 or keysym in XF86_KEYSYMS for keysym in keysyms)]
    if len(spare) < len(CYRILLIC_KEYSYMS):
        raise RuntimeError(f"only {len(spare)} spare keys for the Cyrillic letters")
    for code, keysyms in zip(spare, CYRILLIC_KEYSYMS):
        connection.change_keyboard_mapping(code, [keysyms])
    connection.sync()


class XServer:
    """An Xvfb of the given screen size on the first free display number from 90 up."""

    def __init__(self, first_display=90, attempts=60, size=SCREEN_SIZE):
        self.process = None
        self.size = size
        for number in range(first_display, first_display + attempts):
            if self._try_start(number):
                self.display = f":{number}"
                try:
                    self.connection = xdisplay.Display(self.display)
                    _add_cyrillic_keys(self.connection)
                except Exception:
                    self._stop_process()
                    raise
                return
        raise RuntimeError(f"no free X display in :{first_display}..:{number}")

    def _try_start(self, number):
        # Xvfb writes the display number to -displayfd once it accepts connections; a taken
        # number makes it exit instead, which closes the pipe unwritten.
        ready_read, ready_write = os.pipe()
        process = subprocess.Popen(
            ["Xvfb", f":{number}", "-screen", "0", "{}x{}x24".format(*self.size),
             "-nolisten", "tcp", "-displayfd", str(ready_write)],
            pass_fds=(ready_write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(ready_write)
        answer = b""
        deadline = time.monotonic() + 10
        # The number and its newline come in separate writes, and a closed pipe makes the
        # second one fatal: read through the newline, keep the pipe open until the end.
        while not answer.endswith(b"\n") and time.monotonic() < deadline:
            readable, _, _ = select.select([ready_read], [], [], 0.5)
            chunk = os.read(ready_read, 16) if readable else b""
            if readable and not chunk:
                break
            answer += chunk
        if answer.strip() == str(number).encode():
            self.process = process
            self._ready_pipe = ready_read
            return True
        os.close(ready_read)
        _stop(process)
        return False

    def _stop_process(self):
        _stop(self.process)
        os.close(self._ready_pipe)
        self.process = None

    def stop(self):
        if self.process:
            self.connection.close()
            self._stop_process()

    def screenshot(self, left, top, width, height):
        """What the screen shows in that rectangle, popups and dialogs included."""
        root = self.connection.screen().root
        image = root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (width, height), image.data, "raw", "BGRX")

    def xdotool(self, *arguments, searching=False):
        result = subprocess.run(["xdotool", *map(str, arguments)], capture_output=True,
                                text=True, env={**os.environ, "DISPLAY": self.display})
        found_nothing = searching and result.returncode == 1
        if result.returncode != 0 and not found_nothing:
            raise RuntimeError(f"xdotool {arguments}: {result.stderr.strip()}")
        return result.stdout


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int


class Window:
    """A top-level window; positions are given in its client area, which starts client_top
    pixels below the window's own top (the menu bar's height, 0 for a dialog)."""

    def __init__(self, server, window_id, client_top=0):
        self.server = server
        self.id = window_id
        self.client_top = client_top
        self._x = server.connection.create_resource_object("window", window_id)

    def geometry(self):
        """The window's rectangle on the screen, without any frame (there is no window
        manager)."""
        root = self.server.connection.screen().root
        size = self._x.get_geometry()
        origin = root.translate_coords(self._x, 0, 0)
        return Rect(origin.x, origin.y, size.width, size.height)

    def to_screen(self, x, y):
        frame = self.geometry()
        return frame.left + x, frame.top + self.client_top + y

    def focus(self):
        """Focus does not follow the pointer without a window manager: call before keys."""
        self.server.xdotool("windowfocus", "--sync", self.id)

    def click(self, x, y, button=1, repeat=1):
        self.server.xdotool("mousemove", "--sync", *self.to_screen(x, y),
                            "click", "--repeat", repeat, button)

    def double_click(self, x, y, button=1):
        self.click(x, y, button, repeat=2)

    def drag(self, points, button=1):
        """Presses at the first point, moves through the others, releases at the last."""
        first, *rest = [self.to_screen(x, y) for x, y in points]
        moves = [part for point in rest for part in ("mousemove", "--sync", *point)]
        self.server.xdotool("mousemove", "--sync", *first, "mousedown", button, *moves,
                            "mouseup", button)

    def key(self, *names):
        """Key chords in xdotool's names: "F2", "alt+Cyrillic_ef", "Return"."""
        self.focus()
        self.server.xdotool("key", *names)

    def type_text(self, text):
        self.focus()
        self.server.xdotool("type", "--delay", 10, text)

    def screenshot(self):
        """The whole window as shown, menu bar included, as it is this instant."""
        frame = self.geometry()
        return self.server.screenshot(frame.left, frame.top, frame.width, frame.height)

    def settled_screenshot(self, timeout=5.0):
        """The window once it shows a picture and two grabs in a row agree: a window is
        mapped before the program paints it (unpainted, it is one flat colour). After input,
        wait_until the expected change instead: an unchanged window is settled too."""
        previous = None

        def settled():
            nonlocal previous
            shot = self.screenshot()
            flat = len(shot.getcolors(1) or []) == 1
            done = not flat and previous is not None and shot.tobytes() == previous.tobytes()
            previous = shot
            return done

        wait_until(settled, timeout, interval=0.05)
        return previous

    def client_shot(self, left=0, top=0, right=None, bottom=None):
        """The client area as settled, or the part of it from (left, top) up to (right,
        bottom)."""
        shot = self.settled_screenshot()
        right = shot.width if right is None else right
        bottom = shot.height - self.client_top if bottom is None else bottom
        return shot.crop((left, self.client_top + top, right, self.client_top + bottom))

    def request_close(self):
        """What a window manager's close button sends: WM_DELETE_WINDOW, which the program may
        answer with a question or refuse."""
        connection = self.server.connection
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=self._x, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self._x.send_event(message, event_mask=X.NoEventMask)
        connection.sync()

    def is_popup(self):
        return bool(self._x.get_attributes().override_redirect)

    def owner_id(self):
        """The window this one is transient for (its owner), or None."""
        owner = self._x.get_wm_transient_for()
        return owner.id if owner else None

    def icons(self):
        """The window's icons as _NET_WM_ICON gives them to a window manager, as RGBA
        pictures."""
        connection = self.server.connection
        found = self._x.get_full_property(connection.intern_atom("_NET_WM_ICON"),
                                          X.AnyPropertyType)
        values = list(found.value) if found else []
        pictures = []
        while len(values) >= 2:
            width, height = values[0], values[1]
            argb = values[2:2 + width * height]
            values = values[2 + width * height:]
            picture = Image.new("RGBA", (width, height))
            picture.putdata([((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255)
                             for v in argb])
            pictures.append(picture)
        return pictures

    def title(self):
        name = self._x.get_full_property(self.server.connection.intern_atom("_NET_WM_NAME"),
                                         self.server.connection.intern_atom("UTF8_STRING"))
        return name.value.decode() if name else self._x.get_wm_name()


def program_path():
    path = os.environ.get(PROGRAM_VARIABLE)
    if not path:
        raise RuntimeError(f"{PROGRAM_VARIABLE} names no program: set it to the installed "
                           "tessora (build/installed/prefix/bin/tessora)")
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{path} is no program: build and install the 'installed' preset "
                           "(scripts/test.sh does)")
    return path


def program_environment(display, home, extra=None):
    """A clean environment on the given display with a home of its own, so that no
    QtProject.conf or other state is read from or left in the user's; extra adds variables
    (a display scale)."""
    runtime = Path(home) / "runtime"
    config = Path(home) / ".config"
    for folder in (runtime, config):
        folder.mkdir(mode=0o700, parents=True, exist_ok=True)
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
                   "HOME": str(home), "XDG_CONFIG_HOME": str(config),
                   "XDG_RUNTIME_DIR": str(runtime), "QT_QPA_PLATFORM": "xcb",
                   "LANG": "C.UTF-8"}
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            environment[name] = os.environ[name]
    environment.update(extra or {})
    return environment


class Program:
    """The program under test, running on server, its output kept in home/program.log."""

    def __init__(self, server, home, path=None, arguments=(), environment=None):
        self.server = server
        self.home = Path(home)
        self.log_path = self.home / "program.log"
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [path or program_path(), *arguments],
                env=program_environment(server.display, home, environment),
                cwd=home, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                preexec_fn=_die_with_parent)
        self.pid = self.process.pid

    def stop(self):
        _stop(self.process)

    def exit_code(self, timeout=5.0):
        """The exit code once the program has ended within timeout, else None."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def log(self):
        return self.log_path.read_text(errors="replace")

    def windows(self, title_pattern, besides=()):
        """The program's visible top-level windows whose title matches the regular
        expression, popup menus and dialogs included, leaving out the windows besides."""
        found = self.server.xdotool("search", "--all", "--onlyvisible", "--pid", self.pid,
                                    "--name", title_pattern, searching=True)
        left_out = {window.id for window in besides}
        return [Window(self.server, int(line)) for line in found.split()
                if int(line) not in left_out]

    def wait_window(self, title_pattern, timeout=10.0, besides=()):
        """The first window as windows() finds it once there is one; a message box titled as
        the main window is told from it with besides=[main]."""
        found = wait_until(lambda: self.windows(title_pattern, besides), timeout)
        if not found:
            raise AssertionError(f"no window titled /{title_pattern}/ within {timeout} s; "
                                 f"program log:\n{self.log()}")
        return found[0]

    def wait_no_window(self, title_pattern, timeout=5.0, besides=()):
        if not wait_until(lambda: not self.windows(title_pattern, besides), timeout):
            raise AssertionError(f"a window titled /{title_pattern}/ still shows after "
                                 f"{timeout} s")

    def popups(self):
        """The open popup menus (and tooltips): the program's windows that bypass the window
        manager."""
        found = []
        for window in self.windows(".*"):
            try:
                if window.is_popup():
                    found.append(window)
            except Xlib.error.XError:
                pass  # closed since the search
        return found

    def running(self):
        return self.process.poll() is None

    def main_window(self, timeout=10.0):
        window = self.wait_window(MAIN_TITLE, timeout)
        # Measured once: the menu bar is what the window has above its fixed client area.
        window.client_top = window.geometry().height - MAIN_CLIENT_SIZE[1]
        return window


@contextlib.contextmanager
def running_program(path=None, arguments=(), home=None, environment=None, screen=SCREEN_SIZE):
    """An X server with a screen of that size and the program on it, started with arguments and
    environment added to its own, in home or a temporary one; both stopped on the way out,
    whatever happened inside."""
    with contextlib.ExitStack() as stack:
        if home is None:
            home = stack.enter_context(tempfile.TemporaryDirectory(prefix="tessora-e2e-"))
        server = XServer(size=screen)
        try:
            program = Program(server, home, path, arguments, environment)
            try:
                yield program
            finally:
                program.stop()
        finally:
            server.stop()


def start_editor(test, arguments=(), home=None, screen=SCREEN_SIZE):
    """The program on a server of its own for a unittest test, as an Editor; both stopped after
    the test, and the whole screen kept as an artifact named after the test if it failed."""
    program = test.enterContext(running_program(arguments=arguments, home=home, screen=screen))
    # The result unittest is filling in; a cleanup cannot see the test's outcome otherwise.
    result = test._outcome.result
    problems_before = len(result.failures) + len(result.errors)

    def keep_screen():
        if len(result.failures) + len(result.errors) > problems_before:
            program.server.screenshot(0, 0, *program.server.size).save(
                artifact_path(f"{test.id()}.png"))

    test.addCleanup(keep_screen)
    return Editor(program)


def artifact_path(name):
    """Where a test keeps a screenshot for people to look at: TESSORA_E2E_ARTIFACTS, or the
    working folder (ctest runs the tests in the build tree's tests/e2e)."""
    folder = Path(os.environ.get("TESSORA_E2E_ARTIFACTS", "."))
    folder.mkdir(parents=True, exist_ok=True)
    return folder / re.sub(r"[^\w.-]+", "_", name)


# The editor as a person sees it. Positions are in the main window's client area; the views'
# are in icon pixels, turned into the centre of that pixel on the view in question.

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
# The palette at start, as RGB.
PALETTE_RGB = [
    (0, 0, 0), (255, 255, 255), (128, 128, 128), (192, 192, 192), (128, 0, 0), (255, 0, 0),
    (128, 128, 0), (255, 255, 0), (0, 128, 0), (0, 255, 0), (0, 128, 128), (0, 255, 255),
    (0, 0, 128), (0, 0, 255), (128, 0, 128), (255, 0, 255), (128, 128, 64), (255, 255, 128),
    (0, 64, 64), (0, 255, 128), (0, 128, 255), (128, 255, 255), (0, 64, 128), (128, 128, 255),
    (64, 0, 255), (255, 0, 128), (128, 64, 0), (255, 128, 64),
]

BIG = "big"  # the magnified view, inside its panel
SMALL = "small"  # the 1:1 view
PANEL = Rect(70, 1, 262, 262)
VIEW_ORIGINS = {BIG: (73, 4), SMALL: (28, 164)}
PALETTE_ORIGIN = (75, 272)
PALETTE_SIZE = (255, 32)
# The colour fields of the two drawing colours in the strip: the left one whole, of the right
# one a corner that the left one does not cover.
FORE_FIELD = (6, 6, 18, 18)
BACK_FIELD = (20, 20, 26, 26)
TOOLS_ORIGIN = (2, 0)
TOOL_BUTTONS = {
    "Erase": (8, 19), "Flood": (33, 19), "Line": (8, 44), "Pencil": (33, 44),
    "Point": (8, 69), "Scale": (33, 69), "Ellipse": (8, 94), "Rect": (33, 94),
    "FillEllipse": (8, 119), "FillRect": (33, 119),
}
TOOL_BUTTON_SIZE = 25
LEFT, MIDDLE, RIGHT = 1, 2, 3
# Somewhere no window of the program reaches: no hover effect, no tooltip in a screenshot.
# (xdotool's mousemove --sync to where the pointer already is waits for a motion that never
# comes, so nothing here moves it there twice with --sync.)
POINTER_PARK = (SCREEN_SIZE[0] - 5, SCREEN_SIZE[1] - 5)


def blank_picture(size=32, colour=WHITE):
    return Image.new("RGB", (size, size), colour)


def start_picture():
    """The program's own icon as it should appear on the white surface."""
    icon = Image.open(SOURCE_DIR / "resources/icons/mainicon.xpm").convert("RGBA")
    white = Image.new("RGBA", icon.size, "white")
    return Image.alpha_composite(white, icon).convert("RGB")


def paint(picture, pixels, colour):
    for pixel in pixels:
        picture.putpixel(pixel, colour)
    return picture


def row(left, right, y):
    """Pixels left..right of row y, both ends included; so are those of column and block."""
    return [(x, y) for x in range(left, right + 1)]


def column(x, top, bottom):
    return [(x, y) for y in range(top, bottom + 1)]


def block(left, top, right, bottom):
    return [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)]


def frame(left, top, right, bottom):
    return sorted(set(row(left, right, top) + row(left, right, bottom) +
                      column(left, top, bottom) + column(right, top, bottom)))


def palette_cell(index):
    """The rectangle of a palette cell in the strip."""
    left = 31 + 16 * (index // 2)
    top = 16 * (index % 2)
    return left, top, left + 16, top + 16


def field_colour(image, box):
    """The one colour filling box, or None when it holds several."""
    colours = image.crop(box).getcolors()
    return colours[0][1] if colours and len(colours) == 1 else None


class Editor:
    """The main window of a running program, driven the way a person does: tool buttons,
    strokes on either view, the palette strip, the menus. It keeps the icon size and zoom the
    test has brought about, to find the icon pixels on the magnified view."""

    def __init__(self, program):
        self.program = program
        self.window = program.main_window()
        self.window.settled_screenshot()
        self.icon_size = 32
        self.zoom = 8
        self.menus = Menus(self)

    # Pointer and keys.

    def park_pointer(self):
        self.program.server.xdotool("mousemove", *POINTER_PARK)

    def view_point(self, view, x, y):
        left, top = VIEW_ORIGINS[view]
        if view == SMALL:
            return left + x, top + y
        return left + x * self.zoom + self.zoom // 2, top + y * self.zoom + self.zoom // 2

    def choose_tool(self, tool):
        left, top = TOOL_BUTTONS[tool]
        centre = TOOL_BUTTON_SIZE // 2
        self.window.click(TOOLS_ORIGIN[0] + left + centre, TOOLS_ORIGIN[1] + top + centre)
        self.park_pointer()

    def stroke(self, view, points, button=LEFT):
        """Presses at the first icon pixel, moves through the others, releases at the last."""
        path = [self.view_point(view, x, y) for x, y in points]
        path = [point for number, point in enumerate(path)
                if number == 0 or point != path[number - 1]]
        self.window.drag(path, button)
        self.park_pointer()

    def hold(self, view, x, y, button=LEFT):
        """Presses button over the icon pixel and keeps it down; the pointer may be there
        already, so this move does not wait to see it arrive."""
        self.program.server.xdotool("mousemove",
                                    *self.window.to_screen(*self.view_point(view, x, y)),
                                    "mousedown", button)

    def move_to(self, view, x, y):
        self.program.server.xdotool("mousemove", "--sync",
                                    *self.window.to_screen(*self.view_point(view, x, y)))

    def let_go(self, button=LEFT):
        self.program.server.xdotool("mouseup", button)

    def click_view(self, view, x, y, button=LEFT):
        self.window.click(*self.view_point(view, x, y), button)
        self.park_pointer()

    def click_strip(self, x, y, button=LEFT, repeat=1):
        """Clicks the palette strip at (x, y) in its own pixels; repeat=2 double-clicks."""
        self.window.click(PALETTE_ORIGIN[0] + x, PALETTE_ORIGIN[1] + y, button, repeat)
        self.park_pointer()

    def click_palette(self, index, button=LEFT, repeat=1):
        left, top, _, _ = palette_cell(index)
        self.click_strip(left + 8, top + 8, button, repeat)

    def key(self, *names):
        self.window.key(*names)

    def save_as(self, path):
        """Saves through Файл > Сохранить как... under path, replacing a file there, and
        returns once the file holds new bytes."""
        before = path.read_bytes() if path.exists() else None
        self.menus.choose("keys", "Файл", "Сохранить как...")
        answer_file_dialog(self.program, SAVE_TITLE, path,
                           replace="Да" if before is not None else None)
        if not wait_until(lambda: path.exists() and path.read_bytes() != before, 5.0):
            raise AssertionError(f"{path.name} was not written")

    # What the window shows.

    def screenshot(self):
        return self.window.screenshot()

    def client_crop(self, shot, left, top, width, height):
        top += self.window.client_top
        return shot.crop((left, top, left + width, top + height))

    def shown_views(self, shot):
        """The magnified view and the 1:1 view as they are in shot, at their current size."""
        size = self.icon_size
        big = self.client_crop(shot, *VIEW_ORIGINS[BIG], size * self.zoom, size * self.zoom)
        small = self.client_crop(shot, *VIEW_ORIGINS[SMALL], size, size)
        return big, small

    def view_mismatches(self, shot, expected):
        """How the two views in shot differ from the icon expected: a list of texts, empty
        when both show it exactly, the magnified one enlarged by the zoom."""
        big, small = self.shown_views(shot)
        enlarged = expected.resize(big.size, Image.NEAREST)
        problems = []
        for name, shown, wanted, scale in (("magnified", big, enlarged, self.zoom),
                                           ("1:1", small, expected, 1)):
            if shown.tobytes() == wanted.tobytes():
                continue
            wrong = sorted({(x // scale, y // scale) for y in range(shown.height)
                            for x in range(shown.width)
                            if shown.getpixel((x, y)) != wanted.getpixel((x, y))})
            samples = [(pixel, shown.getpixel((pixel[0] * scale, pixel[1] * scale)),
                        expected.getpixel(pixel)) for pixel in wrong[:6]]
            problems.append(f"{name} view: {len(wrong)} icon pixels differ; "
                            f"(pixel, shown, expected): {samples}")
        return problems

    def wait_for_views(self, expected, timeout=3.0):
        """Waits until both views show expected; returns the last screenshot and the
        mismatches left (empty on success)."""
        last = {}

        def shown():
            last["shot"] = self.screenshot()
            last["problems"] = self.view_mismatches(last["shot"], expected)
            return not last["problems"]

        wait_until(shown, timeout, interval=0.05)
        return last["shot"], last["problems"]

    def assert_views(self, test, expected, artifact):
        """Fails test unless both views come to show expected; keeps the screenshot then."""
        shot, problems = self.wait_for_views(expected)
        if problems:
            shot.save(artifact_path(artifact))
            test.fail(f"{'; '.join(problems)} (screenshot {artifact})")
        return shot

    def shown_icon(self, shot):
        """The icon as the 1:1 view shows it, once the magnified view agrees with it."""
        icon = self.shown_views(shot)[1]
        return icon if not self.view_mismatches(shot, icon) else None

    def panel_outside_view(self, shot):
        """The colours of the panel where the magnified view does not cover it."""
        panel = self.client_crop(shot, PANEL.left, PANEL.top, PANEL.width, PANEL.height)
        view_left = VIEW_ORIGINS[BIG][0] - PANEL.left
        view_top = VIEW_ORIGINS[BIG][1] - PANEL.top
        extent = self.icon_size * self.zoom
        colours = set()
        for y in range(panel.height):
            for x in range(panel.width):
                inside = (view_left <= x < view_left + extent and
                          view_top <= y < view_top + extent)
                if not inside:
                    colours.add(panel.getpixel((x, y)))
        return colours

    def strip(self, shot):
        return self.client_crop(shot, *PALETTE_ORIGIN, *PALETTE_SIZE)

    def drawing_colours(self, shot):
        """The left and right colours as the strip's swatches show them (None: not one
        colour)."""
        strip = self.strip(shot)
        return field_colour(strip, FORE_FIELD), field_colour(strip, BACK_FIELD)

    def cell_colours(self, shot):
        """The colour field of every palette cell, inside its sunken border."""
        strip = self.strip(shot)
        return [field_colour(strip, (left + 2, top + 2, right - 2, bottom - 2))
                for left, top, right, bottom in map(palette_cell, range(28))]

    def wait_for_colours(self, fore, back, timeout=3.0):
        """Waits until the swatches show fore and back; returns what they show then."""
        wait_until(lambda: self.drawing_colours(self.screenshot()) == (fore, back), timeout)
        return self.drawing_colours(self.screenshot())

    def tool_button(self, shot, tool):
        left, top = TOOL_BUTTONS[tool]
        return self.client_crop(shot, TOOLS_ORIGIN[0] + left, TOOLS_ORIGIN[1] + top,
                                TOOL_BUTTON_SIZE, TOOL_BUTTON_SIZE)

    def title(self):
        return self.window.title()

    # Commands that change what the views show.

    def clear(self):
        self.menus.choose("keys", "Рисунок", "Очистить")

    def new_icon(self, size, route="keys", answer=None):
        """Файл > Создать; answer is what to say to the unsaved-drawing question, if asked."""
        self.menus.choose(route, "Файл", "Создать", f"{size}x{size} пикселей")
        if answer:
            answer_question(self.program, answer)
        self.icon_size, self.zoom = size, 256 // size


# The menus: for every menu its items in order (separators left out) with the keys that choose
# an item in the open menu. Qt moves between items sharing an access key and chooses one only
# when it is the sole item with it, hence the Return after some.
MENU_TITLES = ("Файл", "Правка", "Рисунок", "Размеры", "Инструменты", "Помощь")
MENU_OPENERS = {"Файл": ["alt+Cyrillic_ef"], "Правка": ["alt+Cyrillic_pe"],
                "Рисунок": ["alt+Cyrillic_er"], "Размеры": ["alt+Cyrillic_ze"],
                "Инструменты": ["alt+Cyrillic_i"],
                # No access key of its own: from the menu beside it.
                "Помощь": ["alt+Cyrillic_i", "Right"]}
MENU_ITEMS = {
    "Файл": [("Создать", ["Cyrillic_ze"]), ("Открыть", ["Cyrillic_o"]),
             ("Открыть изображение...", ["Cyrillic_i"]), ("Сохранить", ["Cyrillic_es"]),
             ("Сохранить как...", ["Cyrillic_ka"]), ("Импорт рисунка...", ["Cyrillic_em"]),
             ("Экспорт в PNG...", ["Cyrillic_e"]), ("Выход", ["Cyrillic_yeru"])],
    "Создать": [("16x16 пикселей", ["1"]), ("32x32 пикселей", ["3"]),
                ("Курсор 32x32", ["Cyrillic_ka"])],
    # Their captions go on with the name of the step, "Отменить: заливка".
    "Правка": [("Отменить", ["Cyrillic_o"]), ("Повторить", ["Cyrillic_pe"]),
               ("Копировать", ["Cyrillic_ka"]), ("Вставить", ["Cyrillic_ve"])],
    "Рисунок": [("Преобразовать к", None), ("Инвертировать", ["Cyrillic_i"]),
                ("Очистить", ["Cyrillic_o"]), ("Отразить по горизонтали", ["Cyrillic_ghe"]),
                ("Отразить по вертикали", ["Cyrillic_ve"]),
                ("Повернуть по часовой стрелке", ["Cyrillic_che"]),
                ("Повернуть против часовой стрелки", ["Cyrillic_er"]),
                ("Использовать прозрачность", None),
                ("Сохранять с альфа-каналом (32 бита)", ["Cyrillic_a"]),
                ("Сетка", ["Cyrillic_es"]), ("Шахматка", ["Cyrillic_ha"]),
                ("Просмотр...", ["Cyrillic_em"]), ("Горячая точка", ["Cyrillic_te"]),
                ("Проверить курсор", ["Cyrillic_ka"])],
    "Преобразовать к": [("16x16 пикселей", ["1"]), ("32x32 пикселей", ["3"])],
    # After one item per page, which the keys below pass over.
    "Размеры": [("Добавить размер...", ["Cyrillic_de"]), ("Удалить размер", ["Cyrillic_u"]),
                ("Формат", ["Cyrillic_ef"]),
                ("Набор для Windows (16, 24, 32, 48, 256)", ["Cyrillic_en"]),
                ("Набор для сайта (16, 32, 48)", ["Cyrillic_shorti"]),
                ("Создать размеры из рисунка...", ["Cyrillic_er"])],
    "Инструменты": [("Карандаш", ["Cyrillic_ka"]), ("Линия", ["Cyrillic_el", "Return"]),
                    ("Эллипс", ["Cyrillic_e"]), ("Парямоугольник", ["Cyrillic_pe"]),
                    ("Заливка", ["Cyrillic_ze"]), ("Резинка", ["Cyrillic_er", "Return"]),
                    ("Пипетка", None), ("Масштаб", None),
                    ("Эллипс заполненный", ["Cyrillic_el", "Cyrillic_el", "Return"]),
                    ("Прямоугольник заполн.", ["Cyrillic_er", "Cyrillic_er", "Return"])],
    "Помощь": [("Справка", None), ("О программе", None)],
}
SUBMENUS = {"Создать", "Преобразовать к"}
# The tool each item of the tools menu puts down.
TOOL_ITEMS = {"Карандаш": "Pencil", "Линия": "Line", "Эллипс": "Ellipse",
              "Парямоугольник": "Rect", "Заливка": "Flood", "Резинка": "Erase",
              "Пипетка": "Point", "Масштаб": "Scale", "Эллипс заполненный": "FillEllipse",
              "Прямоугольник заполн.": "FillRect"}


class Menus:
    """Chooses menu items by access keys or by mouse. For the mouse it measures where things
    are, once each: a title's place from where its menu opens, an item's row from the band
    that the keyboard highlight covers."""

    ROUTES = ("mouse", "keys")
    # What was measured, shared by every program a test process starts: the same build on the
    # same screen puts its menus in the same places.
    _title_left = {}
    _item_rows = {}

    def __init__(self, editor):
        self.editor = editor
        self.program = editor.program
        self.window = editor.window

    def choose(self, route, *path):
        """Chooses the item at path, e.g. ("Файл", "Создать", "16x16 пикселей"), by "mouse"
        or by "keys"; returns once every menu has closed."""
        if route == "keys":
            self._choose_by_keys(path)
        else:
            self._choose_by_mouse(path)
        if not wait_until(lambda: not self.program.popups(), 5.0):
            raise AssertionError(f"a menu is still open after choosing {path}")

    def open(self, route, title):
        """Opens the menu title and returns its popup. Opened by keys, its first item is
        highlighted; by mouse, none is."""
        if route == "keys":
            self.window.focus()
            return self._press_opening(MENU_OPENERS[title])
        self.window.click(self.title_left(title) + 8, -self.window.client_top // 2)
        self.editor.park_pointer()
        return self._wait_new_popup(set())

    def close_all(self):
        while self.program.popups():
            self.program.server.xdotool("key", "Escape")
            time.sleep(0.05)

    def title_left(self, title):
        """Where the title starts in the menu bar, from the left of the window."""
        if title not in self._title_left:
            popup = self.open("keys", title)
            self._title_left[title] = popup.geometry().left - self.window.geometry().left
            self.close_all()
        return self._title_left[title]

    def _press_opening(self, keys):
        popup = None
        for key in keys:
            popup = self._press_for_popup(key)
        return popup

    def _press_for_popup(self, *keys):
        """Presses keys that open a menu, and returns its popup once it has drawn itself."""
        before = {window.id for window in self.program.popups()}
        self.program.server.xdotool("key", *keys)
        return self._wait_new_popup(before)

    def _wait_new_popup(self, before):
        # Moving to the next menu closes one popup and opens another.
        found = wait_until(lambda: [window for window in self.program.popups()
                                    if window.id not in before], 5.0)
        if not found:
            raise AssertionError("no menu opened")
        found[-1].settled_screenshot()
        return found[-1]

    def _choose_by_keys(self, path):
        self.window.focus()
        self._press_opening(MENU_OPENERS[path[0]])
        for menu, item in zip(path, path[1:]):
            captions = [caption for caption, _ in MENU_ITEMS[menu]]
            keys = dict(MENU_ITEMS[menu])[item]
            if keys is None:
                # No access key: walk down from the highlighted first item.
                keys = ["Down"] * captions.index(item) + ["Right" if item in SUBMENUS
                                                           else "Return"]
            if item in SUBMENUS:
                self._press_for_popup(*keys)
            else:
                self.program.server.xdotool("key", *keys)

    def _choose_by_mouse(self, path):
        popup = self.open("mouse", path[0])
        for menu, item in zip(path, path[1:]):
            rows = self.item_rows(menu, popup)
            captions = [caption for caption, _ in MENU_ITEMS[menu]]
            frame = popup.geometry()
            y = frame.top + rows[captions.index(item)]
            before = {window.id for window in self.program.popups()}
            self.program.server.xdotool("mousemove", "--sync", frame.left + frame.width // 2,
                                        y, "click", 1)
            if item in SUBMENUS:
                popup = self._wait_new_popup(before)
        self.editor.park_pointer()

    def item_rows(self, menu, popup):
        """The middle row of each item of the open popup, from its top; measured on a popup
        that has no item highlighted, which the keyboard then highlights one by one."""
        if menu not in self._item_rows:
            plain = popup.settled_screenshot()
            rows = []
            for _ in MENU_ITEMS[menu]:
                before = popup.screenshot().tobytes()
                self.program.server.xdotool("key", "Down")
                if not wait_until(lambda: popup.screenshot().tobytes() != before, 3.0):
                    raise AssertionError(f"the highlight did not move in the menu {menu}")
                band = ImageChops.difference(plain, popup.settled_screenshot()).getbbox()
                rows.append((band[1] + band[3]) // 2)
            self._item_rows[menu] = rows
        return self._item_rows[menu]


# Qt's own dialogs and message boxes.

COLOUR_TITLE = "^Выбор цвета$"

QUESTION_TITLE = "^Внимание!$"
OPEN_TITLE = "^Открытие иконки$"
ENTRY_TITLE = "^Открыть изображение$"
SAVE_TITLE = "^Сохранить иконку$"
NOTICE_TITLE = "^Тессора$"
HELP_TITLE = "(С|с)правка"
ABOUT_TITLE = "^О программе$"
# The keys of the question's buttons, Да, Нет and Отмена, and of its default button.
ANSWER_KEYS = {"Да": "alt+Cyrillic_de", "Нет": "alt+Cyrillic_en", "Отмена": "Escape",
               "Return": "Return"}


def answer_file_dialog(program, title, path=None, replace=None):
    """Answers the file dialog titled title: with path typed into its file name field, or
    with the name it offers when path is None; path "" cancels it. replace answers the question
    a save dialog asks about a name that is taken: "Да", "Нет", or "Return" for its default;
    the dialog stays open unless the answer was "Да"."""
    dialog = program.wait_window(title)
    dialog.settled_screenshot()
    if path == "":
        dialog.key("Escape")
    else:
        if path is not None:
            dialog.key("ctrl+a")
            dialog.type_text(str(path))
        # The completer's popup would take a Return that comes at once.
        time.sleep(0.2)
        dialog.key("Return")
    if replace is not None:
        answer_question(program, replace)
        if replace != "Да":
            return
    program.wait_no_window(title)


def saved_icon(path, timeout=5.0):
    """The icon file at path as Pillow reads it, once it is there: (size in bytes, RGBA
    picture). The program writes it after its dialog has gone."""
    if not wait_until(Path(path).exists, timeout):
        raise AssertionError(f"{path} was not written")
    with Image.open(path) as icon:
        if icon.format != "ICO":
            raise AssertionError(f"{path} is read as {icon.format}, not as an icon")
        return Path(path).stat().st_size, icon.convert("RGBA")


def answer_colour_dialog(program, colour):
    """Types colour ("#123456") into the colour dialog's HTML field and confirms it; None
    cancels the dialog."""
    dialog = program.wait_window(COLOUR_TITLE)
    dialog.settled_screenshot()
    if colour is None:
        dialog.key("Escape")
    else:
        dialog.key("alt+h", "ctrl+a")
        dialog.type_text(colour)
        dialog.key("Return")
    program.wait_no_window(COLOUR_TITLE)


def answer_question(program, answer):
    """Answers the question titled "Внимание!" (unsaved drawing, a file to be replaced) with
    "Да", "Нет", "Отмена" or "Return"."""
    box = program.wait_window(QUESTION_TITLE)
    box.settled_screenshot()
    box.key(ANSWER_KEYS[answer])
    program.wait_no_window(QUESTION_TITLE)


def dismiss_notice(program, main_window):
    """Closes the program's own message box (titled as the main window) with its OK button;
    returns the box's rectangle as it was."""
    box = program.wait_window(NOTICE_TITLE, besides=[main_window])
    box.settled_screenshot()
    shape = box.geometry()
    box.key("Return")
    program.wait_no_window(NOTICE_TITLE, besides=[main_window])
    return shape
