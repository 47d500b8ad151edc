"""Skies, stands, clouds and the field: the backgrounds of every skin.

Skins 0..3 match the platform colour schemes (0 day, 1 night, 2 bright morning,
3 sunset); skin -1 is the field-goal stadium. The far and near bands are laid
edge to edge by the game, so everything in them wraps around horizontally.
"""

import math

from svg import GOLD, TEAL, TEAL_DARK, WHITE, Rng, Svg, fmt, mix, shade

SKINS = {
    # sky top, sky bottom, far stands, near stands, roof/light, cloud, crowd tint, extras
    -1: dict(top=(86, 170, 196), bottom=(206, 236, 226), far=(84, 140, 140), near=(41, 79, 81),
             light=(255, 246, 206), cloud=(255, 255, 255), crowd=0.0, sun=(255, 240, 170), stars=False),
    0: dict(top=(110, 178, 206), bottom=(222, 236, 212), far=(118, 140, 120), near=(90, 94, 78),
            light=(250, 246, 220), cloud=(255, 255, 255), crowd=0.0, sun=(255, 244, 190), stars=False),
    1: dict(top=(8, 30, 52), bottom=(20, 86, 98), far=(14, 62, 60), near=(16, 95, 66),
            light=(220, 246, 255), cloud=(70, 110, 130), crowd=-0.35, sun=None, stars=True),
    2: dict(top=(64, 196, 196), bottom=(236, 244, 196), far=(54, 148, 142), near=(0, 99, 94),
            light=(255, 255, 236), cloud=(255, 255, 255), crowd=0.0, sun=(255, 250, 210), stars=False),
    3: dict(top=(96, 56, 110), bottom=(255, 170, 96), far=(150, 82, 66), near=(121, 58, 43),
            light=(255, 228, 170), cloud=(255, 196, 160), crowd=-0.1, sun=(255, 214, 120), stars=False),
}

CROWD = [(230, 70, 60), (255, 218, 62), (255, 255, 255), (41, 79, 81), (60, 120, 200), (240, 150, 60),
         (120, 200, 200), (200, 80, 140)]


def sky(skin, w, h):
    k = SKINS[skin]
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=s.linear([(0, k["top"]), (0.62, mix(k["top"], k["bottom"], 0.6)), (1, k["bottom"])]))
    rng = Rng(11 + skin * 7)
    if k["stars"]:
        for _ in range(140):
            x, y = rng.uniform(0, w), rng.uniform(0, h * 0.7)
            s.circle(x, y, rng.uniform(1.2, 3.6), fill=WHITE, opacity=rng.uniform(0.3, 0.9))
        # a crescent moon: two arcs of different radii between the same horns
        mx, my, mr = w * 0.76, h * 0.16, w * 0.07
        s.circle(mx, my, mr * 3, fill=s.radial([(0, (200, 230, 255), 0.25), (1, (200, 230, 255), 0)]))
        s.path("M%s %s A%s %s 0 1 0 %s %s A%s %s 0 0 1 %s %s Z" % (fmt(mx + mr * 0.3), fmt(my - mr * 0.95), fmt(mr), fmt(mr),
                                                                 fmt(mx + mr * 0.3), fmt(my + mr * 0.95), fmt(mr * 0.8),
                                                                 fmt(mr * 0.8), fmt(mx + mr * 0.3), fmt(my - mr * 0.95)),
               fill=(250, 250, 230))
    if k["sun"]:
        sx, sy = (w * 0.72, h * 0.2) if skin != 3 else (w * 0.36, h * 0.62)
        s.circle(sx, sy, w * 0.5, fill=s.radial([(0, k["sun"], 0.55), (1, k["sun"], 0)]))
        s.circle(sx, sy, w * 0.09, fill=k["sun"], opacity=0.95)
    # a soft haze over the horizon
    s.rect(0, h * 0.55, w, h * 0.45, fill=s.linear([(0, k["bottom"], 0), (1, k["bottom"], 0.6)]))
    return s


def cloud(skin, w, h):
    k = SKINS[skin]
    s = Svg(w, h)
    c = k["cloud"]
    under = shade(c, -0.12)
    blobs = [(0.3, 0.62, 0.2), (0.5, 0.45, 0.27), (0.7, 0.58, 0.21), (0.18, 0.74, 0.14), (0.84, 0.74, 0.14)]
    for bx, by, br in blobs:
        s.circle(w * bx, h * by + h * 0.06, h * br * 1.5, fill=under)
    s.rect(w * 0.14, h * 0.62, w * 0.72, h * 0.28, h * 0.14, fill=under)
    for bx, by, br in blobs:
        s.circle(w * bx, h * by, h * br * 1.5, fill=c)
    s.rect(w * 0.14, h * 0.56, w * 0.72, h * 0.28, h * 0.14, fill=c)
    s.ellipse(w * 0.45, h * 0.3, w * 0.14, h * 0.07, fill=WHITE, opacity=0.4)
    return s


def _wrap(s, w, draw):
    """Draw a shape at x, x - w and x + w so a band tiles seamlessly."""
    for dx in (-w, 0, w):
        draw(dx)


def _tower(s, x, base, top, k, lit=True):
    col = shade(k["far"], -0.25)
    s.path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x - 22), fmt(base), fmt(x - 9), fmt(top), fmt(x + 9), fmt(top),
                                              fmt(x + 22), fmt(base)), fill=col)
    n = 9
    for i in range(n):
        y0 = base - (base - top) * i / float(n)
        y1 = base - (base - top) * (i + 1) / float(n)
        w0, w1 = 20 - 11 * i / float(n), 20 - 11 * (i + 1) / float(n)
        s.line(x - w0, y0, x + w1, y1, shade(col, 0.18), 3)
        s.line(x + w0, y0, x - w1, y1, shade(col, 0.18), 3)
    s.rect(x - 70, top - 84, 140, 84, 10, fill=col)
    s.rect(x - 70, top - 84, 140, 10, 5, fill=shade(col, 0.25))
    for r in range(2):
        for c in range(4):
            cx, cy = x - 48 + c * 32, top - 60 + r * 34
            if lit:
                s.circle(cx, cy, 40, fill=s.radial([(0, k["light"], 0.5), (1, k["light"], 0)]))
            s.circle(cx, cy, 12, fill=k["light"])


def far_band(skin, w, h):
    """Band 0: the far side of the stadium, floodlights above, bowl below."""
    k = SKINS[skin]
    s = Svg(w, h)
    # the field-goal stadium sits lower so the dark tap hint at 0.45 of the screen reads on sky
    bowl_top = h * (0.48 if skin != -1 else 0.6)
    col = k["far"]
    # floodlight towers behind the bowl; the stadium has none, as one would peek out behind the
    # scoreboard wherever the screen's shape puts it
    for tx in ((0.25, 0.75) if skin != -1 else ()):
        _wrap(s, w, lambda dx, tx=tx: _tower(s, w * tx + dx, bowl_top + 40, h * 0.1, k, lit=skin in (-1, 1, 3)))
    # the bowl: a gentle wave of roof line, tiling with period w
    pts = []
    for i in range(0, 41):
        x = w * i / 40.0
        y = bowl_top + 26 * math.sin(2 * math.pi * i / 40.0 * 2)
        pts.append((x, y))
    d = "M0 %s " % fmt(h) + " ".join("L%s %s" % (fmt(x), fmt(y)) for x, y in pts) + " L%s %s Z" % (fmt(w), fmt(h))
    s.path(d, fill=s.linear([(0, shade(col, 0.12)), (1, shade(col, -0.2))]))
    # roof rim and tiers of tiny crowd lights
    s.path(" ".join(("M" if i == 0 else "L") + "%s %s" % (fmt(x), fmt(y)) for i, (x, y) in enumerate(pts)),
           stroke=shade(col, 0.35), sw=10)
    rng = Rng(101 + skin)
    for row in range(int((h * 0.93 - bowl_top - 60) / 46)):
        y0 = bowl_top + 60 + row * 46
        for i in range(int(w / 22)):
            x = i * 22 + (row % 2) * 11 + 6
            c = rng.pick(CROWD)
            s.rect(x, y0 + 26 * math.sin(2 * math.pi * x / w * 2), 9, 12, 3,
                   fill=mix(shade(c, k["crowd"]), col, 0.55))
    # a dark rail closes the bottom of the far stand
    s.rect(0, h * 0.95, w, h * 0.05, fill=shade(col, -0.35))
    s.rect(0, h * 0.945, w, h * 0.012, fill=shade(col, 0.2))
    return s


def near_band(skin, w, h):
    """Band 2: the nearer stands with a lively crowd."""
    k = SKINS[skin]
    s = Svg(w, h)
    col = k["near"]
    top = h * 0.5
    # tiers step down towards the field
    s.path("M0 %s L%s %s L%s %s L0 %s Z" % (fmt(top), fmt(w), fmt(top), fmt(w), fmt(h), fmt(h)),
           fill=s.linear([(0, shade(col, 0.05)), (1, shade(col, -0.3))]))
    s.rect(-10, top - 18, w + 20, 22, fill=shade(col, 0.3))
    rng = Rng(300 + skin)
    rows = 10
    for row in range(rows):
        y = top + 30 + row * (h - top - 60) / rows
        s.rect(-10, y + 26, w + 20, 6, fill=shade(col, -0.25))
        n = int(w / 30)
        for i in range(n):
            x = i * 30 + (row % 2) * 15 + 4
            c = shade(rng.pick(CROWD), k["crowd"])
            c = mix(c, shade(col, -0.1 * row / rows), 0.55)
            bob = rng.uniform(-4, 4)
            s.circle(x + 10, y + bob, 8, fill=mix((214, 160, 120), col, 0.55))
            s.rect(x + 1, y + 6 + bob, 18, 20, 6, fill=c)
            if rng.next() < 0.08:
                s.line(x + 2, y + 8 + bob, x - 4, y - 14 + bob, c, 5)
                s.line(x + 18, y + 8 + bob, x + 24, y - 14 + bob, c, 5)
    # railing in front
    s.rect(-10, h - 46, w + 20, 46, fill=shade(col, -0.4))
    s.rect(-10, h - 52, w + 20, 10, fill=shade(col, 0.35))
    for i in range(int(w / 120)):
        s.rect(i * 120 + 20, h - 40, 80, 26, 6, fill=GOLD if i % 2 == 0 else WHITE, opacity=0.35)
    return s


def big_piece(skin, w, h):
    """Band 3: one large floodlight mast standing close to the camera."""
    k = SKINS[skin]
    s = Svg(w, h)
    col = shade(k["near"], -0.45)
    x = w / 2
    s.path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x - 48), fmt(h), fmt(x - 16), fmt(h * 0.22), fmt(x + 16),
                                              fmt(h * 0.22), fmt(x + 48), fmt(h)), fill=col)
    for i in range(10):
        y = h - (h * 0.78) * i / 10.0
        s.line(x - 42 + i * 3, y, x + 42 - i * 3, y - h * 0.078, shade(col, 0.2), 6)
        s.line(x + 42 - i * 3, y, x - 42 + i * 3, y - h * 0.078, shade(col, 0.2), 6)
    s.rect(x - w * 0.42, h * 0.04, w * 0.84, h * 0.2, 16, fill=col)
    for r in range(2):
        for c in range(5):
            cx, cy = x - w * 0.32 + c * w * 0.16, h * 0.09 + r * h * 0.1
            s.circle(cx, cy, w * 0.09, fill=s.radial([(0, k["light"], 0.6), (1, k["light"], 0)]))
            s.circle(cx, cy, w * 0.045, fill=k["light"])
    return s


def turf(w, h):
    """The field-goal ground: mowing stripes running away from the camera."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=s.linear([(0, (92, 168, 70)), (1, (52, 118, 52))]))
    for i in range(8):
        y0 = h * (i / 8.0) ** 1.4
        y1 = h * ((i + 0.5) / 8.0) ** 1.4
        s.rect(0, y0, w, y1 - y0, fill=WHITE, opacity=0.07)
    # yard lines in perspective
    for i in range(-6, 7):
        x0 = w / 2 + i * w * 0.09
        x1 = w / 2 + i * w * 0.2
        s.path("M%s 0 L%s %s" % (fmt(x0), fmt(x1), fmt(h)), stroke=WHITE, sw=5, opacity=0.45)
    return s


def turf_edge(w, h):
    s = Svg(w, h)
    s.rect(0, h * 0.35, w, h * 0.65, fill=(108, 184, 82))
    s.rect(0, h * 0.35, w, h * 0.2, fill=(150, 214, 110))
    for i in range(int(w / 8)):
        x = i * 8 + 2
        s.path("M%s %s L%s %s L%s %s Z" % (fmt(x), fmt(h * 0.5), fmt(x + 3), fmt(h * 0.05), fmt(x + 6), fmt(h * 0.5)),
               fill=(150, 214, 110))
    return s
