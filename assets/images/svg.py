"""A tiny SVG writer: shapes, gradients and text in the game's palette.

Every picture is drawn in its H pixel size; the package step rasterises the same
SVG at the smaller qualities, so nothing here knows about scales.
"""

import math

TEAL = (41, 79, 81)
TEAL_DARK = (2, 50, 52)
TEAL_LIGHT = (63, 122, 124)
GOLD = (255, 218, 62)
GOLD_DARK = (214, 160, 22)
BANNER = (47, 99, 97)
WHITE = (255, 255, 255)
CREAM = (250, 246, 232)
RED = (224, 74, 44)
GREEN = (76, 175, 80)
FONT = "League Spartan"


def rgb(c):
    if isinstance(c, str):
        return c
    return "#%02x%02x%02x" % tuple(int(max(0, min(255, v))) for v in c[:3])


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, t):
    """t < 0 darkens towards black, t > 0 lightens towards white."""
    return mix(c, (0, 0, 0), -t) if t < 0 else mix(c, (255, 255, 255), t)


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    # paint servers -------------------------------------------------------
    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1.0
            out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(off), rgb(col), fmt(op)))
        return "".join(out)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        i = self.uid("g")
        self.defs.append('<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (i, units, fmt(x1), fmt(y1), fmt(x2), fmt(y2), self._stops(stops)))
        return "url(#%s)" % i

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        i = self.uid("r")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append('<radialGradient id="%s" gradientUnits="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
                         % (i, units, fmt(cx), fmt(cy), fmt(r), fmt(fx), fmt(fy), self._stops(stops)))
        return "url(#%s)" % i

    def blur(self, sd):
        i = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (i, fmt(sd)))
        return "url(#%s)" % i

    def clip(self, inner):
        i = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, inner))
        return "url(#%s)" % i

    # drawing -------------------------------------------------------------
    @staticmethod
    def attrs(fill=None, stroke=None, sw=None, opacity=None, extra=""):
        a = []
        a.append('fill="%s"' % (rgb(fill) if fill is not None else "none"))
        if stroke is not None:
            a.append('stroke="%s"' % rgb(stroke))
            a.append('stroke-width="%s"' % fmt(sw or 1))
            a.append('stroke-linecap="round" stroke-linejoin="round"')
        if opacity is not None:
            a.append('opacity="%s"' % fmt(opacity))
        if extra:
            a.append(extra)
        return " ".join(a)

    def add(self, s):
        self.body.append(s)
        return s

    def rect(self, x, y, w, h, r=0, **kw):
        return self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>'
                        % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), self.attrs(**kw)))

    def circle(self, cx, cy, r, **kw):
        return self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), self.attrs(**kw)))

    def ellipse(self, cx, cy, rx, ry, **kw):
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                        % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), self.attrs(**kw)))

    def path(self, d, **kw):
        return self.add('<path d="%s" %s/>' % (d, self.attrs(**kw)))

    def poly(self, pts, closed=True, **kw):
        d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + (" Z" if closed else "")
        return self.path(d, **kw)

    def line(self, x1, y1, x2, y2, stroke, sw, opacity=None, extra=""):
        return self.path("M%s %s L%s %s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), stroke=stroke, sw=sw,
                         opacity=opacity, extra=extra)

    def text(self, x, y, s, size, fill=WHITE, stroke=None, sw=0, anchor="middle", weight="bold",
             family=FONT, spacing=0, opacity=None, extra=""):
        st = ""
        if stroke is not None:
            st = 'stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (rgb(stroke), fmt(sw))
        op = ' opacity="%s"' % fmt(opacity) if opacity is not None else ""
        return self.add('<text x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" '
                        'text-anchor="%s" letter-spacing="%s" fill="%s" %s%s %s>%s</text>'
                        % (fmt(x), fmt(y), family, weight, fmt(size), anchor, fmt(spacing), rgb(fill), st, op,
                           extra, s))

    def group(self, transform="", opacity=None, clip=None, filt=None):
        a = ""
        if transform:
            a += ' transform="%s"' % transform
        if opacity is not None:
            a += ' opacity="%s"' % fmt(opacity)
        if clip:
            a += ' clip-path="%s"' % clip
        if filt:
            a += ' filter="%s"' % filt
        self.body.append("<g%s>" % a)
        return _Closer(self)

    def render(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs>%s</svg>\n' % (self.w, self.h, self.w, self.h, "".join(self.defs), "".join(self.body)))


class _Closer:
    def __init__(self, svg):
        self.svg = svg

    def __enter__(self):
        return self.svg

    def __exit__(self, *exc):
        self.svg.body.append("</g>")


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


class Rng:
    """A small deterministic generator so every build draws the same crowd and stars."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        self.s ^= (self.s << 13) & 0xFFFFFFFF
        self.s ^= self.s >> 17
        self.s ^= (self.s << 5) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()

    def pick(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]
