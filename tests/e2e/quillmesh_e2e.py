#!/usr/bin/python3
"""End-to-end checks of the real program on a virtual X display.

Usage: quillmesh_e2e.py CASE BINARY_DIR

Starts Xvfb, runs BINARY_DIR/quillmesh on it, drives it with xdotool, reads
the screen with ImageMagick and the controls' texts through the
accessibility bus. Without a window manager a window's client area lands
exactly where the program put it.
"""

import contextlib
import ctypes
import os
import re
import warnings
import shutil
import subprocess
import sys
import tempfile
import time

PANEL_TITLE = "Quillmesh - Control Panel"
VIEW_TITLE = "Orthographical Axonometry of Parametric Surface"
PANEL_AT = (28, 92)
VIEW_AT = (350, 90)
RASTER = (500, 505)


warnings.filterwarnings("ignore", category=DeprecationWarning)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def start_xvfb(screen="1280x1024x24"):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        # -noreset: by default the server resets when its last client leaves,
        # and a program connecting at that moment is turned away.
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    check(number, "Xvfb did not start")
    # The number comes as the server starts listening; wait until it takes a
    # client.
    display = ":" + number
    deadline = time.time() + 15
    while subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                         capture_output=True).returncode != 0:
        check(time.time() < deadline and server.poll() is None, "Xvfb on %s takes no client" % display)
        time.sleep(0.1)
    return server, display


def run(display, *command):
    return subprocess.run(command, env=dict(os.environ, DISPLAY=display), check=True,
                          capture_output=True, text=True).stdout


def find_window(display, title, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                env=dict(os.environ, DISPLAY=display), capture_output=True,
                                text=True)
        ids = result.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    raise Failure("no window titled %r" % title)


def geometry(display, window):
    values = {}
    for line in run(display, "xdotool", "getwindowgeometry", "--shell", window).split():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def read_ppm(data):
    """(width, height, rgb bytes) of a binary P6 image."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    check(fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit P6 image")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:position + 1 + 3 * width * height]
    return width, height, pixels


def screen_region(display, left, top, width, height):
    data = subprocess.run(["import", "-display", display, "-window", "root", "-crop",
                           "%dx%d+%d+%d" % (width, height, left, top), "+repage", "-depth", "8",
                           "ppm:-"],
                          check=True, capture_output=True).stdout
    w, h, pixels = read_ppm(data)
    check((w, h) == (width, height), "screenshot is %dx%d" % (w, h))
    return pixels


def rendered(binary_dir, *options):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "picture.ppm")
        subprocess.run([os.path.join(binary_dir, "quillmesh-render"), *options, "--output", path],
                       check=True)
        with open(path, "rb") as picture:
            return read_ppm(picture.read())


def crop(image, left, top, width, height):
    w, _, pixels = image
    rows = [pixels[3 * ((top + y) * w + left):3 * ((top + y) * w + left + width)]
            for y in range(height)]
    return b"".join(rows)


def differing_pixels(a, b):
    return sum(1 for k in range(0, len(a), 3) if a[k:k + 3] != b[k:k + 3])


def wait_until(condition, timeout=10, message="timed out"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise Failure(message)


def close_gracefully(display, window):
    """Asks the window to close, as a window manager's close button does."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    connection = x11.XOpenDisplay(display.encode())
    check(connection, "cannot open display")
    protocols = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    delete = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = int(window)
    event.client.message_type = protocols
    event.client.format = 32
    event.client.data[0] = delete
    event.client.data[1] = 0  # CurrentTime
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XFlush(connection)
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay(connection)


def click(display, x, y):
    run(display, "xdotool", "mousemove", str(x), str(y), "click", "1")


def start_program(binary_dir, display, accessible=False, arguments=()):
    environment = dict(os.environ, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    if accessible:
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return subprocess.Popen([os.path.join(binary_dir, "quillmesh"), *arguments], env=environment)


@contextlib.contextmanager
def running(binary_dir, display, accessible=False, arguments=()):
    """The program, started for a with block and killed after it if it is
    still running."""
    program = start_program(binary_dir, display, accessible, arguments)
    try:
        yield program
    finally:
        if program.poll() is None:
            program.kill()


def end_by_closing_the_view(display, program, view=None):
    close_gracefully(display, view or find_window(display, VIEW_TITLE))
    program.wait(timeout=10)
    check(program.returncode == 0, "exit code %d" % program.returncode)


def answer_file_dialog(display, title, path, done=None):
    """Types path into the file dialog with that title and presses Return,
    once the dialog has settled (a busy machine may be slow to give its
    name field the focus). With done, waits until done() holds; where it
    does not while the dialog is still open (keys typed before the field
    took them are lost on a busy machine), the field is typed afresh, up to
    three times in all."""
    for attempt in range(3):
        dialog = find_window(display, title)
        run(display, "xdotool", "windowfocus", "--sync", dialog)
        time.sleep(1)
        if attempt > 0:
            run(display, "xdotool", "key", "ctrl+a", "BackSpace")
        run(display, "xdotool", "type", "--delay", "5", path)
        time.sleep(0.3)
        run(display, "xdotool", "key", "Return")
        if done is None:
            return
        try:
            wait_until(done, timeout=15, message="")
            return
        except Failure:
            still_open = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                env=dict(os.environ, DISPLAY=display), capture_output=True, text=True).stdout
            if not still_open.split():
                break
    raise Failure("the %r dialog did not take %s" % (title, path))


def expect_screen(binary_dir, display, *options, at=VIEW_AT):
    """Waits until the view (its client area at at) shows what
    quillmesh-render draws with options. The image sits inside the panel's
    one-pixel bevel, which hides its last column and row: the screen shows
    raster pixels 0..498 x 0..503."""
    shown = (at[0] + 1, at[1] + 1, RASTER[0] - 1, RASTER[1] - 1)
    expected = crop(rendered(binary_dir, *options), 0, 0, shown[2], shown[3])
    last = [None]

    def matches():
        last[0] = differing_pixels(screen_region(display, *shown), expected)
        return last[0] == 0
    try:
        wait_until(matches, timeout=30, message="")
    except Failure:
        raise Failure("screen differs from quillmesh-render %s in %d pixels"
                      % (" ".join(options), last[0]))


def case_startup(binary_dir, display):
    program = start_program(binary_dir, display)
    try:
        panel = find_window(display, PANEL_TITLE)
        view = find_window(display, VIEW_TITLE)
        check(geometry(display, view) == VIEW_AT + RASTER,
              "view client area is %r" % (geometry(display, view),))
        check(geometry(display, panel)[:2] == PANEL_AT,
              "panel is at %r" % (geometry(display, panel)[:2],))
        time.sleep(0.5)
        pixels = screen_region(display, *VIEW_AT, *RASTER)
        check(pixels == b"\xff" * len(pixels), "the view's client area is not all white")

        # Closing the panel only hides it; closing the view ends the program.
        close_gracefully(display, panel)
        time.sleep(0.5)
        check(program.poll() is None, "closing the panel ended the program")
        close_gracefully(display, view)
        program.wait(timeout=10)
        check(program.returncode == 0, "exit code %d" % program.returncode)
    finally:
        if program.poll() is None:
            program.kill()


def atspi():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def walk(node):
    """The node and everything below it on the accessibility bus."""
    try:
        yield node
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                yield from walk(child)
    except Exception:
        return  # the object went away while we looked


def poll_accessible(find, what, timeout):
    """Calls find(application) for the program's accessible application
    until it returns something, or fails after timeout seconds."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = atspi().get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_name() == "quillmesh":
                found = find(application)
                if found is not None:
                    return found
        time.sleep(0.2)
    raise Failure("%s: not found on the accessibility bus" % what)


def accessible_application(timeout=15):
    return poll_accessible(lambda application: application, "the program", timeout)


def accessible_node(name, timeout=10):
    return poll_accessible(
        lambda application: next((n for n in walk(application) if n.get_name() == name), None),
        repr(name), timeout)


def accessible_text(name, timeout=10):
    return accessible_node(name, timeout).get_text_iface().get_text(0, -1)


def case_commands(binary_dir, display):
    atspi().get_desktop(0)  # brings up the accessibility bus before the program asks for it

    program = start_program(binary_dir, display, accessible=True)
    try:
        find_window(display, PANEL_TITLE)
        find_window(display, VIEW_TITLE)
        time.sleep(0.5)

        def expect_picture(*options):
            expect_screen(binary_dir, display, *options)

        panel_x, panel_y = PANEL_AT
        click(display, panel_x + 197 + 19, panel_y + 85 + 10)  # Start
        expect_picture()

        click(display, panel_x + 104 + 49 - 7, panel_y + 32 + 5)  # up arrow of the horizontal angle
        expect_picture("--alfa", "25")

        click(display, panel_x + 193 + 20, panel_y + 33 + 10)  # EditX1
        run(display, "xdotool", "key", "ctrl+a")
        run(display, "xdotool", "type", "--", "-150")
        run(display, "xdotool", "key", "Tab")
        wait_until(lambda: accessible_text("Window top y") == "254.50",
                   message="EditY2 shows %r" % accessible_text("Window top y"))

        click(display, panel_x + 242 + 20, panel_y + 85 + 10)  # Exit
        program.wait(timeout=10)
        check(program.returncode == 0, "exit code %d" % program.returncode)
    finally:
        if program.poll() is None:
            program.kill()


def case_styles(binary_dir, display):
    """The Style menu's shortcuts in either window and its Control net item
    change the picture on screen to what quillmesh-render
    draws with --style and --no-net, and every picture after keeps them."""
    with running(binary_dir, display) as program:
        find_window(display, PANEL_TITLE)
        view = find_window(display, VIEW_TITLE)
        time.sleep(0.5)
        panel_x, panel_y = PANEL_AT
        click(display, panel_x + 197 + 19, panel_y + 85 + 10)  # Start
        expect_screen(binary_dir, display)

        run(display, "xdotool", "windowfocus", "--sync", view)
        run(display, "xdotool", "key", "ctrl+2")
        expect_screen(binary_dir, display, "--style", "hidden")

        # The context menu: Open surface, Built-in surface, Style; in the
        # Style submenu Wireframe, Hidden lines, Shaded, then Control net.
        run(display, "xdotool", "mousemove", str(VIEW_AT[0] + 250), str(VIEW_AT[1] + 250), "click", "3")
        time.sleep(0.5)
        run(display, "xdotool", "key", "Down", "Down", "Down", "Right")
        time.sleep(0.5)
        run(display, "xdotool", "key", "Down", "Down", "Down", "Return")
        expect_screen(binary_dir, display, "--style", "hidden", "--no-net")

        click(display, panel_x + 104 + 49 - 7, panel_y + 32 + 5)  # up arrow of the horizontal angle
        expect_screen(binary_dir, display, "--style", "hidden", "--no-net", "--alfa", "25")
        run(display, "xdotool", "key", "ctrl+3")  # in the panel, which has the focus now
        expect_screen(binary_dir, display, "--style", "shaded", "--no-net", "--alfa", "25")
        end_by_closing_the_view(display, program, view)


def case_open(binary_dir, display):
    """Patch files from the command line, by Ctrl+O and its file dialog,
    and a bad one, whose box names the line."""
    atspi().get_desktop(0)
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
    pillow = os.path.realpath(os.path.join(examples, "pillow.bpt"))
    tube = os.path.realpath(os.path.join(examples, "tube.bpt"))
    with running(binary_dir, display, accessible=True, arguments=[pillow]) as program:
        find_window(display, PANEL_TITLE)
        view = find_window(display, "pillow.bpt - " + VIEW_TITLE)
        expect_screen(binary_dir, display, "--net", pillow, "--fit")

        click(display, VIEW_AT[0] + 5, VIEW_AT[1] + 5)
        run(display, "xdotool", "key", "ctrl+o")
        answer_file_dialog(display, "Open surface", tube)
        find_window(display, "tube.bpt - " + VIEW_TITLE)
        expect_screen(binary_dir, display, "--net", tube, "--fit")
        end_by_closing_the_view(display, program, view)

    with tempfile.TemporaryDirectory() as folder:
        bad = os.path.join(folder, "bad.bpt")
        with open(bad, "w") as out:
            out.write("1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n16\n0,0\n")
        with running(binary_dir, display, accessible=True, arguments=[bad]) as program:
            find_window(display, "quillmesh")
            text = accessible_dialog_text(timeout=15)
            expected = bad + (":4: a vertex needs 3 coordinates x, y, z (and a weight, if the "
                              "vertices have weights), this line has 2.")
            check(text == expected, "the box says %r" % text)
            run(display, "xdotool", "key", "Return")
            find_window(display, VIEW_TITLE)  # the plain caption: nothing opened
            end_by_closing_the_view(display, program)


DRAG_SOURCE = """
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, Gdk
window = Gtk.Window(title="quillmesh-drag-source")
window.set_default_size(120, 120)
window.move(0, 0)
box = Gtk.EventBox()
box.add(Gtk.Label(label="drag me"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
box.drag_source_add_uri_targets()
box.connect("drag-data-get", lambda w, c, selection, i, t: selection.set_uris([sys.argv[1]]))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


def case_drop(binary_dir, display):
    """A file dragged from another program (a small GTK window offering its
    URI) and dropped on the view opens it."""
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
    tube = os.path.realpath(os.path.join(examples, "tube.bpt"))
    environment = dict(os.environ, DISPLAY=display)
    with running(binary_dir, display) as program:
        find_window(display, PANEL_TITLE)
        find_window(display, VIEW_TITLE)
        source = subprocess.Popen(["/usr/bin/python3", "-c", DRAG_SOURCE, "file://" + tube],
                                  env=environment)
        try:
            find_window(display, "quillmesh-drag-source")
            time.sleep(0.5)
            # Press on the source, move in steps onto the view, release.
            steps = ["mousemove", "40", "40", "mousedown", "1"]
            for k in range(1, 9):
                steps += ["mousemove", str(40 + k * 70), str(40 + k * 30), "sleep", "0.1"]
            steps += ["mousemove", str(VIEW_AT[0] + 250), str(VIEW_AT[1] + 250), "sleep", "0.3",
                      "mouseup", "1"]
            run(display, "xdotool", *steps)
            view = find_window(display, "tube.bpt - " + VIEW_TITLE)
            expect_screen(binary_dir, display, "--net", tube, "--fit")
        finally:
            source.kill()
        end_by_closing_the_view(display, program, view)


def case_save(binary_dir, display):
    """Save from the panel with Ctrl+S, copy from the view with Ctrl+C, and
    turn the view by dragging it."""
    with running(binary_dir, display) as program:
        environment = dict(os.environ, DISPLAY=display)
        find_window(display, PANEL_TITLE)
        find_window(display, VIEW_TITLE)
        time.sleep(0.5)
        panel_x, panel_y = PANEL_AT
        click(display, panel_x + 197 + 19, panel_y + 85 + 10)  # Start
        expect_screen(binary_dir, display)

        with tempfile.TemporaryDirectory() as folder:
            saved = os.path.join(folder, "saved.ppm")
            run(display, "xdotool", "key", "ctrl+s")
            answer_file_dialog(display, "Save picture", saved,
                               done=lambda: os.path.exists(saved))
            with open(saved, "rb") as picture:
                check(read_ppm(picture.read()) == rendered(binary_dir),
                      "the saved picture differs from quillmesh-render's")

            click(display, VIEW_AT[0] + 250, VIEW_AT[1] + 250)
            run(display, "xdotool", "key", "ctrl+c")
            copied = os.path.join(folder, "copied.ppm")

            def clipboard_holds_picture():
                png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                                     env=environment, capture_output=True).stdout
                if not png:
                    return False
                subprocess.run(["convert", "png:-", "-depth", "8", "ppm:" + copied], input=png,
                               check=True)
                with open(copied, "rb") as picture:
                    return read_ppm(picture.read()) == rendered(binary_dir)
            wait_until(clipboard_holds_picture, message="the clipboard does not hold the picture")

        # 40 pixels right and 40 up: 20 degrees more of each angle.
        x, y = VIEW_AT[0] + 200, VIEW_AT[1] + 300
        run(display, "xdotool", "mousemove", str(x), str(y), "mousedown", "1",
            "mousemove", str(x + 20), str(y - 20), "mousemove", str(x + 40), str(y - 40),
            "mouseup", "1")
        expect_screen(binary_dir, display, "--alfa", "40", "--beta", "50")
        run(display, "xdotool", "key", "Left", "Down")
        expect_screen(binary_dir, display, "--alfa", "35", "--beta", "45")
        end_by_closing_the_view(display, program)


def case_accessibility(binary_dir, display):
    """The tree a screen reader sees: windows named by their captions, spin
    edits with a working value and actions, labels tied to their fields."""
    Atspi = atspi()
    Atspi.get_desktop(0)
    with running(binary_dir, display, accessible=True) as program:
        find_window(display, PANEL_TITLE)
        find_window(display, VIEW_TITLE)
        application = accessible_application()
        windows = {}
        for index in range(application.get_child_count()):
            child = application.get_child_at_index(index)
            windows[child.get_name()] = child.get_role_name()
        for title in (PANEL_TITLE, VIEW_TITLE):
            check(windows.get(title) in ("frame", "window"),
                  "the window %r has the role %r" % (title, windows.get(title)))

        # Start first: an angle change before any window is a fault.
        click(display, PANEL_AT[0] + 197 + 19, PANEL_AT[1] + 85 + 10)
        spin = accessible_node("Horizontal angle")
        value = spin.get_value_iface()
        check(value is not None, "the spin edit has no value interface")
        numbers = (value.get_current_value(), value.get_minimum_value(),
                   value.get_maximum_value(), value.get_minimum_increment())
        check(numbers == (20, 1, 89, 5), "the spin edit reports %r" % (numbers,))
        action = spin.get_action_iface()
        names = [action.get_action_name(k).lower() for k in range(action.get_n_actions())]
        check("increase" in names, "the spin edit's actions are %r" % names)
        action.do_action(names.index("increase"))
        wait_until(lambda: value.get_current_value() == 25,
                   message="increase left the value at %r" % value.get_current_value())
        expect_screen(binary_dir, display, "--alfa", "25")

        def labelled_by(name):
            node = accessible_node(name)
            for relation in node.get_relation_set():
                if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                    return relation.get_target(0).get_name()
            return None
        for field, label in (("Horizontal angle", "Horizont. Angle"),
                             ("Vertical angle", "Vertical Angle"), ("Window left x", "x ="),
                             ("Window bottom y", "y =")):
            found = labelled_by(field)
            check(found == label, "%r is labelled by %r" % (field, found))
        # The credit line is read once.
        application = accessible_application()
        credits = [n for n in walk(application) if "Quillmesh 2026" in (n.get_name() or "")
                   or (n.get_name() or "").strip() == "\u00a9"]
        check(len(credits) == 1, "the credit line is exposed %d times" % len(credits))

        # The picture is an image that says what it shows.
        def picture(application):
            return next((n for n in walk(application) if n.get_role_name() == "image"), None)
        image = poll_accessible(picture, "the picture", 10)
        wait_until(lambda: image.get_description().startswith(
                       "The built-in bicubic Bezier patch, wireframe, with its control net, "
                       "viewed at a horizontal angle of 25"),
                   message="the picture is described as %r" % image.get_description())

        # An open context menu and its items are in the tree.
        view = find_window(display, VIEW_TITLE)
        run(display, "xdotool", "windowfocus", "--sync", view)
        run(display, "xdotool", "key", "shift+F10")

        def menu_item(application):
            for node in walk(application):
                if node.get_role_name() == "menu item" and node.get_name() == "Fit window":
                    return node
            return None
        item = poll_accessible(menu_item, "the context menu's Fit window item", 10)
        parent = item.get_parent()
        check(parent is not None and parent.get_role_name() in ("menu", "popup menu"),
              "the menu item's parent is %r" % (parent.get_role_name() if parent else None))
        run(display, "xdotool", "key", "Escape")

        end_by_closing_the_view(display, program)


def case_small_screen(binary_dir, display):
    """On an 800 x 600 screen the view, which does not fit at its place, is
    moved onto the screen unchanged in size; the panel, which fits, stays."""
    with running(binary_dir, display) as program:
        panel = find_window(display, PANEL_TITLE)
        view = find_window(display, VIEW_TITLE)
        time.sleep(0.5)
        check(geometry(display, panel)[:2] == PANEL_AT,
              "the panel is at %r" % (geometry(display, panel)[:2],))
        left, top, width, height = geometry(display, view)
        check((width, height) == RASTER, "the view is %dx%d" % (width, height))
        check(left + width <= 800 and top + height <= 600 and left >= 0 and top >= 0,
              "the view lies at %r on an 800 x 600 screen" % ((left, top, width, height),))
        check((left, top) == (800 - width, 90), "the view is not at the nearest place: %r"
              % ((left, top),))
        end_by_closing_the_view(display, program)


def frame_origin(display, window):
    """Where a window's outer frame starts: its client area less the
    client's offset inside the window manager's frame."""
    value = window_info(display, window)
    return (value("Absolute upper-left X") - value("Relative upper-left X"),
            value("Absolute upper-left Y") - value("Relative upper-left Y"))


@contextlib.contextmanager
def window_manager(display):
    """openbox on the display for a with block."""
    manager = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        yield
    finally:
        manager.terminate()
        manager.wait()


def window_info(display, window):
    """xwininfo's numbers for the window, by name."""
    info = run(display, "xwininfo", "-id", window)
    return lambda key: int(info.split(key + ":")[1].split()[0])


def case_window_manager(binary_dir, display):
    """Under a window manager both forms are placed by their outer frames."""
    with window_manager(display):
        with running(binary_dir, display) as program:
            panel = find_window(display, PANEL_TITLE)
            view = find_window(display, VIEW_TITLE)
            wait_until(lambda: frame_origin(display, panel) == PANEL_AT and
                       frame_origin(display, view) == VIEW_AT,
                       message="frames at %r and %r" % (frame_origin(display, panel),
                                                        frame_origin(display, view)))
            check(frame_origin(display, view) != geometry(display, view)[:2],
                  "the window manager drew no frame")
            end_by_closing_the_view(display, program, view)


def frame_rect(display, window):
    """The window's outer frame, and the height of its title bar, from the
    window manager's _NET_FRAME_EXTENTS (none without a manager)."""
    value = window_info(display, window)
    left_, top_ = value("Absolute upper-left X"), value("Absolute upper-left Y")
    width, height = value("Width"), value("Height")
    extents = run(display, "xprop", "-id", window, "_NET_FRAME_EXTENTS")
    if "=" not in extents:
        return (left_, top_, width, height), 0
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return (left_ - left, top_ - top, width + left + right, height + top + bottom), top


def case_small_screen_window_manager(binary_dir, display):
    """On an 800 x 600 screen under a window manager both windows lie wholly
    on the screen, frames included, and the panel leaves the view's title
    bar free."""
    with window_manager(display):
        with running(binary_dir, display) as program:
            panel = find_window(display, PANEL_TITLE)
            view = find_window(display, VIEW_TITLE)

            def on_screen(rect):
                left, top, width, height = rect
                return left >= 0 and top >= 0 and left + width <= 800 and top + height <= 600
            wait_until(lambda: frame_rect(display, view)[1] > 0 and
                       geometry(display, view)[2:] == RASTER and
                       on_screen(frame_rect(display, view)[0]) and
                       on_screen(frame_rect(display, panel)[0]),
                       message="frames at %r and %r" % (frame_rect(display, view),
                                                        frame_rect(display, panel)))
            (vx, vy, vw, vh), title = frame_rect(display, view)
            px, py, pw, ph = frame_rect(display, panel)[0]
            bar_free = px >= vx + vw or px + pw <= vx or py >= vy + title or py + ph <= vy
            check(bar_free, "the panel %r covers the view's title bar %r" %
                  ((px, py, pw, ph), (vx, vy, vw, title)))
            check(geometry(display, view)[2:] == RASTER,
                  "the view is %r" % (geometry(display, view)[2:],))
            end_by_closing_the_view(display, program, view)


def client_origin(display, window):
    value = window_info(display, window)
    return value("Absolute upper-left X"), value("Absolute upper-left Y")


def navigation(binary_dir, display, manager):
    """Fit, zoom about the pointer, pan and Return in a window field, each
    checked against the window the fields show and the picture
    quillmesh-render draws for it."""
    atspi().get_desktop(0)
    with running(binary_dir, display, accessible=True) as program:
        panel = find_window(display, PANEL_TITLE)
        view = find_window(display, VIEW_TITLE)
        if manager:
            wait_until(lambda: frame_rect(display, view)[0][:2] == VIEW_AT and
                       frame_rect(display, panel)[0][:2] == PANEL_AT,
                       message="frames at %r and %r" % (frame_rect(display, view),
                                                        frame_rect(display, panel)))
        time.sleep(0.5)
        panel_at, view_at = client_origin(display, panel), client_origin(display, view)
        click(display, panel_at[0] + 197 + 19, panel_at[1] + 85 + 10)  # Start
        expect_screen(binary_dir, display, at=view_at)

        def fields():
            return tuple(float(accessible_text(name)) for name in
                         ("Window left x", "Window right x", "Window bottom y", "Window top y"))

        def expect_fields_drawn():
            x1, x2, y1, _ = fields()
            expect_screen(binary_dir, display, "--x1", repr(x1), "--x2", repr(x2), "--y1", repr(y1),
                          at=view_at)

        def focus_view():
            run(display, "xdotool", "mousemove", str(view_at[0] + 250), str(view_at[1] + 250))
            run(display, "xdotool", "windowactivate" if manager else "windowfocus", "--sync", view)

        # Fit: F in the view.
        focus_view()
        run(display, "xdotool", "key", "f")
        wait_until(lambda: fields()[0] != -300, message="F left the fields at %r" % (fields(),))
        expect_screen(binary_dir, display, "--fit", at=view_at)
        expect_fields_drawn()

        # Zoom in one notch about the point under the pointer.
        before = fields()
        pointer = (150, 200)
        run(display, "xdotool", "mousemove", str(view_at[0] + pointer[0]), str(view_at[1] + pointer[1]),
            "click", "4")
        wait_until(lambda: fields() != before, message="the wheel left the fields at %r" % (before,))
        after = fields()
        check(abs((after[1] - after[0]) * 1.25 / (before[1] - before[0]) - 1) < 1e-4,
              "zoom from %r to %r is not 1.25 times" % (before, after))

        def world(window, column, row):
            x1, x2, y1, y2 = window
            return (x1 + (column + 0.5) * (x2 - x1) / RASTER[0],
                    y2 - (row + 0.5) * (y2 - y1) / RASTER[1])
        pixel = (before[1] - before[0]) / RASTER[0]
        w0, w1 = world(before, *pointer), world(after, *pointer)
        check(abs(w0[0] - w1[0]) < pixel and abs(w0[1] - w1[1]) < pixel,
              "the point under the pointer moved from %r to %r" % (w0, w1))
        expect_fields_drawn()

        # Pan: drag with the middle button 60 pixels right and 30 down.
        before = fields()
        pixel = (before[1] - before[0]) / RASTER[0]
        run(display, "xdotool", "mousemove", str(view_at[0] + 200), str(view_at[1] + 200),
            "mousedown", "2")
        run(display, "xdotool", "mousemove", str(view_at[0] + 230), str(view_at[1] + 215))
        run(display, "xdotool", "mousemove", str(view_at[0] + 260), str(view_at[1] + 230),
            "mouseup", "2")
        wait_until(lambda: abs(fields()[0] - (before[0] - 60 * pixel)) < 1.5 * pixel,
                   message="panning moved the window from %r to %r" % (before, fields()))
        after = fields()
        check(abs(after[2] - (before[2] + 30 * pixel)) < 1.5 * pixel,
              "panning moved the bottom from %r to %r" % (before[2], after[2]))
        expect_fields_drawn()

        # Return in a window field draws as Start does.
        click(display, panel_at[0] + 193 + 20, panel_at[1] + 33 + 10)  # EditX1
        run(display, "xdotool", "key", "ctrl+a")
        run(display, "xdotool", "type", "--", "-250")
        run(display, "xdotool", "key", "Return")
        wait_until(lambda: fields()[0] == -250, message="EditX1 holds %r" % (fields(),))
        expect_fields_drawn()
        end_by_closing_the_view(display, program, view)


def case_navigation(binary_dir, display):
    navigation(binary_dir, display, manager=False)


def case_navigation_window_manager(binary_dir, display):
    with window_manager(display):
        navigation(binary_dir, display, manager=True)


FAULT_TEXTS = {"Floating point division by zero.", "Invalid floating point operation.",
               "Floating point overflow."}


def accessible_dialog_text(timeout=5):
    """The message of the error box on screen."""
    def message(application):
        for window in walk(application):
            if window.get_role_name() in ("alert", "dialog"):
                for node in walk(window):
                    if node.get_role_name() == "label" and node.get_name().endswith("."):
                        return node.get_name()
        return None
    try:
        return poll_accessible(message, "the error box", timeout)
    except Failure:
        return None


def case_monkey(binary_dir, display):
    """Random clicks, keys, pastes and window closes for a while: the
    program never crashes or hangs, and every fault it meets is shown in
    the error box."""
    import random
    Atspi = atspi()
    Atspi.get_desktop(0)

    seconds = float(os.environ.get("QUILLMESH_MONKEY_SECONDS", "60"))
    seed = int(os.environ.get("QUILLMESH_MONKEY_SEED", str(int(time.time()))))
    print("monkey: seed %d, %g seconds" % (seed, seconds))
    rng = random.Random(seed)
    environment = dict(os.environ, DISPLAY=display)

    # A megabyte on the clipboard, served by xclip for as long as it is needed.
    megabyte = ("12345e-7.8,-+abc " * (1 << 16))[:1 << 20]
    clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0", "-quiet"],
                                 stdin=subprocess.PIPE, env=environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clipboard.stdin.write(megabyte.encode())
    clipboard.stdin.close()

    # No Return or space: they would dismiss an error box before it is read.
    keys = ["0", "1", "5", "9", "minus", "plus", "period", "comma", "e", "a", "Tab",
            "shift+Tab", "Up", "Down", "Page_Up", "BackSpace", "Delete", "Home", "End",
            "ctrl+a", "ctrl+z"]
    exit_button = (PANEL_AT[0] + 242, PANEL_AT[1] + 85, 40, 20)

    # Files to open now and then with Ctrl+O: good ones, and a bad one whose
    # box must name its line.
    examples = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                             "..", "examples"))
    folder = tempfile.mkdtemp()
    bad = os.path.join(folder, "bad.bpt")
    with open(bad, "w") as out:
        out.write("2\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n")
    files = [os.path.join(examples, name) for name in ("pillow.bpt", "tube.bpt", "builtin.bpt")]
    files.append(bad)
    allowed = FAULT_TEXTS | {bad + ":2: the file ends after 1 of 2 patches."}
    # Random keys and pastes may reach the file dialog before it is accepted
    # (a click on its Open button): the box then names the file as typed,
    # after whatever reached the field first (so any path, even one too long
    # to open), and what is wrong with it, at a line.
    file_error = re.compile(r"/[^\n]*:\d+: [^\n]+\.$")
    opened = 0

    program, starts, actions, boxes, batches = None, 0, 0, 0, 0
    deadline = time.time() + seconds
    try:
        while time.time() < deadline:
            if program is None or program.poll() is not None:
                if program is not None:
                    check(program.returncode == 0,
                          "the program ended with %d (seed %d)" % (program.returncode, seed))
                program = start_program(binary_dir, display, accessible=True)
                starts += 1
                find_window(display, PANEL_TITLE)
                find_window(display, VIEW_TITLE)
                application = accessible_application(timeout=60)

            # A batch of clicks, keys and pastes in one xdotool call.
            batch = []
            for _ in range(10):
                roll = rng.random()
                if roll < 0.45:
                    x = PANEL_AT[0] + rng.randrange(300)
                    y = PANEL_AT[1] + rng.randrange(112)
                    on_exit = (exit_button[0] <= x < exit_button[0] + exit_button[2] and
                               exit_button[1] <= y < exit_button[1] + exit_button[3])
                    if on_exit and rng.random() < 0.9:
                        continue  # Exit now and then, not every time it is hit
                    batch += ["mousemove", str(x), str(y), "click", "--delay", "1", "1"]
                elif roll < 0.5:
                    batch += ["mousemove", str(VIEW_AT[0] + rng.randrange(500)),
                              str(VIEW_AT[1] + rng.randrange(505)), "click", "--delay", "1", "1"]
                elif roll < 0.95:
                    batch += ["key", "--delay", "1", rng.choice(keys)]
                else:
                    batch += ["key", "--delay", "1", "ctrl+v"]
                actions += 1
            subprocess.run(["xdotool", *batch], env=environment, capture_output=True)
            batches += 1

            if rng.random() < 0.03 and program.poll() is None:
                # Open a file through the dialog (which Return and Escape end).
                run(display, "xdotool", "key", "ctrl+o")
                try:
                    dialog = find_window(display, "Open surface", timeout=3)
                    subprocess.run(["xdotool", "windowfocus", "--sync", dialog, "type", "--delay",
                                    "2", rng.choice(files)], env=environment, capture_output=True)
                    subprocess.run(["xdotool", "key", "Return"], env=environment,
                                   capture_output=True)
                    opened += 1
                except Failure:
                    pass  # no dialog: the key went to an error box, or the panel is hidden
                actions += 1

            if rng.random() < 0.02:
                # Closing the panel leaves the program with nothing to click;
                # closing the view after it ends the program, which starts anew.
                titles = [PANEL_TITLE, VIEW_TITLE] if rng.random() < 0.4 else [VIEW_TITLE]
                for title in titles:
                    try:
                        close_gracefully(display, find_window(display, title, timeout=1))
                    except Failure:
                        pass  # already gone
                    actions += 1
                if program.poll() is None:
                    try:
                        program.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        pass

            # An error box: it must say one of the faults; OK dismisses it.
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^quillmesh$"],
                                    env=environment, capture_output=True, text=True)
            if result.stdout.split() and program.poll() is None:
                text = accessible_dialog_text()
                check(text in allowed or file_error.fullmatch(text) is not None,
                      "an error box says %r (seed %d)" % (text, seed))
                boxes += 1
                run(display, "xdotool", "key", "Return")

            # Still answering, and caught up: a call over the accessibility
            # bus is answered from the program's event loop, after the input
            # sent before it. This also paces the monkey to the program.
            if program.poll() is None:
                Atspi.set_timeout(60000, 60000)
                try:
                    application.get_child_count()
                except Exception as error:
                    # Gone from the bus: it may be on its way out (Exit).
                    try:
                        program.wait(timeout=30)
                    except subprocess.TimeoutExpired:
                        raise Failure("the program does not answer: %s (seed %d)" % (error, seed))
        print("monkey: %d actions, %d starts, %d files opened, %d error boxes"
              % (actions, starts, opened, boxes))
        check(actions > 10 * seconds, "too few actions")
    finally:
        if program is not None and program.poll() is None:
            program.kill()
        clipboard.kill()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    case, binary_dir = sys.argv[1], sys.argv[2]
    server, display = start_xvfb("800x600x24" if case.startswith("small_screen") else "1280x1024x24")
    try:
        cases = {"startup": case_startup, "commands": case_commands, "styles": case_styles, "open": case_open, "save": case_save, "drop": case_drop,
                 "accessibility": case_accessibility, "small_screen": case_small_screen,
                 "window_manager": case_window_manager,
                 "small_screen_window_manager": case_small_screen_window_manager,
                 "navigation": case_navigation,
                 "navigation_window_manager": case_navigation_window_manager,
                 "monkey": case_monkey}
        cases[case](binary_dir, display)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        server.terminate()
        server.wait()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
