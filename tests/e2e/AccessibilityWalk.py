#!/usr/bin/python3
"""What a screen reader finds in the running program, walked with pyatspi over
a real AT-SPI bus: after F1 ... F6 the current category is a checked button
named after it and the title reads as its name; every control has a name and
the navigation buttons describe what they do; the main window and the manual
are frames, and the manual's rows read as they show and follow its scrolling;
the print dialog's "Feld #n" check boxes say which field they stand for.

Run inside dbus-run-session:  AccessibilityWalk.py PROGRAM SAMPLES_DIR
It starts its own Xvfb and the accessibility bus of the session."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM, SAMPLES = sys.argv[1], sys.argv[2]
TIMEOUT = 20

CATEGORIES = ["Menüs & Tellergerichte", "Aufläufe & Pfannengerichte",
              "Suppen & Eintöpfe", "Salate & Desserts", "Kuchen & Gebäck",
              "Getränke & Cocktails"]
NAVIGATION = {
    "[...": "erster Datensatz",
    "<<--": "10 Datensätze zurück",
    "<---": "ein Datensatz zurück",
    "oOo": "neuen Datensatz aufnehmen",
    "xXx": "aktuellen Datensatz löschen",
    "--->": "ein Datensatz weiter",
    "-->>": "10 Datensätze weiter",
    "...]": "letzter Datensatz",
    "?S?": "Suchen/Selektieren",
    "ABC": "Sortieren",
}
FIELDS = ["Bezeichnung", "Menge", "Kategorie", "Quelle", "Zutaten", "Zubereitung"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def start_display(log):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=ENV, capture_output=True, text=True,
                          timeout=TIMEOUT)


def window(title):
    """The id of the mapped window titled exactly `title` (a regular
    expression), waiting for it."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--name", title).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("no window " + title)


def press(title, *keys):
    xdotool("windowfocus", "--sync", window(title))
    xdotool("key", "--clearmodifiers", *keys)


def walk(node, out):
    if node is None:
        return out
    out.append(node)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out)
    return out


def application():
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == "rezepta":
                return app
        time.sleep(0.2)
    raise RuntimeError("the program does not show on the accessibility bus")


def frame(app, prefix):
    """The frame whose name starts with `prefix`, and every node below it."""
    for i in range(app.childCount):
        top = app.getChildAtIndex(i)
        if top is not None and top.name.startswith(prefix):
            return top, walk(top, [])
    return None, []


def until(condition):
    """Waits for condition() to hold, as the tree follows events a moment later."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def is_checked(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_PRESSED)


CONTROL_ROLES = None


def check_controls(nodes, where):
    for node in nodes:
        if node.getRole() in CONTROL_ROLES:
            check(node.name.strip() != "", "%s: a %s without a name" % (where, node.getRoleName()))


def check_main_window(app, current):
    main, nodes = frame(app, "Kulinor's  Rezepta v1.2")
    if not check(main is not None, "no main window frame"):
        return
    check(main.getRole() == pyatspi.ROLE_FRAME, "the main window is a %s" % main.getRoleName())
    name = CATEGORIES[current - 1]

    def shown():
        _, nodes = frame(app, "Kulinor's  Rezepta v1.2")
        checked = [n.name for n in nodes if n.name in CATEGORIES and is_checked(n)]
        title = [n for n in nodes if n.name == name and n.getRole() == pyatspi.ROLE_LABEL]
        return checked == [name] and len(title) == 1

    check(until(shown), "after F%d: %s is not the one checked category with its title" %
          (current, name))
    _, nodes = frame(app, "Kulinor's  Rezepta v1.2")
    pictures = [n for n in nodes if n.name in CATEGORIES and n.getRole() != pyatspi.ROLE_LABEL]
    check(sorted(n.name for n in pictures) == sorted(CATEGORIES),
          "the category buttons: %s" % [n.name for n in pictures])
    for n in pictures:
        check(n.getRole() in (pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                              pyatspi.ROLE_PUSH_BUTTON),
              "%s is a %s" % (n.name, n.getRoleName()))
    check_controls(nodes, "main window")
    buttons = {n.name: n.description for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for caption, description in NAVIGATION.items():
        check(buttons.get(caption) == description,
              "button %s describes itself as %r" % (caption, buttons.get(caption)))


def manual_rows(app):
    lister, nodes = frame(app, "ANLEITUNG")
    if lister is None:
        return None, []
    return lister, [n.name.strip() for n in nodes if n.getRole() == pyatspi.ROLE_LABEL]


def main():
    global ENV, CONTROL_ROLES, pyatspi
    scratch = tempfile.mkdtemp(prefix="rezepta-a11y-")
    os.chmod(scratch, 0o755)
    log = open(os.path.join(scratch, "log"), "w")
    processes = []
    try:
        xvfb, display = start_display(log)
        processes.append(xvfb)
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        ENV = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=scratch,
                   XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_STATE_HOME=os.path.join(scratch, "state"),
                   XDG_RUNTIME_DIR=runtime)
        ENV.pop("WAYLAND_DISPLAY", None)
        ENV.pop("QT_QPA_PLATFORMTHEME", None)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               env=ENV, stdout=log, stderr=log)
        processes.append(bus)
        import pyatspi as atspi
        pyatspi = atspi
        CONTROL_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON,
                         pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
                         pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}

        data = os.path.join(scratch, "menues.rzm")
        shutil.copy(os.path.join(SAMPLES, "menues.rzm"), data)
        program = subprocess.Popen([PROGRAM, data], env=ENV, cwd=scratch, stdout=log,
                                   stderr=log)
        processes.append(program)

        press("^Wichtige Informationen$", "Return")
        app = application()
        main_title = "^Kulinor's  Rezepta v1.2"
        # With the records of the file; the category switches below empty the set.
        press(main_title, "alt+d")
        dialog = window("^Datens.*tze drucken$")
        _, nodes = frame(app, "Datensätze drucken")
        check_controls(nodes, "print dialog")
        boxes = {n.name: n.description for n in nodes if n.getRole() == pyatspi.ROLE_CHECK_BOX}
        for n, field in enumerate(FIELDS, start=1):
            check(boxes.get("Feld #%d" % n) == field,
                  "Feld #%d describes itself as %r" % (n, boxes.get("Feld #%d" % n)))
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", "Escape")
        until(lambda: frame(app, "Datensätze drucken")[0] is None)
        for current in range(1, 7):
            press(main_title, "F%d" % current)
            check_main_window(app, current)

        press(main_title, "alt+a")
        press(r"^\.\.Tastenbelegung\.\.$", "Return")
        lister, rows = manual_rows(app)
        if check(lister is not None, "no manual frame"):
            check(lister.getRole() == pyatspi.ROLE_FRAME,
                  "the manual is a %s" % lister.getRoleName())
            check(until(lambda: "Zunächst einmal das Wichtigste in Kürze - nähere "
                        "Erläuterungen folgen..." in manual_rows(app)[1]),
                  "the manual's first page does not read: %s" % rows[:4])
            check(len(rows) == 27, "%d rows of the manual read, not 27" % len(rows))
            press("^ANLEITUNG", "Next")
            check(until(lambda: (manual_rows(app)[1] or [""])[0].startswith(
                "SPACE   = laufenden Vorgang abbrechen")),
                  "after PageDown the first row reads %r" % (manual_rows(app)[1] or [""])[0])
            press("^ANLEITUNG", "Escape")

    except (RuntimeError, subprocess.TimeoutExpired) as error:
        check(False, str(error))
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        log.close()
        if failures:
            with open(os.path.join(scratch, "log")) as text:
                print("program and servers said:\n" + text.read()[-3000:])
        shutil.rmtree(scratch, ignore_errors=True)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
