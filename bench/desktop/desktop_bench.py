#!/usr/bin/python3
"""What the ornament costs a real desktop: Xvfb, openbox and picom on a throwaway session.

The ornament runs a while at Normal speed, again at Quickly, and at Normal once more under a
window that covers the whole screen; for each run the script reports,
from /proc, the CPU share (user and system time over wall time, in % of one core) of the
ornament, of Xvfb, of picom and of openbox, the sum of the ornament, Xvfb and picom (what the
ornament costs the desktop), the ornament's peak resident memory (VmHWM, read after its menu has
been opened once) and the time from spawning it to its first frame on the screen. Then xsnow
snows on the same display for as long, and its CPU share is reported the same way as a peer's
figure of the same run. With --runs N the whole is done N times, each on a new desktop, and the
summary gives each figure's median and its lowest and highest value.

Run by the bench-desktop target, which sets FROSTLUME_BINARY, FROSTLUME_X_TEST_HELPER and
FROSTLUME_FRAME_PICTURE as the end-to-end tests have them. The session comes from the tests'
own desktop_session.py.
"""

import argparse
import json
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))

import desktop_session  # noqa: E402
from desktop_session import DesktopSession, TestWindows, end_process, wait_for  # noqa: E402

XSNOW = "/usr/games/xsnow"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# The speed settings as stored: iSpeed 0..3 is Slow, Normal, Fast, Quickly.
SPEEDS = (("Normal", 1), ("Quickly", 3))

FIRST_FRAME = re.compile(r"first frame presented at (\d+\.\d+)")


def cpu_seconds(pid):
    """User plus system time a process has used so far, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces and parentheses; the fields after it do not.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def peak_resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


class CpuMeter:
    """CPU shares of a set of named processes over one stretch of wall time."""

    def __init__(self, processes):
        self.processes = {name: p for name, p in processes.items() if p is not None}
        self.start_wall = time.monotonic()
        self.start_cpu = {name: cpu_seconds(p.pid) for name, p in self.processes.items()}

    def shares(self):
        wall = time.monotonic() - self.start_wall
        return {name: 100 * (cpu_seconds(p.pid) - self.start_cpu[name]) / wall
                for name, p in self.processes.items()}


def desktop_processes(session):
    xvfb, openbox = session.processes[0], session.processes[1]
    return {"Xvfb": xvfb, "openbox": openbox, "picom": session.picom}


def write_speed(session, speed):
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "Frostlume")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Frostlume.ini"), "w") as ini:
        ini.write(f"[General]\niSpeed={speed}\n")


def measure_idle(session, seconds):
    meter = CpuMeter(desktop_processes(session))
    time.sleep(seconds)
    return meter.shares()


def open_menu_once(session, pid):
    """Opens the ornament's popup menu with a right click and closes it again."""
    found = session.ornament_windows(pid)
    if not found:
        raise AssertionError("the ornament's window is not on the screen")
    x, y, _, _ = session.window_geometry(int(found[0]))
    before = set(session.visible_windows_of(pid))
    session.click((x + 200, y + 120), 3)
    wait_for(lambda: set(session.visible_windows_of(pid)) - before, 5, "the popup menu")
    session.xdotool("key", "Escape")
    wait_for(lambda: set(session.visible_windows_of(pid)) == before, 5, "the menu to close")


def measure_ornament(session, binary, speed, seconds, covered=False):
    write_speed(session, speed)
    stderr_path = os.path.join(session.root, f"frostlume-{speed}.stderr")
    env = dict(session.env, FROSTLUME_REPORT_FIRST_FRAME="1")
    with open(stderr_path, "wb") as stderr:
        spawned = time.monotonic()
        process = desktop_session.subprocess.Popen([binary], stdout=stderr, stderr=stderr,
                                                   env=env)
    session.processes.append(process)
    try:
        def first_frame():
            if process.poll() is not None:
                raise AssertionError(f"the ornament ended with {process.returncode}")
            with open(stderr_path) as text:
                found = FIRST_FRAME.search(text.read())
            return float(found.group(1)) if found else None

        presented = wait_for(first_frame, 15, "the ornament's first frame")
        if covered:
            # A window over the whole screen, above the ornament: nobody can see the scene.
            cover = TestWindows(session)
            session.processes.append(cover.process)
            cover.create("cover", 0, 0, desktop_session.SCREEN_WIDTH,
                         desktop_session.SCREEN_HEIGHT, override=True)
            cover.command("map", "cover")
            time.sleep(1)  # past the change of pace
        meter = CpuMeter(dict(desktop_processes(session), ornament=process))
        time.sleep(seconds)
        shares = meter.shares()
        shares["ornament+Xvfb+picom"] = shares["ornament"] + shares["Xvfb"] + shares["picom"]
        if covered:
            cover.stop()
        open_menu_once(session, process.pid)
        peak = peak_resident_kib(process.pid)
    finally:
        end_process(process)
    return {"cpu": shares, "peak_rss_mib": peak / 1024, "first_frame_ms":
            1000 * (presented - spawned)}


def measure_xsnow(session, seconds):
    process = session.start_process(XSNOW, "-nomenu", "-noconfig", name="xsnow")
    try:
        time.sleep(1)  # past its start-up
        if process.poll() is not None:
            raise AssertionError(f"xsnow ended with {process.returncode}")
        meter = CpuMeter(dict(desktop_processes(session), xsnow=process))
        time.sleep(seconds)
        return {"cpu": meter.shares(), "peak_rss_mib": peak_resident_kib(process.pid) / 1024}
    finally:
        end_process(process)


def print_cpu(label, shares):
    line = ", ".join(f"{name} {share:.2f} %" for name, share in shares.items())
    print(f"  {label:<22} CPU: {line}", flush=True)


def one_run(binary, seconds):
    results = {}
    with DesktopSession() as session:
        print(f"desktop: Xvfb {session.display}, openbox, picom (xrender); "
              f"{seconds:g} s a run", flush=True)
        results["idle"] = measure_idle(session, min(10, seconds))
        print_cpu("idle desktop", results["idle"])
        for name, speed in SPEEDS:
            run = measure_ornament(session, binary, speed, seconds)
            results[name] = run
            print_cpu(f"ornament at {name}", run["cpu"])
            print(f"  {'':<22} peak RSS {run['peak_rss_mib']:.1f} MiB (menu opened once), "
                  f"first frame {run['first_frame_ms']:.0f} ms after spawn", flush=True)
        run = measure_ornament(session, binary, 1, seconds, covered=True)
        results["Covered"] = run
        print_cpu("covered at Normal", run["cpu"])
        if os.path.exists(XSNOW):
            results["xsnow"] = measure_xsnow(session, seconds)
            print_cpu("xsnow (peer)", results["xsnow"]["cpu"])
        else:
            results["xsnow"] = None
            print(f"  xsnow is not installed ({XSNOW}); no peer figure "
                  "(Debian package xsnow)", flush=True)
    return results


def print_summary(runs):
    """Each figure of the ornament's runs as median [lowest, highest] over the runs."""
    def spread(values):
        values = sorted(values)
        return f"{statistics.median(values):.2f} [{values[0]:.2f}, {values[-1]:.2f}]"

    print(f"summary of {len(runs)} runs: median [lowest, highest]", flush=True)
    for name in [name for name, _ in SPEEDS] + ["Covered"]:
        for process in runs[0][name]["cpu"]:
            print(f"  {name:<8} CPU {process:<20} "
                  f"{spread([run[name]['cpu'][process] for run in runs])} %")
        print(f"  {name:<8} peak RSS {'':<15} "
              f"{spread([run[name]['peak_rss_mib'] for run in runs])} MiB")
        print(f"  {name:<8} first frame {'':<12} "
              f"{spread([run[name]['first_frame_ms'] for run in runs])} ms")
    if all(run["xsnow"] for run in runs):
        print(f"  xsnow    CPU {'':<20} "
              f"{spread([run['xsnow']['cpu']['xsnow'] for run in runs])} %", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60, help="length of each run")
    parser.add_argument("--runs", type=int, default=3, help="how many times to measure it all")
    parser.add_argument("--binary", default=desktop_session.FROSTLUME,
                        help="the ornament to measure (default: FROSTLUME_BINARY)")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()

    runs = [one_run(args.binary, args.seconds) for _ in range(args.runs)]
    print_summary(runs)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"seconds": args.seconds, "binary": args.binary, "runs": runs}, out,
                      indent=2)


if __name__ == "__main__":
    main()
