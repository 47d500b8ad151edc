"""A small rig model: bones with a setup pose, slots with attachments placed in world space, and
animations written as key poses (offsets from the setup pose). Writes the skeleton JSON in either
the 3.8 or the 4.x dialect, and measures setup bounds the way the runtime does."""

import math


def _rot(deg):
    r = math.radians(deg)
    return math.cos(r), math.sin(r)


class Bone:
    def __init__(self, name, parent, x, y, rotation, length=0.0):
        self.name, self.parent, self.x, self.y, self.rotation, self.length = name, parent, x, y, rotation, length


class Rig:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.by_name = {}
        self.slots = []  # dicts: name, bone, attachment, color, blend
        self.attachments = {}  # slot -> {name: dict}
        self.events = {}
        self.animations = {}

    # --- setup pose -------------------------------------------------------------------------
    def bone(self, name, parent, x=0.0, y=0.0, rotation=0.0, length=0.0):
        b = Bone(name, parent, x, y, rotation, length)
        self.bones.append(b)
        self.by_name[name] = b
        return b

    def world(self, name):
        """World (x, y, rotation) of a bone in the setup pose (setup scales are all 1)."""
        b = self.by_name[name]
        if b.parent is None:
            return b.x, b.y, b.rotation
        px, py, pr = self.world(b.parent)
        c, s = _rot(pr)
        return px + c * b.x - s * b.y, py + s * b.x + c * b.y, pr + b.rotation

    def along(self, bone, distance, side=0.0):
        """World point `distance` along the bone's axis (and `side` across it)."""
        x, y, r = self.world(bone)
        c, s = _rot(r)
        return x + c * distance - s * side, y + s * distance + c * side

    def slot(self, name, bone, attachment=None, color="ffffffff", blend="normal"):
        self.slots.append({"name": name, "bone": bone, "attachment": attachment, "color": color, "blend": blend})
        self.attachments.setdefault(name, {})

    def place(self, slot, name, size, centre, rotation, path=None):
        """Attach a region so its centre sits at world `centre`, turned `rotation` degrees in the world."""
        bone = next(s["bone"] for s in self.slots if s["name"] == slot)
        bx, by, br = self.world(bone)
        c, s = _rot(-br)
        dx, dy = centre[0] - bx, centre[1] - by
        att = {
            "x": round(c * dx - s * dy, 2),
            "y": round(s * dx + c * dy, 2),
            "rotation": round(rotation - br, 2),
            "width": size[0],
            "height": size[1],
        }
        if path:
            att["path"] = path
        self.attachments[slot][name] = att

    def setup_bounds(self):
        xs, ys = [], []
        for s in self.slots:
            if not s["attachment"] or s["color"][6:8] == "00":
                continue
            a = self.attachments[s["name"]][s["attachment"]]
            bx, by, br = self.world(s["bone"])
            w, h = a["width"], a["height"]
            for cx, cy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
                c, sn = _rot(a["rotation"])
                lx, ly = c * cx - sn * cy + a["x"], sn * cx + c * cy + a["y"]
                c, sn = _rot(br)
                xs.append(bx + c * lx - sn * ly)
                ys.append(by + sn * lx + c * ly)
        return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)

    def centre_on_origin(self):
        """Moves the root so the setup bounds are centred on (0, 0): the skeleton node is placed at
        the centre of the box that carries it."""
        x, y, w, h = self.setup_bounds()
        root = self.bones[0]
        root.x -= x + w / 2
        root.y -= y + h / 2
        return self.setup_bounds()

    # --- animation ----------------------------------------------------------------------------
    def animation(self, name, keys, bones, events=(), slots=None):
        """keys: [(time, pose, curve)] where pose maps bone -> rotation offset, or a dict with any of
        "r", "x", "y", "sx", "sy". Every listed bone is keyed on every key (missing: setup pose), so a
        change into this animation always hands every such bone over cleanly. slots: slot ->
        [(time, rgba hex)] held (stepped) until the next key."""
        self.animations[name] = {"keys": keys, "bones": bones, "events": list(events), "slots": slots or {}}


CURVES = {
    "linear": None,
    "stepped": "stepped",
    "ease": (0.25, 0.0, 0.75, 1.0),
    "out": (0.0, 0.0, 0.58, 1.0),
    "in": (0.42, 0.0, 1.0, 1.0),
    "snap": (0.1, 0.6, 0.3, 1.0),
}


def _channel(pose, bone, key):
    v = pose.get(bone, 0.0)
    if not isinstance(v, dict):
        v = {"r": v}
    default = 1.0 if key in ("sx", "sy") else 0.0
    return float(v.get(key, default))


def _curve_38(key, curve):
    c = CURVES[curve]
    if c is None:
        return
    if c == "stepped":
        key["curve"] = "stepped"
        return
    key["curve"], key["c2"], key["c3"], key["c4"] = c


def _curve_4x(curve, t0, t1, values0, values1):
    c = CURVES[curve]
    if c is None:
        return None
    if c == "stepped":
        return "stepped"
    out = []
    for v0, v1 in zip(values0, values1):
        out += [
            round(t0 + c[0] * (t1 - t0), 4),
            round(v0 + c[1] * (v1 - v0), 4),
            round(t0 + c[2] * (t1 - t0), 4),
            round(v0 + c[3] * (v1 - v0), 4),
        ]
    return out


def _r(v):
    return round(v, 3)


def write(rig, dialect):
    """The skeleton as a JSON-ready dict; dialect "3.8" or "4.1"."""
    new = dialect.startswith("4")
    doc = {"skeleton": {"spine": "4.1.24" if new else "3.8.99", "fps": 30}}
    x, y, w, h = rig.setup_bounds()
    doc["skeleton"].update({"x": _r(x), "y": _r(y), "width": _r(w), "height": _r(h)})
    bones = []
    for b in rig.bones:
        d = {"name": b.name}
        if b.parent:
            d["parent"] = b.parent
        for k, v in (("length", b.length), ("x", b.x), ("y", b.y), ("rotation", b.rotation)):
            if v:
                d[k] = _r(v)
        bones.append(d)
    doc["bones"] = bones
    slots = []
    for s in rig.slots:
        d = {"name": s["name"], "bone": s["bone"]}
        if s["color"] != "ffffffff":
            d["color"] = s["color"]
        if s["attachment"]:
            d["attachment"] = s["attachment"]
        if s["blend"] != "normal":
            d["blend"] = s["blend"]
        slots.append(d)
    doc["slots"] = slots
    doc["skins"] = [{"name": "default", "attachments": {k: v for k, v in rig.attachments.items() if v}}]
    if rig.events:
        doc["events"] = rig.events
    anims = {}
    for name, a in rig.animations.items():
        anims[name] = _write_animation(a, new)
    doc["animations"] = anims
    return doc


def _write_animation(a, new):
    keys = a["keys"]
    out = {}
    bones = {}
    for bone in a["bones"]:
        tl = {}
        used = set()
        for _, pose, _ in keys:
            v = pose.get(bone, 0.0)
            used |= set(v.keys()) if isinstance(v, dict) else {"r"}
        channels = [("rotate", ("r",))]
        if used & {"x", "y"} or bone in a.get("translate", ()):
            channels.append(("translate", ("x", "y")))
        if used & {"sx", "sy"}:
            channels.append(("scale", ("sx", "sy")))
        for tname, chans in channels:
            arr = []
            for i, (t, pose, curve) in enumerate(keys):
                vals = [_channel(pose, bone, c) for c in chans]
                k = {"time": _r(t)} if t else {}
                if tname == "rotate":
                    k["value" if new else "angle"] = _r(vals[0])
                else:
                    k["x"], k["y"] = _r(vals[0]), _r(vals[1])
                if i + 1 < len(keys):
                    if new:
                        t1, pose1, _ = keys[i + 1]
                        c = _curve_4x(curve, t, t1, vals, [_channel(pose1, bone, ch) for ch in chans])
                        if c is not None:
                            k["curve"] = c
                    else:
                        _curve_38(k, curve)
                arr.append(k)
            tl[tname] = arr
        bones[bone] = tl
    out["bones"] = bones
    if a["slots"]:
        slots = {}
        for slot, skeys in a["slots"].items():
            arr = []
            for t, colour in skeys:
                k = {"time": _r(t)} if t else {}
                k["color"] = colour
                k["curve"] = "stepped" if len(colour) == 8 else None
                arr.append({kk: vv for kk, vv in k.items() if vv is not None})
            slots[slot] = {("rgba" if new else "color"): arr}
        out["slots"] = slots
    if a["events"]:
        out["events"] = [{"time": _r(t), "name": n} if t else {"name": n} for t, n in a["events"]]
    return out


def write_fades(rig, anim, slot_keys, new):
    """Smooth colour keys (not stepped) for effect skeletons: slot -> [(time, rgba, curve)]."""
    slots = {}
    for slot, skeys in slot_keys.items():
        arr = []
        for i, (t, colour, curve) in enumerate(skeys):
            k = {"time": _r(t)} if t else {}
            k["color"] = colour
            if i + 1 < len(skeys):
                t1, colour1, _ = skeys[i + 1]
                if new:
                    v0 = [int(colour[j : j + 2], 16) / 255 for j in (0, 2, 4, 6)]
                    v1 = [int(colour1[j : j + 2], 16) / 255 for j in (0, 2, 4, 6)]
                    c = _curve_4x(curve, t, t1, v0, v1)
                    if c is not None:
                        k["curve"] = c
                else:
                    _curve_38(k, curve)
            arr.append(k)
        slots[slot] = {("rgba" if new else "color"): arr}
    anim["slots"] = slots
