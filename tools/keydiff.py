#!/usr/bin/env python3
"""Differential run: an older Pennyrol and a newer one, side by side in tmux,
over random key scripts; reports any difference in what they show or write.

    tools/keydiff.py --old dd7b06a                 # the old one built from a commit
    tools/keydiff.py --old-program OLD --new-program NEW
    tools/keydiff.py --old dd7b06a --seed 7 --only 41 --verbose   # one script again
    tools/keydiff.py --old-program OLD --term linux   # told another terminal type

Each script starts both programs at 80 x 25 in a fresh copy of the same
data folder (one of a few fixtures), presses the same keys in both, and
after every key compares the two screens: every cell's character,
colours and attributes as `tmux capture-pane -e` gives them (a colour by its
number, however it was set), and the cursor's place and visibility. When the script ends (or both programs have ended) it compares
the two folders' files byte for byte and the exit statuses. A difference is
reported with the keys that led to it and the rows that differ; the same
--seed and --only N run that script alone again.

A key is compared once both programs have taken it and gone back to waiting
for the next one: the program has read since the key was sent, its terminal
holds no unread input, and it sleeps in its wait for a key (a poll on the
terminal and its wake-up pipe); then a few round trips to tmux let it read
the last of their output, and a difference must stand through a few more
before it counts. So no fixed delay is needed, and a slow moment of the
machine does not make two equal screens look different.

The old program is built from the commit in a temporary git worktree
(RelWithDebInfo, the program alone), removed again at the end; the new one
defaults to build/pennyrol of this checkout. Keys are those both programs
take (no F3); the scripts are drawn from a seeded generator, so the same seed
gives the same scripts on every machine. Both programs are told tmux's own
terminal type unless --term names another that this machine describes; tmux
shows what they send the same way whatever they are told, so the screens
compare the bytes each writes for that type.
"""

import argparse
import array
import fcntl
import os
import queue
import random
import re
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "terminal"))
import pennyrol_files  # noqa: E402  (the project's data-file writer)

COLS, ROWS = 80, 25
SETTLE_SECONDS = 10.0     # a key not taken within this is reported as a hang
POLL_SECONDS = 0.0005
POLL_SYSCALL = 7          # x86-64 poll(2): the program's wait for a key
CATCH_UP_TURNS = 4        # tmux loop turns after the programs went quiet
RECHECKS = 3              # captures before a difference is reported

# Keys by weight: moving and choosing most, then the keys that open and
# close screens and dialogs, then text for the fields.
KEYS = [
    ("Down", 14), ("Up", 8), ("Enter", 14), ("Escape", 6), ("Space", 3),
    ("PgDn", 3), ("PgUp", 2), ("Home", 2), ("End", 2), ("Left", 2), ("Right", 2),
    ("IC", 4), ("DC", 3), ("BSpace", 2), ("F1", 2), ("F2", 2), ("F4", 4),
    ("F6", 3), ("F8", 2), ("F10", 4), ("y", 4), ("n", 2), ("TEXT", 10),
]
TEXTS = ["VISA", "Gold Card", "4000 1234", "12.34", "250", "-7", "3/15/95", "1-2-90",
         "12.31.49", "GROCER", "a", "Z", "0", "99999999", "x" * 30, "05/99", "Q,z."]

REGISTER = "90010112"


# ---- Data folders -----------------------------------------------------------

def register_rows(count, seed):
    """A start record and count - 1 transactions in date order."""
    rows = [pennyrol_files.start_row("01-01-90", -12550)]
    for k in range(2, count + 1):
        amount = 25000 if k % 10 == 0 else -(1000 + (k * 37 + seed) % 9000)
        day = k - 2
        date = f"{day // 27 % 12 + 1:02d}-{day % 27 + 2:02d}-{90 + day // 324:02d}"
        rows.append((date, "PAYM" if amount > 0 else "PURC", f"PURCHASE NUMBER {k}", amount))
    return rows


def write_fixture(folder, kind):
    """Fills a data folder: none (a first run), one account with a register
    of 30 records, or three accounts with 1, 5 and 40 records."""
    if kind == "empty":
        return
    accounts = [("VISA", "TrustMe Bank", "4000 1234 5678 9010", REGISTER, 30)]
    if kind == "three":
        accounts = [("AMEX", "First Bank", "3700 0000 0000 002", "90010113", 1),
                    ("MASTERCARD", "Second Bank", "5500 0000 0000 0004", "90010114", 5),
                    ("VISA", "TrustMe Bank", "4000 1234 5678 9010", REGISTER, 40)]
    index = b""
    for n, (card, bank, number, register, count) in enumerate(accounts):
        index += pennyrol_files.account(card, bank, "A. N. Holder", number, "05/99", "5000",
                                        "800-555-0100", "800-555-0199", "pw%d" % n,
                                        "comment %d" % n, register)
        with open(os.path.join(folder, register + ".Dat"), "wb") as out:
            out.write(pennyrol_files.register(register_rows(count, n)))
    with open(os.path.join(folder, "Pennyrol.Dex"), "wb") as out:
        out.write(index)


FIXTURES = ["one", "three", "empty"]


def folder_files(folder):
    """Every file of a folder with its bytes."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


# ---- Scripts ------------------------------------------------------------------

def make_script(seed, number, length):
    """The keys of one script: (fixture, [(kind, key)...]) where kind is
    "key" for a tmux key name and "text" for literal text."""
    rng = random.Random(f"{seed}/{number}")
    names = [k for k, _ in KEYS]
    weights = [w for _, w in KEYS]
    keys = []
    for _ in range(length):
        name = rng.choices(names, weights)[0]
        keys.append(("text", rng.choice(TEXTS)) if name == "TEXT" else ("key", name))
    return FIXTURES[number % len(FIXTURES)], keys


def shown(step):
    """A key of a script as the report writes it."""
    kind, key = step
    return repr(key) if kind == "text" else key


# ---- tmux -----------------------------------------------------------------------

class Server:
    """A private tmux server with one control-mode client that carries every
    command, so that a key or a capture costs a pipe write, not a process."""

    def __init__(self, scratch, name):
        self.socket = os.path.join(scratch, name + ".sock")
        conf = os.path.join(scratch, name + ".conf")
        with open(conf, "w") as f:
            f.write(f'set -g default-terminal "{terminal_type()}"\nset -g status off\n'
                    "set -g escape-time 0\nset -g history-limit 10\nset -g remain-on-exit on\n")
        self.base = ["tmux", "-u", "-S", self.socket, "-f", conf]
        subprocess.run(self.base + ["new-session", "-d", "-s", "keeper", "-x", str(COLS),
                                    "-y", str(ROWS), "sleep 86400"], check=True)
        self.client = subprocess.Popen(self.base + ["-C", "attach-session", "-t", "keeper"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL)
        # The attach's own reply comes first and unasked; after it the
        # client exists and can drop the panes' output it would be sent.
        while True:
            raw = self.client.stdout.readline()
            if not raw:
                raise RuntimeError("the tmux control client did not attach")
            if raw.startswith(b"%end ") or raw.startswith(b"%error "):
                break
        self.command("refresh-client -f no-output")

    def command(self, line):
        """Runs one tmux command; its output lines (an error raises)."""
        self.client.stdin.write(line.encode() + b"\n")
        self.client.stdin.flush()
        out, inside = [], False
        while True:
            raw = self.client.stdout.readline()
            if not raw:
                raise RuntimeError("the tmux control client ended")
            text = raw.decode("utf-8", "replace").rstrip("\n")
            if not inside:
                # Only a block this client asked for (flags 1); the one of
                # the attach itself comes unasked.
                inside = text.startswith("%begin ") and text.split()[-1] == "1"
                continue
            if text.startswith("%end ") or text.startswith("%error "):
                if text.startswith("%error "):
                    raise RuntimeError(f"tmux: {line}: {' '.join(out)}")
                return out
            out.append(text)

    def close(self):
        """Ends the client and the server with every pane in it."""
        try:
            self.client.stdin.close()
            self.client.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.client.kill()
        subprocess.run(self.base + ["kill-server"], capture_output=True)


def terminal_type():
    """A 16-colour terminal type this machine describes."""
    for name in ("tmux-256color", "screen-256color", "xterm-256color"):
        if subprocess.run(["infocmp", name], capture_output=True).returncode == 0:
            return name
    return "screen"


def quote(text):
    """Text quoted for tmux's command parser and the shell it starts panes with."""
    return "'" + text.replace("'", "'\\''") + "'"


class Run:
    """One program in its own tmux session, started in a data folder."""

    def __init__(self, server, session, program, folder, term=None):
        self.server, self.session = server, session
        # exec, so that the pane's process is the program itself; `term`, the
        # terminal type it is told instead of the server's own.
        told = f" TERM={quote(term)}" if term else ""
        command = f"cd {quote(folder)} && exec env -u PENNYROL_PRINTER{told} {quote(program)}"
        server.command(f"new-session -d -s {session} -x {COLS} -y {ROWS} {quote(command)}")
        pid, tty = server.command(f"display-message -p -t {session} '#{{pane_pid}} #{{pane_tty}}'")[0].split()
        self.pid = int(pid)
        self.tty = os.open(tty, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        self.read_before = 0

    def status(self):
        """(dead, exit status) of the pane's program."""
        dead, status = self.server.command(
            f"display-message -p -t {self.session} '#{{pane_dead}} #{{pane_dead_status}}'")[0].split(" ", 1)
        return dead == "1", status.strip()

    def ended(self):
        """True once the program's process is gone."""
        return not os.path.exists(f"/proc/{self.pid}")

    def wait_dead(self):
        """Waits until tmux has noted the program's end; False if it never does."""
        deadline = time.monotonic() + SETTLE_SECONDS
        while not self.status()[0]:
            if time.monotonic() > deadline:
                return False
            time.sleep(POLL_SECONDS)
        return True

    def bytes_read(self):
        """What the program has read so far, from files and the terminal."""
        try:
            with open(f"/proc/{self.pid}/io") as f:
                for line in f:
                    if line.startswith("rchar:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return -1

    def note(self):
        """Notes the bytes read before a key goes out."""
        self.read_before = self.bytes_read()

    def press(self, step):
        """Sends one key or one text."""
        kind, key = step
        flag = "-l -- " if kind == "text" else ""
        self.server.command(f"send-keys -t {self.session} {flag}{quote(key)}")

    def queued(self, request):
        """Bytes waiting in the terminal (TIOCINQ: typed, not yet read)."""
        count = array.array("i", [0])
        fcntl.ioctl(self.tty, request, count, True)
        return count[0]

    def waiting(self):
        """True when the program sleeps in its wait for a key."""
        try:
            with open(f"/proc/{self.pid}/syscall") as f:
                fields = f.read().split()
        except OSError:
            return False
        return len(fields) > 2 and fields[0] == str(POLL_SYSCALL) and int(fields[2], 16) == 2

    def settled(self, after_key):
        """True when the key (if one was sent) has been read and handled,
        its output taken by tmux, and the program waits again; or it ended."""
        if self.ended():
            return True
        if after_key and self.bytes_read() == self.read_before:
            return False
        return self.waiting() and self.queued(termios.TIOCINQ) == 0

    def screen(self):
        """The pane's cells with their colours, and the cursor."""
        rows = self.server.command(f"capture-pane -p -e -N -t {self.session}")
        cursor = self.server.command(
            f"display-message -p -t {self.session} '#{{cursor_x}} #{{cursor_y}} #{{cursor_flag}}'")
        return rows, cursor[0]

    def close(self):
        """Ends the program and its session."""
        os.close(self.tty)
        self.server.command(f"kill-session -t {self.session}")


def settle(runs, after_key):
    """Waits until every run has settled, twice in a row; False on a hang."""
    deadline = time.monotonic() + SETTLE_SECONDS
    calm = 0
    while calm < 2:
        if time.monotonic() > deadline:
            return False
        calm = calm + 1 if all(r.settled(after_key) for r in runs) else 0
        time.sleep(POLL_SECONDS)
    catch_up(runs[0].server)
    return True


def catch_up(server):
    """Lets tmux read what the programs wrote before they went back to
    waiting: it reads a pane's terminal a few kilobytes at a time, once per
    turn of its loop, and runs one command of ours per turn, so a few round
    trips cover a whole redrawn screen."""
    for _ in range(CATCH_UP_TURNS):
        server.command("display-message -p .")


# ---- One script -------------------------------------------------------------------

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
ATTRIBUTE_OFF = {22: (1, 2), 23: (3,), 24: (4,), 25: (5, 6), 27: (7,), 28: (8,), 29: (9,)}


def rendition(pen, parameters):
    """The rendition `pen` (a dict) after one SGR sequence's parameters. The
    colours are kept by number, so that the 256-colour form of one of the
    first sixteen (38;5;13) is the same colour as its short form (95), as it
    is on every terminal; tmux's capture keeps them apart only by how they
    were asked for. Codes not known here are kept as they came."""
    codes = parameters.split(";") if parameters else ["0"]
    pen = dict(pen)
    at = 0
    while at < len(codes):
        code = int(codes[at]) if codes[at].isdigit() else None
        if code == 0:
            pen = {}
        elif code in (38, 48) and codes[at + 1:at + 2] == ["5"] and at + 2 < len(codes):
            pen["fg" if code == 38 else "bg"] = codes[at + 2].lstrip("0") or "0"
            at += 2
        elif code in (38, 48) and codes[at + 1:at + 2] == ["2"] and at + 4 < len(codes):
            pen["fg" if code == 38 else "bg"] = "rgb " + ";".join(codes[at + 2:at + 5])
            at += 4
        elif code is not None and (30 <= code <= 37 or 90 <= code <= 97):
            pen["fg"] = str(code - 30 if code < 90 else code - 90 + 8)
        elif code is not None and (40 <= code <= 47 or 100 <= code <= 107):
            pen["bg"] = str(code - 40 if code < 100 else code - 100 + 8)
        elif code in (39, 49):
            pen.pop("fg" if code == 39 else "bg", None)
        elif code in ATTRIBUTE_OFF:
            for attribute in ATTRIBUTE_OFF[code]:
                pen.pop(attribute, None)
        elif code is not None and 1 <= code <= 9:
            pen[code] = True
        else:
            pen["code " + codes[at]] = True
        at += 1
    return pen


def cells(rows):
    """A captured screen as rows of (character, rendition) cells; the
    rendition carries on from row to row, as the capture writes it."""
    screen, pen = [], {}
    for row in rows:
        line, at = [], 0
        while at < len(row):
            match = SGR.match(row, at)
            if match:
                pen = rendition(pen, match.group(1))
                at = match.end()
            else:
                line.append((row[at], tuple(sorted(pen.items(), key=str))))
                at += 1
        screen.append(line)
    return screen


def same_screen(old, new):
    """True when two captures show the same cells in the same colours and
    attributes, and the cursor in the same place."""
    return cells(old[0]) == cells(new[0]) and old[1] == new[1]


def screen_difference(old, new):
    """The rows (and cursor) where two screens differ, as report lines."""
    lines = []
    old_rows, old_cursor = old
    new_rows, new_cursor = new
    old_cells, new_cells = cells(old_rows), cells(new_rows)
    for n in range(max(len(old_rows), len(new_rows))):
        a = old_rows[n] if n < len(old_rows) else "<none>"
        b = new_rows[n] if n < len(new_rows) else "<none>"
        if old_cells[n:n + 1] != new_cells[n:n + 1]:
            lines.append(f"    row {n + 1} old: {a!r}")
            lines.append(f"    row {n + 1} new: {b!r}")
    if old_cursor != new_cursor:
        lines.append(f"    cursor (x y visible) old: {old_cursor}  new: {new_cursor}")
    return lines


def run_script(server, scratch, programs, seed, number, length, verbose, term=None):
    """Runs one script in both programs: a report (a list of lines, empty
    when they agree from the first frame to the files at the end) and the
    number of keys pressed before it ended."""
    fixture, keys = make_script(seed, number, length)
    folders = []
    for side in ("old", "new"):
        folder = os.path.join(scratch, f"{side}-{number}")
        os.mkdir(folder)
        write_fixture(folder, fixture)
        folders.append(folder)
    runs = [Run(server, f"{side}{number}", program, folder, term)
            for side, program, folder in zip(("o", "n"), programs, folders)]
    head = f"script {number} (seed {seed}, fixture {fixture})"
    try:
        if not settle(runs, False):
            return [f"{head}: the programs did not show their first screen"], 0
        report = compare_screens(runs, head, [], verbose)
        done = 0
        for step in keys:
            if report or any(r.ended() for r in runs):
                break
            for r in runs:
                r.note()
                r.press(step)
            done += 1
            if not settle(runs, True):
                report = [f"{head}: a key was not taken within {SETTLE_SECONDS:.0f} s",
                          "  keys: " + " ".join(shown(s) for s in keys[:done])]
                break
            # What a pane shows once its program has ended is the terminal
            # given back, not a screen of the program: the exit status and
            # the files tell how it ended.
            if not any(r.ended() for r in runs):
                report = compare_screens(runs, head, keys[:done], verbose)
        if not report:
            for r in runs:
                if r.ended() and not r.wait_dead():
                    report = [f"{head}: tmux never saw the program end"]
            report = compare_ends(runs, folders, head, keys[:done])
        if verbose and not report:
            print(f"{head}: {done} keys, the same", flush=True)
        return report, done
    finally:
        for r in runs:
            r.close()
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)


def compare_screens(runs, head, keys, verbose):
    """The report of a screen difference after the keys so far, or []. A
    difference counts once it has stood through a few more turns of tmux."""
    for _ in range(RECHECKS):
        old, new = runs[0].screen(), runs[1].screen()
        if same_screen(old, new):
            return []
        catch_up(runs[0].server)
    where = f"after key {len(keys)} ({shown(keys[-1])})" if keys else "on the first screen"
    return ([f"{head}: the screens differ {where}",
             "  keys: " + " ".join(shown(s) for s in keys)] + screen_difference(old, new))


def compare_ends(runs, folders, head, keys):
    """The report of a difference in the files or the exit status, or []."""
    report = []
    old_status, new_status = runs[0].status(), runs[1].status()
    if old_status != new_status:
        report.append(f"  exit (ended, status) old: {old_status}  new: {new_status}")
    old_files, new_files = folder_files(folders[0]), folder_files(folders[1])
    for name in sorted(set(old_files) | set(new_files)):
        a, b = old_files.get(name), new_files.get(name)
        if a == b:
            continue
        if a is None or b is None:
            report.append(f"  file {name}: only in the {'new' if a is None else 'old'} folder")
            continue
        first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
        report.append(f"  file {name}: {len(a)} bytes old, {len(b)} new, first difference at byte {first}")
    if report:
        report = [f"{head}: the runs end differently",
                  "  keys: " + " ".join(shown(s) for s in keys)] + report
    return report


# ---- Building the old program --------------------------------------------------------

def build_commit(revision, scratch, jobs):
    """Builds the program of a commit in a temporary worktree; its path."""
    tree = os.path.join(scratch, "old-tree")
    subprocess.run(["git", "-C", ROOT, "worktree", "add", "--detach", tree, revision],
                   check=True, capture_output=True)
    build = os.path.join(tree, "build")
    print(f"building {revision} in {tree} ...", flush=True)
    for step in (["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                  "-DBUILD_TESTING=OFF"],
                 ["cmake", "--build", build, "-j", str(jobs), "--target", "pennyrol"]):
        done = subprocess.run(step, capture_output=True, text=True)
        if done.returncode != 0:
            tail = "\n".join((done.stdout + done.stderr).splitlines()[-20:])
            raise RuntimeError(f"building {revision} failed: {' '.join(step)}\n{tail}")
    return tree, os.path.join(build, "pennyrol")


def remove_tree(tree):
    """Removes the temporary worktree and its entry in the repository."""
    subprocess.run(["git", "-C", ROOT, "worktree", "remove", "--force", tree], capture_output=True)
    shutil.rmtree(tree, ignore_errors=True)
    subprocess.run(["git", "-C", ROOT, "worktree", "prune"], capture_output=True)


# ---- The whole run ---------------------------------------------------------------------

def worker(scratch, index, programs, args, numbers, reports, pressed):
    """Runs scripts from the queue in a tmux server of its own."""
    server = Server(scratch, f"tmux{index}")
    try:
        while True:
            try:
                number = numbers.get_nowait()
            except queue.Empty:
                return
            try:
                report, done = run_script(server, scratch, programs, args.seed, number,
                                          args.keys, args.verbose, args.term)
                pressed.put(done)
            except Exception as failure:  # a broken run is a finding, not a crash of the tool
                report = [f"script {number} (seed {args.seed}): the run failed: {failure}"]
            if report:
                reports.put((number, report))
                print("\n".join(report), flush=True)
    finally:
        server.close()


def main():
    """Parses the options, builds what is needed, runs the scripts."""
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    old = parser.add_mutually_exclusive_group(required=True)
    old.add_argument("--old", metavar="REV", help="the commit whose program is the old one")
    old.add_argument("--old-program", metavar="PATH", help="an old program already built")
    parser.add_argument("--new-program", metavar="PATH", default=os.path.join(ROOT, "build", "pennyrol"))
    parser.add_argument("--scripts", type=int, default=300, help="how many scripts (default 300)")
    parser.add_argument("--keys", type=int, default=60, help="keys in each script (default 60)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", type=int, metavar="N", help="run script N alone")
    parser.add_argument("--jobs", type=int, default=3, help="scripts run at once, and build jobs")
    parser.add_argument("--term", metavar="NAME",
                        help="the terminal type both programs are told (default: tmux's own)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if args.term and subprocess.run(["infocmp", args.term], capture_output=True).returncode != 0:
        parser.error(f"no description of the terminal type {args.term} here")
    if not os.path.isfile(args.new_program):
        parser.error(f"no program at {args.new_program} (build it first)")
    scratch = tempfile.mkdtemp(prefix="pennyrol-keydiff-")
    tree = None
    started = time.monotonic()
    try:
        if args.old:
            try:
                tree, old_program = build_commit(args.old, scratch, args.jobs)
            except (RuntimeError, subprocess.CalledProcessError) as failure:
                tree = os.path.join(scratch, "old-tree")
                print(f"keydiff: {failure}", file=sys.stderr)
                return 2
        else:
            old_program = args.old_program
        programs = [os.path.abspath(old_program), os.path.abspath(args.new_program)]
        numbers = queue.Queue()
        for n in ([args.only] if args.only is not None else range(args.scripts)):
            numbers.put(n)
        total = numbers.qsize()
        reports, pressed = queue.Queue(), queue.Queue()
        threads = [threading.Thread(target=worker,
                                    args=(scratch, i, programs, args, numbers, reports, pressed))
                   for i in range(max(1, min(args.jobs, total)))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        differing = sorted(reports.get() for _ in range(reports.qsize()))
        seconds = time.monotonic() - started
        keys = sum(pressed.get() for _ in range(pressed.qsize()))
        told = f" under TERM={args.term}" if args.term else ""
        print(f"{total} scripts of up to {args.keys} keys (seed {args.seed}){told}, {keys} keys "
              f"pressed in each program, {seconds:.0f} s: "
              + ("no difference" if not differing else
                 f"{len(differing)} differ (scripts {', '.join(str(n) for n, _ in differing)})"))
        return 1 if differing else 0
    finally:
        if tree:
            remove_tree(tree)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
