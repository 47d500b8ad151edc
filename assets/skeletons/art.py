"""Vector art of the skeleton parts: every part is an SVG string, drawn facing right, in pixels at
quality 1. Outfits differ by palette only, so every outfit has the same silhouette and the skeleton
can swap them freely."""

OUTLINE = "#1d2426"
SKIN = "#e9b98c"
SKIN_FAR = "#c99670"
GLOVE = "#f2f0e8"
GLOVE_FAR = "#cfcac0"
MASK = "#5c6466"

# name: jersey, trim, helmet, helmet stripe, pants, sock, cleat, number
OUTFITS = {
    "teal": ("#294f51", "#ffda3e", "#294f51", "#ffda3e", "#ffda3e", "#294f51", "#023234", "#ffda3e"),
    "retro": ("#ece0be", "#7a4828", "#8c5630", "#ece0be", "#c8b082", "#7a4828", "#3a2616", "#7a4828"),
    "gold": ("#ffda3e", "#023234", "#ffda3e", "#023234", "#023234", "#ffda3e", "#023234", "#023234"),
    "ruby": ("#9b1148", "#ffffff", "#9b1148", "#ffffff", "#ffffff", "#9b1148", "#2a0a16", "#ffffff"),
    "night": ("#181e40", "#bec8d7", "#14161e", "#bec8d7", "#8e98aa", "#181e40", "#0c0e14", "#bec8d7"),
    "jungle": ("#2e6e34", "#bed65a", "#46592a", "#bed65a", "#b4a064", "#2e6e34", "#2a3318", "#bed65a"),
    # The opponent: red and black, the other team at a glance.
    "enemy": ("#c8202a", "#141414", "#141414", "#c8202a", "#141414", "#c8202a", "#0a0a0a", "#ffffff"),
}

# ball index: body, seam/lace colour, stripe colour (None: no stripes); the same balls as the item
# pictures (assets/images/make_images.py), so a ball looks the same in the hand and in flight
BALLS = [
    ("#8b4a24", "#ffffff", None),  # 0 classic brown
    ("#f6f4ee", "#294f51", "#294f51"),  # 1 white with teal
    ("#f0bc28", "#5a320a", "#fff4be"),  # 2 gold
    ("#294f51", "#ffffff", "#ffda3e"),  # 3 teal
    ("#28dc78", "#ff3caa", "#ffff5a"),  # 4 neon
    ("#1c1c1e", "#ffffff", "#ffffff"),  # 5 black
]


def shade(hex_colour, factor):
    r, g, b = (int(hex_colour[i : i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(c * factor))) for c in (r, g, b))


def svg(w, h, body, view=None):
    vw, vh = view or (w, h)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {vw} {vh}" preserveAspectRatio="none">'
        f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">{body}</g></svg>'
    )


# Sizes (w, h) of each part at quality 1; the skeleton uses the same numbers as attachment sizes.
SIZES = {
    "helmet": (112, 100),
    "head": (70, 80),
    "torso": (124, 152),
    "sholder": (64, 116),
    "hand": (38, 98),
    "bottom": (104, 84),
    "leg": (46, 220),
    "foot": (78, 36),
    "ball": (72, 45),
}


def helmet(o):
    jersey, trim, shell, stripe, *_ = OUTFITS[o]
    w, h = SIZES["helmet"]
    return svg(
        w,
        h,
        f'<path d="M10,80 C0,40 26,5 60,5 C92,5 108,28 108,52 L80,54 C73,58 71,66 73,74 L64,95 '
        f'C40,99 18,95 10,80 Z" fill="{shell}"/>'
        f'<path d="M16,52 C18,24 38,11 62,11 C84,11 99,23 103,42" fill="none" stroke="{stripe}" stroke-width="9"/>'
        f'<path d="M16,52 C18,24 38,11 62,11 C84,11 99,23 103,42" fill="none" stroke-width="1.5"/>'
        f'<circle cx="46" cy="62" r="7" fill="{shade(shell, 0.55)}"/>'
        f'<path d="M22,70 C26,84 40,90 58,90" fill="none" stroke="{shade(shell, 1.25)}" stroke-width="4"/>'
        f'<path d="M80,56 L109,58 M75,76 L107,82 M106,56 L104,86" fill="none" stroke="{MASK}" stroke-width="5"/>',
    )


def head():
    w, h = SIZES["head"]
    return svg(
        w,
        h,
        f'<path d="M8,42 C8,14 28,4 44,6 C58,8 63,24 63,34 L69,44 L63,48 C63,62 55,76 38,78 '
        f'C20,80 8,66 8,42 Z" fill="{SKIN}"/>'
        f'<circle cx="51" cy="33" r="4" fill="{OUTLINE}"/>'
        f'<path d="M45,24 L57,23 M50,60 L60,58" fill="none" stroke-width="3"/>',
    )


# "88" reads the same mirrored: receivers face back toward the thrower.
def torso(o):
    jersey, trim, _, _, _, _, _, number = OUTFITS[o]
    w, h = SIZES["torso"]
    return svg(
        w,
        h,
        f'<path d="M14,22 C20,7 44,3 62,3 C84,3 106,9 112,24 L119,62 L108,64 L106,149 L18,149 '
        f'L16,64 L5,62 Z" fill="{jersey}"/>'
        f'<path d="M18,122 L106,122 M18,134 L106,134" stroke="{trim}" stroke-width="6"/>'
        f'<path d="M40,8 C50,18 74,18 84,8" fill="none" stroke="{trim}" stroke-width="5"/>'
        f'<text x="62" y="100" font-family="DejaVu Sans" font-weight="bold" font-size="50" '
        f'text-anchor="middle" fill="{number}" stroke="{OUTLINE}" stroke-width="2">88</text>',
    )


def sholder(o, far):
    jersey, trim, *_ = OUTFITS[o]
    f = 0.78 if far else 1.0
    w, h = SIZES["sholder"]
    skin = SKIN_FAR if far else SKIN
    return svg(
        w,
        h,
        f'<rect x="17" y="70" width="30" height="44" rx="14" fill="{skin}"/>'
        f'<rect x="11" y="26" width="42" height="56" rx="12" fill="{shade(jersey, f)}"/>'
        f'<path d="M12,70 L52,70" stroke="{shade(trim, f)}" stroke-width="7"/>'
        f'<ellipse cx="32" cy="28" rx="29" ry="25" fill="{shade(jersey, f * 1.08)}"/>'
        f'<path d="M8,30 C14,12 50,12 56,30" fill="none" stroke="{shade(trim, f)}" stroke-width="6"/>',
    )


def hand(far):
    w, h = SIZES["hand"]
    skin = SKIN_FAR if far else SKIN
    glove = GLOVE_FAR if far else GLOVE
    return svg(
        w,
        h,
        f'<rect x="7" y="2" width="24" height="66" rx="11" fill="{skin}"/>'
        f'<rect x="3" y="58" width="32" height="37" rx="13" fill="{glove}"/>'
        f'<path d="M12,80 L12,92 M19,80 L19,93 M26,80 L26,92" fill="none" stroke-width="2"/>',
    )


def bottom(o):
    _, trim, _, _, pants, *_ = OUTFITS[o]
    w, h = SIZES["bottom"]
    return svg(
        w,
        h,
        f'<path d="M6,12 L98,12 L100,70 C84,82 20,82 4,70 Z" fill="{pants}"/>'
        f'<rect x="4" y="4" width="96" height="14" rx="5" fill="{shade(pants, 0.6)}"/>'
        f'<path d="M52,20 L52,76" stroke="{trim}" stroke-width="6"/>',
    )


def leg(o):
    jersey, trim, _, _, pants, sock, *_ = OUTFITS[o]
    w, h = SIZES["leg"]
    return svg(
        w,
        h,
        f'<rect x="8" y="104" width="30" height="94" rx="10" fill="{sock}"/>'
        f'<path d="M9,132 L37,132 M9,144 L37,144" stroke="{trim}" stroke-width="5"/>'
        f'<path d="M3,4 L43,4 L40,112 C30,118 16,118 6,112 Z" fill="{pants}"/>'
        f'<path d="M23,8 L23,110" stroke="{trim}" stroke-width="5"/>'
        f'<ellipse cx="23" cy="100" rx="14" ry="11" fill="{shade(pants, 0.85)}"/>',
        view=(46, 200),
    )


def foot(o):
    _, trim, _, _, _, _, cleat, _ = OUTFITS[o]
    w, h = SIZES["foot"]
    return svg(
        w,
        h,
        f'<path d="M4,12 C6,2 26,2 34,6 L62,12 C73,14 76,22 74,28 L6,28 Z" fill="{cleat}"/>'
        f'<path d="M30,12 L58,18" stroke="{trim}" stroke-width="5"/>'
        f'<path d="M12,29 L12,34 M30,29 L30,34 M48,29 L48,34 M64,29 L64,34" stroke-width="4"/>',
    )


def ball(i):
    body, lace, stripe = BALLS[i]
    w, h = SIZES["ball"]
    stripes = ""
    if stripe:
        stripes = f'<path d="M14,9 C11,16 11,24 14,31 M50,9 C53,16 53,24 50,31" fill="none" stroke="{stripe}" stroke-width="4"/>'
    return svg(
        w,
        h,
        f'<path d="M2,20 C10,1 54,1 62,20 C54,39 10,39 2,20 Z" fill="{body}"/>{stripes}'
        f'<path d="M20,13 L44,13 M24,9 L24,17 M30,9 L30,17 M36,9 L36,17 M42,9 L42,17" fill="none" '
        f'stroke="{lace}" stroke-width="2.5"/>',
        view=(64, 40),
    )


def star(size, fill, points=5, inner=0.45):
    import math

    c = size / 2
    pts = []
    for k in range(points * 2):
        r = (c - 3) if k % 2 == 0 else (c - 3) * inner
        a = math.pi * k / points - math.pi / 2
        pts.append(f"{c + r * math.cos(a):.1f},{c + r * math.sin(a):.1f}")
    return svg(size, size, f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke-width="2"/>')


def ring(size, colour):
    c = size / 2
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
        f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="none" stroke="{colour}" stroke-width="10"/>'
        f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="none" stroke="#ffffff" stroke-width="3"/></svg>'
    )


def streak(w, h, colour):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
        f'<path d="M{w / 2},2 L{w - 3},{h * 0.7} L{w / 2},{h - 2} L3,{h * 0.7} Z" fill="{colour}" '
        f'stroke="#ffffff" stroke-width="2"/></svg>'
    )


def glow(size, colour):
    c = size / 2
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}"><defs>'
        f'<radialGradient id="g"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
        f'<stop offset="0.35" stop-color="{colour}" stop-opacity="0.9"/>'
        f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>'
        f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/></svg>'
    )


def confetti(colour):
    return svg(16, 24, f'<rect x="2" y="2" width="12" height="20" rx="2" fill="{colour}" stroke-width="2"/>')
