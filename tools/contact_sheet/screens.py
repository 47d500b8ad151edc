#!/usr/bin/python3
"""Mock-ups of the game's screens built from the package images with the screens' own layout
rules (fractions of the screen, widths from each image's aspect ratio), to judge the pictures
together at the size a phone shows them.

usage: screens.py PACKAGE_DIR OUTPUT.png [--quality M] [--width 540] [--height 960]

Figures (skeletons) are left out; everything else is placed the way the screens place it.
"""

import argparse
import os

from PIL import Image, ImageDraw, ImageFont

TEAL = (41, 79, 81)
TEAL_DARK = (2, 50, 52)
GOLD = (255, 218, 62)
BANNER = (47, 99, 97)


class Screen:
    def __init__(self, pkg, quality, w, h):
        self.root = os.path.join(pkg, quality)
        self.files = os.path.join(pkg, "files")
        self.W, self.H = w, h
        self.img = Image.new("RGBA", (w, h), (0, 0, 0, 255))

    def load(self, name):
        return Image.open(os.path.join(self.root, name)).convert("RGBA")

    def font(self, size, digital=False):
        f = "font_digital.ttf" if digital else "font_superstar.ttf"
        return ImageFont.truetype(os.path.join(self.files, f), max(1, int(size)))

    def sprite(self, name, x, y, anchor=(0.5, 0.5), height=None, width=None, size=None, tint=None, opacity=255,
               target=None):
        """Places an image with the engine's conventions (origin bottom left, y up) and returns
        its box (min x, min y, max x, max y) in those coordinates."""
        im = self.load(name)
        w, h = im.size
        if size:
            w, h = size
        elif height:
            w, h = w * height / float(h), height
        elif width:
            w, h = width, h * width / float(w)
        w, h = max(1, int(round(w))), max(1, int(round(h)))
        im = im.resize((w, h), Image.LANCZOS)
        if tint:
            r, g, b, a = im.split()
            r = r.point(lambda v: v * tint[0] // 255)
            g = g.point(lambda v: v * tint[1] // 255)
            b = b.point(lambda v: v * tint[2] // 255)
            im = Image.merge("RGBA", (r, g, b, a))
        if opacity < 255:
            a = im.getchannel("A").point(lambda v: v * opacity // 255)
            im.putalpha(a)
        x0 = x - anchor[0] * w
        y0 = y - anchor[1] * h
        (target or self.img).alpha_composite(im, (int(round(x0)), int(round(self.H - y0 - h))))
        return (x0, y0, x0 + w, y0 + h)

    def rect(self, x, y, w, h, colour, opacity=255, anchor=(0.5, 0.5)):
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        x0, y0 = x - anchor[0] * w, y - anchor[1] * h
        d.rectangle([x0, self.H - y0 - h, x0 + w, self.H - y0], fill=colour + (opacity,))
        self.img.alpha_composite(layer)
        return (x0, y0, x0 + w, y0 + h)

    def label(self, text, x, y, size, colour=(255, 255, 255), anchor=(0.5, 0.5), digital=False):
        f = self.font(size, digital)
        lines = text.split("\n")
        d = ImageDraw.Draw(self.img)
        boxes = [d.textbbox((0, 0), l, font=f) for l in lines]
        lh = size * 1.0
        tw = max(b[2] - b[0] for b in boxes)
        th = lh * len(lines)
        x0, y0 = x - anchor[0] * tw, y - anchor[1] * th
        for i, (l, b) in enumerate(zip(lines, boxes)):
            lw = b[2] - b[0]
            d.text((x0 + (tw - lw) / 2 - b[0], self.H - (y0 + th) + i * lh + (lh - (b[3] - b[1])) / 2 - b[1]), l,
                   font=f, fill=colour)
        return (x0, y0, x0 + tw, y0 + th)


def background(s, skin, state):
    W, H = s.W, s.H
    s.sprite("background/bg_sky_%d.png" % skin, W / 2, H / 2, size=(W, H))
    bands = [("background/bg_1_%d.png", H * 0.875, -W), ("background/bg_0_%d.png", None, None),
             ("background/bg_2_%d.png", H * 0.575, -W), ("background/bg_3_%d.png", H * 0.4, None)]
    for b in range(state + 1):
        name, th, x0 = bands[b]
        if b in (0, 2):
            x = x0
            while x < W:
                box = s.sprite(name % skin, x, 0, anchor=(0, 0), height=th)
                x = box[2]
        elif b == 1:
            for i, (fx, r, c) in enumerate(((0.15, 0.6, 0.9), (0.75, 0.2, 0.5), (1.2, 0.9, 0.7))):
                s.sprite(name % skin, W * fx, H * (0.625 + 0.3 * r), anchor=(0.5, 0), height=H * 0.08 * c)
        else:
            s.sprite(name % skin, W * 0.5, 0, anchor=(0.5, 0), height=th)


def coins(s, value="000"):
    W, H = s.W, s.H
    icon = s.sprite("coin.png", W - H * 0.048, H * 0.952, height=H * 0.048)
    num = s.label(value, icon[2], (icon[1] + icon[3]) / 2, H * 0.04, TEAL_DARK, anchor=(1, 0.5))
    # the row is re-laid out so the number's right edge stays at the icon's first right edge
    return icon, num


def platform(s, x, map_h, hf, skin, index, friend=0, best=0):
    colours = {0: ((90, 94, 78), (129, 157, 76), (65, 57, 56)), 1: ((16, 95, 66), (20, 114, 127), (66, 56, 56)),
               2: ((0, 99, 94), (4, 159, 153), (0, 63, 57)), 3: ((121, 58, 43), (124, 145, 48), (74, 27, 29))}
    body, grass, pattern = colours.get(skin, colours[0])
    if friend:
        grass = (224, 74, 44)
    w = map_h * 0.045
    h = map_h * 0.625 * hf
    s.rect(x, 0, w, h, body, anchor=(0.5, 0))
    g = s.sprite("platforms/platform_grass.png", x, h, anchor=(0.5, 1), width=w * 1.15, tint=grass)
    gh = g[3] - g[1]
    p = s.sprite("platforms/platform_pattern.png", x, g[1] + gh * 0.2, anchor=(0.5, 1), width=w, tint=pattern)
    # the pattern lies behind the grass: draw the grass again over it
    s.sprite("platforms/platform_grass.png", x, h, anchor=(0.5, 1), width=w * 1.15, tint=grass)
    s.sprite("platforms/platform_top.png", x, h, anchor=(0.5, 0), width=w * 1.15, tint=grass)
    k = 1.2 if index < 10 else 1.0 if index < 100 else 0.6
    colour = (255, 255, 255)
    ly = (g[1] + g[3]) / 2
    if best and index >= best:
        colour = (255, 236, 128)
    if best and index == best:
        ly = g[1] + gh * 0.4
    lb = s.label(str(index), x, ly, w * k, colour)
    if best and index == best:
        s.sprite("crown.png", (lb[0] + lb[2]) / 2, lb[3], width=w * 0.5)
    return (x - w / 2, 0, x + w / 2, h)


def gameplay(s, skin=3, best=0):
    W, H = s.W, s.H
    background(s, skin, 2)
    mw = H * 0.5625
    ox = (W - mw) / 2
    for i, (fx, hf, fr) in enumerate(((0.15, 0.55, 0), (0.65, 0.52, 0), (1.25, 0.7, 0), (1.6, 0.75, 1))):
        platform(s, ox + mw * fx, H, hf, skin, i + 1, fr, best)
    s.sprite("buttons/button_help.png", H * 0.048, H * 0.952, height=H * 0.048, tint=TEAL_DARK)


def menu(s):
    W, H = s.W, s.H
    gameplay(s, 3)
    coins(s)
    s.sprite("menu/gradient.png", W / 2, H / 2, size=(W, H))
    s.sprite("menu/logo.png", W / 2, H * 0.825, height=H * 0.175)
    play = s.sprite("buttons/button_play.png", W / 2, H * 0.3, height=H * 0.175)
    sm = H * 0.07
    y = play[1] - 0.75 * sm
    b = s.sprite("buttons/button_shop.png", (play[0] + play[2]) / 2 - 0.75 * sm * 2.5, y, height=sm)
    b = s.sprite("buttons/button_sound_on.png", b[2] + 0.75 * sm, y, height=sm)
    s.sprite("buttons/button_leaderboard.png", b[2] + 0.75 * sm, y, height=sm)


def gameover(s, earned=False, new_best=False):
    W, H = s.W, s.H
    gameplay(s, 1, best=3)
    coins(s, "240")
    s.rect(W / 2, H / 2, W, H, TEAL, 191)
    t = s.label("GAME OVER", W / 2, H * 0.875, H * 0.065)
    s.rect(W / 2, t[1], H * 0.475, H * 0.002, (255, 255, 255), anchor=(0.5, 1.25))
    score_col = GOLD if new_best else (255, 255, 255)
    sc = s.label("14", W / 2, H * 0.725 - (H * 0.075 if new_best else 0), H * 0.15, score_col)
    cy = (sc[1] + sc[3]) / 2
    s.sprite("gameover/triangle_l.png", sc[0], cy, anchor=(1.25, 0.5), height=H * 0.025, tint=score_col)
    s.sprite("gameover/triangle_r.png", sc[2], cy, anchor=(-0.25, 0.5), height=H * 0.025, tint=score_col)
    if new_best:
        s.sprite("gameover/crown.png", (sc[0] + sc[2]) / 2, sc[3], anchor=(0.5, 0), height=(sc[3] - sc[1]) * 0.2)
    else:
        s.label("BEST 21", (sc[0] + sc[2]) / 2, sc[1], H * 0.055, anchor=(0.5, 0.75))
    line = s.sprite("gameover/progress_line.png", W / 2, H * 0.475, width=H * 0.425)
    lh = line[3] - line[1]
    s.sprite("gameover/progress_end.png", line[2], line[1], anchor=(0.5, 0), height=3 * lh)
    frac = 1.0 if earned else 0.6
    s.sprite("gameover/progress_icon.png", line[0] + (line[2] - line[0]) * 0.815 * frac,
             (line[1] + line[3]) / 2 + (lh * 0.75 if earned else 0), anchor=(0.5, 0), height=lh)
    sm = H * 0.07
    if earned:
        bh = H * 0.1
        s.rect(W / 2, H * 0.355, W, bh, GOLD)
        lb = s.label("FIELD GOAL TIME", W / 2, H * 0.355, bh * 0.5, BANNER)
        for dx in (-0.5, -0.75):
            s.rect(lb[0] + dx * bh, H * 0.355, bh * 0.1, bh, (255, 255, 255))
        for dx in (0.5, 0.75):
            s.rect(lb[2] + dx * bh, H * 0.355, bh * 0.1, bh, (255, 255, 255))
        s.sprite("buttons/button_play.png", W / 2, H * 0.175, height=H * 0.175)
        return
    main = s.sprite("buttons/button_restart.png", W / 2, H * 0.3, height=H * 0.175)
    y = main[1] - 0.75 * sm
    share = s.sprite("buttons/button_share.png", W / 2, y, height=sm)
    social = s.sprite("buttons/button_like.png", share[0] - 0.75 * sm, y, height=sm)
    s.sprite("buttons/button_home.png", social[0] - 0.75 * sm, y, height=sm)
    lb = s.sprite("buttons/button_leaderboard.png", share[2] + 0.75 * sm, y, height=sm)
    shop = s.sprite("buttons/button_shop.png", lb[2] + 0.75 * sm, y, height=sm)
    v = s.sprite("buttons/button_video.png", (shop[0] + shop[2]) / 2, H * 0.3, height=H * 0.09)
    vw, vh = v[2] - v[0], v[3] - v[1]
    c = s.sprite("coin.png", v[0] + 0.95 * vw, v[1] + 0.05 * vw, height=0.4 * vh)
    s.label("+20", c[0] - 0.01 * vh, (c[1] + c[3]) / 2 - 0.05 * vh, 0.3 * vh, BANNER, anchor=(1, 0))


def fieldgoal(s, ended=False):
    W, H = s.W, s.H
    background(s, -1, 1)
    s.sprite("bonus/ground_0.png", W / 2, 0, anchor=(0.5, 0), size=(W, H * 0.245))
    s.sprite("bonus/ground_1.png", W / 2, H * 0.245, anchor=(0.5, 0), size=(W, H * 0.012))
    coins(s, "125")
    b = s.sprite("bonus/board_best.png", W * 0.4, H * 0.572, anchor=(0.5, 0), height=H * 0.328)
    bw, bh = b[2] - b[0], b[3] - b[1]
    for text, fx, fy, k in (("00", 0.305, 0.83, 0.25), ("30", 0.695, 0.83, 0.25), ("007", 0.305, 0.515, 0.125),
                            ("012", 0.695, 0.515, 0.125)):
        s.label(text, b[0] + bw * fx, b[1] + bh * fy, bh * k, (255, 190, 111), digital=True)
    # the goal with its upright behind it, then the front post
    goal_im = s.load("bonus/gate_0.png")
    gh = H * 0.187
    gw = goal_im.width * gh / goal_im.height
    gx, gy = W * 0.5 + H * 0.18, H * 0.6
    gx0, gy0 = gx - gw / 2, gy - gh / 2
    s.rect(gx0 + gw, gy0 + gh * 0.05, gw * 0.35, gh * 5, (69, 34, 79), anchor=(1, 1))
    s.sprite("bonus/gate_0.png", gx, gy, height=gh)
    ball = s.sprite("items/ball_0.png", gx0 + gw * 0.8, gy0 + gh * 0.6, width=H * 0.03375)
    s.sprite("bonus/gate_1.png", gx0 + gw, gy0 + gh, anchor=(0.15, 1), height=gh)
    # the scoring window, outlined
    d = ImageDraw.Draw(s.img)
    wx, wy = gx0 + gw * 0.7, gy0 + gh * 0.2
    d.rectangle([wx, s.H - (wy + gh * 0.73), wx + gw * 0.25, s.H - wy], outline=(255, 0, 255))
    s.sprite("items/ball_0.png", W * 0.5 - H * 0.18 + H * 0.03, H * 0.26, width=H * 0.03375)
    if ended:
        s.rect(W / 2, H / 2, W, H, TEAL, 191)
        s.label("TIME'S UP!", W / 2, H * 0.75, H * 0.1)
        s.label("COINS COLLECTED", W / 2, H * 0.6, H * 0.05, GOLD)
        v = s.label("25", W / 2, H * 0.5, H * 0.15)
        s.sprite("gameover/triangle_l.png", v[0], (v[1] + v[3]) / 2, anchor=(1.25, 0.5), height=H * 0.025, tint=GOLD)
        s.sprite("gameover/triangle_r.png", v[2], (v[1] + v[3]) / 2, anchor=(-0.25, 0.5), height=H * 0.025, tint=GOLD)
        s.sprite("buttons/button_home_big.png", W / 2, H * 0.266, height=H * 0.172)
    else:
        s.label("TAP AND HOLD\nTO AIM", W / 2, H * 0.45, H * 0.04, (22, 50, 51))


def shop(s):
    W, H = s.W, s.H
    background(s, 0, 0)
    coins(s, "350")
    top, bottom = H * 0.785, H * 0.085
    s.rect(W / 2, top, H * 0.475, H * 0.002, TEAL)
    s.rect(W / 2, bottom, H * 0.475, H * 0.002, TEAL)
    s.rect(W / 2, bottom, H * 0.002, top - bottom, TEAL, anchor=(0.5, 0))
    s.sprite("shop/grass.png", W / 2, top, anchor=(0.5, 0), width=H * 0.4)
    cw, ch = H * 0.2, H * 0.7 * 0.25
    states = {"clothes": [1, 0, 3, 2], "balls": [0, 1, 4, 2]}
    tiles = ["shop/tile_unlocked.png", "shop/tile_selected.png", "shop/tile_locked.png",
             "shop/tile_locked_facebook.png", "shop/tile_locked_twitter.png"]
    for li, (kind, x0) in enumerate((("clothes", W / 2 - cw), ("balls", W / 2))):
        for i, st in enumerate(states[kind]):
            cy = top - ch * (i + 0.5)
            cx = x0 + cw / 2
            s.sprite(tiles[st], cx, cy, height=ch * 0.75)
            if st <= 1:
                s.sprite("items/%s_%d.png" % ("clothes" if kind == "clothes" else "ball", i), cx, cy, height=ch * 0.6)
            if st == 2:
                c = s.sprite("coin.png", x0 + cw * 0.375, cy - ch / 2 + cw * 0.25, height=ch * 0.2)
                xl = s.label("X", c[2] + ch * 0.01, (c[1] + c[3]) / 2, ch * 0.08, anchor=(0, 0.5))
                s.label("300", xl[2] + ch * 0.01, (xl[1] + xl[3]) / 2, ch * 0.12, anchor=(0, 0.5))
    s.sprite("buttons/button_back.png", H * 0.048, H * 0.952, height=H * 0.048)


def dialogs(s, which):
    W, H = s.W, s.H
    if which == "tutorial":
        gameplay(s, 3)
        s.rect(W / 2, H / 2, W, H, TEAL, 191)
        s.sprite("buttons/button_got_it.png", W / 2, H * 0.2, height=H * 0.048)
        s.sprite("tutorial.png", W / 2, H * 0.575, height=H * 0.5)
        return
    if which == "quit":
        menu(s)
    else:
        shop(s)
    s.rect(W / 2, H / 2, W, H, TEAL, 191)
    p = s.sprite("shop/popup.png", W / 2, H / 2, height=H * 0.275)
    w, h = p[2] - p[0], p[3] - p[1]
    if which == "quit":
        s.label("QUIT THE GAME?", p[0] + w / 2, p[1] + h * 0.675, h * 0.15, (32, 80, 81))
        s.sprite("buttons/button_yes.png", p[0] + w * 0.325, p[1] + h * 0.3, height=h * 0.375)
        s.sprite("buttons/button_no.png", p[0] + w * 0.675, p[1] + h * 0.3, height=h * 0.375)
    else:
        s.sprite("shop/locked_twitter.png", p[0] + w / 2, p[1] + h * 0.7, height=h * 0.325)
        s.sprite("buttons/button_go_to_twitter.png", p[0] + w / 2, p[1] + h * 0.325, height=h * 0.15)
        s.sprite("shop/social_follow.png", p[0] + w / 2, p[1] + h * 0.125, height=h * 0.075)
        s.sprite("buttons/button_close.png", p[0] + w - h * 0.025, p[1] + h - h * 0.025, height=h * 0.15)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("package")
    ap.add_argument("output")
    ap.add_argument("--quality", default="M")
    ap.add_argument("--width", type=int, default=540)
    ap.add_argument("--height", type=int, default=960)
    a = ap.parse_args()
    shots = [("menu", menu), ("game over", gameover), ("bonus earned", lambda s: gameover(s, True, True)),
             ("field goal", fieldgoal), ("time's up", lambda s: fieldgoal(s, True)), ("shop", shop),
             ("tutorial", lambda s: dialogs(s, "tutorial")), ("quit", lambda s: dialogs(s, "quit")),
             ("social", lambda s: dialogs(s, "social"))]
    gap = 16
    sheet = Image.new("RGB", (len(shots) * (a.width + gap) + gap, a.height + 2 * gap + 20), (30, 30, 30))
    d = ImageDraw.Draw(sheet)
    for i, (title, fn) in enumerate(shots):
        s = Screen(a.package, a.quality, a.width, a.height)
        fn(s)
        sheet.paste(s.img.convert("RGB"), (gap + i * (a.width + gap), gap))
        d.text((gap + i * (a.width + gap), a.height + gap + 4), title, fill=(255, 255, 255))
    sheet.save(a.output)
    print("%s: %d screens" % (a.output, len(shots)))


if __name__ == "__main__":
    main()
