#!/usr/bin/env python3
"""Pennyrol's benchmarks, run by `make bench`.

1. The core operations (build/bench/pennyrol_bench): medians of repeated
   runs, each operation with its ratio to the floor rewrite of its row;
   and the import and export modes (build/bench/exchange_bench), the
   cards overview of the command line (build/bench/reports_bench), and the
   cards overview and the monthly picture of the screens
   (build/bench/screens_bench), each beside its own floor.
2. The real terminal: build/pennyrol and the minimal ncurses program
   (build/bench/minimal_ncurses) started in turn in one private tmux server
   at 80 x 25, in the same run, over repeated rounds. For both: the time from
   start to the first complete frame, peak memory (VmHWM while the frame
   waits for its key) and the bytes sent for that frame. For Pennyrol also,
   in a register of 30 records: the bytes of one Down that moves the
   highlight, of one Down that scrolls the window a line (beside its floor:
   the bare characters of the rows it brings that were nowhere on the
   screen before, and again under other terminal types), of one PgDn, and
   the time from an Esc press to its effect. The start-up's CPU time and
   page faults are shown beside the minimal program's too. And the peak
   memory after F3 shows the cards overview of 999 cards of 999 records
   each, and after F3 shows the monthly picture of a register of 999
   records, beside the program's at its first frame in the same run.

3. `pennyrol --summary` on 999 cards of 999 records each: peak memory (VmHWM
   once the report is made, while it waits for its output to be read),
   beside Pennyrol's own at its first frame.

Every figure is compared with its budget; the exit status is 1 when one is
missed. Usage:
    bench/run_bench.py [--build build] [--rounds 10] [--repetitions 5]
                       [--json results.json] [--skip-core] [--skip-terminal]

How the terminal figures are taken: the pane's command is this script in
--launch mode, which waits on a FIFO, notes the monotonic clock and its pid,
then execs the program, so the start time excludes tmux and Python. tmux
pipe-pane hands everything the program writes to this script in --stamp
mode, which logs each chunk with the monotonic time it arrived. A frame is
complete when its marker text shows and no byte has come for a quiet spell;
its time is that of its last chunk.
"""

import argparse
import array
import fcntl
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tests", "terminal"))
import pennyrol_files  # noqa: E402  (the project's data-file writer)
import screen_grab  # noqa: E402  (the reading of a captured pane)

QUIET_SECONDS = 0.25     # no output for this long: the program waits for a key
WAIT_SECONDS = 10.0      # every wait is bounded
POLL_SECONDS = 0.005

# Budgets, from the performance requirements of the program.
FRAME_TIME_RATIO = 1.08
PEAK_MEMORY_RATIO = 1.25
HIGHLIGHT_BYTES = 490
HIGHLIGHT_FRACTION = 0.1
PAGE_BYTES = 1600
SCROLL_BYTES = 300
# The other terminal types a one-line scroll is measured under, each True
# when held to the budget too: the Linux console (eight colours, the bright
# ones shown as bold) and rxvt-unicode (whose description sets every colour
# in its 256-colour form) beside the sixteen-colour ones.
SCROLL_TERMINALS = {"xterm-256color": True, "screen-256color": True, "linux": True,
                    "rxvt-unicode-256color": True}
ESC_MS = 25.0
CHANGE_RATIO = 1.5
IMPORT_RATIO = 2.0   # the import command of a 998-line statement beside that of a one-line one
EXPORT_RATIO = 2.0   # 100 registers of 999 records, beside reading and writing as much
OVERVIEW_RATIO = 2.0  # 999 cards, beside reading each register's last record
PICTURE_RATIO = 1.2   # 999 records, beside one read of the register and the drawing
SCREEN_MEMORY_RATIO = 1.1  # peak memory on the F3 screens, beside the first frame's
SUMMARY_RATIO = 2.0  # --summary of 999 cards, beside reading each register's last record
SUMMARY_MEMORY_RATIO = 1.1  # its peak memory, beside the program's at its first frame
SUMMARY_CARDS = 999

CHANGES = ["BM_AddBeforeAll", "BM_ResortLastToFront", "BM_DeleteSecond",
           "BM_ChangeAmountSecond", "BM_InsertAccountFirst", "BM_ResortAfterTypeCardChange"]
READS = ["BM_SearchDescription", "BM_PrintWhole"]
REFERENCES = ["BM_FloorRewrite", "BM_FloorAsOperation", "BM_ReadRecordByRecord",
              "BM_ReadWholeFile"]
SIZES = [10, 100, 999]

REGISTER_NAME = "90010112"
REGISTER_RECORDS = 30   # the register browsed for the byte counts
GROWTH_RECORDS = [10, 999]  # the registers changed for the growth figures
INDEX_MARKER = "Issuing Bank"          # a label only the account index shows
REGISTER_MARKER = "VISA Account, #4000"  # the register screen's title
OVERVIEW_MARKER = "Cards Overview"
PICTURE_MARKER = "Monthly Picture"


# ---- Helper modes, run inside the tmux pane and its pipe ------------------

def launch(fifo, stamp_file, workdir, program, term=None):
    """Waits for the go, notes the start, becomes the program (under
    another terminal type when `term` is given)."""
    fd = os.open(fifo, os.O_RDONLY)
    os.read(fd, 16)
    os.close(fd)
    start = time.monotonic_ns()
    cpu_ns, faults = cpu_and_faults(os.getpid())
    with open(stamp_file + ".part", "w") as out:
        out.write(f"{os.getpid()} {start} {cpu_ns} {faults}\n")
    os.rename(stamp_file + ".part", stamp_file)
    os.chdir(workdir)
    if term:
        os.environ["TERM"] = term
    os.execv(program, [program])


def cpu_and_faults(pid):
    """CPU time (ns) and minor page faults of a process so far."""
    with open(f"/proc/{pid}/schedstat") as f:
        cpu_ns = int(f.read().split()[0])
    with open(f"/proc/{pid}/stat") as f:
        faults = int(f.read().rsplit(")", 1)[1].split()[7])
    return cpu_ns, faults


def stamp(log_file, ready_file):
    """Logs every chunk of the pane's output with its arrival time."""
    with open(log_file, "wb", buffering=0) as log:
        open(ready_file, "w").close()
        stdin = sys.stdin.fileno()
        while True:
            chunk = os.read(stdin, 65536)
            if not chunk:
                return
            log.write(struct.pack("<QI", time.monotonic_ns(), len(chunk)) + chunk)


# ---- Data files for the terminal run --------------------------------------

def write_data(folder, count):
    """One account with a register of `count` records in date order."""
    account = pennyrol_files.account(
        "VISA", "TrustMe Bank", "A. N. Holder", "4000 1234 5678 9010", "05/99", "5000",
        "800-555-0100", "800-555-0199", "", "benchmark account", REGISTER_NAME)
    with open(os.path.join(folder, "Pennyrol.Dex"), "wb") as out:
        out.write(account)
    rows = [pennyrol_files.start_row("01-01-90", -12550)]
    for k in range(2, count + 1):
        amount = 25000 if k % 10 == 0 else -(1000 + k * 37 % 9000)
        day = k - 2
        date = f"{day // 27 % 12 + 1:02d}-{day % 27 + 2:02d}-{90 + day // 324:02d}"
        rows.append((date, "PAYM" if amount > 0 else "PURC", f"PURCHASE NUMBER {k}", amount))
    with open(os.path.join(folder, REGISTER_NAME + ".Dat"), "wb") as out:
        out.write(pennyrol_files.register(rows))


# ---- One program in the private tmux server --------------------------------

def terminal_type():
    """A 16-colour terminal type this machine describes."""
    for name in ("tmux-256color", "screen-256color", "xterm-256color"):
        if subprocess.run(["infocmp", name], capture_output=True).returncode == 0:
            return name
    return "screen"


class Pane:
    """A program started in its own tmux session, its output logged."""

    def __init__(self, tmux, scratch, program, workdir, term=None):
        """Starts the program held at the FIFO, logs its output, lets it go;
        `term` is the TERM it gets instead of the server's own."""
        self.tmux = tmux
        self.dir = tempfile.mkdtemp(prefix="pane-", dir=scratch)
        self.log = os.path.join(self.dir, "output.log")
        ready = os.path.join(self.dir, "ready")
        fifo = os.path.join(self.dir, "go")
        stamp_file = os.path.join(self.dir, "start")
        os.mkfifo(fifo)
        me = os.path.abspath(__file__)
        command = " ".join(_quote(a) for a in [sys.executable, me, "--launch", fifo, stamp_file,
                                               workdir, program])
        self.session = os.path.basename(self.dir)
        if term:
            command += " " + _quote(term)
        tmux("new-session", "-d", "-s", self.session, "-x", "80", "-y", "25", command)
        tmux("pipe-pane", "-o", "-t", self.session,
             "exec " + " ".join(_quote(a) for a in [sys.executable, me, "--stamp", self.log, ready]))
        _wait(lambda: os.path.exists(ready), "the output logger did not start")
        with open(fifo, "w") as go:
            go.write("go\n")
        _wait(lambda: os.path.exists(stamp_file), "the program did not start")
        with open(stamp_file) as f:
            pid, start, cpu_ns, faults = f.read().split()
        self.pid, self.start = int(pid), int(start)
        # What the launcher itself used before it became the program.
        self.launcher_cpu_ns, self.launcher_faults = int(cpu_ns), int(faults)
        # Keys go through a control-mode client kept open, so pressing one
        # costs a pipe write rather than the start of a tmux client.
        self.control = subprocess.Popen(
            tmux.command("-C", "attach-session", "-t", self.session),
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def chunks(self):
        """(arrival ns, bytes) of everything the program wrote so far."""
        with open(self.log, "rb") as f:
            data = f.read()
        out, pos = [], 0
        while pos + 12 <= len(data):
            when, length = struct.unpack_from("<QI", data, pos)
            if pos + 12 + length > len(data):
                break
            out.append((when, data[pos + 12:pos + 12 + length]))
            pos += 12 + length
        return out

    def shows(self, text):
        """True when the text stands anywhere on the pane."""
        screen = self.tmux("capture-pane", "-p", "-t", self.session)
        return text in screen

    def settle(self, marker, since=0):
        """Waits for the marker (a text on the pane, or a check), then for a
        quiet spell; returns the chunks that arrived after index `since`."""
        if callable(marker):
            _wait(marker, "the key never took effect")
        elif marker:
            _wait(lambda: self.shows(marker), f"'{marker}' never showed")
        deadline = time.monotonic() + WAIT_SECONDS
        count, last_change = len(self.chunks()), time.monotonic()
        while time.monotonic() - last_change < QUIET_SECONDS:
            if time.monotonic() > deadline:
                raise RuntimeError("the output never settled")
            time.sleep(POLL_SECONDS)
            now = len(self.chunks())
            if now != count:
                count, last_change = now, time.monotonic()
        return self.chunks()[since:]

    def key(self, name, marker=None):
        """Presses one key; returns (ns when pressed, chunks it caused)."""
        since = len(self.chunks())
        pressed = time.monotonic_ns()
        self.control.stdin.write(f"send-keys -t {self.session} {name}\n".encode())
        self.control.stdin.flush()
        return pressed, self.settle(marker, since)

    def rows(self):
        """The pane's rows, each a tuple of (char, fg, bg, blink) cells."""
        capture = self.tmux("capture-pane", "-p", "-e", "-N", "-t", self.session)
        return [tuple(row) for row in screen_grab.parse(capture)]

    def peak_kib(self):
        """VmHWM of the program, in KiB."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM")

    def close(self):
        """Ends the control client and the session (and the program in it)."""
        self.control.stdin.close()
        self.control.wait(timeout=WAIT_SECONDS)
        self.tmux("kill-session", "-t", self.session)


def _quote(arg):
    """The argument quoted for the shell tmux runs commands with."""
    return "'" + arg.replace("'", "'\\''") + "'"


def _wait(check, message):
    """Polls the check until it holds; a bounded wait."""
    deadline = time.monotonic() + WAIT_SECONDS
    while not check():
        if time.monotonic() > deadline:
            raise RuntimeError(message)
        time.sleep(POLL_SECONDS)


def size_of(chunks):
    """Bytes in a list of logged chunks."""
    return sum(len(c) for _, c in chunks)


def first_frame(pane):
    """Start-to-frame time (ms), bytes of the frame and peak memory (KiB)."""
    chunks = pane.settle("Press any key...")
    cpu_ns, faults = cpu_and_faults(pane.pid)
    return {"frame_ms": (chunks[-1][0] - pane.start) / 1e6, "frame_bytes": size_of(chunks),
            "peak_kib": pane.peak_kib(), "cpu_ms": (cpu_ns - pane.launcher_cpu_ns) / 1e6,
            "faults": faults - pane.launcher_faults}


def minimal_round(tmux, scratch, build):
    """One run of the minimal ncurses program up to its first frame."""
    pane = Pane(tmux, scratch, os.path.join(build, "bench", "minimal_ncurses"), scratch)
    try:
        return first_frame(pane)
    finally:
        pane.close()


def new_rows_bytes(before, after):
    """The floor of a change: the characters, in UTF-8, of the rows shown
    after it that stood nowhere on the screen before (same text and colours)."""
    shown = set(before)
    return sum(len("".join(cell[0] for cell in row).encode()) for row in after if row not in shown)


def scrolled_line(pane):
    """From the register's first record down to where the window scrolls
    a line, and that line's Down: (bytes sent, floor)."""
    pane.key("Home")
    for _ in range(8):
        pane.key("Down")
    before = pane.rows()
    _, scrolled = pane.key("Down")
    return size_of(scrolled), new_rows_bytes(before, pane.rows())


def scroll_round(tmux, scratch, build, term):
    """Pennyrol under another terminal type: the bytes of a one-line scroll."""
    data = tempfile.mkdtemp(prefix="data-", dir=scratch)
    write_data(data, REGISTER_RECORDS)
    pane = Pane(tmux, scratch, os.path.join(build, "pennyrol"), data, term)
    try:
        first_frame(pane)
        pane.key("Enter", INDEX_MARKER)
        pane.key("Enter", REGISTER_MARKER)
        scroll, floor = scrolled_line(pane)
        return {"scroll_bytes": scroll, "scroll_floor_bytes": floor}
    finally:
        pane.close()


def pennyrol_round(tmux, scratch, build):
    """One run of Pennyrol: first frame, register keys, Esc back to the index."""
    data = tempfile.mkdtemp(prefix="data-", dir=scratch)
    write_data(data, REGISTER_RECORDS)
    pane = Pane(tmux, scratch, os.path.join(build, "pennyrol"), data)
    try:
        result = first_frame(pane)
        pane.key("Enter", INDEX_MARKER)
        _, opened = pane.key("Enter", REGISTER_MARKER)
        result["register_bytes"] = size_of(opened)
        pane.key("Up")
        pressed, moved = pane.key("Down")
        result["down_bytes"] = size_of(moved)
        result["down_first_ms"] = (moved[0][0] - pressed) / 1e6
        result["scroll_bytes"], result["scroll_floor_bytes"] = scrolled_line(pane)
        _, paged = pane.key("PgDn")
        result["pgdn_bytes"] = size_of(paged)
        result["peak_after_kib"] = pane.peak_kib()
        pressed, back = pane.key("Escape", INDEX_MARKER)
        result["esc_first_ms"] = (back[0][0] - pressed) / 1e6
        result["esc_done_ms"] = (back[-1][0] - pressed) / 1e6
        result["esc_bytes"] = size_of(back)
        return result
    finally:
        pane.close()


def growth_round(tmux, scratch, build, count):
    """Pennyrol on a register of `count` records: the time to open it, the
    time from the y that confirms a deletion to the redrawn window, and peak
    memory after the deletion."""
    data = tempfile.mkdtemp(prefix="data-", dir=scratch)
    write_data(data, count)
    pane = Pane(tmux, scratch, os.path.join(build, "pennyrol"), data)
    try:
        first_frame(pane)
        pane.key("Enter", INDEX_MARKER)
        pressed, opened = pane.key("Enter", REGISTER_MARKER)
        result = {"open_ms": (opened[-1][0] - pressed) / 1e6}
        pane.key("Up")
        pane.key("DC", "Are you SURE?")
        register = os.path.join(data, REGISTER_NAME + ".Dat")
        pressed, deleted = pane.key("y", lambda: os.path.getsize(register) == (count - 1) * 64)
        result["delete_ms"] = (deleted[-1][0] - pressed) / 1e6
        result["peak_kib"] = pane.peak_kib()
        return result
    finally:
        pane.close()


def screens_round(tmux, scratch, build, overview_data):
    """Pennyrol's peak memory at its first frame, after F3 shows the cards
    overview of 999 cards, and after F3 shows the monthly picture of a
    register of 999 records."""
    pane = Pane(tmux, scratch, os.path.join(build, "pennyrol"), overview_data)
    try:
        result = {"first_kib": first_frame(pane)["peak_kib"]}
        pane.key("Enter", INDEX_MARKER)
        pane.key("F3", OVERVIEW_MARKER)
        result["overview_kib"] = pane.peak_kib()
    finally:
        pane.close()
    data = tempfile.mkdtemp(prefix="data-", dir=scratch)
    write_data(data, 999)
    pane = Pane(tmux, scratch, os.path.join(build, "pennyrol"), data)
    try:
        result["picture_first_kib"] = first_frame(pane)["peak_kib"]
        pane.key("Enter", INDEX_MARKER)
        pane.key("Enter", REGISTER_MARKER)
        pane.key("F3", PICTURE_MARKER)
        result["picture_kib"] = pane.peak_kib()
        return result
    finally:
        pane.close()


def terminal_figures(build, rounds):
    """Medians of both programs over the rounds, in one private tmux server."""
    scratch = tempfile.mkdtemp(prefix="pennyrol-bench-")
    socket = os.path.join(scratch, "tmux.sock")
    conf = os.path.join(scratch, "tmux.conf")
    with open(conf, "w") as f:
        f.write(f'set -g default-terminal "{terminal_type()}"\nset -g status off\n'
                "set -g escape-time 0\nset -g history-limit 200\nset -g remain-on-exit on\n")

    def tmux(*args):
        """Runs one tmux command against the private server; its output."""
        return subprocess.run(tmux.command(*args), check=True, capture_output=True,
                              text=True).stdout
    tmux.command = lambda *args: ["tmux", "-u", "-S", socket, "-f", conf, *args]

    try:
        tmux("new-session", "-d", "-s", "keeper", "-x", "80", "-y", "25", "sleep 3600")
        minimal, pennyrol, screens = [], [], []
        growth = {count: [] for count in GROWTH_RECORDS}
        overview_data = tempfile.mkdtemp(prefix="overview-", dir=scratch)
        write_summary_data(overview_data)
        terms = [t for t in SCROLL_TERMINALS
                 if subprocess.run(["infocmp", t], capture_output=True).returncode == 0]
        scrolls = {term: [] for term in terms}
        for _ in range(rounds):
            minimal.append(minimal_round(tmux, scratch, build))
            pennyrol.append(pennyrol_round(tmux, scratch, build))
            for count in GROWTH_RECORDS:
                growth[count].append(growth_round(tmux, scratch, build, count))
            screens.append(screens_round(tmux, scratch, build, overview_data))
            for term in terms:
                scrolls[term].append(scroll_round(tmux, scratch, build, term))
        figures = medians(pennyrol)
        figures["scrolls"] = {term: medians(runs) for term, runs in scrolls.items()}
        # Both programs start back to back in a round, so a round's ratio
        # compares like with like even when the machine's load changes
        # between rounds.
        figures["frame_ratio"] = statistics.median(
            p["frame_ms"] / m["frame_ms"] for m, p in zip(minimal, pennyrol))
        return (medians(minimal), figures,
                {count: medians(runs) for count, runs in growth.items()}, medians(screens))
    finally:
        subprocess.run(["tmux", "-S", socket, "kill-server"], capture_output=True)
        shutil.rmtree(scratch, ignore_errors=True)


def medians(runs):
    """The median of every figure over a list of rounds."""
    return {k: statistics.median(r[k] for r in runs) for k in runs[0]}


# ---- The core benchmarks ---------------------------------------------------

def median_rows(build, program, repetitions, min_time, name_of):
    """Median time (us), floor and x_floor per row of one benchmark program,
    each row named by name_of(benchmark)."""
    binary = os.path.join(build, "bench", program)
    out = subprocess.run([binary, f"--benchmark_repetitions={repetitions}",
                          "--benchmark_format=json", f"--benchmark_min_time={min_time}"],
                         check=True, capture_output=True, text=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        rows[name_of(b)] = {"us": b["real_time"] * (1000 if b["time_unit"] == "ms" else 1),
                            "floor_us": b.get("floor_us"), "x_floor": b.get("x_floor")}
    return rows


def core_figures(build, repetitions):
    """Median time (us) and median x_floor per benchmark row."""
    return median_rows(build, "pennyrol_bench", repetitions, 0.2,
                       lambda b: b["run_name"].replace("/manual_time", ""))


def exchange_figures(build, repetitions):
    """Median time and x_floor of the import and export rows."""
    return median_rows(build, "exchange_bench", repetitions, 0.5,
                       lambda b: b["run_name"].replace("/manual_time", "").split("/")[0] + "/" + b.get("label", ""))


def screens_figures(build, repetitions):
    """Median time and x_floor of the cards overview and the monthly picture."""
    return median_rows(build, "screens_bench", repetitions, 0.5,
                       lambda b: b["run_name"].replace("/manual_time", ""))


def reports_figures(build, repetitions):
    """Median time and x_floor of the --summary rows."""
    return median_rows(build, "reports_bench", repetitions, 0.5,
                       lambda b: b["run_name"].replace("/manual_time", "").split("/")[0] + "/" + b.get("label", ""))


def write_summary_data(folder):
    """SUMMARY_CARDS accounts, each with a register of 999 records."""
    rows = [pennyrol_files.start_row("01-01-90", -12550)]
    for k in range(2, 1000):
        amount = 25000 if k % 10 == 0 else -(1000 + k * 37 % 9000)
        day = k - 2
        date = f"{day // 27 % 12 + 1:02d}-{day % 27 + 2:02d}-{90 + day // 324:02d}"
        rows.append((date, "PAYM" if amount > 0 else "PURC", f"PURCHASE NUMBER {k}", amount))
    register = pennyrol_files.register(rows)
    index = b""
    for k in range(1, SUMMARY_CARDS + 1):
        name = f"1{k:07d}"
        index += pennyrol_files.account(f"CARD {k:04d}", "TrustMe Bank", "A. N. Holder",
                                        "4000 1234 5678 9010", "05/99", str(1000 * k),
                                        register=name)
        with open(os.path.join(folder, name + ".Dat"), "wb") as out:
            out.write(register)
    with open(os.path.join(folder, "Pennyrol.Dex"), "wb") as out:
        out.write(index)


def summary_peak_kib(build, folder):
    """VmHWM of one `pennyrol --summary` once its report is made: its output
    goes to a pipe of one page that is read only when the program waits on
    it, with every figure and the whole text made."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, 4096)
    program = subprocess.Popen([os.path.join(build, "pennyrol"), "--summary"], cwd=folder,
                               stdout=write_end)
    os.close(write_end)
    peak = None
    waiting = array.array("i", [0])

    def blocked():
        fcntl.ioctl(read_end, termios.FIONREAD, waiting)
        return waiting[0] >= 4096 or program.poll() is not None
    _wait(blocked, "--summary to fill its pipe")
    if program.poll() is not None:
        raise RuntimeError("pennyrol --summary ended before its output was read")
    with open(f"/proc/{program.pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1])
    while os.read(read_end, 65536):
        pass
    os.close(read_end)
    if program.wait() != 0 or peak is None:
        raise RuntimeError("pennyrol --summary failed")
    return peak


def summary_memory(build, rounds):
    """The median peak memory of --summary over the rounds."""
    folder = tempfile.mkdtemp(prefix="pennyrol-summary-")
    try:
        write_summary_data(folder)
        return statistics.median(summary_peak_kib(build, folder) for _ in range(rounds))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# ---- The report ------------------------------------------------------------

class Verdicts:
    """The budgets missed so far."""

    def __init__(self):
        """No budget missed yet."""
        self.missed = []

    def check(self, label, ok):
        """Notes a miss; the word for the report."""
        if not ok:
            self.missed.append(label)
        return "ok" if ok else "MISSED"


def report_core(rows, verdicts):
    """The table of the core operations with their budgets."""
    print("Core operations (medians; x_floor = time / floor rewrite of the same row)")
    print(f"{'operation':34}" + "".join(f"{n:>22}" for n in SIZES) + "   budget at 999")
    for name in REFERENCES + CHANGES + READS:
        line = f"{name[3:]:34}"
        for n in SIZES:
            row = rows.get(f"{name}/{n}")
            if row is None:
                line += f"{'-':>22}"
            elif row["x_floor"] is None:
                line += f"{row['us']:>13.0f} us      "
            else:
                line += f"{row['us']:>9.0f} us x{row['x_floor']:<5.2f}  "
        big = rows.get(f"{name}/999")
        if name in CHANGES and big:
            line += f"   <= x{CHANGE_RATIO}: " + verdicts.check(name, big["x_floor"] <= CHANGE_RATIO)
        print(line)
    print()


def report_exchange(rows, verdicts):
    """The table of the import and export modes with their budgets."""
    print("Import and export (medians; x_floor = time / its floor in the same run)")
    for name, row in sorted(rows.items()):
        budget = IMPORT_RATIO if name.startswith("BM_Import") else EXPORT_RATIO
        print(f"{name[3:]:34}{row['us']:>10.0f} us  floor {row['floor_us']:>8.0f} us  x{row['x_floor']:<5.2f}"
              f"   <= x{budget}: " + verdicts.check(name, row["x_floor"] <= budget))
    print()


def report_screens(rows, verdicts):
    """The table of the two F3 screens with their budgets."""
    print("The F3 screens (medians; x_floor = time / its floor in the same run)")
    for name, row in sorted(rows.items()):
        budget = OVERVIEW_RATIO if name == "BM_CardsOverview" else PICTURE_RATIO
        print(f"{name[3:]:34}{row['us']:>10.0f} us  floor {row['floor_us']:>8.0f} us  x{row['x_floor']:<5.2f}"
              f"   <= x{budget}: " + verdicts.check(name, row["x_floor"] <= budget))
    print()


def report_screen_memory(screens, verdicts):
    """Peak memory on the F3 screens beside the first frame's."""
    print("Real terminal, peak memory on the F3 screens (KiB, medians over the rounds)")
    for label, first, after in (("cards overview, 999 x 999", "first_kib", "overview_kib"),
                                ("monthly picture, 999 records", "picture_first_kib", "picture_kib")):
        ratio = screens[after] / screens[first]
        print(f"{label:34}{screens[first]:>10.0f} first frame {screens[after]:>10.0f}  x{ratio:<5.2f}"
              f"   <= x{SCREEN_MEMORY_RATIO}: " + verdicts.check(label, ratio <= SCREEN_MEMORY_RATIO))
    print()


def report_reports(rows, verdicts):
    """The table of the command-line overview with its budget."""
    print(f"Cards overview of {SUMMARY_CARDS} cards (medians; x_floor = time / its floor in the same run)")
    for name, row in sorted(rows.items()):
        print(f"{name[3:]:34}{row['us']:>10.0f} us  floor {row['floor_us']:>8.0f} us  x{row['x_floor']:<5.2f}"
              f"   <= x{SUMMARY_RATIO}: " + verdicts.check(name, row["x_floor"] <= SUMMARY_RATIO))
    print()


def report_summary_memory(peak, pennyrol, verdicts):
    """--summary's peak memory beside the program's at its first frame."""
    print(f"{'peak memory of --summary (KiB)':34}{'':>12}{peak:>12.0f}", end="")
    if pennyrol is None:
        print("   (no first frame measured to compare)")
    else:
        ratio = peak / pennyrol["peak_kib"]
        print(f"{ratio:>8.2f}   <= x{SUMMARY_MEMORY_RATIO} of the first frame: "
              + verdicts.check("--summary memory", ratio <= SUMMARY_MEMORY_RATIO))
    print()


def report_terminal(minimal, pennyrol, verdicts):
    """The table of the terminal figures with their budgets."""
    print("Real terminal, tmux 80 x 25 (medians over the rounds)")
    print(f"{'':34}{'minimal':>12}{'Pennyrol':>12}{'ratio':>8}   budget")
    frame = pennyrol["frame_ratio"]
    memory = pennyrol["peak_kib"] / minimal["peak_kib"]
    print(f"{'start to first frame (ms)':34}{minimal['frame_ms']:>12.1f}{pennyrol['frame_ms']:>12.1f}"
          f"{frame:>8.2f}   <= x{FRAME_TIME_RATIO}: "
          + verdicts.check("start to first frame", frame <= FRAME_TIME_RATIO))
    print(f"{'CPU time to first frame (ms)':34}{minimal['cpu_ms']:>12.1f}{pennyrol['cpu_ms']:>12.1f}"
          f"{pennyrol['cpu_ms'] / minimal['cpu_ms']:>8.2f}")
    print(f"{'page faults to first frame':34}{minimal['faults']:>12.0f}{pennyrol['faults']:>12.0f}"
          f"{pennyrol['faults'] / minimal['faults']:>8.2f}")
    print(f"{'peak memory at first frame (KiB)':34}{minimal['peak_kib']:>12.0f}{pennyrol['peak_kib']:>12.0f}"
          f"{memory:>8.2f}   <= x{PEAK_MEMORY_RATIO}: "
          + verdicts.check("peak memory", memory <= PEAK_MEMORY_RATIO))
    print(f"{'bytes of the first frame':34}{minimal['frame_bytes']:>12.0f}{pennyrol['frame_bytes']:>12.0f}"
          f"{pennyrol['frame_bytes'] / minimal['frame_bytes']:>8.2f}")
    down_limit = min(HIGHLIGHT_BYTES, HIGHLIGHT_FRACTION * pennyrol["frame_bytes"])
    print(f"{'bytes to open the register':34}{'':>12}{pennyrol['register_bytes']:>12.0f}")
    print(f"{'bytes of Down (highlight moves)':34}{'':>12}{pennyrol['down_bytes']:>12.0f}{'':>8}"
          f"   <= {down_limit:.0f}: " + verdicts.check("Down", pennyrol["down_bytes"] <= down_limit))
    print(f"{'bytes of Down (window scrolls)':34}{'':>12}{pennyrol['scroll_bytes']:>12.0f}"
          f"{pennyrol['scroll_bytes'] / pennyrol['scroll_floor_bytes']:>8.2f}   <= {SCROLL_BYTES}: "
          + verdicts.check("scroll", pennyrol["scroll_bytes"] <= SCROLL_BYTES))
    print(f"{'  its floor (new rows, bare text)':34}{'':>12}{pennyrol['scroll_floor_bytes']:>12.0f}")
    for term, figures in pennyrol["scrolls"].items():
        line = (f"{'  under ' + term:34}{'':>12}{figures['scroll_bytes']:>12.0f}"
                f"{figures['scroll_bytes'] / figures['scroll_floor_bytes']:>8.2f}")
        if SCROLL_TERMINALS[term]:
            line += f"   <= {SCROLL_BYTES}: " + verdicts.check(
                "scroll under " + term, figures["scroll_bytes"] <= SCROLL_BYTES)
        print(line)
    print(f"{'bytes of PgDn':34}{'':>12}{pennyrol['pgdn_bytes']:>12.0f}{'':>8}"
          f"   <= {PAGE_BYTES}: " + verdicts.check("PgDn", pennyrol["pgdn_bytes"] <= PAGE_BYTES))
    print(f"{'Down to first byte of its effect (ms)':34}{'':>12}{pennyrol['down_first_ms']:>12.1f}")
    print(f"{'Esc to first byte of its effect (ms)':34}{'':>12}{pennyrol['esc_first_ms']:>12.1f}")
    print(f"{'Esc to its complete effect (ms)':34}{'':>12}{pennyrol['esc_done_ms']:>12.1f}{'':>8}"
          f"   <= {ESC_MS:.0f}: " + verdicts.check("Esc", pennyrol["esc_done_ms"] <= ESC_MS))
    print(f"{'peak memory after browsing (KiB)':34}{'':>12}{pennyrol['peak_after_kib']:>12.0f}")
    print()


def report_growth(growth):
    """The real program's costs on a small and a full register."""
    print("Real terminal, registers of " + " and ".join(str(c) for c in growth) + " records")
    print(f"{'':34}" + "".join(f"{c:>12}" for c in growth))
    for key, label in (("open_ms", "Enter to the register shown (ms)"),
                       ("delete_ms", "y to the deletion shown (ms)"),
                       ("peak_kib", "peak memory after it (KiB)")):
        print(f"{label:34}" + "".join(f"{growth[c][key]:>12.1f}" for c in growth))
    print()


def main():
    """The helper modes, or the whole benchmark run."""
    if len(sys.argv) > 1 and sys.argv[1] == "--launch":
        return launch(*sys.argv[2:7])
    if len(sys.argv) > 1 and sys.argv[1] == "--stamp":
        return stamp(*sys.argv[2:4])
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json")
    parser.add_argument("--skip-core", action="store_true")
    parser.add_argument("--skip-terminal", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    verdicts = Verdicts()
    results = {}
    if not args.skip_core:
        results["core"] = core_figures(build, args.repetitions)
        report_core(results["core"], verdicts)
        results["exchange"] = exchange_figures(build, args.repetitions)
        report_exchange(results["exchange"], verdicts)
        results["screens"] = screens_figures(build, args.repetitions)
        report_screens(results["screens"], verdicts)
        results["reports"] = reports_figures(build, args.repetitions)
        report_reports(results["reports"], verdicts)
    if not args.skip_terminal:
        minimal, pennyrol, growth, screens = terminal_figures(build, args.rounds)
        results["minimal"], results["pennyrol"], results["growth"] = minimal, pennyrol, growth
        results["screen_memory"] = screens
        report_terminal(minimal, pennyrol, verdicts)
        report_growth(growth)
        report_screen_memory(screens, verdicts)
    results["summary_peak_kib"] = summary_memory(build, args.rounds)
    report_summary_memory(results["summary_peak_kib"], results.get("pennyrol"), verdicts)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    if verdicts.missed:
        print("Budgets missed: " + ", ".join(verdicts.missed))
        return 1
    print("Every budget met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
