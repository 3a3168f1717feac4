#!/usr/bin/python3
"""Where the real program's window opens, under its own Xvfb.
  framed:       under a window manager, the frame around the window is centred on the
                available area, within 2 pixels;
  small-screen: at scale 3 on a 640 x 480 screen the window is wider than the screen; it
                keeps its top-left corner, with the title bar and the first controls, on it.
  beside-panel, beside-panel-kwin:
                under openbox, or kwin_x11, with a panel along the left and the top edge
                that the window manager keeps windows off: the Start box's frame and the
                window's are centred on the area beside the panel, not on the screen.
Run inside dbus-run-session. Usage: placement.py GAME framed|small-screen|beside-panel[-kwin]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from Xlib import X, Xatom  # noqa: E402
from desktopsession import Desktop, wait_for  # noqa: E402

game_path, case = sys.argv[1], sys.argv[2]


def frame_of(desktop, window):
    """The window manager's frame around the window: its ancestor just below the root."""
    root = desktop.x.connection.screen().root
    while True:
        parent = window.query_tree().parent
        if parent == root:
            return window
        window = parent


def viewable(desktop):
    window = desktop.x_window("Trefomat!")
    if window is not None and window.get_attributes().map_state == X.IsViewable:
        return window
    return None


def work_area(desktop):
    x = desktop.x.connection
    area = x.screen().root.get_full_property(x.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
    return tuple(area.value[:4]) if area is not None else None


def panel(desktop, left, top):
    """A panel, as a desktop's is: a dock window along the left edge and one along the top,
    each reserving its strip of the screen for itself."""
    x = desktop.x.connection
    root = x.screen().root
    screen = root.get_geometry()
    strips = [((0, 0, left, screen.height),
               [left, 0, 0, 0, 0, screen.height - 1, 0, 0, 0, 0, 0, 0]),
              ((0, 0, screen.width, top),
               [0, 0, top, 0, 0, 0, 0, 0, 0, screen.width - 1, 0, 0])]
    for (px, py, width, height), strut in strips:
        dock = root.create_window(px, py, width, height, 0, X.CopyFromParent)
        dock.change_property(x.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                             [x.intern_atom("_NET_WM_WINDOW_TYPE_DOCK")])
        dock.change_property(x.intern_atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
        dock.change_property(x.intern_atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
        dock.map()
    x.sync()
    def beside():
        area = work_area(desktop)
        return area if area is not None and area[:2] == (left, top) else None
    return wait_for("the area beside the panel", beside)


def centred_on(desktop, what, window, area):
    left, top, width, height = area

    def offset():
        fx, fy, fw, fh = desktop.on_root(frame_of(desktop, window))
        return fx + fw / 2 - (left + width / 2), fy + fh / 2 - (top + height / 2)
    try:
        wait_for(f"{what} centred", lambda: max(map(abs, offset())) <= 1, seconds=5)
    except SystemExit:
        sys.exit(f"FAIL: {what}'s frame centre lies {offset()} from the area beside the panel's")
    print(f"PASS: {what}'s frame is centred on the area beside the panel, {offset()} px off")


if case in ("beside-panel", "beside-panel-kwin"):
    on_kwin = case == "beside-panel-kwin"
    desktop = Desktop(screen="1280x800x24", display="kwin-x11" if on_kwin else "x",
                      window_manager=not on_kwin)
    try:
        area = panel(desktop, 200, 40)
        env = {"QT_QPA_PLATFORM": "xcb"}
        desktop.launch(game_path, env=env)
        start = wait_for("Start box on X", lambda: desktop.x_window("Start"))
        centred_on(desktop, "the Start box", start, area)
        wait_for("Start box", lambda: desktop.box_ok("Start"))
        desktop.dismiss("Start")
        window = wait_for("game's window on the screen", lambda: viewable(desktop))
        centred_on(desktop, "the window", window, area)
    finally:
        desktop.close()
elif case == "framed":
    desktop = Desktop(screen="1024x768x24", window_manager=True)
    try:
        desktop.start(game_path)
        client = wait_for("game's window on the screen", lambda: viewable(desktop))
        x = desktop.x.connection
        area = x.screen().root.get_full_property(x.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
        left, top, width, height = area.value[:4]
        centre = (left + width / 2, top + height / 2)

        def offset():
            fx, fy, fw, fh = desktop.on_root(frame_of(desktop, client))
            return fx + fw / 2 - centre[0], fy + fh / 2 - centre[1], (fw, fh)

        def centred():
            dx, dy, _ = offset()
            return abs(dx) <= 2 and abs(dy) <= 2

        try:
            wait_for("frame centred", centred, seconds=5)
        except SystemExit:
            sys.exit(f"FAIL: the frame's centre lies {offset()[:2]} from the available area's")
        dx, dy, size = offset()
        if size[0] <= 304 or size[1] <= 125:
            sys.exit(f"FAIL: no frame around the window: {size}")
        print(f"PASS: the {size[0]} x {size[1]} frame is centred, {dx:+g}, {dy:+g} px off")
    finally:
        desktop.close()
elif case == "small-screen":
    desktop = Desktop(screen="640x480x24", env={"QT_SCALE_FACTOR": "3"})
    try:
        desktop.start(game_path)
        window = wait_for("game's window on the screen", lambda: viewable(desktop))
        x, y, width, height = desktop.on_root(window)
        if width <= 640:
            sys.exit(f"FAIL: at scale 3 the window is only {width} pixels wide")
        if x != 0 or not 0 <= y <= 480 - height:
            sys.exit(f"FAIL: the {width} x {height} window opened at {x}, {y} on a 640 x 480 screen")
        print(f"PASS: the {width} x {height} window opened at {x}, {y}, its top-left corner on the screen")
    finally:
        desktop.close()
else:
    sys.exit(f"usage: {sys.argv[0]} GAME framed|small-screen")
