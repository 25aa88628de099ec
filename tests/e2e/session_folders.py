"""The folders of the tests' throwaway desktops, and the sweep that ends the desktops of killed
runs.

Every desktop (an X desktop of desktop_session, a Wayland desktop of wayland_session) lives in a
folder of its own in the temporary folder. The folder names the process that owns the desktop
(the test run that made it), every process the desktop started and every X display it took. A
run that is killed cannot close its desktops: they run on, holding displays, memory and Wine
servers. So each new desktop first ends the desktops whose owner is gone: the processes they
recorded, the processes that carry their runtime folder in their environment (what those started
in turn: the buses' services, Wine's server and programs), the lock files of their displays and
their folders.

A process is named by its id and its start time: an id alone may name another process by the
time it is read, as ids are reused, and neither a living owner nor an innocent process may be
taken for a gone one.
"""

import glob
import os
import shutil
import signal
import tempfile
import time

PREFIX = "frostlume-desktop-"  # the desktops' folders in the temporary folder


def identity(pid):
    """(pid, start time) of the running process pid, or None when none runs under it (a zombie
    waiting for its parent has ended). The start time is in clock ticks since boot."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            # The command name is in parentheses and may hold spaces or parentheses itself.
            fields = stat.read().rpartition(") ")[2].split()
    except OSError:
        return None
    if not fields or fields[0] == "Z":
        return None
    return pid, int(fields[19])


def running(pid, start=None):
    """Whether pid runs, and is the process that started at start if that is given."""
    found = identity(pid)
    return found is not None and (start is None or found[1] == start)


def end_by_identity(processes, timeout=5):
    """Ends processes that are not our children, given as (pid, start time): politely first, then
    for good. A pid that names another process by now is left alone."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        processes = [(pid, start) for pid, start in processes if running(pid, start)]
        for pid, _ in processes:
            try:
                os.kill(pid, sig)
            except (ProcessLookupError, PermissionError):
                pass
        deadline = time.monotonic() + timeout
        while processes and time.monotonic() < deadline:
            processes = [(pid, start) for pid, start in processes if running(pid, start)]
            time.sleep(0.05)
        if not processes:
            return


def _write_atomically(path, text):
    with open(path + ".new", "w") as out:
        out.write(text)
    os.replace(path + ".new", path)


def _read_identities(path):
    """The (pid, start time) lines of a file."""
    try:
        with open(path) as lines:
            words = [line.split() for line in lines]
    except OSError:
        return []
    found = []
    for line in words:
        try:
            found.append((int(line[0]), int(line[1])))
        except (IndexError, ValueError):
            continue  # a line cut short by the kill
    return found


def make_folder(kind):
    """A new desktop's folder, owned by this process; the desktops of gone owners end first."""
    end_abandoned_folders()
    root = tempfile.mkdtemp(prefix=f"{PREFIX}{kind}-")
    pid, start = identity(os.getpid())
    _write_atomically(os.path.join(root, "owner"), f"{pid} {start}\n")
    return root


def record_process(root, pid):
    """Notes a process the desktop in root started, as it starts it."""
    found = identity(pid)
    if found is not None:
        with open(os.path.join(root, "processes"), "a") as processes:
            processes.write(f"{found[0]} {found[1]}\n")


def record_display(root, number):
    """Notes an X display number the desktop in root took."""
    with open(os.path.join(root, "displays"), "a") as displays:
        displays.write(f"{number}\n")


def _carrying_runtime(root, uid):
    """The processes of user uid that carry root's runtime folder in their environment."""
    marker = f"XDG_RUNTIME_DIR={os.path.join(root, 'runtime')}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.stat(f"/proc/{entry}").st_uid != uid:
                continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker in environ.read().split(b"\0"):
                    found.append(identity(int(entry)))
        except OSError:
            pass  # gone meanwhile, or not ours to read
    return [process for process in found if process is not None]


def end_folder(root):
    """Ends what still runs of the desktop in folder root, removes the lock files and sockets its
    X displays left without a server, and then the folder."""
    try:
        uid = os.stat(os.path.join(root, "runtime")).st_uid
    except OSError:
        uid = None  # the desktop had not got as far as its runtime folder
    recorded = _read_identities(os.path.join(root, "processes"))
    end_by_identity(recorded + (_carrying_runtime(root, uid) if uid is not None else []))
    try:
        with open(os.path.join(root, "displays")) as displays:
            numbers = displays.read().split()
    except OSError:
        numbers = []
    for number in numbers:
        lock = f"/tmp/.X{number}-lock"
        try:
            if uid is not None and os.stat(lock).st_uid != uid:
                continue
            with open(lock) as text:
                pid = int(text.read().strip())
        except (OSError, ValueError):
            continue
        if not running(pid):
            for path in (lock, f"/tmp/.X11-unix/X{number}"):
                try:
                    os.remove(path)
                except OSError:
                    pass
    shutil.rmtree(root, ignore_errors=True)


def owner_gone(root):
    """Whether the process that made the desktop in root has ended; False while the folder does
    not name its owner yet (it is being made). A folder made before owners were named by their
    start time names the pid alone."""
    try:
        with open(os.path.join(root, "owner")) as owner:
            words = owner.read().split()
        pid, start = int(words[0]), int(words[1]) if len(words) > 1 else None
    except (OSError, IndexError, ValueError):
        return False
    return not running(pid, start)


def end_abandoned_folders():
    """Ends the desktops of runs that ended without closing them (a killed test run), so that
    nothing of theirs meets a later run."""
    for root in glob.glob(os.path.join(tempfile.gettempdir(), PREFIX + "*")):
        if owner_gone(root):
            end_folder(root)
