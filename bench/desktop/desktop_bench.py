#!/usr/bin/python3
"""What the ornament costs a real desktop: Xvfb, openbox and picom on a throwaway session.

The ornament runs a while at Normal speed, again at Quickly, and at Normal once more under a
window that covers the whole screen; for each run the script reports, from /proc, the CPU
share (the time its threads ran, over wall time, in % of one core) of the
ornament, of Xvfb, of picom and of openbox, the sum of the ornament, Xvfb and picom (what the
ornament costs the desktop), the ornament's peak resident memory (VmHWM, read after its menu has
been opened once) and the time from spawning it to its first frame on the screen. Then xsnow
snows on the same display for as long, and its CPU share is reported the same way as a peer's
figure of the same run. With --runs N the whole is done N times, each on a new desktop, and the
summary gives each figure's median and its lowest and highest value.

With --floor the script measures instead what the ornament costs above the floor of its job:
bench/floor_client.cpp, a plain xcb client that shows a window of the ornament's size, kind and
place and changes every pixel of it each 30 ms tick through MIT-SHM, and does nothing else. On
one desktop the floor client and the ornament (at Normal speed, uncovered) take turns, one
stopped while the other runs, for --rounds rounds of a phase each (--seconds, 15 by default).
Each phase reports the CPU share of the client itself and of Xvfb, picom and openbox; each round
and the medians over the rounds give the ornament's own CPU over the floor's, and the ornament,
Xvfb and picom together over the floor, Xvfb and picom, beside the targets of 1.5 and 1.2.

With --compare BEFORE two builds of the ornament (BEFORE and --binary) and the floor client run
at once on one large desktop, each at a place of its own where no other covers its probe point,
at each of --scales (a floor client of the same size at each), in --rounds short rounds
(--seconds, 4 by default): each round measures the three clients' own CPU and wakes a second
(voluntary switches) together, then each alone with Xvfb and picom, the others stopped. The
summary gives each figure's median, lowest and highest value and quartiles, the ratio of the two
builds per round, and each build's peak resident memory after its menu has been opened once.
Then the two builds run side by side at Quickly, at one pixel a pixel, for their wakes a second.

Run by the bench-desktop and bench-floor targets, which set FROSTLUME_BINARY,
FROSTLUME_X_TEST_HELPER, FROSTLUME_FRAME_PICTURE and FROSTLUME_FLOOR_CLIENT as the end-to-end
tests have them. The session comes from the tests' own desktop_session.py.
"""

import argparse
import json
import os
import re
import signal
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))

import desktop_session  # noqa: E402
from desktop_session import DesktopSession, TestWindows, end_process, wait_for  # noqa: E402

XSNOW = "/usr/games/xsnow"
FLOOR_CLIENT = os.environ.get("FROSTLUME_FLOOR_CLIENT", "")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# The speed settings as stored: iSpeed 0..3 is Slow, Normal, Fast, Quickly.
SPEEDS = (("Normal", 1), ("Quickly", 3))

FIRST_FRAME = re.compile(r"first frame presented at (\d+\.\d+)")

# What the ornament may cost above the floor: its own CPU, and its CPU with the X server's and
# the compositor's.
OWN_TARGET = 1.5
DESKTOP_TARGET = 1.2


def cpu_seconds(pid):
    """User plus system time a process has used so far, in seconds, in whole clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces and parentheses; the fields after it do not.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def thread_cpu_seconds(pid):
    """The time the living threads of a process have run on a CPU, in nanoseconds' precision:
    a client at 1 % uses a clock tick in a second, too few for a ratio of two of them."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # the thread ended meanwhile
    return total / 1e9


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
        self.start_cpu = {name: self.reading(p.pid) for name, p in self.processes.items()}

    @staticmethod
    def reading(pid):
        return cpu_seconds(pid), thread_cpu_seconds(pid)

    def shares(self):
        wall = time.monotonic() - self.start_wall
        shares = {}
        for name, process in self.processes.items():
            (ticks_then, threads_then), (ticks, threads) = (self.start_cpu[name],
                                                            self.reading(process.pid))
            used = threads - threads_then
            # The time of a thread that ended meanwhile is only in the ticks: when they count
            # more than the truncation of their two readings can explain, they are right.
            if ticks - ticks_then > used + 2 / CLOCK_TICKS:
                used = ticks - ticks_then
            shares[name] = 100 * used / wall
        return shares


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


# Where the ornament's first start puts its window, and so the floor client its own.
FIRST_PLACE = (desktop_session.SCREEN_WIDTH - desktop_session.WINDOW_WIDTH - 5,
               desktop_session.SCREEN_HEIGHT - desktop_session.WINDOW_HEIGHT,
               desktop_session.WINDOW_WIDTH, desktop_session.WINDOW_HEIGHT)


def measure_client(session, command, name, seconds, settle):
    """Starts a client, waits until its window shows at the ornament's first place and a while
    more, and measures the CPU shares of it and of the desktop over seconds."""
    process = session.start_process(*command, name=name)
    try:
        def placed():
            if process.poll() is not None:
                raise AssertionError(f"{name} ended with {process.returncode}")
            return any(session.window_geometry(window) == FIRST_PLACE
                       for window in session.visible_windows_of(process.pid))

        wait_for(placed, 15, f"the window of {name} at {FIRST_PLACE}")
        time.sleep(settle)  # past the start-up
        meter = CpuMeter(dict(desktop_processes(session), client=process))
        time.sleep(seconds)
        shares = meter.shares()
        if process.poll() is not None:
            raise AssertionError(f"{name} ended with {process.returncode} while measured")
    finally:
        end_process(process)
    shares["client+Xvfb+picom"] = shares["client"] + shares["Xvfb"] + shares["picom"]
    return shares


def floor_ratios(floor, ornament):
    return {"own": ornament["client"] / floor["client"],
            "desktop": ornament["client+Xvfb+picom"] / floor["client+Xvfb+picom"]}


def print_ratios(label, ratios):
    print(f"  {label:<10} ornament / floor: own CPU {ratios['own']:.2f}x (target "
          f"{OWN_TARGET:g}x), with Xvfb + picom {ratios['desktop']:.2f}x (target "
          f"{DESKTOP_TARGET:g}x)", flush=True)


def floor_run(binary, floor_client, seconds, rounds, settle):
    """The floor client and the ornament in turns on one desktop."""
    if not floor_client or not os.path.exists(floor_client):
        raise AssertionError("FROSTLUME_FLOOR_CLIENT (or --floor-client) must name the floor "
                             "client (the bench-floor target sets it)")
    results = []
    with DesktopSession() as session:
        print(f"desktop: Xvfb {session.display}, openbox, picom (xrender); {rounds} rounds of "
              f"floor and ornament at Normal, {seconds:g} s a phase", flush=True)
        write_speed(session, 1)
        for number in range(1, rounds + 1):
            floor = measure_client(session, [floor_client, "--interval", "30"], "floor",
                                   seconds, settle)
            print_cpu(f"round {number} floor", floor)
            # The ornament's settings as at a first start each time: it leaves its place and
            # speed in the file when it ends.
            write_speed(session, 1)
            ornament = measure_client(session, [binary], "ornament", seconds, settle)
            print_cpu(f"round {number} ornament", ornament)
            ratios = floor_ratios(floor, ornament)
            print_ratios(f"round {number}", ratios)
            results.append({"floor": floor, "ornament": ornament, "ratios": ratios})
    medians = {
        "own": statistics.median(r["ratios"]["own"] for r in results),
        "desktop": statistics.median(r["ratios"]["desktop"] for r in results),
        "floor": {name: statistics.median(r["floor"][name] for r in results)
                  for name in results[0]["floor"]},
        "ornament": {name: statistics.median(r["ornament"][name] for r in results)
                     for name in results[0]["ornament"]},
    }
    print(f"medians of {rounds} rounds:", flush=True)
    print_cpu("floor", medians["floor"])
    print_cpu("ornament", medians["ornament"])
    print_ratios("median", medians)
    return {"rounds": results, "medians": medians,
            "targets": {"own": OWN_TARGET, "desktop": DESKTOP_TARGET}}


# The side-by-side comparison's desktop: room for three windows of a screen scaled by 3 in a
# grid, none over another, so that each ornament's probe point finds its own window.
COMPARE_SCREEN = (2620, 1800)
COMPARE_SLOTS = ((0, 0), (1310, 0), (0, 900))  # floor, before, after: top-left corners at 3x


def voluntary_switches(pid):
    """How often the threads of a process have gone to sleep of their own accord: each wake
    from the event loop is one."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def spread(values):
    """Median, lowest and highest, and the quartiles of a list of figures."""
    values = sorted(values)
    quartiles = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    return {"median": statistics.median(values), "low": values[0], "high": values[-1],
            "q1": quartiles[0], "q3": quartiles[2]}


def spread_text(figure, digits=2):
    return (f"{figure['median']:.{digits}f} [{figure['low']:.{digits}f}, "
            f"{figure['high']:.{digits}f}] (quartiles {figure['q1']:.{digits}f}, "
            f"{figure['q3']:.{digits}f})")


def start_ornament_at(session, binary, name, at, scale, speed=1):
    """An ornament with settings and a runtime folder of its own (Normal speed unless told, its
    place) on the session."""
    config = os.path.join(session.root, f"config-{name}")
    os.makedirs(os.path.join(config, "Frostlume"), exist_ok=True)
    with open(os.path.join(config, "Frostlume", "Frostlume.ini"), "w") as ini:
        ini.write(f"[General]\niSpeed={speed}\nLeft={at[0]}\nTop={at[1]}\n")
    # A runtime folder of its own too: the ornament hands a second start on to the first one
    # that it finds there.
    runtime = os.path.join(session.root, f"runtime-{name}")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    os.chmod(runtime, 0o700)
    env = dict(session.env, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
               QT_SCALE_FACTOR=str(scale))
    with session._log(name) as log:
        process = session.keep(desktop_session.subprocess.Popen([binary], stdout=log, stderr=log,
                                                                env=env))
    return process


def wait_placed(session, process, name, size):
    def placed():
        if process.poll() is not None:
            raise AssertionError(f"{name} ended with {process.returncode}")
        for window in session.visible_windows_of(process.pid):
            geometry = session.window_geometry(window)
            if geometry and tuple(geometry[2:]) == size:
                return geometry
        return None

    return wait_for(placed, 20, f"the window of {name} at its size {size}")


def compare_scale(session, before, after, floor_client, scale, rounds, seconds, settle):
    """Floor, before and after on one desktop at one scale: own CPU with all three ticking at
    once, then each alone (the others stopped) with the X server and the compositor."""
    size = (desktop_session.WINDOW_WIDTH * scale, desktop_session.WINDOW_HEIGHT * scale)
    slots = [(x * scale // 3, y * scale // 3) for x, y in COMPARE_SLOTS]
    floor = session.start_process(floor_client, "--interval", "30", "--scale", str(scale),
                                  "--at", f"{slots[0][0]},{slots[0][1]}", name=f"floor-{scale}x")
    clients = {"floor": floor,
               "before": start_ornament_at(session, before, f"before-{scale}x", slots[1], scale),
               "after": start_ornament_at(session, after, f"after-{scale}x", slots[2], scale)}
    try:
        places = {name: wait_placed(session, process, name, size)
                  for name, process in clients.items()}
        print(f"  {scale}x: windows at " + ", ".join(f"{name} {places[name][:2]}"
                                                      for name in clients), flush=True)
        time.sleep(settle)
        together = []
        alone = []
        names = list(clients)
        for number in range(rounds):
            wakes = {name: voluntary_switches(p.pid) for name, p in clients.items()}
            meter = CpuMeter(dict(clients))
            started = time.monotonic()
            time.sleep(seconds)
            shares = meter.shares()
            wall = time.monotonic() - started
            rates = {name: (voluntary_switches(p.pid) - wakes[name]) / wall
                     for name, p in clients.items()}
            together.append({"cpu": shares, "wakes": rates})
            # Each alone, in an order that turns from round to round.
            phase = {}
            order = names[number % 3:] + names[:number % 3]
            for name in order:
                for other in names:
                    if other != name:
                        clients[other].send_signal(signal.SIGSTOP)
                time.sleep(0.3)  # past what the others had sent
                meter = CpuMeter(dict(desktop_processes(session), client=clients[name]))
                time.sleep(seconds / 2)
                shares = meter.shares()
                shares["client+Xvfb+picom"] = shares["client"] + shares["Xvfb"] + shares["picom"]
                phase[name] = shares
                for other in names:
                    if other != name:
                        clients[other].send_signal(signal.SIGCONT)
            alone.append(phase)
            print(f"  {scale}x round {number + 1}: own CPU floor {shares_of(together[-1], 'floor')}"
                  f" %, before {shares_of(together[-1], 'before')} %, after "
                  f"{shares_of(together[-1], 'after')} %; with Xvfb + picom alone: floor "
                  f"{phase['floor']['client+Xvfb+picom']:.2f} %, before "
                  f"{phase['before']['client+Xvfb+picom']:.2f} %, after "
                  f"{phase['after']['client+Xvfb+picom']:.2f} %", flush=True)
        peaks = {}
        for name in ("before", "after"):
            open_menu_once(session, clients[name].pid)
            peaks[name] = peak_resident_kib(clients[name].pid) / 1024
    finally:
        for process in clients.values():
            process.send_signal(signal.SIGCONT)
            end_process(process)

    figures = {"peak_rss_mib": peaks}
    for variant in ("before", "after"):
        figures[variant] = {
            "own_over_floor": spread([r["cpu"][variant] / r["cpu"]["floor"] for r in together]),
            "desktop_over_floor": spread([p[variant]["client+Xvfb+picom"] /
                                          p["floor"]["client+Xvfb+picom"] for p in alone]),
            "own_cpu": spread([r["cpu"][variant] for r in together]),
            "wakes_per_second": spread([r["wakes"][variant] for r in together]),
        }
    figures["after_over_before"] = {
        "own": spread([r["cpu"]["after"] / r["cpu"]["before"] for r in together]),
        "desktop": spread([p["after"]["client+Xvfb+picom"] / p["before"]["client+Xvfb+picom"]
                           for p in alone]),
    }
    figures["floor_own_cpu"] = spread([r["cpu"]["floor"] for r in together])
    figures["rounds"] = {"together": together, "alone": alone}
    return figures


def compare_wakes(session, before, after, speed, rounds, seconds, settle):
    """How often each build wakes a second at a speed, the two side by side at one pixel a
    pixel."""
    clients = {"before": start_ornament_at(session, before, f"before-speed{speed}",
                                           COMPARE_SLOTS[1], 1, speed),
               "after": start_ornament_at(session, after, f"after-speed{speed}",
                                          COMPARE_SLOTS[2], 1, speed)}
    size = (desktop_session.WINDOW_WIDTH, desktop_session.WINDOW_HEIGHT)
    rates = {name: [] for name in clients}
    try:
        for name, process in clients.items():
            wait_placed(session, process, name, size)
        time.sleep(settle)
        for _ in range(rounds):
            wakes = {name: voluntary_switches(p.pid) for name, p in clients.items()}
            started = time.monotonic()
            time.sleep(seconds)
            wall = time.monotonic() - started
            for name, process in clients.items():
                rates[name].append((voluntary_switches(process.pid) - wakes[name]) / wall)
    finally:
        for process in clients.values():
            end_process(process)
    return {name: spread(values) for name, values in rates.items()}


def shares_of(round_figures, name):
    return f"{round_figures['cpu'][name]:.2f}"


def compare_run(before, after, floor_client, scales, rounds, seconds, settle):
    """Two builds of the ornament side by side on one desktop, against the floor client."""
    if not floor_client or not os.path.exists(floor_client):
        raise AssertionError("FROSTLUME_FLOOR_CLIENT (or --floor-client) must name the floor "
                             "client (the bench-floor target sets it)")
    desktop_session.SCREEN_WIDTH, desktop_session.SCREEN_HEIGHT = COMPARE_SCREEN
    results = {}
    with DesktopSession() as session:
        print(f"desktop: Xvfb {session.display} at {COMPARE_SCREEN[0]}x{COMPARE_SCREEN[1]}, "
              f"openbox, picom (xrender); floor, before ({before}) and after ({after}) at "
              f"Normal, {rounds} rounds of {seconds:g} s together and {seconds / 2:g} s each "
              f"alone", flush=True)
        for scale in scales:
            results[f"{scale}x"] = compare_scale(session, before, after, floor_client, scale,
                                                 rounds, seconds, settle)
        quickly = dict(SPEEDS)["Quickly"]
        results["wakes_quickly"] = compare_wakes(session, before, after, quickly, rounds,
                                                 seconds, settle)
    print("medians [lowest, highest] (quartiles) over the rounds:", flush=True)
    for scale, figures in results.items():
        if scale == "wakes_quickly":
            for variant in ("before", "after"):
                print(f"  Quickly {variant:<6} wakes {spread_text(figures[variant], 1)} a second",
                      flush=True)
            continue
        for variant in ("before", "after"):
            f = figures[variant]
            print(f"  {scale} {variant:<6} own / floor {spread_text(f['own_over_floor'])}; "
                  f"with Xvfb + picom {spread_text(f['desktop_over_floor'])}; wakes "
                  f"{spread_text(f['wakes_per_second'], 1)} a second; peak RSS "
                  f"{figures['peak_rss_mib'][variant]:.1f} MiB", flush=True)
        print(f"  {scale} after / before: own {spread_text(figures['after_over_before']['own'], 3)}"
              f"; with Xvfb + picom {spread_text(figures['after_over_before']['desktop'], 3)}",
              flush=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float,
                        help="length of each run (default 60), or of each phase with --floor "
                        "(default 15)")
    parser.add_argument("--runs", type=int, default=3, help="how many times to measure it all")
    parser.add_argument("--binary", default=desktop_session.FROSTLUME,
                        help="the ornament to measure (default: FROSTLUME_BINARY)")
    parser.add_argument("--floor", action="store_true",
                        help="measure the ornament against the floor client instead")
    parser.add_argument("--rounds", type=int, default=3,
                        help="with --floor: how many rounds of floor and ornament")
    parser.add_argument("--settle", type=float, default=2,
                        help="with --floor: seconds from a window's showing to its measure")
    parser.add_argument("--floor-client", default=FLOOR_CLIENT,
                        help="the floor client (default: FROSTLUME_FLOOR_CLIENT)")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--compare", metavar="BEFORE",
                        help="run this build of the ornament beside --binary and the floor "
                        "client on one desktop, at each --scales, in --rounds short rounds")
    parser.add_argument("--scales", default="1,2,3",
                        help="with --compare: the screen scales, e.g. 1,2,3")
    args = parser.parse_args()

    if args.compare:
        seconds = args.seconds if args.seconds is not None else 4
        scales = [int(scale) for scale in args.scales.split(",")]
        figures = compare_run(args.compare, args.binary, args.floor_client, scales, args.rounds,
                              seconds, args.settle)
        output = {"mode": "compare", "seconds": seconds, "before": args.compare,
                  "after": args.binary, "floor_client": args.floor_client, "scales": figures}
    elif args.floor:
        seconds = args.seconds if args.seconds is not None else 15
        figures = floor_run(args.binary, args.floor_client, seconds, args.rounds, args.settle)
        output = {"mode": "floor", "seconds": seconds, "binary": args.binary,
                  "floor_client": args.floor_client, **figures}
    else:
        seconds = args.seconds if args.seconds is not None else 60
        runs = [one_run(args.binary, seconds) for _ in range(args.runs)]
        print_summary(runs)
        output = {"seconds": seconds, "binary": args.binary, "runs": runs}
    if args.json:
        with open(args.json, "w") as out:
            json.dump(output, out, indent=2)


if __name__ == "__main__":
    main()
