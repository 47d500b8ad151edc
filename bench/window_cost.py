#!/usr/bin/env python3
"""What the windowed game costs on a machine without a GPU, beside what plain programs pay.

Starts a virtual display (Xvfb, large enough for a 1080x1920 window), so SDL draws with its
`opengl` renderer on Mesa's software rasteriser (llvmpipe), as a player without a GPU meets it.
Then, in rounds so that every program meets the same load, it runs for 600 frames at 540x960 and
1080x1920:
  - the game (build/host/gridiron, the untimed field-goal game idle, 60 frames a second);
  - the peers of bench/peers/ drawing the synthetic scene (a full-screen background and 500
    turning 64x64 sprites from four textures): our engine, plain SDL (SDL_RenderCopyEx), SDL
    geometry (SDL_RenderGeometry), SFML sprites and an SFML vertex array (Debian's libsfml-dev,
    installed here when missing).
Each prints its frames, late frames and CPU per frame the same way; this prints medians with the
spread (min..max) over the rounds, ours / best peer, and the machine's load before and after.

  bench/window_cost.py [--build DIR] [--runs N] [--frames N] [--before OLD_GRIDIRON] [--levers]

--before runs another gridiron binary beside ours (a build of an older commit), so a change is
measured before and after in one set of runs. --levers adds the game with each saving switched off
in turn (GRIDIRON_SAVINGS_OFF: changes, rows, sky, and all three), with Mesa's default thread
count and one and two threads, and at --fps 30.
Not a test: it needs a display server and minutes of quiet.
"""

import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SIZES = ["540x960", "1080x1920"]
LINE = re.compile(r"(\d+) frames.*?(\d+) late, ([0-9.]+) ms of CPU each")


def say(text):
    print(text, flush=True)


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def ensure_sfml():
    if subprocess.run(["pkg-config", "--exists", "sfml-graphics"]).returncode == 0:
        return
    say("installing libsfml-dev for the SFML peers")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    if subprocess.run(sudo + ["apt-get", "install", "-y", "libsfml-dev"], env=env).returncode != 0:
        subprocess.run(sudo + ["apt-get", "update"], env=env, check=True)
        subprocess.run(sudo + ["apt-get", "install", "-y", "libsfml-dev"], env=env, check=True)


def build_peers(build):
    out = os.path.join(build, "bench", "peers")
    os.makedirs(out, exist_ok=True)
    flags = lambda pkg: subprocess.run(["pkg-config", "--cflags", "--libs", pkg], check=True,
                                       capture_output=True, text=True).stdout.split()
    peers = {}
    for name, source, pkg in [("sdl_copy", "sdl_copy.cpp", "sdl2"), ("sdl_geometry", "sdl_geometry.cpp", "sdl2"),
                              ("sfml_sprites", "sfml_sprites.cpp", "sfml-graphics")]:
        binary = os.path.join(out, name)
        subprocess.run(["c++", "-O2", "-std=c++17", os.path.join(HERE, "peers", source), "-o", binary]
                       + flags(pkg), check=True)
        peers[name] = binary
    return peers


def start_display():
    for number in range(140, 200):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1200x2100x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.1)
        server.kill()
    sys.exit("window_cost: cannot start Xvfb")


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def run(command, env, frames):
    """(late frames or None, ms of CPU per frame) from the program's own line; a program without one
    (an older gridiron) is measured from outside: its CPU less that of a one-frame run."""
    before = children_cpu()
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    spent = children_cpu() - before
    found = LINE.findall(done.stdout + done.stderr)
    if done.returncode != 0:
        say(f"  failed: {' '.join(command)}\n{done.stdout[-800:]}{done.stderr[-800:]}")
        return None
    if found:
        _, late, ms = found[-1]
        return int(late), float(ms)
    one = list(command)
    one[one.index("--frames") + 1] = "1"
    before = children_cpu()
    subprocess.run(one, env=env, capture_output=True, timeout=600)
    start = children_cpu() - before
    return None, 1000.0 * max(0.0, spent - start) / (frames - 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--before", help="another gridiron binary to measure beside ours")
    parser.add_argument("--levers", action="store_true", help="also the game with each saving switched off")
    parser.add_argument("--sizes", default=",".join(SIZES))
    args = parser.parse_args()
    sizes = args.sizes.split(",")

    game = os.path.join(args.build, "host", "gridiron")
    engine = os.path.join(args.build, "bench", "peer_engine")
    for needed in (game, engine):
        if not os.path.exists(needed):
            sys.exit(f"window_cost: {needed} is missing; build first (cmake --build {args.build})")
    ensure_sfml()
    peers = build_peers(args.build)

    data = tempfile.mkdtemp(prefix="window_cost_")
    server, display = start_display()
    env = {k: v for k, v in os.environ.items() if k not in ("LP_NUM_THREADS", "GRIDIRON_SAVINGS_OFF")}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    cores = os.cpu_count() or 1
    mesa_default = str(min(cores, 16))  # llvmpipe's own choice when nobody sets one

    frames = ["--frames", str(args.frames)]
    game_args = frames + ["--data-dir", data, "--seed", "7"]
    rows = []  # (label, size, command, extra environment)
    for size in sizes:
        rows.append(("game", size, [game, "--size", size] + game_args, {}))
        if args.before:
            rows.append(("game before", size, [args.before, "--size", size] + game_args, {}))
        if args.levers:
            rows.append(("game, Mesa's thread count", size, [game, "--size", size] + game_args,
                         {"LP_NUM_THREADS": mesa_default}))
            for threads in ("1", "2"):
                rows.append((f"game, LP_NUM_THREADS={threads}", size, [game, "--size", size] + game_args,
                             {"LP_NUM_THREADS": threads}))
            for off in ("changes", "rows", "sky", "changes,rows,sky"):
                rows.append((f"game, {off} off", size, [game, "--size", size] + game_args,
                             {"GRIDIRON_SAVINGS_OFF": off}))
            rows.append(("game --fps 30", size, [game, "--size", size, "--fps", "30"] + game_args, {}))
        rows.append(("peer: ours", size, [engine, size] + frames, {}))
        rows.append(("peer: SDL copy", size, [peers["sdl_copy"], size] + frames, {}))
        rows.append(("peer: SDL geometry", size, [peers["sdl_geometry"], size] + frames, {}))
        rows.append(("peer: SFML sprites", size, [peers["sfml_sprites"], size] + frames, {}))
        rows.append(("peer: SFML vertices", size, [peers["sfml_sprites"], size, "--vertices"] + frames, {}))

    say(f"{cores} cores; load average before: {load()}; display {display}; {args.runs} rounds of {args.frames} frames")
    results = {i: [] for i in range(len(rows))}
    try:
        for round_ in range(args.runs):
            for i, (label, size, command, extra) in enumerate(rows):
                r = run(command, dict(env, **extra), args.frames)
                if r:
                    results[i].append(r)
            say(f"round {round_ + 1} of {args.runs} done, load average {load()}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(data, ignore_errors=True)

    say(f"load average after: {load()}")
    say(f"\n{'what':28} {'size':>9}  {'ms CPU/frame':>12} {'spread':>15}  {'cores':>5}  {'late (median, max)':>18}")
    medians = {}
    for i, (label, size, _, _) in enumerate(rows):
        got = results[i]
        if not got:
            say(f"{label:28} {size:>9}  no result")
            continue
        ms = [m for _, m in got]
        late = [l for l, _ in got if l is not None]
        med = statistics.median(ms)
        medians[(label, size)] = med
        shown = f"{statistics.median(late):10.0f}, {max(late)}" if late else f"{'(not counted)':>18}"
        say(f"{label:28} {size:>9}  {med:12.2f} {min(ms):7.2f}..{max(ms):<7.2f}  {med * 60 / 1000:5.2f}  {shown}")
    say("")
    for size in sizes:
        others = [medians[k] for k in medians if k[1] == size and k[0].startswith("peer:") and k[0] != "peer: ours"]
        if not others:
            continue
        best = min(others)
        if ("peer: ours", size) in medians:
            say(f"{size}: the synthetic scene, ours / best peer = {medians[('peer: ours', size)] / best:.3f}")
        if ("game", size) in medians:
            say(f"{size}: the game / best peer's synthetic scene = {medians[('game', size)] / best:.3f}")
        if ("game before", size) in medians and ("game", size) in medians:
            say(f"{size}: the game now / before = {medians[('game', size)] / medians[('game before', size)]:.3f}")
        for (label, s), value in sorted(medians.items()):
            if s == size and label.startswith("game") and label not in ("game", "game before"):
                say(f"{size}: game / ({label}) = {medians[('game', size)] / value:.3f}")


if __name__ == "__main__":
    main()
