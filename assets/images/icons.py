"""Button glyphs, each drawn in a 100 x 100 box centred on (50, 50).

`draw(svg, name, cx, cy, size, colour)` places one; the shapes are kept bold and
simple so they still read at the L quality (a quarter of the H size).
"""

import math

from svg import star_points, fmt


def _play(s, c):
    s.path("M36 22 Q30 19 30 26 L30 74 Q30 81 36 78 L78 54 Q84 50 78 46 Z", fill=c)


def _restart(s, c):
    # a ring running clockwise from the top round to the upper left, with the arrow head there
    r = 28
    a0, a1 = math.radians(-70), math.radians(195)
    x0, y0 = 50 + r * math.cos(a0), 50 + r * math.sin(a0)
    x1, y1 = 50 + r * math.cos(a1), 50 + r * math.sin(a1)
    s.path("M%s %s A%d %d 0 1 1 %s %s" % (fmt(x0), fmt(y0), r, r, fmt(x1), fmt(y1)), stroke=c, sw=12)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    s.poly([(x1 + tx * 18, y1 + ty * 18), (x1 + nx * 15 - tx * 2, y1 + ny * 15 - ty * 2),
            (x1 - nx * 15 - tx * 2, y1 - ny * 15 - ty * 2)], fill=c, stroke=c, sw=4)


def _home(s, c):
    s.path("M50 16 L86 48 Q89 52 84 54 L78 54 L78 82 Q78 86 74 86 L58 86 L58 64 L42 64 L42 86 L26 86 "
           "Q22 86 22 82 L22 54 L16 54 Q11 52 14 48 Z", fill=c, stroke=c, sw=3)


def _shop(s, c):
    # a shopping cart
    s.path("M8 20 L22 20 L34 66 L78 66", stroke=c, sw=9)
    s.path("M26 30 L90 30 Q94 30 93 34 L86 56 Q85 59 81 59 L36 59 Z", fill=c, stroke=c, sw=4)
    s.circle(40, 82, 9, fill=c)
    s.circle(72, 82, 9, fill=c)


def _shop_mark(s, c, bg):
    for x in (46, 60, 74):
        s.line(x, 36, x - 2, 53, bg, 4)


def _speaker(s, c):
    s.path("M14 40 Q14 36 18 36 L32 36 L52 18 Q56 15 56 20 L56 80 Q56 85 52 82 L32 64 L18 64 Q14 64 14 60 Z",
           fill=c, stroke=c, sw=3)


def _sound_on(s, c):
    _speaker(s, c)
    s.path("M66 36 Q74 50 66 64", stroke=c, sw=8)
    s.path("M76 26 Q90 50 76 74", stroke=c, sw=8)


def _sound_off(s, c):
    _speaker(s, c)
    s.line(66, 38, 88, 62, c, 9)
    s.line(88, 38, 66, 62, c, 9)


def _leaderboard(s, c):
    s.rect(14, 54, 22, 32, 4, fill=c)
    s.rect(39, 38, 22, 48, 4, fill=c)
    s.rect(64, 62, 22, 24, 4, fill=c)
    s.poly(star_points(50, 22, 14, 6), fill=c, stroke=c, sw=2)


def _share(s, c):
    s.line(30, 50, 70, 26, c, 8)
    s.line(30, 50, 70, 74, c, 8)
    s.circle(28, 50, 13, fill=c)
    s.circle(72, 25, 13, fill=c)
    s.circle(72, 75, 13, fill=c)


def _like(s, c):
    s.rect(14, 46, 16, 40, 4, fill=c)
    s.path("M36 48 L50 22 Q54 14 61 18 Q66 22 63 32 L59 44 L80 44 Q90 45 88 56 L82 80 Q80 88 71 88 L36 88 Z",
           fill=c, stroke=c, sw=3)


def _rate(s, c):
    s.poly(star_points(50, 53, 40, 17), fill=c, stroke=c, sw=6)


def _follow(s, c):
    # a person with a plus: "follow us", no network's mark
    s.circle(40, 34, 16, fill=c)
    s.path("M12 86 Q12 56 40 56 Q68 56 68 86 Z", fill=c, stroke=c, sw=3)
    s.line(82, 28, 82, 56, c, 9)
    s.line(68, 42, 96, 42, c, 9)


def _video(s, c):
    s.rect(8, 28, 58, 44, 10, fill=c)
    s.path("M70 44 L90 30 Q94 28 94 33 L94 67 Q94 72 90 70 L70 56 Z", fill=c, stroke=c, sw=3)


def _back(s, c):
    s.path("M16 50 L46 22 Q50 19 50 25 L50 38 L80 38 Q86 38 86 44 L86 56 Q86 62 80 62 L50 62 L50 75 "
           "Q50 81 46 78 Z", fill=c, stroke=c, sw=3)


def _close(s, c):
    s.line(28, 28, 72, 72, c, 15)
    s.line(72, 28, 28, 72, c, 15)


def _yes(s, c):
    s.path("M22 52 L42 72 L80 30", stroke=c, sw=15)


def _help(s, c):
    s.text(50, 80, "?", 86, fill=c)


_ICONS = {
    "play": _play, "restart": _restart, "home": _home, "shop": _shop, "sound_on": _sound_on,
    "sound_off": _sound_off, "leaderboard": _leaderboard, "share": _share, "like": _like, "rate": _rate,
    "follow": _follow, "video": _video, "back": _back, "close": _close, "yes": _yes, "no": _close,
    "help": _help,
}


def draw(svg, name, cx, cy, size, colour, bg=None):
    k = size / 100.0
    with svg.group("translate(%s %s) scale(%s)" % (fmt(cx - 50 * k), fmt(cy - 50 * k), fmt(k))):
        _ICONS[name](svg, colour)
        if name == "shop" and bg is not None:
            _shop_mark(svg, colour, bg)
