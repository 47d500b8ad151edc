#!/usr/bin/python3
"""Lays every image of one package quality out on one sheet, each with its name.

usage: contact_sheet.py PACKAGE_DIR OUTPUT.png [--quality M] [--cell 200] [--columns 8] [--only PREFIX]

Images sit on a checkerboard so transparent parts show; each is shrunk (never
enlarged) to fit its cell and labelled with its path and pixel size.
"""

import argparse
import os

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker(w, h, n=10):
    img = Image.new("RGB", (w, h), (150, 150, 150))
    d = ImageDraw.Draw(img)
    for y in range(0, h, n):
        for x in range(0, w, n):
            if (x // n + y // n) % 2:
                d.rectangle([x, y, x + n - 1, y + n - 1], fill=(178, 178, 178))
    return img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("package")
    ap.add_argument("output")
    ap.add_argument("--quality", default="M")
    ap.add_argument("--cell", type=int, default=200)
    ap.add_argument("--columns", type=int, default=8)
    ap.add_argument("--only", default="")
    a = ap.parse_args()

    root = os.path.join(a.package, a.quality)
    names = []
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith(".png"):
                rel = os.path.relpath(os.path.join(d, f), root)
                if rel.startswith(a.only):
                    names.append(rel)
    names.sort()
    font = ImageFont.truetype(FONT, 11)
    cell, label = a.cell, 30
    cols = min(a.columns, max(1, len(names)))
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * (cell + 10) + 10, rows * (cell + label + 10) + 10), (41, 79, 81))
    draw = ImageDraw.Draw(sheet)
    for i, name in enumerate(names):
        img = Image.open(os.path.join(root, name)).convert("RGBA")
        w, h = img.size
        k = min(1.0, cell / float(w), cell / float(h))
        shown = img.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS) if k < 1 else img
        x = 10 + (i % cols) * (cell + 10)
        y = 10 + (i // cols) * (cell + label + 10)
        bg = checker(cell, cell)
        bg.paste(shown, ((cell - shown.width) // 2, (cell - shown.height) // 2), shown)
        sheet.paste(bg, (x, y))
        draw.text((x, y + cell + 2), name, fill=(255, 255, 255), font=font)
        draw.text((x, y + cell + 15), "%d x %d" % (w, h), fill=(255, 218, 62), font=font)
    sheet.save(a.output)
    print("%s: %d images" % (a.output, len(names)))


if __name__ == "__main__":
    main()
