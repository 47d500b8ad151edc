#!/usr/bin/env python3
"""Are the window's pictures unchanged? Screenshots of two gridiron builds compared byte for byte.

  bench/window_pictures.py OLD_GRIDIRON [--build DIR]

Runs the old binary (a build of an earlier commit) and ours windowed on a virtual display (Xvfb,
SDL's `opengl` renderer on Mesa's software rasteriser), both sizes, a few scenes, the same seed,
and compares the screenshots each writes of its last frame (drawn by the window's renderer). Also
compares ours with every saving switched off (GRIDIRON_SAVINGS_OFF), and the window's own pixels at
the last frame redrawing only the changes against drawing every frame whole. Exit status 1 when any
differ.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

from window_cost import ROOT, start_display

SIZES = ["540x960", "1080x1920"]
SCENES = [("bonus-untimed", 300), ("bonus", 200), ("main", 240), ("main-play", 240)]


def shoot(binary, size, scene, frames, folder, env, window=False):
    """The last frame as the game's screenshot (drawn again into an image by the window's renderer),
    or with window=True the window's own pixels (GRIDIRON_WINDOW_SHOT), what redrawing only the
    changes left on screen."""
    shot = os.path.join(folder, f"{os.path.basename(folder)}-{scene}-{size}.png")
    data = tempfile.mkdtemp(prefix="window_pictures_")
    command = [binary, "--size", size, "--start", scene, "--frames", str(frames), "--seed", "7", "--data-dir", data]
    if window:
        env = dict(env, GRIDIRON_WINDOW_SHOT=shot)
    else:
        command += ["--screenshot", shot]
    subprocess.run(command, env=env, capture_output=True, timeout=300)
    shutil.rmtree(data, ignore_errors=True)
    return shot


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before", help="the gridiron binary of the earlier build")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    ours = os.path.join(args.build, "host", "gridiron")
    out = tempfile.mkdtemp(prefix="window_pictures_")
    server, display = start_display()
    env = {k: v for k, v in os.environ.items() if k not in ("GRIDIRON_SAVINGS_OFF",)}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    different = 0
    try:
        for name in ("before", "after", "plain", "window", "window-whole"):
            os.makedirs(os.path.join(out, name))
        for size in SIZES:
            for scene, frames in SCENES:
                before = shoot(args.before, size, scene, frames, os.path.join(out, "before"), env)
                after = shoot(ours, size, scene, frames, os.path.join(out, "after"), env)
                plain = shoot(ours, size, scene, frames, os.path.join(out, "plain"),
                              dict(env, GRIDIRON_SAVINGS_OFF="rows,sky,art"))
                window = shoot(ours, size, scene, frames, os.path.join(out, "window"), env, window=True)
                whole = shoot(ours, size, scene, frames, os.path.join(out, "window-whole"),
                              dict(env, GRIDIRON_SAVINGS_OFF="changes"), window=True)
                for a, b, what in ((before, after, "before / after"), (plain, after, "savings off / on"),
                                   (whole, window, "window: whole / changes")):
                    same = os.path.exists(a) and os.path.exists(b) and filecmp.cmp(a, b, shallow=False)
                    different += not same
                    print(f"{size:>9} {scene:14} {what:17} {'same' if same else 'DIFFERENT'}", flush=True)
    finally:
        server.terminate()
        server.wait()
    print(f"screenshots in {out}")
    sys.exit(1 if different else 0)


if __name__ == "__main__":
    main()
