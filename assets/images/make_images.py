#!/usr/bin/env python3
"""Draws every image of the package and rasterises it at the three qualities.

usage: make_images.py --out PACKAGE_DIR --work SVG_DIR [--list]

Each picture is an SVG written in its H pixel size; rsvg-convert renders it into
H/, M/ and L/ at scales 1, 0.5 and 0.25. An SVG whose text did not change since
the last run (and whose PNGs exist) is not rendered again.
"""

import argparse
import concurrent.futures
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icons  # noqa: E402
import parts  # noqa: E402
import scenery  # noqa: E402
from svg import (BANNER, CREAM, FONT, GOLD, GOLD_DARK, GREEN, RED, TEAL, TEAL_DARK, TEAL_LIGHT, WHITE,  # noqa: E402
                 Svg, fmt, mix, shade, star_points)

QUALITIES = (("H", 1.0), ("M", 0.5), ("L", 0.25))
CATALOGUE = {}


def image(name, w, h):
    """Registers a drawing function for `name` at H size w x h (multiples of 4 keep M and L exact)."""
    assert w % 4 == 0 and h % 4 == 0, name

    def reg(fn):
        CATALOGUE[name] = (w, h, fn)
        return fn

    return reg


# --- buttons ---------------------------------------------------------------------------------------------------

SMALL = 160
SMALL_BUTTONS = {
    "home": "home", "leaderboard": "leaderboard", "share": "share", "twitter": "follow", "like": "like",
    "rate": "rate", "sound_on": "sound_on", "sound_off": "sound_off", "shop": "shop",
}


def _small(icon, face=TEAL_LIGHT, colour=WHITE, ring=WHITE, mark=None):
    def fn(s):
        parts.disc_button(s, SMALL / 2, SMALL / 2 - 6, SMALL * 0.44, face, icon, colour, ring=ring,
                          icon_scale=0.95, bg_mark=mark)

    return fn


for _name, _icon in SMALL_BUTTONS.items():
    image("buttons/button_%s.png" % _name, SMALL, SMALL)(_small(_icon, mark=TEAL_LIGHT if _icon == "shop" else None))
image("buttons/button_shop_white.png", SMALL, SMALL)(_small("shop", face=(250, 250, 246), colour=TEAL, ring=GOLD,
                                                            mark=(250, 250, 246)))


def _big(icon, size=360):
    def fn(s):
        parts.disc_button(s, size / 2, size / 2 - 12, size * 0.44, GOLD, icon, TEAL_DARK, icon_scale=1.0)

    return fn


image("buttons/button_play.png", 360, 360)(_big("play"))
image("buttons/button_restart.png", 360, 360)(_big("restart"))
image("buttons/button_home_big.png", 360, 360)(_big("home"))


@image("buttons/button_video.png", 220, 176)
def _video(s):
    # light face: the game writes "+20" in banner teal over its lower right, beside a coin
    # the face reaches the bottom edge, where the label sits
    parts.pill(s, 4, 2, 212, 160, (250, 246, 232), ring=GOLD)
    icons.draw(s, "video", 92, 66, 88, shade(TEAL, 0.5))
    icons.draw(s, "video", 92, 62, 88, TEAL)


@image("buttons/button_help.png", 96, 96)
def _help(s):
    # drawn white with the mark cut out: the game tints it dark teal, the scene shows through the "?"
    m = s.uid("m")
    s.defs.append('<mask id="%s"><rect width="96" height="96" fill="white"/>'
                  '<text x="48" y="76" font-family="%s" font-weight="bold" font-size="72" text-anchor="middle" '
                  'fill="black">?</text></mask>' % (m, FONT))
    s.circle(48, 48, 44, fill=WHITE, extra='mask="url(#%s)"' % m)


@image("buttons/button_back.png", 96, 96)
def _back(s):
    parts.disc_button(s, 48, 45, 42, TEAL_LIGHT, "back", WHITE, icon_scale=0.9)


@image("buttons/button_close.png", 80, 80)
def _close(s):
    parts.disc_button(s, 40, 37, 35, RED, "close", WHITE, icon_scale=0.8)


@image("buttons/button_yes.png", 200, 200)
def _yes(s):
    parts.disc_button(s, 100, 94, 88, GREEN, "yes", WHITE)


@image("buttons/button_no.png", 200, 200)
def _no(s):
    parts.disc_button(s, 100, 94, 88, RED, "no", WHITE, icon_scale=0.85)


@image("buttons/button_got_it.png", 272, 96)
def _got_it(s):
    parts.pill(s, 6, 8, 260, 78, GOLD)
    s.text(136, 62, "GOT IT!", 46, fill=TEAL_DARK)


def _go_to(label, icon):
    def fn(s):
        parts.pill(s, 6, 4, 308, 68, TEAL_LIGHT)
        icons.draw(s, icon, 62, 38, 44, WHITE)
        s.text(188, 56, label, 42, fill=WHITE)

    return fn


image("buttons/button_go_to_facebook.png", 320, 80)(_go_to("LIKE", "like"))
image("buttons/button_go_to_twitter.png", 320, 80)(_go_to("FOLLOW", "follow"))


# --- small things ----------------------------------------------------------------------------------------------

@image("coin.png", 96, 96)
def _coin(s):
    parts.coin(s, 48, 45, 42)


@image("crown.png", 64, 48)
def _crown(s):
    parts.crown(s, 2, 2, 60, 42)


@image("gameover/crown.png", 120, 88)
def _crown_big(s):
    parts.crown(s, 4, 4, 112, 78)


@image("bubble.png", 128, 96)
def _bubble(s):
    # round body on the left (the text is centred there), a tail pointing right at the coin
    s.path("M48 10 A38 38 0 1 0 48 86 Q76 86 86 64 L122 50 L86 34 Q76 10 48 10 Z", fill=(0, 0, 0), opacity=0.15,
           extra='transform="translate(0 3)"')
    s.path("M48 8 A40 40 0 1 0 48 88 Q76 88 86 64 L122 48 L86 32 Q76 8 48 8 Z", fill=WHITE, stroke=GOLD, sw=5)


@image("tutorial.png", 768, 960)
def _tutorial(s):
    tutorial(s, 768, 960)


# --- field goal --------------------------------------------------------------------------------------------------

@image("bonus/board_best.png", 720, 600)
def _board(s):
    board(s, 720, 600)


@image("bonus/board_leg.png", 36, 400)
def _board_leg(s):
    board_leg(s, 36, 400)


@image("bonus/gate_0.png", 200, 400)
def _gate0(s):
    gate_back(s, 200, 400)


@image("bonus/gate_pole.png", 72, 1000)
def _gate_pole(s):
    gate_pole(s, 72, 1000)


@image("bonus/gate_1.png", 100, 400)
def _gate1(s):
    gate_front(s, 100, 400)


image("bonus/ground_0.png", 1080, 472)(lambda s: _adopt(s, scenery.turf(1080, 472)))
image("bonus/ground_1.png", 1080, 24)(lambda s: _adopt(s, scenery.turf_edge(1080, 24)))


def _adopt(dst, src):
    dst.defs[:] = src.defs
    dst.body[:] = src.body


# --- game over ---------------------------------------------------------------------------------------------------

@image("gameover/progress_line.png", 816, 40)
def _line(s):
    s.rect(2, 4, 812, 34, 17, fill=(0, 0, 0), opacity=0.2)
    s.rect(2, 2, 812, 34, 17, fill=WHITE)
    s.rect(8, 8, 800, 22, 11, fill=s.linear([(0, (40, 108, 62)), (1, (76, 160, 80))], 0, 0, 0, 1))
    for i in range(1, 10):
        s.rect(8 + 80 * i - 2, 10, 4, 18, 2, fill=WHITE, opacity=0.75)


@image("gameover/progress_icon.png", 64, 40)
def _picon(s):
    parts.football(s, 32, 20, 60, 0, (139, 74, 36))


@image("gameover/progress_end.png", 80, 120)
def _pend(s):
    post = GOLD
    s.rect(36, 64, 8, 56, 3, fill=(69, 34, 79))
    s.rect(8, 58, 64, 10, 5, fill=post)
    s.rect(8, 6, 10, 60, 5, fill=post)
    s.rect(62, 6, 10, 60, 5, fill=post)
    s.path("M18 8 L34 2 L34 16 Z", fill=RED)
    s.path("M72 8 L78 2 L78 16 Z", fill=RED)


@image("gameover/triangle_l.png", 40, 48)
def _tri_l(s):
    s.path("M6 6 Q4 2 10 4 L36 20 Q40 24 36 28 L10 44 Q4 46 6 42 Z", fill=WHITE)


@image("gameover/triangle_r.png", 40, 48)
def _tri_r(s):
    s.path("M34 6 Q36 2 30 4 L4 20 Q0 24 4 28 L30 44 Q36 46 34 42 Z", fill=WHITE)


# --- menu --------------------------------------------------------------------------------------------------------

@image("menu/gradient.png", 272, 480)
def _gradient(s):
    s.rect(0, 0, 272, 480, fill=s.linear([(0, TEAL_DARK, 0.85), (0.45, TEAL, 0.35), (0.7, TEAL, 0.1),
                                          (1, TEAL_DARK, 0.55)]))


@image("menu/logo.png", 816, 340)
def _logo(s):
    logo(s, 816, 340)


# --- platforms (drawn white and grey: the game tints them) -------------------------------------------------------

@image("platforms/platform_grass.png", 100, 96)
def _pgrass(s):
    s.rect(0, 0, 100, 70, 6, fill=WHITE)
    for i in range(11):
        x = i * 10
        s.path("M%d 68 L%d 94 L%d 68 Z" % (x, x + 5, x + 10), fill=WHITE)
    s.rect(0, 0, 100, 8, 4, fill=(236, 236, 236))
    s.rect(0, 56, 100, 12, fill=(222, 222, 222))


@image("platforms/platform_pattern.png", 88, 176)
def _ppattern(s):
    s.rect(0, 0, 88, 160, fill=WHITE)
    for i in range(4):
        y = 30 + i * 34
        s.path("M0 %d L22 %d L44 %d L66 %d L88 %d" % (y, y + 14, y, y + 14, y), stroke=(200, 200, 200), sw=7)
    for i in range(4):
        x = i * 22
        s.path("M%d 158 Q%d 176 %d 158 Z" % (x, x + 11, x + 22), fill=WHITE)


@image("platforms/platform_top.png", 100, 32)
def _ptop(s):
    for i in range(12):
        x = i * 8.6
        s.path("M%s 24 L%s %s L%s 24 Z" % (fmt(x), fmt(x + 4.3), 2 + (i % 3) * 4, fmt(x + 8.6)), fill=WHITE)
    s.rect(0, 18, 100, 14, 5, fill=WHITE)


# --- shop --------------------------------------------------------------------------------------------------------

@image("shop/grass.png", 768, 136)
def _shop_grass(s):
    # a flat turf patch seen slightly from above; the player's feet land at 0.475 of its height
    s.ellipse(384, 84, 376, 46, fill=(0, 0, 0), opacity=0.2)
    s.ellipse(384, 78, 374, 48, fill=(96, 66, 40))
    s.ellipse(384, 68, 374, 48, fill=s.linear([(0, (132, 204, 96)), (1, (70, 146, 62))]))
    s.ellipse(384, 64, 300, 30, fill=(150, 214, 110), opacity=0.5)
    s.path("M120 70 Q384 40 648 70", stroke=WHITE, sw=4, opacity=0.5)
    for i in range(60):
        x = 22 + i * 12.2
        e = max(0.0, 1 - ((x - 384) / 374.0) ** 2) ** 0.5
        y = 68 - 48 * e
        s.path("M%s %s L%s %s L%s %s Z" % (fmt(x - 5), fmt(y + 10), fmt(x + 1), fmt(y - 8), fmt(x + 5), fmt(y + 10)),
               fill=(132, 204, 96))


@image("shop/popup.png", 848, 528)
def _popup(s):
    s.rect(12, 22, 824, 496, 48, fill=(0, 0, 0), opacity=0.22)
    s.rect(12, 12, 824, 496, 48, fill=TEAL)
    s.rect(24, 24, 800, 472, 38, fill=s.linear([(0, CREAM), (1, (232, 226, 204))]))
    s.rect(24, 24, 800, 80, 38, fill=WHITE, opacity=0.5)


def _tile(face, rim, lock=False, badge=None, check=False):
    def fn(s):
        s.rect(8, 14, 240, 236, 36, fill=(0, 0, 0), opacity=0.22)
        s.rect(8, 8, 240, 236, 36, fill=rim)
        s.rect(20, 20, 216, 212, 28, fill=s.linear([(0, shade(face, 0.12)), (1, shade(face, -0.1))]))
        s.rect(34, 30, 188, 40, 20, fill=WHITE, opacity=0.12)
        if lock:
            # padlock in the upper part, leaving the lower band for the price
            cx, cy = 128, 120
            s.path("M%d %d L%d %d Q%d %d %d %d Q%d %d %d %d L%d %d" % (cx - 26, cy, cx - 26, cy - 26, cx - 26, cy - 56,
                                                                   cx, cy - 56, cx + 26, cy - 56, cx + 26, cy - 26,
                                                                   cx + 26, cy), stroke=(190, 196, 196), sw=14)
            s.rect(cx - 44, cy - 8, 88, 70, 14, fill=(214, 218, 218))
            s.rect(cx - 44, cy - 8, 88, 16, 8, fill=WHITE, opacity=0.5)
            s.circle(cx, cy + 22, 10, fill=(90, 100, 100))
            s.rect(cx - 4, cy + 24, 8, 20, 3, fill=(90, 100, 100))
        if badge:
            s.circle(200, 56, 40, fill=WHITE)
            s.circle(200, 56, 34, fill=GOLD)
            icons.draw(s, badge, 200, 56, 44, TEAL_DARK)
        if check:
            s.circle(212, 44, 32, fill=WHITE)
            s.circle(212, 44, 26, fill=GREEN)
            icons.draw(s, "yes", 212, 44, 36, WHITE)

    return fn


image("shop/tile_unlocked.png", 256, 256)(_tile(TEAL_LIGHT, WHITE))
image("shop/tile_selected.png", 256, 256)(_tile(GOLD, WHITE, check=True))
image("shop/tile_locked.png", 256, 256)(_tile((96, 108, 108), (160, 170, 170), lock=True))
image("shop/tile_locked_facebook.png", 256, 256)(_tile((96, 108, 108), (160, 170, 170), lock=True, badge="like"))
image("shop/tile_locked_twitter.png", 256, 256)(_tile((96, 108, 108), (160, 170, 170), lock=True, badge="follow"))


def _locked_picture(kind):
    def fn(s):
        s.circle(110, 88, 84, fill=s.radial([(0, WHITE), (1, (220, 232, 228))]))
        if kind == "clothes":
            parts.jersey(s, 110, 90, 130, parts.OUTFITS[1], "2")
        else:
            parts.football(s, 110, 88, 150, -35, (246, 244, 238), laces=TEAL, stripes=TEAL)
        s.circle(170, 138, 30, fill=WHITE)
        s.circle(170, 138, 25, fill=GOLD)
        icons.draw(s, "like" if kind == "clothes" else "follow", 170, 138, 32, TEAL_DARK)

    return fn


image("shop/locked_facebook.png", 220, 176)(_locked_picture("clothes"))
image("shop/locked_twitter.png", 220, 176)(_locked_picture("balls"))


def _caption(text):
    def fn(s):
        s.text(240, 32, text, 32, fill=BANNER, spacing=1)

    return fn


image("shop/social_like.png", 480, 40)(_caption("LIKE US TO UNLOCK IT FREE"))
image("shop/social_follow.png", 480, 40)(_caption("FOLLOW US TO UNLOCK IT FREE"))


# --- items -------------------------------------------------------------------------------------------------------

BALLS = [
    dict(body=(139, 74, 36), laces=WHITE),
    dict(body=(246, 244, 238), laces=TEAL, stripes=TEAL),
    dict(body=(240, 188, 40), laces=(90, 50, 10), stripes=(255, 244, 190)),
    dict(body=TEAL, laces=WHITE, stripes=GOLD),
    dict(body=(40, 220, 120), laces=(255, 60, 170), stripes=(255, 255, 90), pattern="neon"),
    dict(body=(28, 28, 30), laces=WHITE, stripes=WHITE),
]


def _ball(i):
    """An upright ball in a square: the game turns the flying ball from upright to point along its
    path (the kicked one from lying flat), and the shop shows the same picture on its tile."""

    def fn(s):
        b = BALLS[i]
        parts.football(s, 80, 77, 150, 90, b["body"], laces=b["laces"], stripes=b.get("stripes"),
                       pattern=b.get("pattern"))

    return fn


def _clothes(i):
    def fn(s):
        o = parts.OUTFITS[i]
        parts.jersey(s, 84, 88, 150, o, str(i + 1))
        parts.helmet(s, 140, 150, 80, o)

    return fn


for _i in range(6):
    image("items/ball_%d.png" % _i, 160, 160)(_ball(_i))
    image("items/clothes_%d.png" % _i, 192, 192)(_clothes(_i))


# --- backgrounds -------------------------------------------------------------------------------------------------

for _k in (-1, 0, 1, 2, 3):
    image("background/bg_sky_%d.png" % _k, 1080, 1920)(lambda s, k=_k: _adopt(s, scenery.sky(k, 1080, 1920)))
    image("background/bg_0_%d.png" % _k, 320, 160)(lambda s, k=_k: _adopt(s, scenery.cloud(k, 320, 160)))
    image("background/bg_1_%d.png" % _k, 960, 1680)(lambda s, k=_k: _adopt(s, scenery.far_band(k, 960, 1680)))
    image("background/bg_2_%d.png" % _k, 960, 1104)(lambda s, k=_k: _adopt(s, scenery.near_band(k, 960, 1104)))
    image("background/bg_3_%d.png" % _k, 512, 768)(lambda s, k=_k: _adopt(s, scenery.big_piece(k, 512, 768)))


# --- larger compositions ------------------------------------------------------------------------------------------

def board(s, w, h):
    """The scoreboard: read-outs sit at fixed fractions (time at 0.83 of the height, goals and
    best at 0.515, left and right columns at 0.305 and 0.695 of the width, measured from the bottom).
    The black windows are sized to the lit digits the game draws there (time digits 0.25 of the
    height, counters 0.125): the font's glyphs stand a little above their label's centre, so
    the windows do too. The legs are separate posts the scene stands under the board."""
    def Y(f):  # from a fraction measured upwards to SVG's downward y
        return h * (1 - f)

    frame = TEAL
    s.rect(8, Y(1.0), w - 16, h * 0.705, 40, fill=(0, 0, 0), opacity=0.25)
    s.rect(8, Y(0.997), w - 16, h * 0.69, 40, fill=s.linear([(0, shade(frame, 0.15)), (1, shade(frame, -0.2))]))
    s.rect(22, Y(0.987), w - 44, h * 0.664, 30, fill=TEAL_DARK)
    # the time window with a colon, and ghost segments under every read-out
    window = (12, 16, 16)
    s.rect(40, Y(0.982), w - 80, h * 0.282, 20, fill=window)
    s.rect(w * 0.115, Y(0.601), w * 0.38, h * 0.158, 14, fill=window)
    s.rect(w * 0.505, Y(0.601), w * 0.38, h * 0.158, 14, fill=window)
    ghost = (70, 40, 20)
    dseg = "DSEG7 Classic"
    # baselines where the game's digits have their lowest segment
    s.text(w * 0.305, Y(0.717), "88", h * 0.25, fill=ghost, family=dseg, weight="normal")
    s.text(w * 0.695, Y(0.717), "88", h * 0.25, fill=ghost, family=dseg, weight="normal")
    s.text(w * 0.305, Y(0.459), "888", h * 0.125, fill=ghost, family=dseg, weight="normal")
    s.text(w * 0.695, Y(0.459), "888", h * 0.125, fill=ghost, family=dseg, weight="normal")
    s.circle(w * 0.5, Y(0.80), 7, fill=(255, 190, 111))
    s.circle(w * 0.5, Y(0.885), 7, fill=(255, 190, 111))
    s.text(w * 0.305, Y(0.372), "GOALS", h * 0.06, fill=GOLD, spacing=2)
    # the right read-out is the best score in the endless game and the coins in the timed one:
    # a star says "score" for both
    s.poly(star_points(w * 0.695, Y(0.392), h * 0.03, h * 0.013), fill=GOLD, stroke=GOLD, sw=3)
    # lamps along the bottom rail
    for i in range(9):
        s.circle(w * (0.14 + i * 0.09), Y(0.325), 6, fill=GOLD)


def board_leg(s, w, h):
    """One of the scoreboard's two steel legs: a rounded post, lit from the left, that the scene
    stretches from the board down behind the turf."""
    steel = (150, 178, 176)
    s.rect(0, 0, w, h, w * 0.3, fill=s.linear([(0, shade(steel, -0.1)), (0.35, shade(steel, 0.2)),
                                                (1, shade(steel, -0.4))], 0, 0, 1, 0))


def gate_pole(s, w, h):
    """The goal's support: a round purple pole under the crossbar's collar, lit from the left."""
    purple = (69, 34, 79)
    s.rect(0, 0, w, h, fill=s.linear([(0, shade(purple, -0.2)), (0.3, shade(purple, 0.35)), (0.55, purple),
                                      (1, shade(purple, -0.45))], 0, 0, 1, 0))


def gate_back(s, w, h):
    """The goal in a three-quarter view: the crossbar along the bottom, the far upright at its left
    end, the near upright (the separate front post) on the right edge. The support hangs from the
    right 35 % of the bottom and balls score between 0.7 and 0.95 of the width, inside the posts."""
    post, dark = GOLD, GOLD_DARK
    fx = w * 0.12  # far upright
    pw = w * 0.06
    far_bar, near_bar = h * 0.835, h * 0.875  # the far end sits a little higher
    bar_h = h * 0.06
    s.rect(fx - pw / 2, h * 0.06, pw, far_bar - h * 0.06 + 4, pw / 2,
           fill=s.linear([(0, shade(dark, -0.15)), (0.5, shade(post, -0.05)), (1, dark)], 0, 0, 1, 0))
    s.rect(fx - pw * 0.18, h * 0.07, pw * 0.22, far_bar - h * 0.08, pw * 0.1, fill=WHITE, opacity=0.3)
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (fmt(fx), fmt(h * 0.065), fmt(fx + w * 0.16), fmt(h * 0.04),
                                                       fmt(fx + w * 0.32), fmt(h * 0.085), fmt(fx + w * 0.3),
                                                       fmt(h * 0.11), fmt(fx + w * 0.15), fmt(h * 0.075), fmt(fx),
                                                       fmt(h * 0.1)), fill=(255, 110, 40))
    # crossbar, over the top of the support
    d = "M%s %s L%s %s L%s %s L%s %s Z" % (fmt(fx - pw), fmt(far_bar), fmt(w), fmt(near_bar), fmt(w),
                                           fmt(near_bar + bar_h), fmt(fx - pw), fmt(far_bar + bar_h))
    s.path(d, fill=dark, stroke=dark, sw=4)
    s.path("M%s %s L%s %s" % (fmt(fx - pw * 0.6), fmt(far_bar + bar_h * 0.3), fmt(w - 2), fmt(near_bar + bar_h * 0.3)),
           stroke=(255, 236, 128), sw=bar_h * 0.35)
    # the collar where the support meets the bar: a little wider than the pole (the game hangs it
    # behind this image from the right 35 % of the bottom edge), so it caps the pole's top
    s.rect(w * 0.63, near_bar + bar_h * 0.6, w * 0.37, h - near_bar - bar_h * 0.6, 4, fill=shade((69, 34, 79), 0.2))
    s.rect(w * 0.63, h - 6, w * 0.37, 6, 3, fill=shade((69, 34, 79), -0.3))


def gate_front(s, w, h):
    """The near upright, centred at 0.15 of its width (its anchor sits on the goal's right edge),
    drawn over the balls so a scoring ball passes behind it."""
    x = w * 0.15
    pw = w * 0.17
    s.rect(x - pw / 2, h * 0.02, pw, h * 0.94, pw / 2, fill=s.linear([(0, (255, 236, 128)), (0.45, GOLD),
                                                                      (1, GOLD_DARK)], 0, 0, 1, 0))
    s.rect(x - pw * 0.28, h * 0.03, pw * 0.2, h * 0.9, pw * 0.1, fill=WHITE, opacity=0.45)
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (fmt(x), fmt(h * 0.03), fmt(x + w * 0.36), fmt(h * 0.0),
                                                       fmt(x + w * 0.8), fmt(h * 0.06), fmt(x + w * 0.76), fmt(h * 0.09),
                                                       fmt(x + w * 0.36), fmt(h * 0.05), fmt(x), fmt(h * 0.08)),
           fill=(255, 110, 40))


def logo(s, w, h):
    parts.football(s, w * 0.5, h * 0.37, h * 1.02, -14, (139, 74, 36), outline=TEAL_DARK)
    # the title stands out of the page: a dark extrusion below, a gold face lit from above
    s.text(w * 0.5, h * 0.56, "GRIDIRON", h * 0.36, fill=TEAL_DARK, stroke=TEAL_DARK, sw=h * 0.07, spacing=2)
    s.text(w * 0.5, h * 0.52, "GRIDIRON", h * 0.36, fill=s.linear([(0, (255, 240, 150)), (0.55, GOLD), (1, GOLD_DARK)]),
           stroke=TEAL_DARK, sw=h * 0.07, spacing=2)
    # ribbon banner with the second word
    by, bh = h * 0.6, h * 0.3
    s.path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(w * 0.04), fmt(by + bh * 0.2), fmt(w * 0.16), fmt(by + bh * 0.2),
                                              fmt(w * 0.16), fmt(by + bh * 1.1), fmt(w * 0.0), fmt(by + bh * 1.1)),
           fill=shade(TEAL, -0.4))
    s.path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(w * 0.96), fmt(by + bh * 0.2), fmt(w * 0.84), fmt(by + bh * 0.2),
                                              fmt(w * 0.84), fmt(by + bh * 1.1), fmt(w * 1.0), fmt(by + bh * 1.1)),
           fill=shade(TEAL, -0.4))
    s.rect(w * 0.12, by, w * 0.76, bh, bh * 0.2, fill=TEAL, stroke=WHITE, sw=h * 0.02)
    s.text(w * 0.5, by + bh * 0.78, "PLAYBOOK", bh * 0.72, fill=WHITE, spacing=h * 0.03)


def tutorial(s, w, h):
    """Two panels: hold to aim (a finger pressing, the aim arc rising), release to throw (the
    finger lifted, the ball flying to the team-mate)."""
    s.rect(8, 14, w - 16, h - 20, 48, fill=(0, 0, 0), opacity=0.25)
    s.rect(8, 8, w - 16, h - 20, 48, fill=WHITE)
    s.rect(20, 20, w - 40, h - 44, 38, fill=CREAM)
    panel_h = (h - 80) / 2.0
    home = parts.OUTFITS[0]
    for p in range(2):
        y0 = 36 + p * (panel_h + 8)
        ph = panel_h - 8
        s.rect(36, y0, w - 72, ph, 30, fill=s.linear([(0, (150, 206, 220)), (1, (224, 242, 230))]))
        clip = s.clip('<rect x="36" y="%s" width="%s" height="%s" rx="30"/>' % (fmt(y0), fmt(w - 72), fmt(ph)))
        ground = y0 + ph - 24
        lx, rx, ltop, rtop = 150, 618, ground - 100, ground - 130
        with s.group(clip=clip):
            s.rect(36, ground, w - 72, 40, fill=(84, 160, 72))
            for px, top in ((lx, ltop), (rx, rtop)):
                s.rect(px - 34, top, 68, ground - top, fill=(121, 58, 43))
                s.rect(px - 40, top - 4, 80, 40, 8, fill=(124, 145, 48))
                s.rect(px - 34, top + 36, 68, 18, fill=(74, 27, 29))
            parts.figure(s, lx, ltop - 2, 124, home, arm_up=0.95, ball=(p == 0))
            parts.figure(s, rx, rtop - 2, 124, home, facing=-1, arm_up=0.85 if p == 1 else 0.3)
            if p == 0:
                # the aim arc: the angle rises while the finger is held
                cx, cy, r = lx + 20, ltop - 80, 130
                t0, t1 = math.radians(8), math.radians(62)
                x0, y0a = cx + r * math.cos(t0), cy - r * math.sin(t0)
                x1, y1 = cx + r * math.cos(t1), cy - r * math.sin(t1)
                s.path("M%s %s A%d %d 0 0 0 %s %s" % (fmt(x0), fmt(y0a), r, r, fmt(x1), fmt(y1)), stroke=GOLD_DARK,
                       sw=10, extra='stroke-dasharray="2 18"')
                tx, ty = -math.sin(t1), -math.cos(t1)
                nx, ny = math.cos(t1), -math.sin(t1)
                s.poly([(x1 + tx * 26, y1 + ty * 26), (x1 + nx * 16, y1 + ny * 16), (x1 - nx * 16, y1 - ny * 16)],
                       fill=GOLD_DARK)
            else:
                sx, sy, ex, ey = lx + 24, ltop - 120, rx - 30, rtop - 100
                s.path("M%s %s Q%s %s %s %s" % (fmt(sx), fmt(sy), fmt((sx + ex) / 2), fmt(sy - 150), fmt(ex), fmt(ey)),
                       stroke=WHITE, sw=9, extra='stroke-dasharray="2 18"')
                u = 0.55
                bx = (1 - u) ** 2 * sx + 2 * u * (1 - u) * (sx + ex) / 2 + u * u * ex
                by = (1 - u) ** 2 * sy + 2 * u * (1 - u) * (sy - 150) + u * u * ey
                parts.football(s, bx, by, 58, 20, (139, 74, 36))
        # the finger, in the open space between the platforms
        fx, fy = 384, ground - 150
        if p == 0:
            s.circle(fx, fy, 52, fill=GOLD, opacity=0.25)
            s.circle(fx, fy, 32, fill=GOLD, opacity=0.5)
            hand(s, fx, fy, 0.72)
        else:
            s.circle(fx, fy, 32, stroke=GOLD_DARK, sw=6, opacity=0.7, extra='stroke-dasharray="6 10"')
            for dx in (-26, 0, 26):
                s.line(fx + dx, fy - 40, fx + dx * 1.3, fy - 62, GOLD_DARK, 6)
            hand(s, fx, fy + 10, 0.72)
        # step number and the words
        s.circle(84, y0 + 54, 30, fill=GOLD)
        s.text(84, y0 + 68, str(p + 1), 42, fill=TEAL_DARK)
        s.text(w / 2 + 20, y0 + 72, "HOLD TO AIM" if p == 0 else "RELEASE TO THROW", 54, fill=WHITE, stroke=TEAL_DARK,
               sw=12)


def hand(s, tx, ty, k=1.0):
    """A pointing hand whose fingertip is at (tx, ty)."""
    skin = (255, 214, 176)
    edge = (196, 140, 100)
    with s.group("translate(%s %s) scale(%s)" % (fmt(tx), fmt(ty), fmt(k))):
        s.path("M-12 0 Q-12 -14 0 -14 Q12 -14 12 0 L12 58 L30 52 Q44 50 46 62 L48 66 Q62 62 64 76 L64 80 "
               "Q78 78 80 92 L80 140 Q80 170 50 176 L10 176 Q-16 170 -22 140 L-44 96 Q-50 80 -36 76 Q-26 74 -12 92 Z",
               fill=skin, stroke=edge, sw=5)
        s.path("M12 58 L12 90 M46 62 L46 92 M64 78 L64 96", stroke=edge, sw=4)
        s.rect(-6, -8, 12, 14, 5, fill=WHITE, opacity=0.6)


# --- driver ------------------------------------------------------------------------------------------------------

def _render(job):
    svg_path, png_path, w, h = job
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    tmp = png_path + ".tmp"
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", tmp, svg_path], check=True)
    os.replace(tmp, png_path)
    return png_path


def build(out_dir, work_dir, only=None):
    jobs = []
    for name, (w, h, fn) in sorted(CATALOGUE.items()):
        if only and name not in only:
            continue
        s = Svg(w, h)
        fn(s)
        text = s.render()
        svg_path = os.path.join(work_dir, name[:-4] + ".svg")
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        old = None
        if os.path.exists(svg_path):
            with open(svg_path) as f:
                old = f.read()
        if old != text:
            with open(svg_path, "w") as f:
                f.write(text)
        for q, scale in QUALITIES:
            png = os.path.join(out_dir, q, name)
            if old != text or not os.path.exists(png):
                jobs.append((svg_path, png, int(round(w * scale)), int(round(h * scale))))
            else:
                os.utime(png)  # up to date: newer than the sources, so the build stays clean
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for _ in pool.map(_render, jobs):
            pass
    return len(jobs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out")
    ap.add_argument("--work")
    ap.add_argument("--stamp")
    ap.add_argument("--list", action="store_true", help="print every image with its H size")
    ap.add_argument("only", nargs="*")
    a = ap.parse_args()
    if a.list:
        for name, (w, h, _) in sorted(CATALOGUE.items()):
            print("%s %d %d" % (name, w, h))
        return
    n = build(a.out, a.work, set(a.only))
    print("images: %d files rendered" % n)
    if a.stamp:
        with open(a.stamp, "w") as f:
            f.write("%d\n" % len(CATALOGUE))


if __name__ == "__main__":
    main()
