#!/usr/bin/env python3
"""End-to-end tests of the GUI\\ windows: karven runs in a pseudo-terminal under a
virtual display of its own (Xvfb and a window manager), and the dialog and menu
windows it opens are driven with xdotool as a person would.

Usage: gui_e2e.py --program KARVEN --share SHARE CASE

Each case is a function below (case_<name>). The exit status is 0 when the case
passes, 1 when it fails and 77 when no virtual display can be started (ctest
reports the case as skipped). Every wait polls with a generous timeout, so a
loaded machine slows a case down without failing it.
"""
import argparse
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
TIMEOUT = 20.0
PROMPT = "OLVU> "


class Skip(Exception):
    pass


class Failure(Exception):
    pass


def poll(what, probe, timeout=TIMEOUT):
    """Calls probe until it returns something true; fails after timeout seconds."""
    deadline = time.time() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.time() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


class Display:
    """A private X display: Xvfb on a free number, with openbox managing its windows."""

    def __init__(self):
        self.procs = []
        self.name = None

    def start(self):
        for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
            if not shutil.which(tool):
                raise Skip(tool + " is not installed")
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-noreset"],
                                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        number = b""
        deadline = time.time() + TIMEOUT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([r], [], [], 0.2)
            if ready:
                chunk = os.read(r, 16)
                if not chunk:
                    break
                number += chunk
            if xvfb.poll() is not None or time.time() > deadline:
                break
        os.close(r)
        if not number.strip():
            raise Skip("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        env = dict(os.environ, DISPLAY=self.name)
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        def managed():
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                 capture_output=True, text=True).stdout
            return "window id" in out
        try:
            poll("the window manager", managed)
        except Failure:
            raise Skip("openbox did not start")

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def xdo(self, *args, check=True):
        env = dict(os.environ, DISPLAY=self.name)
        done = subprocess.run(["xdotool"] + [str(a) for a in args], env=env,
                              capture_output=True, text=True, timeout=TIMEOUT)
        if check and done.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), done.stderr.strip()))
        return done.stdout

    def windows(self, title):
        """Visible windows whose title is exactly this one."""
        out = self.xdo("search", "--onlyvisible", "--name", "^%s$" % title, check=False)
        return [w for w in out.split() if w.strip()]

    def wait_window(self, title):
        """A visible window of that title, once the window manager has placed it
        (the same geometry at two looks in a row)."""
        window = poll("window " + repr(title), lambda: self.windows(title))[0]
        last = [None]

        def placed():
            geometry = self.xdo("getwindowgeometry", window, check=False)
            still = geometry == last[0]
            last[0] = geometry
            return still
        poll("window %r to be placed" % title, placed)
        return window

    def wait_gone(self, title):
        poll("window %r to close" % title, lambda: not self.windows(title))

    def focus(self, window):
        """Gives the window the keyboard focus and waits until it has it."""
        def focused():
            self.xdo("windowactivate", window, check=False)
            return self.xdo("getwindowfocus", check=False).strip() == window
        poll("the focus on window " + window, focused)

    def keys(self, window, *keys):
        self.focus(window)
        self.xdo("key", "--clearmodifiers", "--delay", "60", *keys)

    def type(self, window, text):
        self.focus(window)
        self.xdo("type", "--clearmodifiers", "--delay", "40", text)


class Karven:
    """The program in a pseudo-terminal; everything it writes is kept in one transcript."""

    def __init__(self, program, share, run_dir, display):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("ZUN_") and not k.startswith("KARVEN_")}
        env.update(HOME=run_dir, TERM="dumb", DISPLAY=display, NO_AT_BRIDGE="1",
                   ZUN_PATH=share, KARVEN_SHARE=share, KARVEN_DAFS=os.path.join(share, "data"),
                   KARVEN_DAFSout=run_dir, KARVEN_EPH=os.path.join(share, "data"))
        for d in (".karven/log", ".karven/tmp", ".karven/procedures"):
            os.makedirs(os.path.join(run_dir, d), exist_ok=True)
        self.out = bytearray()
        self.seen = 0
        self.lock = threading.Lock()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(run_dir)
            os.execvpe(program, [program], env)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.fd, 4096)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.out += data

    def text(self):
        with self.lock:
            return self.out.decode(errors="replace").replace("\r", "")

    def expect(self, text, timeout=TIMEOUT):
        """Waits for text after the last match; returns what came before it."""
        needle = text.encode()

        def found():
            with self.lock:
                i = self.out.find(needle, self.seen)
                if i < 0:
                    return None
                before = self.out[self.seen:i].decode(errors="replace").replace("\r", "")
                self.seen = i + len(needle)
                return before or " "
        return poll(repr(text) + " from karven", found, timeout)

    def send(self, line):
        os.write(self.fd, line.encode() + b"\r")

    def command(self, line):
        """Runs one command at the prompt; returns what it printed."""
        self.send(line)
        return self.expect(PROMPT).split("\n", 1)[-1]

    def stop(self):
        try:
            self.send("exit")
            poll("karven to end", lambda: os.waitpid(self.pid, os.WNOHANG)[0] != 0, 10)
        except (Failure, OSError, ChildProcessError):
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (OSError, ChildProcessError):
                pass
        os.close(self.fd)


def check(what, condition, detail=""):
    if not condition:
        raise Failure(what + (": " + detail if detail else ""))


def value_of(karven, name):
    """The value part of ZIB\\EXAMINE's line for one variable."""
    out = karven.command("ZIB\\EXAMINE " + name)
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(name + " "):
            if "=" in line:
                return line.split("=", 1)[1].split("!")[0].strip()
            if i + 1 < len(lines):  # a character variable: its text on the next line
                return lines[i + 1].rstrip()
    raise Failure("no value for %s in %r" % (name, out))


FORM = "Karven form"

# The form's variables, with the values they hold before the dialog runs.
FORM_SETUP = [
    "ZIB\\DEFINE CHARACTER*32 NAME KIND PATH",
    "ZIB\\DEFINE REAL LEVEL",
    "ZIB\\DEFINE LOGICAL FLAG",
    "ZIB\\LET NAME \"before\"",
    "ZIB\\LET LEVEL 1",
    "ZIB\\LET FLAG NO",
    "ZIB\\LET KIND \"ALPHA\"",
    "ZIB\\LET PATH \"none\"",
]

# The panel; the text field comes first, in the window's top row (see type_name).
FORM_PANEL = [
    "GUI\\PANEL \"%s\" form /LOG answers" % FORM,
    "ZIB\\LET NAME \"first\" /PROMPT \"Name\"",
    "ZIB\\LET LEVEL 2.5 /PROMPT \"Level\" /RANGE 0 10",
    "ZIB\\LET FLAG YES /PROMPT \"Flag\"",
    "ZIB\\LET KIND \"BETA\" /PROMPT \"Kind\" /CHOICE ALPHA BETA GAMMA",
    "ZIB\\LET PATH \"data.txt\" /PROMPT \"Path\" /FILE *.txt",
]


def define_form(karven):
    karven.expect(PROMPT)
    for line in FORM_SETUP + FORM_PANEL:
        out = karven.command(line)
        check("no message from " + line, "E-" not in out, out)


def type_name(display, window, text):
    """Replaces the text of the form's first field, the top row of the window's body."""
    display.focus(window)
    display.xdo("mousemove", "--sync", "--window", window, 200, 20, "click", "1")
    display.keys(window, "ctrl+a")
    display.type(window, text)


def case_dialog_ok(karven, display, run_dir):
    """OK takes every widget's answer back: the variables and the /LOG file hold them."""
    define_form(karven)
    karven.command("GUI\\GO")
    window = display.wait_window(FORM)
    type_name(display, window, "typed in")
    # Tab goes on along the rows: the slider's entry (a value beyond the maximum is brought
    # back to it) and scale, the check box, the list and the file's entry.
    display.keys(window, "Tab", "ctrl+a")
    display.type(window, "99")
    display.keys(window, "Tab", "Tab", "space", "Tab", "Down", "Tab", "ctrl+a")
    display.type(window, "other.txt")
    karven.send("GUI\\WAIT")
    karven.expect("Waiting ...")
    display.keys(window, "alt+o")
    out = karven.expect(PROMPT)
    check("no message from GUI\\WAIT", "E-" not in out, out)
    want = {"NAME": "typed in", "LEVEL": "10.00000", "FLAG": "F", "KIND": "GAMMA",
            "PATH": "other.txt"}
    got = {name: value_of(karven, name) for name in want}
    check("the variables hold the answers", got == want, "%r" % got)
    answers = open(os.path.join(run_dir, "answers.save")).read()
    check("answers.save holds the answers",
          answers.splitlines() == ['"typed in"', "1.0000000000000000E+01", "NO", '"GAMMA"',
                                   '"other.txt"'], repr(answers))
    # OK leaves the window open and answers again, at the prompt; the answer file was
    # closed by the first answer and stays as it was.
    type_name(display, window, "again")
    display.keys(window, "alt+o")
    karven.expect(PROMPT)
    check("NAME holds the second answer", value_of(karven, "NAME") == "again")
    check("answers.save keeps the first answer",
          open(os.path.join(run_dir, "answers.save")).read() == answers)
    # Close ends the window and assigns nothing. The window's place is kept under its title.
    type_name(display, window, "dropped")
    display.keys(window, "alt+c")
    display.wait_gone(FORM)
    karven.expect(PROMPT)
    check("Close assigns nothing", value_of(karven, "NAME") == "again")
    props = open(os.path.join(run_dir, ".zun.gtk")).read()
    check("the properties file keeps the window's place",
          "[%s]" % FORM in props and all(k + "=" in props for k in ("x", "y", "width", "height")),
          props)


def case_dialog_close(karven, display, run_dir):
    """Closing the window assigns nothing, and GUI\\WAIT reports the cancel."""
    define_form(karven)
    karven.command("GUI\\GO")
    window = display.wait_window(FORM)
    type_name(display, window, "discarded")
    # Help windows, for the dialog and for a widget (its label), take their text from the
    # interpreter while the dialog runs.
    display.keys(window, "alt+h")
    display.wait_window("Help")
    display.xdo("mousemove", "--sync", "--window", window, 20, 20, "click", "1")
    display.wait_window("NAME")
    karven.send("GUI\\WAIT")
    karven.expect("Waiting ...")
    display.keys(window, "alt+F4")
    out = karven.expect(PROMPT)
    check("GUI\\WAIT reports the cancel", "Aborted by user" in out, out)
    display.wait_gone(FORM)
    got = {name: value_of(karven, name) for name in ("NAME", "LEVEL", "FLAG", "KIND", "PATH")}
    want = {"NAME": "before", "LEVEL": "1.000000", "FLAG": "F", "KIND": "ALPHA",
            "PATH": "none"}
    check("the variables keep their values", got == want, "%r" % got)
    answers = os.path.join(run_dir, "answers.save")
    text = open(answers).read() if os.path.exists(answers) else ""
    check("answers.save holds no answer", text == "", text)


def case_dialog_ok_at_prompt(karven, display, run_dir):
    """Without GUI\\WAIT, the answer reaches the interpreter at its prompt as GUI\\END
    followed by the dialog's command."""
    define_form(karven)
    karven.command("GUI\\GO \"ZIB\\SAY dialog_command_ran\"")
    window = display.wait_window(FORM)
    # The dialog has a command, so its accept button reads "Go" and has no mnemonic; the
    # window opens with the focus on Help, at the left of the buttons, and Go is next.
    # A LET of a shown variable refreshes its widget, so the answer is the new value.
    karven.command("ZIB\\LET FLAG NO")
    display.keys(window, "Tab", "Return")
    karven.expect("dialog_command_ran")
    karven.expect(PROMPT)
    got = tuple(value_of(karven, name) for name in ("NAME", "LEVEL", "FLAG"))
    check("the variables hold the window's values", got == ("first", "2.500000", "F"), repr(got))
    # GUI\\ERASE ends the dialog from the interpreter's side.
    out = karven.command("GUI\\ERASE")
    check("no message from GUI\\ERASE", "E-" not in out, out)
    display.wait_gone(FORM)


def case_dialog_buttons(karven, display, run_dir):
    """A dialog's own buttons answer it and run their command: one in the body, the same
    from its more-options window, and one in the tool bar; a new panel ends the window of
    the previous one."""
    karven.expect(PROMPT)
    for line in ["ZIB\\DEFINE CHARACTER*32 NAME EXTRA",
                 "GUI\\PANEL \"Body buttons\" form",
                 "ZIB\\LET NAME \"abc\" /PROMPT \"Name\"",
                 # With an options title the button goes in the body and opens a window of
                 # its own for the widgets that follow.
                 "GUI\\BUTTON \"ZIB\\SAY body_button_ran\" Body \"Run it\" form More",
                 "ZIB\\LET EXTRA \"ex\" /PROMPT \"Extra\"",
                 "GUI\\GO"]:
        out = karven.command(line)
        check("no message from " + line, "E-" not in out, out)
    window = display.wait_window("Body buttons")
    type_name(display, window, "via body")
    # The button row is below the field: the button, then its "More" button.
    display.keys(window, "Tab", "Return")
    karven.expect("body_button_ran")
    karven.expect(PROMPT)
    got = (value_of(karven, "NAME"), value_of(karven, "EXTRA"))
    check("the variables hold the answers", got == ("via body", "ex"), repr(got))
    display.keys(window, "Tab", "Return")
    more = display.wait_window("More")
    type_name(display, more, "typed extra")
    # From the field: the window's Help button, then Go, which runs the body button.
    display.keys(more, "Tab", "Tab", "Return")
    karven.expect("body_button_ran")
    karven.expect(PROMPT)
    check("EXTRA holds the answer", value_of(karven, "EXTRA") == "typed extra")

    for line in ["GUI\\PANEL \"Tool buttons\" form",
                 "GUI\\BUTTON \"ZIB\\SAY tool_button_ran\" Tool",
                 "ZIB\\LET NAME \"from panel\" /PROMPT \"Name\"",
                 "GUI\\GO"]:
        out = karven.command(line)
        check("no message from " + line, "E-" not in out, out)
    display.wait_gone("Body buttons")
    display.wait_gone("More")
    window = display.wait_window("Tool buttons")
    # The tool bar's first button, at the window's top left corner, takes no keyboard focus.
    display.focus(window)
    display.xdo("mousemove", "--sync", "--window", window, 15, 12, "click", "1")
    karven.expect("tool_button_ran")
    karven.expect(PROMPT)
    check("NAME holds the panel's value", value_of(karven, "NAME") == "from panel")


def case_dialog_lists(karven, display, run_dir):
    """Lists: an editable one takes a typed text, a /INDEX one answers the chosen
    entry's number."""
    karven.expect(PROMPT)
    for line in ["ZIB\\DEFINE CHARACTER*16 WORD",
                 "ZIB\\DEFINE INTEGER PICK",
                 "GUI\\PANEL \"Lists\" form /LOG answers",
                 "ZIB\\LET WORD \"GREEN\" /PROMPT \"Word\" /CHOICE RED GREEN *",
                 "ZIB\\LET PICK 2 /PROMPT \"Pick\" /INDEX ONE TWO THREE",
                 "GUI\\GO"]:
        out = karven.command(line)
        check("no message from " + line, "E-" not in out, out)
    window = display.wait_window("Lists")
    type_name(display, window, "Blue sky")
    # On along the rows to the fixed list, which Down moves to its next entry.
    display.keys(window, "Tab", "Tab", "Down")
    karven.send("GUI\\WAIT")
    karven.expect("Waiting ...")
    display.keys(window, "alt+o")
    out = karven.expect(PROMPT)
    check("no message from GUI\\WAIT", "E-" not in out, out)
    got = (value_of(karven, "WORD"), value_of(karven, "PICK"))
    check("the variables hold the answers", got == ("Blue sky", "3"), repr(got))
    answers = open(os.path.join(run_dir, "answers.save")).read()
    check("answers.save holds the answers", answers.splitlines() == ['"Blue sky"', "3"], repr(answers))


def case_dialog_shared(karven, display, run_dir):
    """A slider and a text field bound to one variable follow each other as either is
    changed, so both answers agree."""
    karven.expect(PROMPT)
    karven.command("ZIB\\DEFINE REAL LEVEL")
    # The window opens with the focus on Help; backwards from it come the text field (the
    # last row), then the slider's scale and its entry.
    for title, keys, typed, want in [
            ("Slider leads", ["shift+Tab"] * 3, "4", ["4.0000000000000000E+00", "4"]),
            ("Text leads", ["shift+Tab"], "7", ["7.0000000000000000E+00", "7"])]:
        for line in ["GUI\\PANEL \"%s\" form /LOG answers" % title,
                     "ZIB\\LET LEVEL 2.5 /PROMPT \"Slider\" /RANGE 0 10",
                     "ZIB\\LET LEVEL 2.5 /PROMPT \"Text\"",
                     "GUI\\GO"]:
            out = karven.command(line)
            check("no message from " + line, "E-" not in out, out)
        window = display.wait_window(title)
        display.keys(window, *keys, "ctrl+a")
        display.type(window, typed)
        display.keys(window, "Tab", "alt+o")
        karven.expect(PROMPT)
        answers = open(os.path.join(run_dir, "answers.save")).read()
        check(title + ": both widgets answer the typed value", answers.splitlines() == want,
              repr(answers))
        check(title + ": LEVEL holds it", value_of(karven, "LEVEL") == "%s.000000" % typed)


MENU = "Karven menu"


def case_menu(karven, display, run_dir):
    """A detached menu window: choosing an item posts its command."""
    karven.expect(PROMPT)
    for line in ["GUI\\PANEL \"%s\" menu /DETACH" % MENU,
                 "GUI\\MENU Actions",
                 "GUI\\SUBMENU More",
                 "GUI\\BUTTON \"ZIB\\SAY nested_item_ran\" Nested",
                 "GUI\\SUBMENU /CLOSE",
                 "GUI\\BUTTON \"ZIB\\SAY menu_item_ran\" \"Say it\"",
                 "GUI\\MENU /CLOSE",
                 "GUI\\GO"]:
        out = karven.command(line)
        check("no message from " + line, "E-" not in out, out)
    window = display.wait_window(MENU)
    # F10 opens the menu bar's first menu; its first entry is the sub-menu, its second the item.
    display.keys(window, "F10", "Down", "Down", "Return")
    karven.expect("menu_item_ran")
    display.keys(window, "F10", "Down", "Right", "Return")
    karven.expect("nested_item_ran")
    # The window stays until a new menu replaces it.
    check("the menu window stays", display.windows(MENU))
    for line in ["GUI\\PANEL \"Second menu\" menu /DETACH", "GUI\\BUTTON \"ZIB\\SAY second_ran\" Top",
                 "GUI\\GO"]:
        karven.command(line)
    window = display.wait_window("Second menu")
    display.wait_gone(MENU)
    # A top-level item sits on the menu bar itself.
    display.keys(window, "F10", "Return")
    karven.expect("second_ran")
    karven.expect(PROMPT)
    # Ending the detached menu from the interpreter closes its window.
    out = karven.command("GUI\\PANEL /CLOSE")
    check("no message from GUI\\PANEL /CLOSE", "E-" not in out, out)
    display.wait_gone("Second menu")


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--share", required=True)
    ap.add_argument("case", choices=sorted(CASES))
    a = ap.parse_args()
    display = Display()
    run_dir = tempfile.mkdtemp(prefix="karven-gui-")
    karven = None
    try:
        display.start()
        karven = Karven(os.path.abspath(a.program), a.share, run_dir, display.name)
        CASES[a.case](karven, display, run_dir)
        status = 0
    except Skip as e:
        print("skipped: " + str(e))
        status = SKIP
    except Failure as e:
        print("FAILED: " + str(e))
        status = 1
    finally:
        if karven:
            karven.stop()
            print("--- transcript ---")
            print(karven.text())
        display.stop()
        shutil.rmtree(run_dir, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
