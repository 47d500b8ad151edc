"""Pieces shared by several pictures: buttons, the football, the coin, the crown,
team figures and jerseys."""

import math

import icons
from svg import (BANNER, CREAM, GOLD, GOLD_DARK, RED, TEAL, TEAL_DARK, TEAL_LIGHT, WHITE, fmt, mix, shade,
                 star_points)


def disc_button(s, cx, cy, r, face, icon, icon_colour, ring=WHITE, icon_scale=1.0, bg_mark=None):
    """A round button: a darker lip below, a white ring, a soft gloss and the glyph."""
    lip = shade(face, -0.35)
    s.circle(cx, cy + r * 0.09, r, fill=(0, 0, 0), opacity=0.18)
    s.circle(cx, cy + r * 0.06, r, fill=lip)
    s.circle(cx, cy, r, fill=ring)
    s.circle(cx, cy, r * 0.86, fill=s.linear([(0, shade(face, 0.18)), (1, shade(face, -0.12))]))
    s.ellipse(cx, cy - r * 0.42, r * 0.6, r * 0.3, fill=WHITE, opacity=0.16)
    if icon:
        sz = r * 1.02 * icon_scale
        icons.draw(s, icon, cx, cy + r * 0.06, sz, shade(face, -0.45), bg=bg_mark)
        icons.draw(s, icon, cx, cy, sz, icon_colour, bg=bg_mark)


def pill(s, x, y, w, h, face, ring=WHITE):
    r = h / 2
    s.rect(x, y + h * 0.1, w, h, r, fill=(0, 0, 0), opacity=0.18)
    s.rect(x, y + h * 0.06, w, h, r, fill=shade(face, -0.35))
    s.rect(x, y, w, h, r, fill=ring)
    b = h * 0.08
    s.rect(x + b, y + b, w - 2 * b, h - 2 * b, r - b, fill=s.linear([(0, shade(face, 0.18)), (1, shade(face, -0.1))]))
    s.rect(x + h * 0.3, y + h * 0.16, w - h * 0.6, h * 0.22, h * 0.11, fill=WHITE, opacity=0.16)


def football_path(cx, cy, length, angle):
    """Outline of a ball lying along `angle` degrees, `length` from tip to tip: two circular arcs
    (the side view of a ball), thickness 0.58 of the length."""
    L = length / 2
    sag = length * 0.29
    R = (L * L + sag * sag) / (2 * sag)
    a = math.radians(angle)
    x0, y0 = cx - L * math.cos(a), cy - L * math.sin(a)
    x1, y1 = cx + L * math.cos(a), cy + L * math.sin(a)
    return "M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s Z" % (fmt(x0), fmt(y0), fmt(R), fmt(R), fmt(x1), fmt(y1),
                                                             fmt(R), fmt(R), fmt(x0), fmt(y0))


def football(s, cx, cy, length, angle, body, laces=WHITE, stripes=None, pattern=None, outline=None):
    d = football_path(cx, cy, length, angle)
    s.path(football_path(cx, cy + length * 0.04, length, angle), fill=(0, 0, 0), opacity=0.2)
    s.path(d, fill=s.radial([(0, shade(body, 0.3)), (0.6, body), (1, shade(body, -0.35))],
                            cx=0.42, cy=0.35, r=0.7))
    clip = s.clip('<path d="%s"/>' % d)
    # the clip is in the outer group's (unrotated) space; the markings are drawn rotated inside
    s.body.append('<g clip-path="%s">' % clip)
    with s.group("rotate(%s %s %s)" % (fmt(angle), fmt(cx), fmt(cy))):
        L = length / 2
        if pattern == "checker":
            for k in range(-6, 7):
                for j in range(-3, 4):
                    if (k + j) % 2 == 0:
                        w = length / 8
                        s.rect(cx + k * w, cy + j * w, w, w, fill=laces, opacity=0.9)
        if pattern == "neon":
            for k in range(-5, 6):
                s.path("M%s %s L%s %s" % (fmt(cx + k * length / 6 - L * 0.2), fmt(cy - L),
                                          fmt(cx + k * length / 6 + L * 0.2), fmt(cy + L)),
                       stroke=stripes, sw=length * 0.035, opacity=0.9)
        if stripes is not None and pattern != "neon":
            for side in (-1, 1):
                x = cx + side * L * 0.58
                s.line(x, cy - L, x, cy + L, stripes, length * 0.07)
        # seam and laces along the top
        s.path("M%s %s Q%s %s %s %s" % (fmt(cx - L * 0.62), fmt(cy - length * 0.03), fmt(cx), fmt(cy - length * 0.07),
                                        fmt(cx + L * 0.62), fmt(cy - length * 0.03)),
               stroke=shade(body, -0.45), sw=length * 0.018, opacity=0.6)
        s.line(cx - L * 0.32, cy - length * 0.06, cx + L * 0.32, cy - length * 0.06, laces, length * 0.035)
        for k in range(-3, 4):
            x = cx + k * L * 0.095
            s.line(x, cy - length * 0.105, x, cy - length * 0.015, laces, length * 0.028)
        s.ellipse(cx - L * 0.15, cy - length * 0.17, L * 0.5, length * 0.05, fill=WHITE, opacity=0.22)
    s.body.append("</g>")
    if outline is not None:
        s.path(d, stroke=outline, sw=length * 0.025)


def coin(s, cx, cy, r):
    s.circle(cx, cy + r * 0.08, r, fill=(150, 96, 8))
    s.circle(cx, cy, r, fill=s.linear([(0, (255, 232, 120)), (1, (236, 164, 20))]))
    s.circle(cx, cy, r * 0.78, fill=s.linear([(0, (240, 170, 24)), (1, (255, 226, 96))]))
    s.circle(cx, cy, r * 0.78, stroke=(255, 244, 190), sw=r * 0.05, opacity=0.8)
    s.poly(star_points(cx, cy + r * 0.05, r * 0.48, r * 0.2), fill=(196, 124, 10), opacity=0.7)
    s.poly(star_points(cx, cy, r * 0.48, r * 0.2), fill=(255, 244, 180))
    s.path("M%s %s A%s %s 0 0 1 %s %s" % (fmt(cx - r * 0.62), fmt(cy - r * 0.3), fmt(r * 0.7), fmt(r * 0.7),
                                          fmt(cx + r * 0.1), fmt(cy - r * 0.68)),
           stroke=WHITE, sw=r * 0.09, opacity=0.7)


def crown(s, x, y, w, h, jewel=RED):
    """A gold crown filling the box (x, y, w, h)."""
    base = y + h * 0.78
    pts = [(x + w * 0.06, base), (x + w * 0.02, y + h * 0.25), (x + w * 0.3, y + h * 0.5), (x + w * 0.5, y + h * 0.08),
           (x + w * 0.7, y + h * 0.5), (x + w * 0.98, y + h * 0.25), (x + w * 0.94, base)]
    s.poly([(px, py + h * 0.05) for px, py in pts], fill=(150, 96, 8), stroke=(150, 96, 8), sw=w * 0.03)
    s.poly(pts, fill=s.linear([(0, (255, 236, 128)), (1, GOLD_DARK)]), stroke=(255, 200, 40), sw=w * 0.03)
    s.rect(x + w * 0.05, base - h * 0.02, w * 0.9, h * 0.2, h * 0.06, fill=s.linear([(0, GOLD), (1, GOLD_DARK)]))
    for px, py in ((x + w * 0.02, y + h * 0.25), (x + w * 0.5, y + h * 0.08), (x + w * 0.98, y + h * 0.25)):
        s.circle(px, py, w * 0.065, fill=(255, 244, 190))
    s.circle(x + w * 0.5, base + h * 0.08, w * 0.06, fill=jewel)
    s.circle(x + w * 0.27, base + h * 0.08, w * 0.04, fill=TEAL)
    s.circle(x + w * 0.73, base + h * 0.08, w * 0.04, fill=TEAL)


# outfits: (jersey, trim, helmet, face mask, stripes?)
OUTFITS = [
    {"jersey": TEAL, "trim": GOLD, "helmet": TEAL, "mask": GOLD, "number": GOLD},
    {"jersey": (246, 244, 238), "trim": (210, 40, 44), "helmet": (246, 244, 238), "mask": (210, 40, 44),
     "number": (210, 40, 44), "stripes": True},
    {"jersey": GOLD, "trim": (28, 28, 30), "helmet": (28, 28, 30), "mask": GOLD, "number": (28, 28, 30)},
    {"jersey": (160, 22, 52), "trim": WHITE, "helmet": (160, 22, 52), "mask": WHITE, "number": WHITE},
    {"jersey": (22, 34, 74), "trim": (196, 204, 214), "helmet": (196, 204, 214), "mask": (22, 34, 74),
     "number": (196, 204, 214)},
    {"jersey": (34, 122, 58), "trim": (255, 140, 26), "helmet": (34, 122, 58), "mask": (255, 140, 26),
     "number": (255, 140, 26)},
]
ENEMY = {"jersey": RED, "trim": WHITE, "helmet": RED, "mask": WHITE, "number": WHITE}


def jersey(s, cx, cy, w, o, number="1"):
    """A jersey seen from the front, `w` wide across the sleeves: broad shoulders, a V collar,
    striped sleeves and the number."""
    k = w / 100.0
    j, t = o["jersey"], o["trim"]
    edge = shade(j, -0.4)
    d = ("M30 8 L10 16 Q4 18 3 24 L0 44 Q0 48 4 49 L17 53 Q20 54 21 50 L23 42 L24 93 Q24 98 29 98 L71 98 "
         "Q76 98 76 93 L77 42 L79 50 Q80 54 83 53 L96 49 Q100 48 100 44 L97 24 Q96 18 90 16 L70 8 Q50 22 30 8 Z")
    with s.group("translate(%s %s) scale(%s)" % (fmt(cx - 50 * k), fmt(cy - 53 * k), fmt(k))):
        s.path(d, fill=(0, 0, 0), opacity=0.22, extra='transform="translate(0 3)"')
        s.path(d, fill=s.linear([(0, shade(j, 0.18)), (1, shade(j, -0.12))]), stroke=edge, sw=2.5)
        clip = s.clip('<path d="%s"/>' % d)
        with s.group(clip=clip):
            if o.get("stripes"):
                for y in (60, 70, 80):
                    s.rect(20, y, 60, 4.5, fill=t)
            # sleeve bands near the cuffs
            for side in (1, -1):
                with s.group("translate(100 0) scale(-1 1)" if side < 0 else ""):
                    s.path("M1 36 L22 43", stroke=t, sw=4.5)
                    s.path("M0 42 L21 49", stroke=shade(j, 0.35) if t != WHITE else WHITE, sw=2.5, opacity=0.8)
            s.ellipse(36, 30, 12, 20, fill=WHITE, opacity=0.12, extra='transform="rotate(20 36 30)"')
        # V collar with the neck opening
        s.path("M30 8 Q50 22 70 8 L50 32 Z", fill=shade(j, -0.45))
        s.path("M30 8 L50 32 L70 8", stroke=t, sw=5.5)
        s.text(50, 80 if not o.get("stripes") else 56, number, 38 if not o.get("stripes") else 26, fill=o["number"],
               stroke=edge if o["number"] != edge else WHITE, sw=3)


def helmet(s, cx, cy, w, o, facing=1):
    """A side-view helmet `w` wide facing right (facing=1) or left."""
    k = w / 100.0
    h, m = o["helmet"], o["mask"]
    with s.group("translate(%s %s) scale(%s %s)" % (fmt(cx - 50 * k * facing), fmt(cy - 45 * k), fmt(k * facing),
                                                   fmt(k))):
        shell = "M10 60 Q6 10 52 6 Q88 6 92 44 L92 58 L70 62 L66 82 L30 84 Q12 80 10 60 Z"
        s.path(shell, fill=(0, 0, 0), opacity=0.2, extra='transform="translate(0 3)"')
        s.path(shell, fill=s.radial([(0, shade(h, 0.35)), (1, shade(h, -0.2))], cx=0.4, cy=0.3, r=0.8),
               stroke=shade(h, -0.45), sw=3)
        s.path("M20 20 Q48 2 80 18", stroke=o["trim"] if h != o["trim"] else o["mask"], sw=6)
        s.circle(44, 54, 8, fill=shade(h, -0.4))
        s.path("M88 48 L100 48 Q104 62 100 76 L74 78 M90 62 L102 62 M74 78 L74 62 L92 58", stroke=m, sw=5)
        s.ellipse(40, 24, 20, 8, fill=WHITE, opacity=0.25, extra='transform="rotate(-20 40 24)"')


def figure(s, x, y, h, o, facing=1, arm_up=0.0, ball=None):
    """A small stylised player standing with feet at (x, y), `h` tall."""
    k = h / 100.0
    j = o["jersey"]
    with s.group("translate(%s %s) scale(%s %s)" % (fmt(x), fmt(y - 100 * k), fmt(k * facing), fmt(k))):
        skin = (214, 160, 120)
        pants = mix(o["trim"], WHITE, 0.3) if o["trim"] != WHITE else (230, 230, 230)
        # legs
        s.path("M-8 62 L-12 96 M8 62 L12 96", stroke=pants, sw=11)
        s.path("M-14 97 L-4 97 M10 97 L20 97", stroke=(30, 30, 30), sw=7)
        # body
        s.path("M-18 30 Q0 24 18 30 L16 64 L-16 64 Z", fill=j, stroke=shade(j, -0.4), sw=2)
        s.path("M-20 28 Q0 20 20 28 L22 38 L-22 38 Z", fill=shade(j, 0.1), stroke=shade(j, -0.4), sw=2)
        s.path("M-16 64 L16 64 L14 70 L-14 70 Z", fill=pants)
        # arms: the back arm raised by arm_up (0 down .. 1 overhead)
        a = math.radians(200 - 140 * arm_up)
        ex, ey = -20 + 30 * math.cos(a), 32 - 30 * math.sin(a)
        s.path("M-18 32 L%s %s" % (fmt(ex), fmt(ey)), stroke=j, sw=10)
        s.circle(ex, ey, 6, fill=skin)
        s.path("M18 32 L28 52", stroke=j, sw=10)
        s.circle(29, 54, 6, fill=skin)
        if ball:
            football(s, ex + 2, ey - 8, 26, -35, (139, 74, 36))
        # head
        helmet(s, 2, 12, 38, o)
    return None
