#!/usr/bin/env python3
"""Builds the game's three skeletons, their atlases and page images at the three qualities.

    generate.py OUT_DIR

writes OUT_DIR/files/animations/{player,catch,unlock_particle}.json and
OUT_DIR/files/animations/{1,0.5,0.25}/<name>.atlas with their page PNGs. The player is written in
the 3.8 dialect with the older atlas layout, the effects in the 4.x dialect with the newer one, so
the package exercises both readers. Needs rsvg-convert and PIL."""

import io
import json
import math
import os
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
import rig as rigmod  # noqa: E402

QUALITIES = ("1", "0.5", "0.25")
PAGE_MAX = 640
PAD = 2


def rasterise(svg_text, w, h):
    png = subprocess.run(
        ["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png"],
        input=svg_text.encode(),
        stdout=subprocess.PIPE,
        check=True,
    ).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


# ----------------------------------------------------------------------------------------------
# The player


def player_images():
    imgs = {}
    for o in art.OUTFITS:
        imgs[f"{o}_helmet"] = ("helmet", art.helmet(o))
        imgs[f"{o}_torso"] = ("torso", art.torso(o))
        imgs[f"{o}_l_sholder"] = ("sholder", art.sholder(o, True))
        imgs[f"{o}_r_sholder"] = ("sholder", art.sholder(o, False))
        imgs[f"{o}_bottom"] = ("bottom", art.bottom(o))
        imgs[f"{o}_leg"] = ("leg", art.leg(o))
        imgs[f"{o}_foot"] = ("foot", art.foot(o))
    imgs["player_head"] = ("head", art.head())
    imgs["player_l_hand"] = ("hand", art.hand(True))
    imgs["player_r_hand"] = ("hand", art.hand(False))
    for i in range(len(art.BALLS)):
        imgs[f"ball_{i}"] = ("ball", art.ball(i))
    return {name: (art.SIZES[kind], svg) for name, (kind, svg) in imgs.items()}


# Bones every player animation keys, so any change of animation hands them over cleanly. The aim
# bone "controller" is left out of the pass animations: the game turns it while the player aims.
POSE_BONES = ["root", "hip", "torso", "head", "controller", "arm_r", "hand_r", "arm_l", "hand_l", "leg_r",
              "foot_r", "leg_l", "foot_l"]
PASS_BONES = [b for b in POSE_BONES if b != "controller"]

SOLID, CLEAR = "ffffffff", "ffffff00"
LEG = 198.0
LEG_SPLAY = 6.0  # degrees each leg stands off the vertical in the setup pose


def planted(dy, lean=0.0):
    """Hip lowered by dy (negative: down) with both feet left on the ground: the legs splay."""
    drop = LEG * math.cos(math.radians(LEG_SPLAY)) + dy
    splay = math.degrees(math.acos(max(-1.0, min(1.0, drop / LEG)))) - LEG_SPLAY
    return {"hip": {"r": 0, "y": dy}, "leg_r": splay, "foot_r": -splay, "leg_l": -splay, "foot_l": splay,
            "torso": lean}


def pose(*parts, **bones):
    out = {}
    for p in parts:
        for k, v in p.items():
            out[k] = dict(v) if isinstance(v, dict) else v
    for k, v in bones.items():
        out[k] = v
    return out


def facing_left(p):
    """The same pose mirrored: receivers look back toward the thrower."""
    p = dict(p)
    root = dict(p.get("root", {})) if isinstance(p.get("root"), dict) else {"r": p.get("root", 0.0)}
    root["sx"] = -1.0
    p["root"] = root
    return p


def lefts(keys):
    return [(t, facing_left(p), c) for t, p, c in keys]


def build_player():
    r = rigmod.Rig("player")
    r.bone("root", None)
    r.bone("hip", "root", 0, LEG + 20)
    r.bone("torso", "hip", 12, 0, 90, 150)
    r.bone("head", "torso", 150, 0, 0, 60)
    r.bone("controller", "torso", 136, 0, 0)
    r.bone("arm_r", "controller", 0, 0, -170, 96)
    r.bone("hand_r", "arm_r", 96, 0, 90, 64)
    r.bone("football2", "hand_r", 58, 4, -10)
    r.bone("arm_l", "torso", 136, 4, 175, 96)
    r.bone("hand_l", "arm_l", 96, 0, 15, 64)
    r.bone("leg_r", "hip", 8, 0, -90 + LEG_SPLAY, LEG)
    r.bone("foot_r", "leg_r", LEG, 0, 90 - LEG_SPLAY)
    r.bone("leg_l", "hip", -8, 0, -90 - LEG_SPLAY, LEG)
    r.bone("foot_l", "leg_l", LEG, 0, 90 + LEG_SPLAY)
    r.bone("football", "root", 100, 34, 0)

    far = "c4c4c4ff"  # the far leg sits in shadow; its pieces are the near leg's images
    order = [
        ("images/l-hand", "hand_l", "player_l_hand", SOLID),
        ("images/sholder_l", "arm_l", "teal_l_sholder", SOLID),
        ("images/leg-3", "leg_l", "teal_leg", far),
        ("images/foot2", "foot_l", "teal_foot", far),
        ("images/leg-2", "leg_r", "teal_leg", SOLID),
        ("images/foot", "foot_r", "teal_foot", SOLID),
        ("images/bottom", "hip", "teal_bottom", SOLID),
        ("images/torso", "torso", "teal_torso", SOLID),
        ("images/head", "head", "player_head", SOLID),
        ("images/helmet", "head", "teal_helmet", SOLID),
        ("images/sholder_r", "arm_r", "teal_r_sholder", SOLID),
        ("football2", "football2", "ball_0", SOLID),  # over the sleeve, under the glove
        ("images/r-hand", "hand_r", "player_r_hand", SOLID),
        ("football", "football", "ball_0", CLEAR),  # the ball on the tee shows only while kicking
    ]
    for slot, bone, att, colour in order:
        r.slot(slot, bone, att, colour)

    S = art.SIZES
    outfits = list(art.OUTFITS)

    def along_bone(bone, dist, size, slot, names):
        x, y, rot = r.world(bone)
        centre = r.along(bone, dist)
        for n in names:
            r.place(slot, n, size, centre, rot + 90)

    along_bone("leg_l", LEG / 2 + 2, S["leg"], "images/leg-3", [f"{o}_leg" for o in outfits])
    along_bone("leg_r", LEG / 2 + 2, S["leg"], "images/leg-2", [f"{o}_leg" for o in outfits])
    for slot, bone in (("images/foot2", "foot_l"), ("images/foot", "foot_r")):
        fx, fy, _ = r.world(bone)
        for o in outfits:
            r.place(slot, f"{o}_foot", S["foot"], (fx + 16, fy - 6), 0)
    hx, hy, _ = r.world("hip")
    for o in outfits:
        r.place("images/bottom", f"{o}_bottom", S["bottom"], (hx + 2, hy + 4), 0)
        r.place("images/torso", f"{o}_torso", S["torso"], (hx + 4, hy + 88), 0)
    kx, ky, _ = r.world("head")
    r.place("images/head", "player_head", S["head"], (kx + 10, ky + 36), 0)
    for o in outfits:
        r.place("images/helmet", f"{o}_helmet", S["helmet"], (kx + 4, ky + 52), 0)
    along_bone("arm_l", 40, S["sholder"], "images/sholder_l", [f"{o}_l_sholder" for o in outfits])
    along_bone("arm_r", 40, S["sholder"], "images/sholder_r", [f"{o}_r_sholder" for o in outfits])
    along_bone("hand_l", 34, S["hand"], "images/l-hand", ["player_l_hand"])
    along_bone("hand_r", 34, S["hand"], "images/r-hand", ["player_r_hand"])
    bx, by, _ = r.world("football2")
    gx, gy, _ = r.world("football")
    for i in range(len(art.BALLS)):
        r.place("football2", f"ball_{i}", S["ball"], (bx, by), 20)
        r.place("football", f"ball_{i}", S["ball"], (gx, gy), 62)

    for e in ("throw", "turn_start", "turn_end", "kick", "spawn", "ready"):
        r.events[e] = {}

    held = {"football2": [(0, SOLID)], "football": [(0, CLEAR)]}
    empty = {"football2": [(0, CLEAR)], "football": [(0, CLEAR)]}

    def anim(name, keys, slots, events=(), bones=POSE_BONES):
        r.animation(name, keys, bones, events, slots)

    # Idle with the ball, facing the field ahead: a ready bounce and three variants.
    anim("idle_with_ball_0", [(0, {}, "ease"), (0.5, planted(-9, -3), "ease"), (1.0, {}, "linear")], held)
    pump = pose(planted(-4), arm_r=34, hand_r=22)
    anim("idle_with_ball_1", [(0, {}, "ease"), (0.35, pump, "ease"), (0.7, planted(-8), "ease"), (1.05, pump, "ease"),
                              (1.4, {}, "linear")], held)
    anim("idle_with_ball_2", [(0, {}, "ease"), (0.4, pose(planted(-5, 5), head=12), "ease"),
                              (0.8, pose(planted(-8, -4), head=-10), "ease"), (1.2, pose(head=4), "ease"),
                              (1.6, {}, "linear")], held)
    point = pose(planted(-6, 4), arm_l=112, hand_l=18, head=6)
    anim("idle_with_ball_3", [(0, {}, "ease"), (0.45, point, "ease"), (0.8, point, "ease"), (1.2, {}, "linear")],
         held)

    # Idle without the ball, looking back toward the thrower.
    hands = pose(arm_r=22, hand_r=-40, arm_l=18, hand_l=-30)
    anim("idle_without_ball_0", lefts([(0, hands, "ease"), (0.5, pose(planted(-10, -5), hands), "ease"),
                                       (1.0, hands, "linear")]), empty)
    clap_open = pose(planted(-4), arm_r=62, hand_r=38, arm_l=84, hand_l=10)
    clap_shut = pose(planted(-8), arm_r=78, hand_r=20, arm_l=92, hand_l=4)
    anim("idle_without_ball_1", lefts([(0, hands, "ease"), (0.3, clap_open, "snap"), (0.45, clap_shut, "ease"),
                                       (0.65, clap_open, "snap"), (0.8, clap_shut, "ease"), (1.3, hands, "linear")]),
         empty)
    wave_a = pose(planted(-3, 3), arm_r=150, hand_r=30, head=8)
    wave_b = pose(planted(-3, 3), arm_r=150, hand_r=70, head=8)
    anim("idle_without_ball_2", lefts([(0, hands, "ease"), (0.3, wave_a, "ease"), (0.55, wave_b, "ease"),
                                       (0.8, wave_a, "ease"), (1.05, wave_b, "ease"), (1.4, hands, "linear")]), empty)

    # Outfit show-offs in the shop: a flex, a turn to show the back, a jump for the special ones.
    flex = pose(planted(-8, 4), arm_r=140, hand_r=110, arm_l=150, hand_l=110, head=8)
    anim("outfit_0", [(0, {}, "out"), (0.3, flex, "ease"), (0.6, pose(flex, torso=-2), "ease"), (1.0, {}, "linear")],
         empty)
    turn = lambda sx, dy: pose(planted(-6), root={"sx": sx, "y": dy}, arm_r=30, arm_l=-20)  # noqa: E731
    anim("outfit_1", [(0, {}, "ease"), (0.25, turn(0.05, 18), "in"), (0.5, turn(-1, 0), "ease"),
                      (0.75, turn(0.05, 18), "in"), (1.0, {}, "linear")], empty)
    crouch = planted(-22, -8)
    air = pose(root={"y": 70}, arm_r=165, hand_r=20, arm_l=170, hand_l=20, leg_r=28, foot_r=-10, leg_l=-28,
               foot_l=10, head=12)
    anim("outfit_2", [(0, {}, "ease"), (0.2, crouch, "out"), (0.5, air, "in"), (0.8, crouch, "ease"),
                      (1.2, {}, "linear")], empty)

    # The pass: wind-up, then a high or a low throw; "throw" is the moment the ball leaves the hand.
    # It leaves from the wind-up, behind the helmet where it showed while the player aimed, and the
    # arm whips through after it: a ball let go with the arm out in front starts its slow arc too
    # close to an opponent's hands to clear them and still drop into the next team-mate's.
    cocked = pose(planted(-6, 9), arm_r=-130, hand_r=-140, arm_l=105, head=6)
    cocked["leg_r"] = cocked["leg_r"] + 6
    anim("pass_ready", [(0, {}, "out"), (0.3, cocked, "linear")], held, bones=PASS_BONES)
    # After the 0.1 s mix into the wind-up, and held a little past it, so the hand is where the aim
    # showed it whichever frame the event lands in.
    let_go, swing = 0.12, 0.16
    for name, release, lean in (("pass_high", -215, -8), ("pass_low", -250, -16)):
        rel = pose(planted(-8, lean), arm_r=release, hand_r=-50, arm_l=40, head=-2)
        follow = pose(planted(-10, lean - 6), arm_r=release - 80, hand_r=-30, arm_l=-10, head=-6)
        rest = pose(planted(-4, -3), arm_r=-340, hand_r=-60, arm_l=0)
        anim(name, [(0, cocked, "linear"), (swing, cocked, "in"), (0.28, rel, "out"), (0.42, follow, "ease"),
                    (0.6, rest, "linear")],
             {"football2": [(0, SOLID), (let_go, CLEAR)], "football": [(0, CLEAR)]}, events=[(let_go, "throw")],
             bones=PASS_BONES)

    # Waiting for the ball, then the catches: chest, shoulder, high (jump) and top (big jump).
    ready = pose(planted(-8, 6), arm_r=110, hand_r=20, arm_l=120, hand_l=20, head=8)
    anim("catching_idle", lefts([(0, hands, "out"), (0.35, ready, "linear")]), empty)
    hug = pose(planted(-10, -6), arm_r=62, hand_r=92, arm_l=52, hand_l=90, head=-4)
    settle = pose(planted(-4, -2), arm_r=55, hand_r=95, arm_l=45, hand_l=88)

    def catch(name, reach, jump, duration=0.6, lean=0.0):
        air = pose(reach, root={"y": jump})
        if jump:
            air.update(leg_r=22, foot_r=-8, leg_l=-26, foot_l=12)
        land = 0.28 if jump < 60 else 0.38
        keys = [(0, ready, "out"), (0.12, air, "ease" if jump else "out"), (land, pose(hug, torso=lean), "ease"),
                (duration, settle, "linear")]
        if jump:
            keys.insert(2, (land - 0.06, pose(air, root={"y": jump * 0.5}), "in"))
        anim(name, lefts(keys), held)

    catch("catch_0", pose(ready, arm_r=70, hand_r=70, arm_l=60, hand_l=70), 0)
    catch("catch_0a", pose(planted(-14, -10), arm_r=40, hand_r=100, arm_l=30, hand_l=100, root={"x": -12}), 0,
          lean=-6)
    catch("catch_1", pose(ready, arm_r=95, hand_r=28, arm_l=102, hand_l=26, head=10), 0)
    catch("catch_1a", pose(ready, arm_r=100, hand_r=10, arm_l=10, hand_l=0, head=12), 0)
    catch("catch_2", pose(arm_r=160, hand_r=12, arm_l=165, hand_l=12, head=16, torso=6), 50, 0.7)
    catch("catch_2a", pose(planted(-2, 10), arm_r=168, hand_r=8, arm_l=150, hand_l=30, head=18), 18, 0.7)
    catch("catch_3", pose(arm_r=172, hand_r=6, arm_l=175, hand_l=6, head=20, torso=8), 110, 0.8)
    catch("catch_3a", pose(arm_r=176, hand_r=4, arm_l=40, hand_l=10, head=22, torso=16), 95, 0.8)

    # The opponent's catches: an interception, then a taunt.
    raise_ball = pose(planted(-3, 6), arm_r=165, hand_r=30, arm_l=40, hand_l=20, head=14)
    anim("enemy_catch", lefts([(0, ready, "out"), (0.15, hug, "ease"), (0.5, raise_ball, "ease"),
                               (0.9, raise_ball, "linear")]), held)
    spike_up = pose(planted(-2, 8), arm_r=170, hand_r=10, arm_l=-20, head=10)
    spike_down = pose(planted(-14, -14), arm_r=40, hand_r=-10, arm_l=-30, head=-10)
    anim("enemy_catch2", lefts([(0, ready, "out"), (0.15, hug, "ease"), (0.45, spike_up, "in"),
                                (0.6, spike_down, "ease"), (0.9, settle, "linear")]), held)
    leap = pose(arm_r=168, hand_r=8, arm_l=170, hand_l=8, head=16, root={"y": 80}, leg_r=24, leg_l=-24)
    anim("enemy_catch3", lefts([(0, ready, "out"), (0.2, leap, "ease"), (0.42, pose(hug, root={"y": 30}), "in"),
                                (0.55, hug, "ease"), (0.9, settle, "linear")]), held)
    sway_a = pose(planted(-6, 8), hug, hip={"r": 6, "y": -6}, arm_l=120, hand_l=40)
    sway_b = pose(planted(-6, -8), hug, hip={"r": -6, "y": -6}, arm_l=20, hand_l=-10)
    anim("enemy_catch4", lefts([(0, ready, "out"), (0.15, hug, "ease"), (0.35, sway_a, "ease"),
                                (0.55, sway_b, "ease"), (0.75, sway_a, "ease"), (1.0, settle, "linear")]), held)

    # The catcher turns round to face the field: the camera moves between "turn_start" and "turn_end".
    t_settle = facing_left(settle)
    mid = pose(planted(-2), hug, root={"sx": 0.05, "y": 14})
    anim("turn2", [(0, t_settle, "ease"), (0.15, facing_left(pose(planted(-10), hug)), "in"), (0.3, mid, "out"),
                   (0.45, pose(planted(-8), arm_r=30, hand_r=60), "ease"), (0.7, {}, "linear")], held,
         events=[(0.1, "turn_start"), (0.55, "turn_end")])

    # The kicker: a stance behind the ball on its tee, the charge, and the kick. "kick" is the
    # contact, "spawn" puts the next ball on the tee, "ready" re-arms the kicker: under a second.
    stance = pose(hip={"x": -20, "y": 0}, arm_r=14, hand_r=-30, arm_l=-12, hand_l=-20, torso=-4)
    stance_low = pose(stance, hip={"x": -20, "y": -6}, torso=-6)
    tee = {"football2": [(0, CLEAR)], "football": [(0, SOLID)]}
    anim("kick_IDLE", [(0, stance, "ease"), (0.6, stance_low, "ease"), (1.2, stance, "linear")], tee)
    wind = pose(hip={"x": -26, "y": -4}, torso=8, leg_r=-48, foot_r=30, leg_l=4, arm_r=-40, hand_r=-20,
                arm_l=95, hand_l=10, head=4)
    anim("kick_charging", [(0, stance, "out"), (0.6, wind, "linear")], tee)
    strike = pose(hip={"x": -10, "y": 4}, torso=-10, leg_r=24, foot_r=-12, leg_l=-6, arm_r=70, hand_r=10,
                  arm_l=-30, head=-6)
    through = pose(hip={"x": 0, "y": 8}, torso=-14, leg_r=96, foot_r=-20, leg_l=-10, arm_r=110, hand_r=20,
                   arm_l=-50, head=-2)
    back = pose(hip={"x": -12, "y": 0}, torso=-6, leg_r=18, foot_r=-4, arm_r=30, hand_r=-10, arm_l=-20)
    anim("kick", [(0, wind, "snap"), (0.12, strike, "out"), (0.3, through, "ease"), (0.6, back, "ease"),
                  (0.95, stance, "linear"), (1.1, stance, "linear")],
         {"football2": [(0, CLEAR)], "football": [(0, SOLID), (0.12, CLEAR), (0.6, SOLID)]},
         events=[(0.12, "kick"), (0.6, "spawn"), (0.95, "ready")])

    r.centre_on_origin()
    return r


# ----------------------------------------------------------------------------------------------
# The effects


def radial(r, prefix, count, radius, phase, slot_att, size, blend="normal", spin=0.0):
    """`count` copies of an attachment on a circle: a pivot bone per copy turned to its angle, the
    copy's bone `radius` out along it. Returns the moving bones' names."""
    names = []
    for k in range(count):
        angle = phase + 360.0 * k / count
        r.bone(f"{prefix}{k}_dir", "root", 0, 0, angle)
        r.bone(f"{prefix}{k}", f"{prefix}{k}_dir", radius, 0, 0)
        r.slot(f"{prefix}{k}", f"{prefix}{k}", slot_att, blend=blend)
        r.place(f"{prefix}{k}", slot_att, size, r.world(f"{prefix}{k}")[:2], angle - 90 + spin)
        names.append(f"{prefix}{k}")
    return names


def build_catch():
    r = rigmod.Rig("catch")
    r.bone("root", None)
    r.bone("ring", "root")
    r.slot("ring", "ring", "hit_ring", blend="additive")
    r.place("ring", "hit_ring", (150, 150), (0, 0), 0)
    streaks = radial(r, "streak", 8, 64, 22.5, "hit_streak", (22, 46))
    stars = radial(r, "star", 4, 82, 0, "hit_star", (36, 36))
    keys = [
        (0, {"ring": {"sx": 0.2, "sy": 0.2}, **{s: {"x": -48, "sx": 0.4, "sy": 0.4} for s in streaks},
             **{s: {"x": -70, "r": 0, "sx": 0.3, "sy": 0.3} for s in stars}}, "out"),
        (0.3, {"ring": {"sx": 1.05, "sy": 1.05}, **{s: {"x": 10, "sx": 1.0, "sy": 1.0} for s in streaks},
               **{s: {"x": 6, "r": 140, "sx": 1.1, "sy": 1.1} for s in stars}}, "linear"),
        (0.45, {"ring": {"sx": 1.15, "sy": 1.15}, **{s: {"x": 18, "sx": 0.8, "sy": 0.8} for s in streaks},
                **{s: {"x": 12, "r": 180, "sx": 0.9, "sy": 0.9} for s in stars}}, "linear"),
    ]
    r.animation("hit", keys, ["ring"] + streaks + stars)
    fades = {s: [(0, "ffffffff", "in"), (0.2, "ffffffff", "in"), (0.45, "ffffff00", "linear")]
             for s in ["ring"] + streaks + stars}
    r.centre_on_origin()
    images = {
        "hit_ring": ((150, 150), art.ring(150, "#ffda3e")),
        "hit_streak": ((22, 46), art.streak(22, 46, "#ffda3e")),
        "hit_star": ((36, 36), art.star(36, "#ffda3e")),
    }
    return r, fades, images, "hit"


def build_unlock():
    r = rigmod.Rig("unlock_particle")
    r.bone("root", None)
    r.bone("glow", "root")
    r.slot("glow", "glow", "unlock_glow", blend="additive")
    r.place("glow", "unlock_glow", (120, 120), (0, 0), 0)
    sparkles = radial(r, "sparkle", 10, 84, 0, "unlock_sparkle", (34, 34), blend="additive")
    colours = ["unlock_confetti_teal", "unlock_confetti_gold", "unlock_confetti_white", "unlock_confetti_dark"]
    confetti = []
    for k in range(8):
        angle = 15 + 45.0 * k
        name = f"confetti{k}"
        r.bone(f"{name}_dir", "root", 0, 0, angle)
        r.bone(name, f"{name}_dir", 104, 0, 0)
        att = colours[k % 4]
        r.slot(name, name, att)
        for c in colours:
            r.place(name, c, (16, 24), r.world(name)[:2], angle)
        confetti.append(name)
    keys = [
        (0, {"glow": {"sx": 0.3, "sy": 0.3}, **{s: {"x": -80, "r": 0, "sx": 0.4, "sy": 0.4} for s in sparkles},
             **{c: {"x": -100, "r": 0} for c in confetti}}, "out"),
        (0.35, {"glow": {"sx": 1.2, "sy": 1.2}, **{s: {"x": -6, "r": 120, "sx": 1.0, "sy": 1.0} for s in sparkles},
                **{c: {"x": -20, "r": 200} for c in confetti}}, "out"),
        (0.9, {"glow": {"sx": 1.5, "sy": 1.5}, **{s: {"x": 10, "r": 200, "sx": 0.5, "sy": 0.5} for s in sparkles},
               **{c: {"x": 8, "r": 420} for c in confetti}}, "linear"),
    ]
    r.animation("unlock_particle", keys, ["glow"] + sparkles + confetti)
    fades = {"glow": [(0, "ffffffff", "linear"), (0.25, "ffffffff", "in"), (0.7, "ffffff00", "linear")]}
    for s in sparkles + confetti:
        fades[s] = [(0, "ffffffff", "linear"), (0.45, "ffffffff", "in"), (0.9, "ffffff00", "linear")]
    r.centre_on_origin()
    images = {
        "unlock_glow": ((120, 120), art.glow(120, "#ffda3e")),
        "unlock_sparkle": ((34, 34), art.star(34, "#fff6c8", points=4, inner=0.3)),
        "unlock_confetti_teal": ((16, 24), art.confetti("#294f51")),
        "unlock_confetti_gold": ((16, 24), art.confetti("#ffda3e")),
        "unlock_confetti_white": ((16, 24), art.confetti("#ffffff")),
        "unlock_confetti_dark": ((16, 24), art.confetti("#023234")),
    }
    return r, fades, images, "unlock_particle"


# ----------------------------------------------------------------------------------------------
# Atlas packing


def pack(images, quality, page_base):
    """Shelf-packs trimmed images into pages. Tall narrow images are stored turned 90 degrees
    counter-clockwise. Returns (pages: [(file, Image)], regions: [dict])."""
    q = float(quality)
    items = []
    for name, img in images.items():
        w0, h0 = max(1, round(img.width * q)), max(1, round(img.height * q))
        scaled = img.resize((w0, h0), Image.LANCZOS) if q != 1.0 else img
        box = scaled.getchannel("A").getbbox() or (0, 0, 1, 1)
        trimmed = scaled.crop(box)
        rotate = trimmed.height > 1.6 * trimmed.width
        stored = trimmed.rotate(90, expand=True) if rotate else trimmed
        items.append({"name": name, "img": stored, "w": trimmed.width, "h": trimmed.height, "rotate": rotate,
                      "ox": box[0], "oy": h0 - box[3], "ow": w0, "oh": h0})
    items.sort(key=lambda it: (-it["img"].height, it["name"]))
    pages, placed = [], []
    x = y = shelf = 0
    current = []
    for it in items:
        w, h = it["img"].size
        if x + w + PAD > PAGE_MAX:
            x, y, shelf = 0, y + shelf + PAD, 0
        if y + h + PAD > PAGE_MAX:
            pages.append(current)
            current, x, y, shelf = [], 0, 0, 0
        it["x"], it["y"] = x + PAD, y + PAD
        current.append(it)
        x += w + PAD
        shelf = max(shelf, h)
    pages.append(current)
    out_pages = []
    for i, page in enumerate(pages):
        pw = max(it["x"] + it["img"].width for it in page) + PAD
        ph = max(it["y"] + it["img"].height for it in page) + PAD
        pw, ph = (pw + 3) // 4 * 4, (ph + 3) // 4 * 4
        sheet = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
        for it in page:
            sheet.paste(it["img"], (it["x"], it["y"]))
            it["page"] = i
        fname = f"{page_base}.png" if i == 0 else f"{page_base}{i + 1}.png"
        out_pages.append((fname, sheet))
        placed += page
    return out_pages, placed


def atlas_text(pages, regions, newer):
    lines = []
    for i, (fname, sheet) in enumerate(pages):
        if newer:
            lines += [fname, f"size:{sheet.width},{sheet.height}", "filter:Linear,Linear"]
        else:
            lines += ["", fname, f"size: {sheet.width},{sheet.height}", "format: RGBA8888",
                      "filter: Linear,Linear", "repeat: none"]
        for it in sorted((r for r in regions if r["page"] == i), key=lambda r: r["name"]):
            if newer:
                lines.append(it["name"])
                if it["rotate"]:
                    lines.append("rotate:90")
                lines.append(f"bounds:{it['x']},{it['y']},{it['w']},{it['h']}")
                if (it["ox"], it["oy"], it["ow"], it["oh"]) != (0, 0, it["w"], it["h"]):
                    lines.append(f"offsets:{it['ox']},{it['oy']},{it['ow']},{it['oh']}")
            else:
                lines += [it["name"], f"  rotate: {'true' if it['rotate'] else 'false'}",
                          f"  xy: {it['x']}, {it['y']}", f"  size: {it['w']}, {it['h']}",
                          f"  orig: {it['ow']}, {it['oh']}", f"  offset: {it['ox']}, {it['oy']}", "  index: -1"]
        if newer:
            lines.append("")
    return "\n".join(lines).lstrip("\n") + "\n"


def emit(out_dir, name, doc, images, newer):
    base = os.path.join(out_dir, "files", "animations")
    os.makedirs(base, exist_ok=True)
    with open(os.path.join(base, f"{name}.json"), "w") as f:
        json.dump(doc, f, indent=1, sort_keys=False)
        f.write("\n")
    rastered = {n: rasterise(svg, *size) for n, (size, svg) in images.items()}
    for q in QUALITIES:
        qdir = os.path.join(base, q)
        os.makedirs(qdir, exist_ok=True)
        pages, regions = pack(rastered, q, name)
        for fname, sheet in pages:
            sheet.save(os.path.join(qdir, fname), optimize=True)
        with open(os.path.join(qdir, f"{name}.atlas"), "w") as f:
            f.write(atlas_text(pages, regions, newer))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    player = build_player()
    emit(out, "player", rigmod.write(player, "3.8"), player_images(), newer=False)
    for build in (build_catch, build_unlock):
        r, fades, images, anim_name = build()
        doc = rigmod.write(r, "4.1")
        rigmod.write_fades(r, doc["animations"][anim_name], fades, new=True)
        emit(out, r.name, doc, images, newer=True)
    x, y, w, h = player.setup_bounds()
    print(f"player setup bounds {w:.1f} x {h:.1f} (height / width {h / w:.2f})")


if __name__ == "__main__":
    main()
