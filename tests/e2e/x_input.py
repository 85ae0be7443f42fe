"""Drives a window on an X display as a user would, through the XTEST extension.

    x_input.py COMMAND ...

Commands, run in order:
    window TITLE      wait (up to 20 s) for a window named TITLE; later positions count from its
                      top left corner
    shown TITLE       wait (up to 20 s) for a window named TITLE to be shown
    gone TITLE        wait (up to 20 s) until no window named TITLE is shown
    click X Y         press and release the left button at X, Y
    type TEXT         type TEXT (printable ASCII), with Shift where the keymap needs it
    key NAME          press and release a key named as X names it ("Return", "Right", "ctrl+a")
    sleep SECONDS
Exits 2 when the display, libX11 or libXtst is missing, 1 when a wait ends unmet.
"""
import ctypes
import ctypes.util
import sys
import time


def load(name):
    path = ctypes.util.find_library(name)
    if path is None:
        sys.stderr.write("no lib%s\n" % name)
        sys.exit(2)
    return ctypes.CDLL(path)


x11 = load("X11")
xtst = load("Xtst")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.POINTER(XWindowAttributes)]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.stderr.write("cannot open the display\n")
    sys.exit(2)
root = x11.XDefaultRootWindow(display)
origin = [0, 0]


def children(window):
    root_return, parent = ctypes.c_ulong(), ctypes.c_ulong()
    kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root_return), ctypes.byref(parent),
                          ctypes.byref(kids), ctypes.byref(count)):
        return []
    found = [kids[i] for i in range(count.value)]
    if kids:
        x11.XFree(kids)
    return found


def name_of(window):
    name = ctypes.c_char_p()
    if not x11.XFetchName(display, window, ctypes.byref(name)) or not name.value:
        return None
    return name.value.decode("utf-8", "replace")


def shown(window):
    attributes = XWindowAttributes()
    return (x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
            and attributes.map_state == IS_VIEWABLE)


def find_window(title):
    pending = [root]
    while pending:
        window = pending.pop()
        if name_of(window) == title and shown(window):
            return window
        pending.extend(children(window))
    return None


def wait_until(met, what):
    deadline = time.time() + 20
    while time.time() < deadline:
        found = met()
        if found:
            time.sleep(0.5)  # let it draw and take input
            return found
        time.sleep(0.1)
    sys.stderr.write("waited in vain for %s\n" % what)
    sys.exit(1)


def take_origin(title):
    window = wait_until(lambda: find_window(title), "the window %r" % title)
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                              ctypes.byref(child))
    origin[:] = [x.value, y.value]


def click(x, y):
    xtst.XTestFakeMotionEvent(display, -1, origin[0] + x, origin[1] + y, 0)
    x11.XSync(display, 0)
    time.sleep(0.1)
    for pressed in (1, 0):
        xtst.XTestFakeButtonEvent(display, 1, pressed, 0)
        x11.XSync(display, 0)
        time.sleep(0.05)


def keycode_of(keysym, what):
    code = x11.XKeysymToKeycode(display, keysym)
    if code == 0:
        sys.stderr.write("no key %r\n" % what)
        sys.exit(2)
    return code


def keycode(name):
    return keycode_of(x11.XStringToKeysym(name.encode()), name)


def press_together(codes):
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
    time.sleep(0.05)


def key(combination):
    press_together([keycode({"ctrl": "Control_L", "shift": "Shift_L"}.get(part, part))
                    for part in combination.split("+")])


def type_text(text):
    for character in text:
        # A printable ASCII character's keysym is its code; a key whose first level is another
        # keysym gives it with Shift ("_", "T").
        keysym = ord(character)
        code = keycode_of(keysym, character)
        unshifted = x11.XkbKeycodeToKeysym(display, code, 0, 0) == keysym
        press_together([code] if unshifted else [keycode("Shift_L"), code])


def main(arguments):
    commands = {"window": 1, "shown": 1, "gone": 1, "click": 2, "type": 1, "key": 1, "sleep": 1}
    while arguments:
        command = arguments[0]
        count = commands.get(command)
        if count is None or len(arguments) <= count:
            sys.stderr.write("bad command %r\n" % command)
            sys.exit(2)
        values, arguments = arguments[1:1 + count], arguments[1 + count:]
        if command == "window":
            take_origin(values[0])
        elif command == "shown":
            wait_until(lambda: find_window(values[0]), "the window %r" % values[0])
        elif command == "gone":
            wait_until(lambda: find_window(values[0]) is None, "%r to go" % values[0])
        elif command == "click":
            click(int(values[0]), int(values[1]))
        elif command == "type":
            type_text(values[0])
        elif command == "key":
            key(values[0])
        else:
            time.sleep(float(values[0]))


main(sys.argv[1:])
