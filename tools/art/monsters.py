"""The six monsters. They walk left (-x); the root is at the feet."""
from artlib import *
from plants import OW, eyes, add_eyes, clean

SHADOW = "#00000048"


def shadow(f, rx=0.22, bone="root"):
    f.slot("shadow", bone, [ellipse((0, 0), rx, rx * 0.2, fill=SHADOW, seg=24)])


def limb(length, w0, w1, col, ink, foot=None):
    """A tapered limb hanging down from its joint at (0, 0)."""
    pts = [(-w0 / 2, 0), (w0 / 2, 0), (w1 / 2, -length), (-w1 / 2, -length)]
    out = [poly(pts, grad=(shade(col, 0.1), shade(col, -0.2)), outline=ink, ow=OW),
           circle((0, 0), w0 / 2, fill=shade(col, 0.05), outline=ink, ow=OW, seg=16)]
    if foot:
        out += foot
    return out


def biped_anims(f, *, idle=1.0, walk=0.9, stride=24, dip=0.03, attack=1.0, hit=0.5, swing="arm_f",
                wind=-60, strike=80, lean=8, death=1.0, arm_swing=18, legs=("leg_f", "leg_b"),
                arms=("arm_f", "arm_b"), body="body", head="head", hips="hips", extra_idle=None,
                extra_walk=None, extra_attack=None, attack_slots=None, fly=False):
    # Idle: the chest breathes, the head nods, the arms hang and sway.
    ib = {body: {"scale": breathe(idle, 0.03)},
          head: {"rotate": rot_keys(wave(idle, 3, 0.1))}}
    for i, a in enumerate(arms):
        ib[a] = {"rotate": rot_keys(wave(idle, 4, 0.2 + 0.5 * i))}
    if fly:
        ib[hips] = {"translate": bob(idle, 0.03)}
    f.anim("idle", idle, bones=merge(ib, extra_idle or {}), slots=None)
    # Walk: legs alternate, the hips dip twice a cycle, the arms counter-swing.
    wb = {}
    if legs:
        wb[legs[0]] = {"rotate": rot_keys(wave(walk, stride))}
        wb[legs[1]] = {"rotate": rot_keys(wave(walk, stride, 0.5))}
    half = [(t, -abs(v)) for t, v in wave(walk, dip, 0.0, n=8)]
    wb[hips] = {"translate": xy_keys([(t, 0, v + dip * 0.5) for t, v in half])}
    wb[body] = {"rotate": rot_keys([(t, lean * 0.5 + v) for t, v in wave(walk, 2, 0.25)])}
    for i, a in enumerate(arms):
        wb[a] = {"rotate": rot_keys(wave(walk, arm_swing, 0.5 if i == 0 else 0.0))}
    f.anim("walk", walk, bones=merge(wb, extra_walk or {}),
           events=[{"time": 0, "name": "step"}, {"time": R(walk / 2), "name": "step"}])
    # Attack: wind up, strike at the hit fraction, recover.
    t = attack * hit
    ab = {swing: {"rotate": rot_keys([(0, 0), (t - 0.25, wind), (t - 0.05, wind * 1.1), (t + 0.05, strike),
                                      (t + 0.25, strike * 0.8), (attack, 0)])},
          body: {"rotate": rot_keys([(0, 0), (t - 0.1, -lean), (t + 0.05, lean * 1.5), (attack, 0)]),
                 "translate": xy_keys([(0, 0, 0), (t - 0.1, 0.03, 0), (t + 0.05, -0.05, 0), (attack, 0, 0)])}}
    f.anim("attack", attack, bones=merge(ab, extra_attack or {}), slots=attack_slots,
           events=[{"time": R(t), "name": "hit"}])
    # Death: buckle, topple backwards (to the right), flatten and fade out.
    d = death
    db = {"fall": {"rotate": rot_keys([(0, 0), (0.15, 6), (0.5, -75), (0.6, -70), (d, -72)]),
                   "translate": xy_keys([(0, 0, 0), (0.15, -0.02, 0), (0.5, 0.12, 0.02), (d, 0.12, 0.0)]),
                   "scale": xy_keys([(0, 1, 1), (0.12, 1.08, 0.9), (0.5, 1, 1), (0.6, 0.95, 1.05), (d, 0.95, 1.0)])},
          head: {"rotate": rot_keys([(0, 0), (0.2, 15), (0.55, -20), (d, -10)])}}
    for a in arms:
        db[a] = {"rotate": rot_keys([(0, 0), (0.3, 40), (0.55, -30), (d, -20)])}
    f.anim("death", d, bones=db, slots=fade_slots(f, 0.45, d, d, 0.0, "#707070"))


def face_eyes(f, bone, x, y, r, gap, ink, brow=None, lid=0.0, glow=None):
    if glow:
        op = [ellipse((x - gap / 2, y), r, r * 0.7, fill=glow), ellipse((x + gap / 2, y), r * 0.9, r * 0.65, fill=glow),
              circle((x - gap / 2, y), r * 1.8, radial=(alpha(glow, 0.5), alpha(glow, 0)))]
        cl = [line([(x - gap / 2 - r, y), (x - gap / 2 + r, y)], OW * 1.2, ink),
              line([(x + gap / 2 - r, y), (x + gap / 2 + r, y)], OW * 1.2, ink)]
    else:
        op, cl = eyes(x, y, r=r, gap=gap, look=(-0.4, -0.05), ink=ink, brow=brow, lid=lid)
    add_eyes(f, bone, op, cl)


def blink_into(f, anim, period):
    f.anims[anim].setdefault("slots", {})["eyes"] = {"attachment": [
        {"time": 0, "name": "eyes_open"}, {"time": R(period * 0.75), "name": "eyes_closed"},
        {"time": R(period * 0.75 + 0.08), "name": "eyes_open"}]}


def death_eyes(f):
    f.anims["death"]["slots"]["eyes"] = merge(f.anims["death"]["slots"].get("eyes", {}),
                                              {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": 0.15, "name": "eyes_closed"}]})


# ---- the monsters ----------------------------------------------------------------------


def grub():
    """A low, long larva of banded segments: the flattest silhouette."""
    f = Figure("monsters/grub", "grub")
    ink = "#3a3010"
    c = "#e8e070"
    f.bone("root")
    f.bones[-1].update({"scaleX": 1.2, "scaleY": 1.2})
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.13)
    f.bone("body", "hips", 0.0, 0.0)
    f.bone("seg3", "body", 0.27, -0.02)
    f.bone("seg2", "body", 0.14, 0.0)
    f.bone("seg1", "body", 0.01, 0.02)
    f.bone("head", "body", -0.16, 0.05)
    f.bone("jaw", "head", -0.1, -0.05)
    shadow(f, 0.32)

    def seg(r, k):
        out = [circle((0, 0), r, grad=(shade(c, 0.2), shade(c, -0.25)), outline=ink, ow=OW)]
        out.append(line(arc(0, 0, r * 0.8, r * 0.98, 55, 125, 8), 0.03, "#9a7a24", a=0.8))
        out.append(ellipse((-r * 0.3, r * 0.45), r * 0.35, r * 0.18, rot=15, fill="#ffffff", a=0.35))
        for lx in (-r * 0.4, r * 0.3):  # little legs
            out.append(line([(lx, -r * 0.85), (lx - 0.02, -r - 0.05)], 0.022, ink))
        return out
    f.slot("seg3", "seg3", seg(0.075, 3) + [poly([(0.06, 0.02), (0.13, 0.05), (0.07, -0.03)], fill=c, outline=ink, ow=OW)])
    f.slot("seg2", "seg2", seg(0.1, 2))
    f.slot("seg1", "seg1", seg(0.12, 1))
    head = [circle((0, 0), 0.13, grad=("#f4ee90", "#c8b840"), outline=ink, ow=OW),
            line([(0.02, 0.12), (0.0, 0.2), (-0.04, 0.24)], 0.014, ink),
            line([(0.06, 0.11), (0.07, 0.2), (0.05, 0.25)], 0.014, ink),
            circle((-0.04, 0.24), 0.02, fill="#ff8a4a", outline=ink, ow=OW * 0.7),
            circle((0.05, 0.25), 0.02, fill="#ff8a4a", outline=ink, ow=OW * 0.7),
            ellipse((-0.02, -0.04), 0.03, 0.015, fill="#ff9a7a", a=0.6)]
    f.slot("head", "head", head)
    jaw_open = [poly([(0.02, 0.02), (-0.07, 0.05), (-0.05, 0.0)], fill="#6a4a18", outline=ink, ow=OW),
                poly([(0.02, -0.02), (-0.07, -0.07), (-0.04, -0.02)], fill="#6a4a18", outline=ink, ow=OW)]
    jaw_shut = [poly([(0.02, 0.02), (-0.06, 0.0), (0.0, -0.02)], fill="#6a4a18", outline=ink, ow=OW)]
    f.slot("jaw", "jaw", attachments={"jaw": jaw_shut, "jaw_open": jaw_open}, shown="jaw")
    face_eyes(f, "head", -0.03, 0.04, 0.032, 0.07, "#1a1408")
    # A crawl: each segment rises and falls after the one ahead of it.
    W = 1.0
    bones = {"hips": {"translate": xy_keys([(0, 0, 0), (W / 2, -0.015, 0), (W, 0, 0)])}}
    for i, b in enumerate(("head", "seg1", "seg2", "seg3")):
        bones[b] = {"translate": xy_keys([(t, 0, v) for t, v in wave(W, 0.025, -i * 0.18)])}
    bones["head"]["rotate"] = rot_keys(wave(W, 5, 0.1))
    f.anim("walk", W, bones=bones, events=[{"time": 0, "name": "step"}])
    I = 1.0
    f.anim("idle", I, bones={"body": {"scale": breathe(I, 0.04)}, "head": {"rotate": rot_keys(wave(I, 4))},
                             "seg1": {"scale": breathe(I, 0.03)}, "seg2": {"scale": xy_keys([(t, 1 + v * 0.6, 1 - v) for t, v in wave(I, 0.03, 0.4)])}})
    blink_into(f, "idle", I)
    A, hit = 0.9, 0.5
    t = A * hit
    f.anim("attack", A, bones={
        "head": {"translate": xy_keys([(0, 0, 0), (t - 0.2, 0.06, 0.07), (t, -0.08, -0.03), (t + 0.2, 0, 0), (A, 0, 0)]),
                 "rotate": rot_keys([(0, 0), (t - 0.2, -20), (t, 15), (A, 0)])},
        "seg1": {"translate": xy_keys([(0, 0, 0), (t - 0.2, 0.03, 0.03), (t, -0.04, 0), (A, 0, 0)])}},
        slots={"jaw": {"attachment": [{"time": 0, "name": "jaw"}, {"time": R(t - 0.2), "name": "jaw_open"}, {"time": R(t), "name": "jaw"}]}},
        events=[{"time": R(t), "name": "hit"}])
    D = 1.0
    f.anim("death", D, bones={
        "body": {"rotate": rot_keys([(0, 0), (0.3, 12), (0.6, 0)]),
                 "scale": xy_keys([(0, 1, 1), (0.2, 0.9, 1.2), (0.6, 1.15, 0.55), (D, 1.2, 0.45)])},
        "head": {"rotate": rot_keys([(0, 0), (0.3, 25), (0.6, -10)])}},
        slots=fade_slots(f, 0.45, D, D, 0.0, "#808080"))
    death_eyes(f)
    return f


def shieldbeetle():
    """An upright beetle behind a big round shield: the silhouette is the disc."""
    f = Figure("monsters/shieldbeetle", "shieldbeetle")
    ink = "#0e1e2a"
    shell = ("#3aa0b0", "#1a5a78")
    f.bone("root")
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.2)
    f.bone("leg_b", "hips", 0.05, 0.0)
    f.bone("leg_f", "hips", -0.04, 0.0)
    f.bone("body", "hips", 0, 0.0)
    f.bone("arm_b", "body", 0.08, 0.26)
    f.bone("head", "body", -0.06, 0.38)
    f.bone("arm_f", "body", -0.06, 0.24, -70)
    f.bone("shieldhand", "body", -0.38 + 0.0, 0.3)
    shadow(f, 0.24)
    foot = lambda: [ellipse((-0.03, -0.19), 0.05, 0.025, fill="#1a2a34", outline=ink, ow=OW)]
    f.slot("leg_b", "leg_b", limb(0.19, 0.05, 0.035, "#28404e", ink, foot()))
    f.slot("arm_b", "arm_b", limb(0.16, 0.04, 0.03, "#28404e", ink))
    # Domed carapace with a split line and spots: the pattern.
    body = [ellipse((0.04, 0.2), 0.16, 0.22, grad=shell, outline=ink, ow=OW),
            line([(0.02, 0.42), (0.08, 0.0)], 0.012, ink),
            ellipse((-0.02, 0.12), 0.1, 0.12, fill="#d8c890", outline=ink, ow=OW * 0.8),
            ellipse((0.0, 0.32), 0.05, 0.06, rot=-20, fill="#ffffff", a=0.3)]
    for (x, y) in ((0.1, 0.3), (0.14, 0.16), (0.08, 0.08)):
        body.append(circle((x, y), 0.025, fill="#0e3a4a"))
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", limb(0.19, 0.05, 0.035, "#30505e", ink, foot()))
    head = [circle((0, 0), 0.1, grad=shell, outline=ink, ow=OW),
            line([(-0.02, 0.08), (-0.08, 0.18), (-0.14, 0.19)], 0.014, ink),
            line([(0.03, 0.09), (0.0, 0.2), (-0.04, 0.23)], 0.014, ink),
            poly([(-0.08, -0.02), (-0.15, -0.05), (-0.08, -0.06)], fill="#d8c890", outline=ink, ow=OW * 0.8)]
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.04, 0.01, 0.028, 0.06, "#0a1418", brow=(-0.004, 0.012))
    f.slot("arm_f", "arm_f", limb(0.17, 0.045, 0.035, "#30505e", ink))

    # The shield: bark disc, iron rim and a leaf boss; cracks grow with damage.
    def shield(stage):
        wood = ("#c08850", "#7a4a22") if stage < 4 else ("#c89058", "#84522a")
        out = [circle((0, 0), 0.23, fill="#5a6470", outline=ink, ow=OW),
               circle((0, 0), 0.2, grad=wood, outline="#3a2410", ow=OW * 0.7)]
        for k in range(-2, 3):  # planks
            out.append(line([(k * 0.075, -0.19 + abs(k) * 0.02), (k * 0.075, 0.19 - abs(k) * 0.02)], 0.007, "#5a3414", a=0.7))
        for a in range(0, 360, 45):
            out.append(circle(rot_pts([(0.215, 0)], a)[0], 0.012, fill="#c8d0d8", outline=ink, ow=OW * 0.5, seg=10))
        out += [circle((0, 0), 0.07, grad=("#d8dee6", "#7a8490"), outline=ink, ow=OW),
                poly(leaf((0, -0.04), (0, 0.05), 0.05), fill="#4aa060", outline=ink, ow=OW * 0.5),
                ellipse((-0.08, 0.1), 0.06, 0.03, rot=30, fill="#ffffff", a=0.25)]
        cracks = [[(-0.02, 0.2), (0.02, 0.1), (-0.03, 0.04)],
                  [(0.19, -0.05), (0.1, -0.03), (0.07, -0.1), (0.02, -0.12)],
                  [(-0.18, -0.1), (-0.1, -0.06), (-0.08, 0.02), (-0.14, 0.08)],
                  [(0.05, -0.19), (0.06, -0.08), (0.14, 0.04), (0.12, 0.14)]]
        if stage < 4:
            for cpts in cracks[:stage + 1]:
                out.append(line(cpts, 0.016, "#1a0e06"))
                out.append(line([(x + 0.006, y - 0.006) for x, y in cpts], 0.006, "#e0b080", a=0.6))
        if stage >= 2 and stage < 4:  # a chipped rim
            out.append(poly([(0.16, 0.16), (0.22, 0.06), (0.12, 0.1)], fill="#2a1a0c"))
        if stage == 3:
            out.append(poly([(-0.2, -0.08), (-0.12, -0.2), (-0.08, -0.12)], fill="#2a1a0c"))
        return out
    atts = {"monster_0014_Layer-5": shield(4)}
    for i in range(4):
        atts["shield_%d" % i] = shield(i)
    f.slot("shield", "shieldhand", attachments=atts, shown="monster_0014_Layer-5")
    biped_anims(f, idle=1.0, walk=1.0, stride=22, attack=1.0, hit=0.5, swing="arm_f", wind=35, strike=-55,
                lean=6, arm_swing=8)
    # It bashes with the shield: push the shield hand forward at the hit.
    f.anims["attack"]["bones"]["shieldhand"] = {"translate": xy_keys([(0, 0, 0), (0.3, 0.05, 0), (0.5, -0.1, 0.02), (0.7, -0.05, 0), (1.0, 0, 0)])}
    blink_into(f, "idle", 1.0)
    death_eyes(f)
    return f


def brute():
    """A hulking brute with a log club: the widest shoulders, the club raised."""
    f = Figure("monsters/brute", "brute")
    ink = "#2a1a0a"
    skin = ("#d89a68", "#9a5a38")
    f.bone("root")
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.24)
    f.bone("leg_b", "hips", 0.08, 0.0)
    f.bone("leg_f", "hips", -0.08, 0.0)
    f.bone("body", "hips", 0, 0.0)
    f.bone("arm_b", "body", 0.16, 0.36)
    f.bone("head", "body", -0.08, 0.46)
    f.bone("arm_f", "body", -0.14, 0.36, -20)
    f.bone("hand", "arm_f", 0.0, -0.22)
    f.bone("grip", "hand", 0, 0, 143)
    f.bone("weapon", "grip", 0.3, 0)  # the club head: what the weapon hit box follows
    shadow(f, 0.3)
    foot = [ellipse((-0.04, -0.22), 0.08, 0.035, fill="#4a3418", outline=ink, ow=OW)]
    f.slot("leg_b", "leg_b", limb(0.22, 0.1, 0.08, "#5a4a2a", ink, foot))
    f.slot("arm_b", "arm_b", limb(0.22, 0.1, 0.08, skin[1], ink, [circle((0, -0.24), 0.06, fill=skin[1], outline=ink, ow=OW)]))
    body = [poly([(-0.1, 0.47), (0.12, 0.47)] + arc(0.02, 0.2, 0.22, 0.27, 50, -90, 10) + arc(-0.02, 0.17, 0.22, 0.24, 270, 130, 10),
                 grad=skin, outline=ink, ow=OW),
            poly([(-0.02, 0.47), (0.13, 0.46), (0.2, 0.3), (0.22, 0.06), (0.06, 0.04), (0.02, 0.3)], grad=("#6a4a30", "#4a3020"), outline=ink, ow=OW),
            ellipse((-0.07, 0.16), 0.13, 0.13, fill="#f0c090", outline=ink, ow=OW * 0.7),
            poly([(-0.2, 0.04), (0.2, 0.04), (0.18, -0.06), (-0.18, -0.06)], grad=("#7a5030", "#5a3820"), outline=ink, ow=OW),
            rect(-0.05, -0.05, 0.08, 0.08, 0.01, fill="#d0a040", outline=ink, ow=OW * 0.7)]
    for x in (-0.1, 0.05, 0.14):  # stitched scars: the pattern
        body.append(line([(x, 0.38), (x + 0.03, 0.28)], 0.01, "#5a3a1a"))
        body.append(line([(x - 0.01, 0.35), (x + 0.04, 0.345)], 0.008, "#5a3a1a"))
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", limb(0.22, 0.1, 0.08, "#64522e", ink, foot))
    head = [circle((0, 0), 0.11, grad=skin, outline=ink, ow=OW),
            poly([(-0.1, -0.04), (-0.06, -0.1), (0.04, -0.1), (0.06, -0.04)], fill="#a08a50", outline=ink, ow=OW * 0.8),
            poly([(-0.08, -0.06), (-0.1, 0.0), (-0.065, -0.05)], fill="#fff8e0", outline=ink, ow=OW * 0.5),
            poly([(0.0, -0.06), (0.0, 0.0), (0.025, -0.055)], fill="#fff8e0", outline=ink, ow=OW * 0.5),
            ellipse((0.09, 0.03), 0.025, 0.04, fill=skin[1], outline=ink, ow=OW * 0.8)]
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.04, 0.03, 0.022, 0.05, "#1a0e04", brow=(-0.012, 0.008))
    # A knotted log club.
    club = [poly([(-0.04, -0.035), (0.3, -0.08), (0.36, 0.0), (0.3, 0.08), (-0.04, 0.035)], grad=("#a06a38", "#603a18"), outline=ink, ow=OW),
            circle((0.22, 0.05), 0.02, fill="#603a18"), circle((0.28, -0.03), 0.018, fill="#603a18"),
            poly([(0.16, 0.05), (0.17, 0.1), (0.19, 0.055)], fill="#d8d0c0", outline=ink, ow=OW * 0.5),
            poly([(0.25, -0.06), (0.27, -0.11), (0.28, -0.06)], fill="#d8d0c0", outline=ink, ow=OW * 0.5),
            rect(-0.02, -0.035, 0.06, 0.07, 0.01, fill="#8a6040", outline=ink, ow=OW * 0.7)]
    f.slot("weapon", "grip", club)
    f.slot("arm_f", "arm_f", limb(0.22, 0.1, 0.08, skin[0], ink, [circle((0, -0.23), 0.065, fill=skin[0], outline=ink, ow=OW)]))
    biped_anims(f, idle=1.2, walk=1.1, stride=18, dip=0.035, attack=1.1, hit=0.5, swing="arm_f", wind=150, strike=-50, lean=10,
                arm_swing=8)
    from bosses import strike_anim
    strike_anim(f, "attack", 1.1, 0.5, -0.78, wind=60, body_lean=10)
    blink_into(f, "idle", 1.2)
    death_eyes(f)
    return f


def sprinter():
    """A lanky runner leaning far forward with a streaming scarf: the diagonal silhouette."""
    f = Figure("monsters/sprinter", "sprinter")
    ink = "#2a1020"
    skin = ("#f09a50", "#b8602a")
    f.bone("root")
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.3)
    f.bone("leg_b", "hips", 0.03, 0.0)
    f.bone("leg_f", "hips", -0.03, 0.0)
    f.bone("body", "hips", 0, 0.0, 22)
    f.bone("arm_b", "body", 0.02, 0.26)
    f.bone("scarf", "body", 0.02, 0.3)
    f.bone("head", "body", 0.0, 0.36, -15)
    f.bone("arm_f", "body", -0.02, 0.26)
    shadow(f, 0.2)
    shoe = lambda c: [poly([(-0.1, -0.29), (0.03, -0.29), (0.03, -0.25), (-0.06, -0.24)], fill=c, outline=ink, ow=OW)]
    f.slot("leg_b", "leg_b", limb(0.27, 0.05, 0.035, "#4a2a5a", ink, shoe("#7a3aa0")))
    f.slot("arm_b", "arm_b", limb(0.2, 0.035, 0.03, skin[1], ink))
    f.slot("scarf", "scarf", [poly([(0, 0.02), (0.28, 0.06), (0.34, 0.0), (0.22, -0.02), (0.28, -0.06), (0.0, -0.03)],
                                   grad=("#c050ff", "#7a20b0"), outline=ink, ow=OW),
                              line([(0.1, 0.03), (0.12, -0.02)], 0.012, "#ffd040"), line([(0.2, 0.04), (0.2, -0.01)], 0.012, "#ffd040")])
    body = [poly([(-0.07, 0.0), (0.07, 0.0), (0.08, 0.32), (-0.08, 0.32)], grad=("#7a3aa0", "#4a2068"), outline=ink, ow=OW),
            line([(-0.075, 0.16), (0.075, 0.16)], 0.03, "#ffd040"),
            line([(-0.078, 0.24), (0.078, 0.24)], 0.016, "#ffd040")]
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", limb(0.27, 0.05, 0.035, "#5a3470", ink, shoe("#9a4ac8")))
    head = [ellipse((0, 0.02), 0.085, 0.1, grad=skin, outline=ink, ow=OW),
            poly([(0.06, 0.06), (0.2, 0.14), (0.07, 0.0)], grad=skin, outline=ink, ow=OW),
            poly([(-0.03, 0.1), (-0.02, 0.17), (0.02, 0.11)], fill="#4a2a10"),
            poly([(0.01, 0.11), (0.05, 0.17), (0.06, 0.09)], fill="#4a2a10"),
            poly([(-0.085, -0.03), (-0.13, -0.05), (-0.07, -0.07)], fill=skin[0], outline=ink, ow=OW * 0.7),
            line(arc(-0.03, -0.05, 0.035, 0.02, 200, 330, 6), OW, ink)]
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.04, 0.03, 0.024, 0.05, "#1a0810", brow=(0.012, -0.004))
    f.slot("arm_f", "arm_f", limb(0.2, 0.035, 0.03, skin[0], ink))
    biped_anims(f, idle=0.9, walk=0.55, stride=40, dip=0.04, attack=0.8, hit=0.5, swing="arm_f", wind=50, strike=-80,
                lean=10, arm_swing=40, extra_walk={"scarf": {"rotate": rot_keys(wave(0.55, 10, 0.2))}},
                extra_idle={"scarf": {"rotate": rot_keys(wave(0.9, 6))}})
    blink_into(f, "idle", 0.9)
    death_eyes(f)
    return f


def mossgolem():
    """Stacked stones with moss caps: the blocky, square silhouette."""
    f = Figure("monsters/mossgolem", "mossgolem")
    ink = "#1a1e1a"
    stone = ("#9aa0a0", "#5a6064")
    moss = ("#7ac040", "#3a7a20")
    f.bone("root")
    f.bones[-1].update({"scaleX": 1.28, "scaleY": 1.28})
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.18)
    f.bone("leg_b", "hips", 0.09, 0.0)
    f.bone("leg_f", "hips", -0.08, 0.0)
    f.bone("body", "hips", 0, 0.0)
    f.bone("arm_b", "body", 0.2, 0.32)
    f.bone("head", "body", -0.02, 0.46)
    f.bone("arm_f", "body", -0.2, 0.32)
    shadow(f, 0.3)

    def block(x, y, w, h, mossy=True, r=0.03):
        out = [rect(x, y, w, h, r, grad=stone, outline=ink, ow=OW)]
        if mossy:
            pts = [(x + 0.005, y + h - 0.01), (x + w - 0.005, y + h - 0.01), (x + w - 0.005, y + h + 0.01)]
            n = 5
            for i in range(n, -1, -1):
                pts.append((x + w * i / n, y + h + 0.015 + (0.012 if i % 2 else -0.02)))
            out.append(poly(pts, grad=moss, outline="#1a3a10", ow=OW * 0.7))
        out.append(line([(x + w * 0.2, y + h * 0.3), (x + w * 0.45, y + h * 0.5)], 0.008, "#3a4044", a=0.8))
        return out
    f.slot("leg_b", "leg_b", block(-0.06, -0.18, 0.12, 0.16, False))
    f.slot("arm_b", "arm_b", block(-0.06, -0.26, 0.12, 0.14, False) + [circle((0, -0.03), 0.06, grad=stone, outline=ink, ow=OW)])
    body = block(-0.22, 0.0, 0.44, 0.4) + [poly([(-0.06, 0.2), (0.0, 0.3), (0.06, 0.2), (0.0, 0.1)], fill="#40e0d0", outline="#106060", ow=OW),
                                           circle((0, 0.2), 0.09, radial=("#80fff080", "#40e0d000"))]
    for (x, y) in ((-0.15, 0.08), (0.13, 0.3), (0.15, 0.1)):  # moss flecks
        body.append(ellipse((x, y), 0.03, 0.018, fill=moss[0], a=0.9))
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", block(-0.065, -0.18, 0.13, 0.16, False))
    f.slot("head", "head", block(-0.12, -0.04, 0.24, 0.18) + [poly([(0.02, 0.17), (0.05, 0.26), (0.07, 0.17)], fill="#9ad050", outline="#1a3a10", ow=OW * 0.6),
                                                             circle((0.05, 0.27), 0.025, fill="#ff90c0", outline="#6a1a40", ow=OW * 0.6)])
    face_eyes(f, "head", -0.05, 0.05, 0.026, 0.07, "#102020", glow="#60fff0")
    f.slot("arm_f", "arm_f", block(-0.065, -0.26, 0.13, 0.14, True) + [circle((0, -0.03), 0.065, grad=stone, outline=ink, ow=OW)])
    biped_anims(f, idle=1.3, walk=1.2, stride=14, dip=0.03, attack=1.1, hit=0.5, swing="arm_f", wind=-140, strike=-10, lean=6, arm_swing=10,
                extra_walk={"body": {"rotate": rot_keys(wave(1.2, 4))}})
    f.anims["attack"]["bones"]["arm_b"] = {"rotate": rot_keys([(0, 0), (0.3, -120), (0.55, -10), (1.1, 0)])}
    return f


def imp():
    """A small winged imp hovering above the ground: horns, wings and a tail."""
    f = Figure("monsters/imp", "imp")
    ink = "#2a0814"
    skin = ("#f04a6a", "#a01a3a")
    f.bone("root")
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.3)
    f.bone("body", "hips", 0, 0.0)
    f.bone("wing_b", "body", 0.05, 0.12, 10)
    f.bone("tail", "body", 0.08, -0.05)
    f.bone("arm_b", "body", 0.04, 0.06)
    f.bone("head", "body", -0.02, 0.14)
    f.bone("arm_f", "body", -0.06, 0.05)
    f.bone("wing_f", "body", 0.02, 0.1, -5)
    shadow(f, 0.14)

    def wing(s, col):
        pts = [(0, 0), (0.08 * s, 0.16), (0.2 * s, 0.2), (0.17 * s, 0.12), (0.23 * s, 0.08), (0.15 * s, 0.04), (0.18 * s, -0.02)]
        return [poly(pts, grad=col, outline=ink, ow=OW), line([(0, 0), (0.2 * s, 0.2)], 0.01, ink)]
    f.slot("wing_b", "wing_b", wing(1.0, ("#7a2a60", "#4a1038")))
    tail = bezier((0, 0), (0.12, -0.12), (0.2, 0.0), 8)
    f.slot("tail", "tail", [line(tail, 0.03, ink), line(tail, 0.018, skin[1]),
                            poly([(0.2, 0.0), (0.24, 0.05), (0.25, -0.03)], fill=skin[1], outline=ink, ow=OW)])
    f.slot("arm_b", "arm_b", limb(0.08, 0.03, 0.025, skin[1], ink))
    body = [ellipse((0, 0.02), 0.09, 0.1, grad=skin, outline=ink, ow=OW),
            ellipse((-0.02, 0.0), 0.05, 0.06, fill="#ffb0a0", a=0.8),
            line([(-0.04, -0.07), (-0.05, -0.13)], 0.025, ink), line([(0.03, -0.07), (0.04, -0.13)], 0.025, ink)]
    f.slot("body", "body", body)
    head = [circle((0, 0.04), 0.1, grad=skin, outline=ink, ow=OW),
            poly([(-0.06, 0.11), (-0.1, 0.22), (-0.02, 0.13)], grad=("#fff0d0", "#c8b080"), outline=ink, ow=OW),
            poly([(0.03, 0.13), (0.07, 0.24), (0.08, 0.1)], grad=("#fff0d0", "#c8b080"), outline=ink, ow=OW),
            poly([(0.08, 0.05), (0.15, 0.09), (0.09, 0.0)], fill=skin[0], outline=ink, ow=OW),
            poly(arc(-0.04, 0.0, 0.045, 0.03, 180, 360, 6), fill="#4a0818"),
            poly([(-0.07, 0.0), (-0.06, -0.02), (-0.05, 0.0)], fill="#ffffff"),
            poly([(-0.025, 0.0), (-0.015, -0.02), (-0.005, 0.0)], fill="#ffffff")]
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.04, 0.06, 0.026, 0.055, "#1a0208", brow=(-0.01, 0.012))
    f.slot("arm_f", "arm_f", limb(0.08, 0.03, 0.025, skin[0], ink))
    f.slot("wing_f", "wing_f", wing(1.0, ("#a03a80", "#6a1a50")))
    flap = lambda P, a: {"wing_f": {"rotate": rot_keys(wave(P, a, 0.0, n=6))}, "wing_b": {"rotate": rot_keys(wave(P / 2, a, 0.1, n=6) + [(P, 0)])},
                         "tail": {"rotate": rot_keys(wave(P, 10, 0.3))}}
    biped_anims(f, idle=0.8, walk=0.8, legs=(), dip=0.05, attack=0.9, hit=0.5, swing="arm_f", wind=60, strike=-70, lean=12,
                extra_idle=flap(0.4, 25), extra_walk=flap(0.4, 30), fly=True)
    # The back wing flaps twice per idle/walk cycle; rebuild it cleanly.
    for a in ("idle", "walk"):
        P = f.anims[a]["duration"]
        f.anims[a]["bones"]["wing_f"] = {"rotate": rot_keys([(t, 25 * math.sin(4 * math.pi * t / P)) for t in [P * i / 12 for i in range(13)]])}
        f.anims[a]["bones"]["wing_b"] = {"rotate": rot_keys([(t, 25 * math.sin(4 * math.pi * t / P + 0.6)) for t in [P * i / 12 for i in range(13)]])}
    f.anims["attack"]["bones"]["hips"] = {"translate": xy_keys([(0, 0, 0), (0.25, 0.06, 0.08), (0.45, -0.12, -0.06), (0.7, 0, 0), (0.9, 0, 0)])}
    f.anims["death"]["bones"]["hips"] = {"translate": xy_keys([(0, 0, 0), (0.5, 0, -0.22), (1.0, 0, -0.22)])}
    blink_into(f, "idle", 0.8)
    death_eyes(f)
    return f


ALL = [grub, shieldbeetle, brute, sprinter, mossgolem, imp]


def build(_figs=None):
    out = []
    for fn in ALL:
        f = fn()
        clean(f)
        f.write("monsters")
        out.append(f)
    return out
