#!/usr/bin/env python3
"""Synthesises the game's sounds from sounds.tsv with sox and encodes them as MP3 with lame.

usage: make_sounds.py TABLE OUT_DIR [--stamp FILE] [--wav-dir DIR]
"""

import argparse
import os
import shlex
import subprocess
import tempfile

RATE = "44100"


def read_table(path):
    rows = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            name, seconds, kind, recipe = line.split("\t")
            rows.append((name, float(seconds), kind, [shlex.split(l) for l in recipe.split("|")]))
    return rows


def sox(*args):
    subprocess.run(["sox", "-V1"] + [str(a) for a in args], check=True)


def render(name, seconds, kind, layers, tmp, out_path):
    files = []
    for i, layer in enumerate(layers):
        f = os.path.join(tmp, "%s_%d.wav" % (name, i))
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", f, *layer)
        files.append(f)
    mixed = os.path.join(tmp, name + "_mix.wav")
    if len(files) > 1:
        sox("-m", *files, mixed)
    else:
        os.replace(files[0], mixed)
    final = os.path.join(tmp, name + ".wav")
    if kind == "loop":
        # An equal-power crossfade of the take's last second over its first makes the end run
        # straight into the start, so the loop has no seam.
        xf = 1.0
        head = os.path.join(tmp, name + "_head.wav")
        tail = os.path.join(tmp, name + "_tail.wav")
        joint = os.path.join(tmp, name + "_joint.wav")
        rest = os.path.join(tmp, name + "_rest.wav")
        sox(mixed, head, "trim", 0, xf, "fade", "q", xf)
        sox(mixed, tail, "trim", seconds, xf, "fade", "q", 0, xf, xf)
        sox("-m", "-v", 1, head, "-v", 1, tail, joint)
        sox(mixed, rest, "trim", xf, seconds - xf)
        # background level: well under the effects that play over it
        sox(joint, rest, final, "gain", "-n", "-9")
    else:
        # pad first so a recipe shorter than its length ends in silence, then cut exactly
        sox(mixed, final, "gain", "-n", "-1", "pad", 0, seconds, "trim", 0, seconds)
    # The lame encoder writes the Info/LAME header with its delay and padding, which gapless
    # decoders (the game's mpg123 backend) use to trim them: the ambience then loops seamlessly.
    tmp_mp3 = out_path + ".tmp.mp3"
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-b", "128", final, tmp_mp3], check=True)
    os.replace(tmp_mp3, out_path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("table")
    ap.add_argument("out")
    ap.add_argument("--stamp")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    rows = read_table(a.table)
    with tempfile.TemporaryDirectory() as tmp:
        for name, seconds, kind, layers in rows:
            render(name, seconds, kind, layers, tmp, os.path.join(a.out, name + ".mp3"))
    print("sounds: %d files" % len(rows))
    if a.stamp:
        with open(a.stamp, "w") as f:
            f.write("%d\n" % len(rows))


if __name__ == "__main__":
    main()
