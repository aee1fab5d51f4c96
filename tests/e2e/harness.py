"""Drives the real program on an X server of its own: start it, find its windows, press, drag
and type at client coordinates, look at the screen, and close windows the way a window manager
would. Everything started here is stopped by its process id."""

import contextlib
import ctypes
import os
import select
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from PIL import Image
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


class XServer:
    """An Xvfb on the first free display number from 90 up."""

    def __init__(self, first_display=90, attempts=60):
        self.process = None
        for number in range(first_display, first_display + attempts):
            if self._try_start(number):
                self.display = f":{number}"
                try:
                    self.connection = xdisplay.Display(self.display)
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
            ["Xvfb", f":{number}", "-screen", "0", "{}x{}x24".format(*SCREEN_SIZE),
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


def program_environment(display, home):
    """A clean environment on the given display with a home of its own, so that no
    QtProject.conf or other state is read from or left in the user's."""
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
    return environment


class Program:
    """The program under test, running on server, its output kept in home/program.log."""

    def __init__(self, server, home, path=None):
        self.server = server
        self.log_path = Path(home) / "program.log"
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [path or program_path()], env=program_environment(server.display, home),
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

    def windows(self, title_pattern):
        """The program's visible top-level windows whose title matches the regular
        expression, popup menus and dialogs included."""
        found = self.server.xdotool("search", "--all", "--onlyvisible", "--pid", self.pid,
                                    "--name", title_pattern, searching=True)
        return [Window(self.server, int(line)) for line in found.split()]

    def wait_window(self, title_pattern, timeout=10.0):
        found = wait_until(lambda: self.windows(title_pattern), timeout)
        if not found:
            raise AssertionError(f"no window titled /{title_pattern}/ within {timeout} s; "
                                 f"program log:\n{self.log()}")
        return found[0]

    def main_window(self, timeout=10.0):
        window = self.wait_window(MAIN_TITLE, timeout)
        # Measured once: the menu bar is what the window has above its fixed client area.
        window.client_top = window.geometry().height - MAIN_CLIENT_SIZE[1]
        return window


@contextlib.contextmanager
def running_program(path=None):
    """An X server and the program on it, with a temporary home; both stopped on the way out,
    whatever happened inside."""
    with tempfile.TemporaryDirectory(prefix="tessora-e2e-") as home:
        server = XServer()
        try:
            program = Program(server, home, path)
            try:
                yield program
            finally:
                program.stop()
        finally:
            server.stop()


def artifact_path(name):
    """Where a test keeps a screenshot for people to look at: TESSORA_E2E_ARTIFACTS, or the
    working folder (ctest runs the tests in the build tree's tests/e2e)."""
    folder = Path(os.environ.get("TESSORA_E2E_ARTIFACTS", "."))
    folder.mkdir(parents=True, exist_ok=True)
    return folder / name
