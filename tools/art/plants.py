"""The twelve plants and the row-end cannon. They face right (+x); the root is at the feet."""
from artlib import *

OW = 0.014  # outline width of figure parts


def shadow(fig, rx=0.2):
    fig.slot("shadow", "root", [ellipse((0, 0.0), rx, rx * 0.22, fill="#00000040", seg=24)])


def mound(fig, w=0.17, col="#7a5232"):
    fig.slot("mound", "root", [
        poly(arc(0, 0, w, 0.06, 0, 180, 10) + [(-w, -0.012), (w, -0.012)], grad=(shade(col, 0.15), shade(col, -0.25)),
             outline=shade(col, -0.6), ow=OW),
        ellipse((-w * 0.4, 0.03), 0.03, 0.012, fill=shade(col, 0.3), a=0.7),
        ellipse((w * 0.45, 0.018), 0.022, 0.009, fill=shade(col, -0.35), a=0.8),
    ])


def stem_shapes(h, col, ink, w=0.04, bend=0.02):
    pts = bezier((0, 0), (bend, h * 0.5), (0, h), 8)
    return [line(pts, w + OW * 2, ink), line(pts, w, grad=(shade(col, 0.1), shade(col, -0.2))),
            line([(p[0] - w * 0.2, p[1]) for p in pts[1:-1]], w * 0.25, shade(col, 0.4), a=0.6)]


def leaf_shapes(length, width, col, ink, angle, bend=0.02, vein=True):
    tip = (length * math.cos(math.radians(angle)), length * math.sin(math.radians(angle)))
    out = [poly(leaf((0, 0), tip, width, bend), grad=(shade(col, 0.2), shade(col, -0.15)), outline=ink, ow=OW)]
    if vein:
        out.append(line(leaf_vein((0, 0), tip, bend), 0.008, shade(col, -0.35), a=0.8))
    return out


def eyes(x, y, r=0.032, gap=0.075, look=(0.3, 0.0), ink="#1a1a1a", brow=None, lid=0.0):
    """Two eyes looking towards +x; returns (open, closed) part shapes. brow = (dy back, dy front)
    of a brow line over each eye; lid covers the top of each eye by that fraction."""
    op, cl = [], []
    for i, ex in enumerate((x - gap / 2, x + gap / 2)):
        rr = r * (0.88 if i == 0 else 1.0)
        op.append(ellipse((ex, y), rr * 0.9, rr, fill="#ffffff", outline=ink, ow=OW * 0.8, seg=20))
        op.append(circle((ex + rr * look[0], y + rr * look[1]), rr * 0.55, fill=ink, seg=16))
        op.append(circle((ex + rr * look[0] + rr * 0.2, y + rr * 0.25), rr * 0.18, fill="#ffffff", seg=8))
        if lid:
            a0 = math.degrees(math.asin(max(-0.95, min(0.95, 1 - 2 * lid))))
            op.append(poly(arc(ex, y, rr * 0.98, rr * 1.06, a0, 180 - a0, 8), fill=shade(ink, 0.3)))
        cl.append(line(arc(ex, y + rr * 0.1, rr * 0.8, rr * 0.45, 200, 340, 6), OW * 1.2, ink))
        if brow:
            b = [(ex - rr, y + rr * 1.15 + brow[0]), (ex + rr, y + rr * 1.15 + brow[1])]
            op.append(line(b, OW * 1.4, ink))
            cl.append(line(b, OW * 1.4, ink))
    return op, cl


def add_eyes(fig, bone, open_, closed):
    fig.slot("eyes", bone, attachments={"eyes_open": open_, "eyes_closed": closed}, shown="eyes_open")


def blink(period):
    """Slot keys closing the eyes briefly near the end of the idle."""
    t = period * 0.82
    return {"eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": R(t), "name": "eyes_closed"},
                                    {"time": R(t + 0.08), "name": "eyes_open"}]}}


def flash_shapes(r=0.09, col="#fff6b0"):
    return [circle((r * 0.6, 0), r * 1.4, radial=(alpha(col, 0.75), alpha(col, 0)), seg=24),
            poly(star(r * 0.6, 0, r, r * 0.4, 5, 0), fill=col, a=0.95),
            circle((r * 0.6, 0), r * 0.35, fill="#ffffff")]


def idle_anim(fig, period=1.0, stem="stem", head="head", leaves=("leaf_l", "leaf_r"), amp=3.0,
              extra=None, blink_eyes=True):
    bones = {stem: {"rotate": rot_keys(wave(period, amp))},
             head: {"scale": breathe(period, 0.035), "rotate": rot_keys(wave(period, amp * 0.7, 0.12))}}
    for i, l in enumerate(leaves):
        bones[l] = {"rotate": rot_keys(wave(period, 6, 0.25 + 0.5 * i))}
    if extra:
        bones = merge(bones, extra)
    fig.anim("idle", period, bones=bones, slots=blink(period) if blink_eyes else None)


def shoot_anim(fig, length, frac, head="head", stem="stem", recoil=0.045, flash="flash", extra=None,
               extra_slots=None, events=None):
    f = length * frac
    a = max(0.02, f - 0.12)
    bones = {
        head: {"translate": xy_keys([(0, 0, 0), (a, 0, 0), (f, -recoil * 0.6, -0.01), (min(length, f + 0.06), recoil * 0.5, 0),
                                     (min(length, f + 0.22), 0, 0)] + ([(length, 0, 0)] if f + 0.22 < length else [])),
               "scale": xy_keys([(0, 1, 1), (a, 1, 1), (f, 0.9, 1.1), (min(length, f + 0.06), 1.12, 0.9),
                                 (min(length, f + 0.22), 1, 1)] + ([(length, 1, 1)] if f + 0.22 < length else []))},
        stem: {"rotate": rot_keys([(0, 0), (f, 5), (min(length, f + 0.1), -4), (length, 0)])},
    }
    if extra:
        bones = merge(bones, extra)
    slots = {}
    if flash:
        slots[flash] = {"attachment": [{"time": 0, "name": None}, {"time": R(f), "name": flash},
                                       {"time": R(min(length, f + 0.1)), "name": None}]}
    if extra_slots:
        slots = merge(slots, extra_slots)
    ev = events if events is not None else [{"time": R(f), "name": "fire"}]
    fig.anim("attack", length, bones=bones, slots=slots, events=ev)


def dedupe_keys(keys):
    out = []
    for k in keys:
        if out and k["time"] <= out[-1]["time"]:
            continue
        out.append(k)
    return out


def clean(fig):
    for a in fig.anims.values():
        for b in a.get("bones", {}).values():
            for prop in b:
                b[prop] = dedupe_keys(b[prop])
        for s in a.get("slots", {}).values():
            for prop in s:
                s[prop] = dedupe_keys(s[prop])


# ---- the plants ------------------------------------------------------------------------


def sunbell():
    f = Figure("plants/sunbell", "sunbell")
    ink = "#6b3a0c"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.4)
    f.bone("leaf_l", "stem", 0, 0.08)
    f.bone("leaf_r", "stem", 0, 0.12)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.22, 0.1, "#6cc040", "#24501a", 160, 0.03))
    f.slot("stem", "stem", stem_shapes(0.42, "#5aa83a", "#24501a"))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.24, 0.11, "#7ad04a", "#24501a", 25, -0.03))
    mound(f)
    # Rays behind the bell: a sun halo, the plant's pattern.
    rays = []
    for i in range(12):
        a = 90 + i * 30
        p = rot_pts([(-0.03, 0.13), (0, 0.235), (0.03, 0.13)], a - 90)
        rays.append(poly(p, fill="#ffd94a" if i % 2 else "#ffb52a", outline=ink, ow=OW * 0.7))
    f.slot("rays", "head", rays)
    # The bell: wide flared mouth at the bottom, a dome on top, scalloped rim.
    bell = [(-0.05, 0.16), (0.05, 0.16)] + arc(0, 0.06, 0.11, 0.1, 20, -10, 4) + [(0.16, -0.1)]
    rim = arc(0, -0.1, 0.16, 0.035, 0, -180, 10)
    outline = [(0, 0.175)] + arc(0, 0.06, 0.11, 0.11, 60, -15, 6) + [(0.165, -0.1)] + rim[1:-1] + [(-0.165, -0.1)] + \
        arc(0, 0.06, 0.11, 0.11, 195, 120, 6)
    head = [
        poly(outline, grad=("#ffe070", "#f39a1e"), outline=ink, ow=OW),
        poly([(p[0] * 0.55, p[1]) for p in outline], fill="#ffef9a", a=0.45),
        ellipse((0, -0.1), 0.15, 0.03, fill="#b5600e"),
        circle((0, -0.075), 0.07, radial=("#fffbe0", "#ffb020"), outline="#f08a10", ow=OW * 0.7),
        circle((0, -0.075), 0.035, fill="#ffffff", a=0.9),
        line([(-0.05, 0.12), (-0.085, 0.02)], 0.014, "#fff5c0", a=0.7),
    ]
    for i in range(5):  # scallops
        x = -0.13 + i * 0.065
        head.append(ellipse((x, -0.108), 0.03, 0.022, fill="#f7a226", outline=shade("#f7a226", -0.35), ow=OW * 0.5, seg=16))
    f.slot("head", "head", head)
    op, cl = eyes(0.01, 0.05, r=0.03, gap=0.085, look=(0.25, -0.1), ink="#4a2508")
    op.append(line(arc(0.01, 0.02, 0.03, 0.018, 200, 340, 6), OW, "#4a2508"))
    cl.append(line(arc(0.01, 0.02, 0.03, 0.018, 200, 340, 6), OW, "#4a2508"))
    op += [ellipse((-0.07, 0.015), 0.018, 0.01, fill="#ff7a5a", a=0.6), ellipse((0.095, 0.015), 0.018, 0.01, fill="#ff7a5a", a=0.6)]
    add_eyes(f, "head", op, cl)
    f.slot("glow", "head", [circle((0, -0.05), 0.32, radial=("#fff6b0cc", "#ffd04000"), seg=40),
                            circle((0, -0.075), 0.1, radial=("#ffffffff", "#fff6b000"))], shown=False)
    idle_anim(f, 1.0, extra=None)
    f.anims["idle"]["bones"]["head"]["rotate"] = rot_keys(wave(1.0, 4, 0.1))
    L = 0.8
    f.anim("attack", L, bones={
        "head": {"scale": xy_keys([(0, 1, 1), (0.25, 0.9, 1.08), (0.4, 1.15, 0.95), (0.6, 1.05, 1.02), (L, 1, 1)]),
                 "rotate": rot_keys([(0, 0), (0.25, -6), (0.45, 8), (L, 0)]),
                 "translate": xy_keys([(0, 0, 0), (0.25, 0, -0.03), (0.4, 0, 0.04), (L, 0, 0)])},
        "stem": {"scale": xy_keys([(0, 1, 1), (0.25, 1.02, 0.94), (0.4, 0.98, 1.05), (L, 1, 1)])},
    }, slots={"glow": {"attachment": [{"time": 0, "name": None}, {"time": 0.3, "name": "glow"}, {"time": 0.7, "name": None}],
                       "color": [{"time": 0, "color": "#ffffff00"}, {"time": 0.4, "color": "#ffffffff"}, {"time": 0.7, "color": "#ffffff00"}]},
              "eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": 0.3, "name": "eyes_closed"}, {"time": 0.6, "name": "eyes_open"}]}},
        events=[{"time": 0.4, "name": "fire"}])
    return f


def thornshot():
    f = Figure("plants/thornshot", "thornshot")
    ink = "#1f4012"
    g1, g2 = "#8fd650", "#3f8a2a"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.36)
    f.bone("muzzle", "head", 0.25, 0.0)
    f.bone("leaf_l", "stem", 0, 0.06)
    f.bone("leaf_r", "stem", 0, 0.06)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.2, 0.09, "#5fb33a", ink, 165, 0.02))
    f.slot("stem", "stem", stem_shapes(0.36, "#4f9a30", ink, 0.045))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.2, 0.09, "#6cc040", ink, 20, -0.02))
    mound(f)
    # Thorn crest down the back of the head: the plant's pattern.
    crest = []
    for i, a in enumerate((60, 95, 130, 165, 200)):
        base1 = rot_pts([(0.135, -0.03)], a)[0]
        base2 = rot_pts([(0.135, 0.03)], a)[0]
        tip = rot_pts([(0.22, 0)], a)[0]
        crest.append(poly([base1, tip, base2], grad=("#fff5d0", "#d8c48a"), outline=ink, ow=OW))
    f.slot("crest", "head", crest)
    barrel = [(0.08, 0.06), (0.2, 0.075), (0.235, 0.085), (0.235, -0.085), (0.2, -0.075), (0.08, -0.06)]
    head = [
        poly(barrel, grad=(g1, g2), outline=ink, ow=OW),
        ellipse((0.235, 0), 0.028, 0.085, fill="#2b5a1a", outline=ink, ow=OW),
        ellipse((0.24, 0), 0.014, 0.05, fill="#0f2a08"),
        circle((0, 0), 0.145, grad=(g1, g2), outline=ink, ow=OW),
        ellipse((-0.04, 0.07), 0.06, 0.035, rot=20, fill="#ffffff", a=0.3),
        line([(0.1, 0.05), (0.2, 0.06)], 0.012, "#c8f08a", a=0.6),
    ]
    for (x, y) in ((-0.08, -0.06), (-0.02, -0.1), (0.05, -0.09)):
        head.append(poly([(x - 0.012, y), (x, y - 0.028), (x + 0.012, y)], fill="#f3e9c0", outline=ink, ow=OW * 0.6))
    f.slot("head", "head", head)
    op, cl = eyes(0.01, 0.035, r=0.033, gap=0.08, look=(0.4, 0), ink="#10220a", brow=(0.012, -0.004))
    add_eyes(f, "head", op, cl)
    f.slot("flash", "muzzle", flash_shapes(0.08, "#e8ffb0"), shown=False)
    idle_anim(f, 1.0)
    shoot_anim(f, 0.6, 0.1, extra=None)
    return f


def bellpod():
    f = Figure("plants/bellpod", "bellpod")
    ink = "#2a1a55"
    v1, v2 = "#a58cf0", "#5a3fa8"
    f.bone("root")
    f.bone("stem", "root", -0.08, 0.03)
    f.bone("head", "stem", 0.17, 0.4, -38)
    f.bone("muzzle", "head", 0.02, -0.16, -70)
    f.bone("leaf_l", "stem", 0, 0.07)
    f.bone("leaf_r", "stem", 0, 0.1)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.18, 0.1, "#58b070", "#15402a", 150, 0.03))
    # An arched stem: up then over to the right; the bell hangs from its tip.
    arch = bezier((0, 0), (-0.04, 0.62), (0.17, 0.5), 12)
    f.slot("stem", "stem", [line(arch, 0.05 + OW * 2, "#15402a"), line(arch, 0.05, grad=("#6cc080", "#3f8a50"))])
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.2, 0.1, "#68c080", "#15402a", 35, -0.02))
    mound(f)
    # Drooping bell: its mouth points down and to the right (the bone is turned).
    outline = arc(0, 0.0, 0.12, 0.11, 180, 0, 10) + [(0.16, -0.16), (0.13, -0.17), (0.08, -0.14), (0.02, -0.17),
                                                      (-0.04, -0.14), (-0.1, -0.17), (-0.16, -0.16)]
    head = [
        line([(0, 0.1), (0, 0.16)], 0.03, "#3f8a50"),
        poly([(-0.06, 0.11), (0, 0.06), (0.06, 0.11), (0, 0.13)], fill="#58b070", outline="#15402a", ow=OW),
        poly(outline, grad=(v1, v2), outline=ink, ow=OW),
        ellipse((0, -0.155), 0.14, 0.03, fill="#2a1850"),
        line([(-0.06, 0.06), (-0.1, -0.08)], 0.014, "#e0d8ff", a=0.55),
    ]
    for x in (-0.08, 0.0, 0.08):  # rib lines: the pattern
        head.append(line([(x * 0.5, 0.1), (x, -0.14)], 0.009, shade(v2, -0.3), a=0.8))
    head.append(circle((0.02, -0.16), 0.035, fill="#f6e7a0", outline=ink, ow=OW * 0.7))  # clapper seed
    f.slot("head", "head", head)
    op, cl = eyes(0.0, 0.0, r=0.028, gap=0.075, look=(0.4, -0.3), ink="#1a0e38")
    add_eyes(f, "head", op, cl)
    f.slot("flash", "muzzle", flash_shapes(0.07, "#e6dcff"), shown=False)
    idle_anim(f, 1.1)
    shoot_anim(f, 0.6, 0.4, extra={"head": {"rotate": rot_keys([(0, 0), (0.2, 12), (0.26, -14), (0.45, 0), (0.6, 0)])}})
    return f


def bowvine():
    f = Figure("plants/bowvine", "bowvine")
    ink = "#2f2a10"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.34)
    f.bone("string", "head", 0.1, 0)
    f.bone("muzzle", "head", 0.34, 0.035)
    f.bone("leaf_l", "stem", 0, 0.06)
    f.bone("leaf_r", "stem", 0, 0.1)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.2, 0.09, "#8ab040", ink, 155, 0.03))
    # Twisted vine stem (two strands): the pattern.
    s1 = [(0.025 * math.sin(i * 1.3), 0.34 * i / 9) for i in range(10)]
    s2 = [(-0.025 * math.sin(i * 1.3), 0.34 * i / 9) for i in range(10)]
    f.slot("stem", "stem", [line(s1, 0.04, ink), line(s2, 0.04, ink), line(s1, 0.026, "#9ab848"), line(s2, 0.026, "#7a9a3a")])
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.2, 0.09, "#9ac048", ink, 30, -0.02))
    mound(f)
    # A vine crossbow: a wooden stock pointing right, short limbs swept back with curled vine
    # tips, a bolt resting on top. The flower sits at the back end.
    stock = [rect(0.02, -0.03, 0.27, 0.05, 0.02, grad=("#c89050", "#8a5a2a"), outline=ink, ow=OW),
             rect(0.06, -0.075, 0.04, 0.06, 0.012, fill="#8a5a2a", outline=ink, ow=OW * 0.8)]
    for sgn in (1, -1):
        limb = bezier((0.25, 0.0), (0.27, 0.1 * sgn), (0.17, 0.17 * sgn), 8)
        stock += [line(limb, 0.042, ink), line(limb, 0.028, "#8ab040")]
        curl = [(0.17 + 0.035 * math.cos(t * 0.7) * (1 - t / 14), 0.17 * sgn + 0.035 * sgn * math.sin(t * 0.7) * (1 - t / 14)) for t in range(12)]
        stock.append(line(curl, 0.014, "#6a8a2a"))
    stock += [circle((0.25, 0.0), 0.03, fill="#ff7aa8", outline="#7a1a40", ow=OW)]
    f.slot("bow", "head", stock)
    f.slot("string", "string", [line([(0.05, 0.17), (0, 0.005), (0.05, -0.17)], 0.009, "#f5edd0")])
    f.slot("arrow", "string", [line([(0, 0.035), (0.24, 0.035)], 0.016, "#6a4018"),
                               poly([(0.24, 0.06), (0.29, 0.035), (0.24, 0.01)], fill="#d0d8e0", outline=ink, ow=OW * 0.6),
                               poly([(0.0, 0.035), (0.03, 0.06), (0.06, 0.06), (0.04, 0.035)], fill="#ff7aa8"),
                               poly([(0.0, 0.035), (0.03, 0.01), (0.06, 0.01), (0.04, 0.035)], fill="#ff7aa8")])
    # The grip flower with a face.
    petals = []
    for i in range(6):
        a = i * 60
        petals.append(ellipse(rot_pts([(0.075, 0)], a)[0], 0.05, 0.032, a, fill="#ff7aa8", outline="#7a1a40", ow=OW))
    f.slot("head", "head", petals + [circle((0, 0), 0.07, grad=("#fff0a0", "#f0b030"), outline="#7a4a10", ow=OW)])
    op, cl = eyes(0.01, 0.01, r=0.024, gap=0.06, look=(0.45, 0), ink="#3a1a08", brow=(0.01, 0.0))
    add_eyes(f, "head", op, cl)
    f.slot("flash", "muzzle", flash_shapes(0.06, "#fff0d0"), shown=False)
    idle_anim(f, 1.0)
    L, fr = 0.8, 0.7
    t = L * fr
    shoot_anim(f, L, fr, recoil=0.02, extra={
        "string": {"translate": xy_keys([(0, 0, 0), (t - 0.02, -0.07, 0), (t, 0.03, 0), (t + 0.06, 0, 0), (L, 0, 0)])}},
        extra_slots={"arrow": {"attachment": [{"time": 0, "name": "arrow"}, {"time": R(t), "name": None},
                                              {"time": R(L - 0.02), "name": "arrow"}]}})
    return f


def twinbell():
    f = Figure("plants/twinbell", "twinbell")
    ink = "#5a1020"
    c1, c2 = "#ff8a94", "#d8405a"
    f.bone("root")
    f.bone("stem", "root", -0.03, 0.03)
    f.bone("fork_u", "stem", 0, 0.26, 35)
    f.bone("fork_d", "stem", 0, 0.18, -25)
    f.bone("head", "fork_u", 0.2, 0, -35)
    f.bone("head2", "fork_d", 0.16, 0, 25)
    f.bone("muzzle", "head", 0.17, 0)
    f.bone("muzzle2", "head2", 0.15, 0)
    f.bone("leaf_l", "stem", 0, 0.05)
    f.bone("leaf_r", "stem", 0, 0.05)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.17, 0.08, "#60b040", "#1f4012", 160, 0.02))
    f.slot("stem", "stem", stem_shapes(0.27, "#4f9a30", "#1f4012", 0.045, 0.0))
    arm = lambda n: [line([(0, 0), (n, 0)], 0.04 + OW * 2, "#1f4012"), line([(0, 0), (n, 0)], 0.04, "#5aa83a")]
    f.slot("fork_d", "fork_d", arm(0.16))
    f.slot("fork_u", "fork_u", arm(0.2))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.17, 0.08, "#70c048", "#1f4012", 20, -0.02))
    mound(f)

    def bell(s):
        # A bell lying on its side, mouth facing right, with a ring of dots: the pattern.
        out = [(-0.08 * s, 0.0)] + arc(0, 0, 0.1 * s, 0.09 * s, 150, 30, 6) + [(0.16 * s, 0.12 * s), (0.17 * s, 0.0), (0.16 * s, -0.12 * s)] + \
            arc(0, 0, 0.1 * s, 0.09 * s, -30, -150, 6)
        shp = [poly(out, grad=(c1, c2), outline=ink, ow=OW),
               ellipse((0.16 * s, 0), 0.025 * s, 0.11 * s, fill="#7a1830", outline=ink, ow=OW),
               line([(-0.02 * s, 0.06 * s), (0.1 * s, 0.07 * s)], 0.012, "#ffe0e4", a=0.6)]
        for k in range(3):
            shp.append(circle((0.06 * s, (-0.05 + 0.05 * k) * s), 0.012 * s, fill="#fff0c0"))
        return shp
    f.slot("head2", "head2", bell(0.9))
    f.slot("head", "head", bell(1.0))
    op, cl = eyes(-0.025, 0.02, r=0.024, gap=0.05, look=(0.45, 0), ink="#3a0810")
    add_eyes(f, "head", op, cl)
    f.slot("flash", "muzzle", flash_shapes(0.07, "#ffe0e8"), shown=False)
    f.slot("flash2", "muzzle2", flash_shapes(0.06, "#ffe0e8"), shown=False)
    idle_anim(f, 1.0, extra={"head2": {"scale": breathe(1.0, 0.035)}, "fork_d": {"rotate": rot_keys(wave(1.0, 4, 0.5))}})
    L, fr = 0.6, 0.4
    t = L * fr
    shoot_anim(f, L, fr, extra={"head2": {"translate": xy_keys([(0, 0, 0), (t + 0.05, -0.035, 0), (t + 0.11, 0.02, 0), (t + 0.26, 0, 0), (L, 0, 0)]),
                                          "scale": xy_keys([(0, 1, 1), (t + 0.05, 0.9, 1.1), (t + 0.11, 1.12, 0.9), (t + 0.26, 1, 1), (L, 1, 1)])}},
               extra_slots={"flash2": {"attachment": [{"time": 0, "name": None}, {"time": R(t + 0.05), "name": "flash2"},
                                                      {"time": R(t + 0.15), "name": None}]}},
               events=[{"time": R(t), "name": "fire", "int": 0}, {"time": R(t + 0.05), "name": "fire", "int": 1}])
    return f


def frostrose():
    f = Figure("plants/frostrose", "frostrose")
    ink = "#163a6a"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.38)
    f.bone("muzzle", "head", 0.16, -0.01)
    f.bone("leaf_l", "stem", 0, 0.1)
    f.bone("leaf_r", "stem", 0, 0.16)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.18, 0.09, "#4aa880", "#103a30", 150, 0.03))
    st = stem_shapes(0.38, "#3f9070", "#103a30", 0.04)
    for y, s in ((0.12, 1), (0.24, -1)):  # stem thorns
        st.append(poly([(0.015 * s, y), (0.05 * s, y + 0.03), (0.015 * s, y + 0.03)], fill="#cfe8ff", outline="#103a30", ow=OW * 0.6))
    f.slot("stem", "stem", st)
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.2, 0.09, "#58b890", "#103a30", 30, -0.02))
    mound(f)
    # Ice crystal spikes crowning the bloom: the silhouette.
    crystals = []
    for a, ln in ((62, 0.27), (90, 0.31), (118, 0.27), (35, 0.22), (145, 0.22)):
        p = rot_pts([(0.05, -0.045), (ln, 0), (0.05, 0.045), (0.0, 0)], a)
        crystals.append(poly(p, grad=("#ffffff", "#8fd0ff"), outline=ink, ow=OW))
        crystals.append(line(rot_pts([(0.02, 0), (ln * 0.8, 0)], a), 0.007, "#ffffff", a=0.8))
    f.slot("crystals", "head", crystals)
    # Layered rose: spiral of petals.
    head = []
    for r, col, n, off in ((0.15, "#5ab0f0", 7, 0), (0.11, "#8fd0ff", 6, 30), (0.07, "#c8ecff", 5, 10)):
        for i in range(n):
            a = off + i * 360 / n
            c = rot_pts([(r * 0.55, 0)], a)[0]
            head.append(ellipse(c, r * 0.55, r * 0.4, a, fill=col, outline=ink, ow=OW))
    head.append(circle((0.03, -0.02), 0.06, grad=("#f4fcff", "#b8e4ff"), outline=ink, ow=OW * 0.8))
    f.slot("head", "head", head)
    op, cl = eyes(0.035, -0.015, r=0.024, gap=0.055, look=(0.4, 0), ink="#0a2040", brow=(0.0, 0.012))
    add_eyes(f, "head", op, cl)
    f.slot("flash", "muzzle", flash_shapes(0.08, "#d8f4ff"), shown=False)
    idle_anim(f, 1.0, extra=None)
    L, fr = 0.7, 0.2
    t0 = L * fr
    keys = [(0, 0, 0)]
    sk = [(0, 1, 1)]
    for i in range(4):
        t = t0 + i * 0.04
        keys += [(t, -0.025, 0)]
        sk += [(t, 0.94, 1.06)]
        keys += [(t + 0.02, 0.01, 0)]
        sk += [(t + 0.02, 1.06, 0.95)]
    keys += [(t0 + 0.35, 0, 0), (L, 0, 0)]
    sk += [(t0 + 0.35, 1, 1), (L, 1, 1)]
    fl = [{"time": 0, "name": None}]
    for i in range(4):
        fl += [{"time": R(t0 + i * 0.04), "name": "flash"}, {"time": R(t0 + i * 0.04 + 0.025), "name": None}]
    f.anim("attack", L, bones={"head": {"translate": xy_keys(keys), "scale": xy_keys(sk)},
                               "stem": {"rotate": rot_keys([(0, 0), (t0, 4), (t0 + 0.2, -3), (L, 0)])}},
           slots={"flash": {"attachment": fl}},
           events=[{"time": R(t0 + i * 0.04), "name": "fire", "int": i} for i in range(4)])
    return f


def archerleaf():
    f = Figure("plants/archerleaf", "archerleaf")
    ink = "#17381a"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.44)
    f.bone("bow", "stem", 0.12, 0.3)
    f.bone("string", "bow", -0.07, 0)
    f.bone("muzzle", "bow", 0.24, 0)
    f.bone("leaf_l", "stem", 0, 0.05)
    f.bone("leaf_r", "stem", 0, 0.05)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.16, 0.07, "#4a9a40", ink, 170, 0.02))
    # A tall cloak of two folded leaves: the narrow, hooded silhouette.
    cloak = [poly(leaf((0, 0), (-0.02, 0.5), 0.26, -0.04, 10), grad=("#5ab050", "#2f7a34"), outline=ink, ow=OW),
             poly(leaf((0.02, 0), (0.05, 0.46), 0.2, 0.03, 10), grad=("#6cc060", "#3a8a3a"), outline=ink, ow=OW),
             line(leaf_vein((0.02, 0), (0.05, 0.46), 0.03), 0.009, "#1f5a22", a=0.8)]
    f.slot("stem", "stem", cloak)
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.16, 0.07, "#5ab050", ink, 10, -0.02))
    mound(f, 0.15)
    # Hood with a point that trails back, a face peeking right.
    hood = [(-0.16, 0.09), (-0.09, 0.06)] + arc(0, 0, 0.1, 0.1, 150, -60, 10) + [(0.02, -0.1)] + arc(0, 0, 0.1, 0.1, 250, 200, 4)
    head = [poly(hood, grad=("#4aa040", "#2a6a2a"), outline=ink, ow=OW),
            ellipse((0.03, -0.005), 0.065, 0.07, fill="#f3e2b8", outline=ink, ow=OW * 0.8),
            line([(-0.13, 0.08), (-0.05, 0.07)], 0.008, "#1f5a22")]
    f.slot("head", "head", head)
    op, cl = eyes(0.05, 0.0, r=0.019, gap=0.04, look=(0.45, 0), ink="#10200a", brow=(0.004, 0.012))
    add_eyes(f, "head", op, cl)
    # A tall golden bow held upright in front.
    limb = bezier((-0.03, 0.24), (0.13, 0.0), (-0.03, -0.24), 14)
    f.slot("bow", "bow", [line(limb, 0.038, ink), line(limb, 0.024, grad=("#ffd870", "#c08a20")),
                          circle((-0.03, 0.245), 0.016, fill="#ffe9a0", outline=ink, ow=OW * 0.6),
                          circle((-0.03, -0.245), 0.016, fill="#ffe9a0", outline=ink, ow=OW * 0.6),
                          rect(0.02, -0.03, 0.04, 0.06, 0.01, fill="#6a3a18", outline=ink, ow=OW * 0.6)])
    f.slot("string", "string", [line([(0.04, 0.24), (0, 0), (0.04, -0.24)], 0.008, "#fff8e0")])
    f.slot("arrow", "string", [line([(0, 0), (0.28, 0)], 0.013, "#7a4a20"),
                               poly([(0.28, 0.02), (0.33, 0), (0.28, -0.02)], fill="#e8eef5", outline=ink, ow=OW * 0.5),
                               poly(leaf((0.0, 0), (0.08, 0.0), 0.05), fill="#6cc060")])
    f.slot("flash", "muzzle", flash_shapes(0.05, "#fff8d0"), shown=False)
    idle_anim(f, 1.2, amp=2.0, extra={"bow": {"rotate": rot_keys(wave(1.2, 2, 0.3))}})
    L, fr = 0.9, 0.7
    t = L * fr
    shoot_anim(f, L, fr, recoil=0.015, extra={
        "string": {"translate": xy_keys([(0, 0, 0), (0.15, 0, 0), (t - 0.02, -0.11, 0), (t, 0.03, 0), (t + 0.06, 0, 0), (L, 0, 0)])},
        "bow": {"rotate": rot_keys([(0, 0), (t - 0.02, 2), (t + 0.05, -4), (L, 0)])}},
        extra_slots={"arrow": {"attachment": [{"time": 0, "name": "arrow"}, {"time": R(t), "name": None},
                                              {"time": R(L - 0.03), "name": "arrow"}]}})
    return f


def bladefern():
    f = Figure("plants/bladefern", "bladefern")
    ink = "#0f3a2a"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", -0.02, 0.34)
    f.bone("blade", "stem", 0.12, 0.2, 0)
    f.bone("leaf_l", "stem", 0, 0.05)
    f.bone("leaf_r", "stem", 0, 0.05)
    shadow(f)
    # Fan of serrated fronds behind: the spiky silhouette.
    fronds = []
    for a, ln in ((110, 0.42), (140, 0.34), (165, 0.26), (85, 0.4)):
        tip = (ln * math.cos(math.radians(a)), ln * math.sin(math.radians(a)))
        pts = leaf((0, 0), tip, 0.1, 0.02, 10)
        fronds.append(poly(pts, grad=("#5ad09a", "#2a8a60"), outline=ink, ow=OW))
        for k in range(1, 5):  # serrations as notches of darker green
            p = (tip[0] * k / 5, tip[1] * k / 5)
            fronds.append(line([p, (p[0] + 0.03 * math.cos(math.radians(a + 60)), p[1] + 0.03 * math.sin(math.radians(a + 60)))], 0.008, ink, a=0.7))
    f.slot("leaf_l", "leaf_l", fronds)
    f.slot("stem", "stem", stem_shapes(0.34, "#3aa070", ink, 0.05, -0.02))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.16, 0.08, "#4ac08a", ink, 15, -0.02))
    mound(f)
    # Head: a curled fiddlehead spiral.
    spiral = [(0.11 * (1 - i / 30) * math.cos(i * 0.42), 0.11 * (1 - i / 30) * math.sin(i * 0.42)) for i in range(26)]
    head = [circle((0, 0), 0.12, grad=("#6ae0a8", "#2a9a68"), outline=ink, ow=OW),
            line(spiral, 0.016, "#1f6a48", a=0.9)]
    f.slot("head", "head", head)
    op, cl = eyes(0.035, 0.01, r=0.026, gap=0.06, look=(0.45, 0), ink="#06201a", brow=(0.012, -0.006))
    add_eyes(f, "head", op, cl)
    # A sickle frond with a silver edge, held up and ready.
    edge = arc(-0.02, 0.1, 0.22, 0.22, 95, -25, 14)
    inner = arc(0.0, 0.11, 0.16, 0.17, -20, 92, 14)
    blade = [line([(0, -0.02), (0.0, 0.27)], 0.05, ink), line([(0, -0.02), (0.0, 0.27)], 0.03, "#3aa070"),
             poly(edge + inner, grad=("#f4fcff", "#8aaabb"), outline="#203a48", ow=OW),
             line(arc(-0.02, 0.1, 0.2, 0.2, 85, -15, 10), 0.008, "#ffffff", a=0.9)]
    f.slot("blade", "blade", blade)
    f.slot("trail", "blade", [poly(arc(0, 0, 0.4, 0.4, 80, -60, 14) + arc(0, 0, 0.26, 0.26, -60, 80, 14),
                                   fill="#d8fff0", a=0.55)], shown=False)
    idle_anim(f, 1.0, extra={"blade": {"rotate": rot_keys(wave(1.0, 5, 0.3))}})
    L, fr = 0.6, 0.2
    t = L * fr
    shoot_anim(f, L, fr, recoil=0.02, flash=None, extra={
        "blade": {"rotate": rot_keys([(0, 0), (t - 0.06, 35), (t, 10), (t + 0.06, -100), (0.4, -85), (L, 0)]),
                  "translate": xy_keys([(0, 0, 0), (t, 0.03, 0), (t + 0.06, 0.08, 0), (0.4, 0.05, 0), (L, 0, 0)])}},
        extra_slots={"trail": {"attachment": [{"time": 0, "name": None}, {"time": R(t), "name": "trail"}, {"time": R(t + 0.12), "name": None}]}})
    return f


def burstcap():
    f = Figure("plants/burstcap", "burstcap")
    ink = "#4a1010"
    f.bone("root")
    f.bone("stem", "root", 0, 0.02)
    f.bone("head", "stem", 0, 0.22)
    f.bone("muzzle", "head", 0.2, 0.0)
    f.bone("leaf_l", "stem", -0.05, 0.02)
    f.bone("leaf_r", "stem", 0.05, 0.02)
    shadow(f, 0.24)
    f.slot("leaf_l", "leaf_l", [ellipse((-0.03, 0.02), 0.05, 0.03, fill="#8a6a48", outline="#3a2410", ow=OW)])
    stalk = [(-0.08, 0), (0.08, 0), (0.065, 0.12), (0.07, 0.22), (-0.07, 0.22), (-0.065, 0.12)]
    f.slot("stem", "stem", [poly(stalk, grad=("#fff5e0", "#e0c8a0"), outline="#5a3a20", ow=OW),
                            poly([(-0.07, 0.2), (0.07, 0.2), (0.1, 0.17), (-0.1, 0.17)], fill="#f0e0c0", outline="#5a3a20", ow=OW * 0.7)])
    op, cl = eyes(0.02, 0.11, r=0.028, gap=0.065, look=(0.4, 0), ink="#3a1a08", brow=(0.014, -0.006))
    add_eyes(f, "stem", op, cl)
    f.slot("leaf_r", "leaf_r", [ellipse((0.03, 0.02), 0.05, 0.03, fill="#8a6a48", outline="#3a2410", ow=OW)])
    # Wide dome cap with spots and gills: the broadest, lowest silhouette.
    dome = arc(0, -0.02, 0.25, 0.2, 0, 180, 16) + [(-0.24, -0.05), (0.24, -0.05)]
    head = [ellipse((0, -0.04), 0.22, 0.035, fill="#e8d0b0", outline=ink, ow=OW),
            poly(dome, grad=("#ff6a50", "#c02a20"), outline=ink, ow=OW)]
    for x in (-0.15, -0.075, 0.0, 0.075, 0.15):
        head.append(line([(x * 0.8, -0.045), (x, -0.025)], 0.006, "#b89070"))
    for (x, y, r) in ((-0.13, 0.04, 0.04), (0.0, 0.12, 0.045), (0.13, 0.05, 0.035), (-0.05, 0.02, 0.025), (0.07, 0.0, 0.022)):
        head.append(ellipse((x, y), r, r * 0.8, fill="#fff4e0", outline=shade("#c02a20", -0.3), ow=OW * 0.5))
    head.append(ellipse((-0.08, 0.13), 0.07, 0.03, rot=25, fill="#ffffff", a=0.35))
    f.slot("head", "head", head)
    f.slot("flash", "muzzle", [circle((0, 0), 0.2, radial=("#fff0c0dd", "#ff804000")),
                               poly(star(0, 0, 0.16, 0.07, 7, 0), fill="#ffe080", a=0.9)], shown=False)
    f.slot("spores", "head", [circle((x, y), 0.018, fill="#ffe8b0", a=0.8) for x, y in
                              ((-0.2, 0.2), (0.0, 0.28), (0.18, 0.22), (-0.1, 0.3), (0.1, 0.32), (0.26, 0.1))], shown=False)
    idle_anim(f, 1.2, amp=1.5, extra={"head": {"scale": breathe(1.2, 0.05)}})
    L, fr = 0.8, 0.7
    t = L * fr
    f.anim("attack", L, bones={
        "head": {"scale": xy_keys([(0, 1, 1), (t - 0.2, 1.08, 0.8), (t - 0.02, 1.12, 0.72), (t + 0.04, 0.9, 1.3), (t + 0.14, 1.05, 0.95), (L, 1, 1)]),
                 "translate": xy_keys([(0, 0, 0), (t - 0.02, 0, -0.05), (t + 0.04, 0, 0.05), (L, 0, 0)])},
        "stem": {"scale": xy_keys([(0, 1, 1), (t - 0.02, 1.1, 0.8), (t + 0.04, 0.95, 1.1), (L, 1, 1)])}},
        slots={"flash": {"attachment": [{"time": 0, "name": None}, {"time": R(t), "name": "flash"}, {"time": R(t + 0.1), "name": None}]},
               "spores": {"attachment": [{"time": 0, "name": None}, {"time": R(t), "name": "spores"}, {"time": R(L - 0.05), "name": None}],
                          "color": [{"time": 0, "color": "#ffffffff"}, {"time": R(t), "color": "#ffffffff"}, {"time": R(L - 0.05), "color": "#ffffff00"}]},
               "eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": R(t - 0.2), "name": "eyes_closed"}, {"time": R(t + 0.1), "name": "eyes_open"}]}},
        events=[{"time": R(t), "name": "fire"}])
    return f


def mirebloom():
    f = Figure("plants/mirebloom", "mirebloom")
    ink = "#3a0f4a"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.3)
    f.bone("muzzle", "head", 0.02, 0.16)
    f.bone("leaf_l", "stem", 0, 0.05)
    f.bone("leaf_r", "stem", 0, 0.05)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.22, 0.12, "#6a9a40", "#20300f", 165, 0.05))
    f.slot("stem", "stem", stem_shapes(0.3, "#5a8a38", "#20300f", 0.05, 0.03))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.22, 0.12, "#78a848", "#20300f", 15, -0.05))
    mound(f, 0.18, "#4a4030")
    # A pitcher cup: tall, round-bellied, open at the top with a lip, drips down the side.
    cup = [(0.1, 0.15)] + arc(0, 0.0, 0.15, 0.13, 20, -200, 16) + [(-0.1, 0.15)]
    head = [poly(cup, grad=("#c060e0", "#6a2090"), outline=ink, ow=OW)]
    for k in range(4):  # stripes: the pattern
        x = -0.09 + k * 0.06
        head.append(line([(x, 0.12), (x * 1.2, -0.08)], 0.014, "#8a30b0", a=0.8))
    head += [ellipse((0, 0.15), 0.125, 0.035, fill="#3a0f4a", outline=ink, ow=OW),
             ellipse((0, 0.152), 0.105, 0.024, radial=("#d8ff70", "#7ac020")),
             circle((-0.04, 0.17), 0.018, fill="#c8ff60", outline="#3a6010", ow=OW * 0.5),
             circle((0.03, 0.19), 0.025, fill="#b0f050", outline="#3a6010", ow=OW * 0.5),
             line(arc(0, 0.15, 0.13, 0.04, 200, 340, 8), 0.016, "#e0a0ff"),
             poly([(0.1, 0.12), (0.115, 0.04), (0.125, 0.02), (0.135, 0.04), (0.13, 0.13)], fill="#a8e040", outline="#3a6010", ow=OW * 0.6),
             poly([(-0.09, 0.13), (-0.1, 0.07), (-0.11, 0.06), (-0.12, 0.07), (-0.115, 0.13)], fill="#a8e040", outline="#3a6010", ow=OW * 0.6),
             ellipse((-0.06, 0.03), 0.03, 0.06, rot=-10, fill="#ffffff", a=0.25)]
    f.slot("head", "head", head)
    op, cl = eyes(0.03, 0.02, r=0.026, gap=0.065, look=(0.4, 0.1), ink="#1a0626", lid=0.35)
    add_eyes(f, "head", op, cl)
    f.slot("flash", "muzzle", [circle((0, 0.02), 0.12, radial=("#d8ff70cc", "#7ac02000")),
                               circle((0.0, 0.03), 0.04, fill="#c8ff60", outline="#3a6010", ow=OW * 0.6)], shown=False)
    idle_anim(f, 1.1, extra={"head": {"scale": breathe(1.1, 0.04)}})
    L, fr = 0.8, 0.5
    t = L * fr
    shoot_anim(f, L, fr, recoil=0.02, extra={
        "head": {"rotate": rot_keys([(0, 0), (t - 0.1, 18), (t, -22), (t + 0.15, 0), (L, 0)])},
        "stem": {"rotate": rot_keys([(0, 0), (t - 0.1, 8), (t, -10), (t + 0.2, 0), (L, 0)])}})
    return f


def boomsprout():
    f = Figure("plants/boomsprout", "boomsprout")
    ink = "#3a2008"
    f.bone("root")
    f.bone("stem", "root", 0, 0.02)
    f.bone("head", "stem", 0, 0.17)
    f.bone("muzzle", "head", 0.24, 0.0)
    f.bone("sprout", "head", -0.03, 0.13)
    f.bone("leaf_l", "sprout", 0, 0.06)
    f.bone("leaf_r", "sprout", 0, 0.06)
    shadow(f, 0.22)
    # Two little wheels (acorn caps) under a stubby barrel: it rolls its cannonballs.
    wheels = []
    for x in (-0.1, 0.08):
        wheels += [circle((x, 0.06), 0.065, grad=("#9a6a38", "#5a3a18"), outline=ink, ow=OW),
                   circle((x, 0.06), 0.025, fill="#e0b060", outline=ink, ow=OW * 0.6)]
        for k in range(4):
            wheels.append(line(rot_pts([(x + 0.028, 0.06), (x + 0.058, 0.06)], 45 + k * 90, (x, 0.06)), 0.008, ink))
    f.slot("stem", "stem", wheels)
    body = arc(-0.05, 0, 0.13, 0.12, 90, 270, 10) + [(0.18, -0.08), (0.2, -0.09), (0.2, 0.09), (0.18, 0.08)]
    head = [poly(body, grad=("#c88a48", "#7a4a20"), outline=ink, ow=OW),
            rect(0.14, -0.095, 0.07, 0.19, 0.02, grad=("#707a88", "#3a404a"), outline="#1a1c22", ow=OW),
            ellipse((0.21, 0), 0.02, 0.07, fill="#15161a"),
            line([(-0.1, 0.08), (0.1, 0.07)], 0.012, "#f0c080", a=0.5)]
    for x in (-0.05, 0.05):  # acorn-cap crosshatch: the pattern
        head.append(line([(x, 0.11), (x + 0.04, -0.11)], 0.008, "#5a3010", a=0.7))
        head.append(line([(x + 0.04, 0.11), (x, -0.11)], 0.008, "#5a3010", a=0.7))
    f.slot("head", "head", head)
    op, cl = eyes(-0.02, 0.02, r=0.028, gap=0.07, look=(0.4, 0), ink="#1a0a02", brow=(0.014, -0.004))
    add_eyes(f, "head", op, cl)
    f.slot("sprout", "sprout", [line([(0, -0.02), (0, 0.07)], 0.02, "#3a6a20")])
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.13, 0.07, "#8ad050", "#1f4012", 135, 0.02))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.13, 0.07, "#9ae060", "#1f4012", 45, -0.02))
    f.slot("flash", "muzzle", flash_shapes(0.1, "#fff0b0"), shown=False)
    idle_anim(f, 0.9, stem="sprout", extra={"stem": {"rotate": rot_keys(wave(0.9, 1.5))}})
    L, fr = 0.7, 0.4
    shoot_anim(f, L, fr, recoil=0.06, extra={"leaf_l": {"rotate": rot_keys([(0, 0), (L * fr, -25), (L * fr + 0.15, 10), (L, 0)])},
                                             "leaf_r": {"rotate": rot_keys([(0, 0), (L * fr, 25), (L * fr + 0.15, -10), (L, 0)])}})
    return f


def cannon_like(name, prefix, oak):
    f = Figure(name, prefix)
    ink = "#2a1606" if oak else "#16181e"
    f.bone("root")
    if not oak:
        f.bones[-1].update({"scaleX": 1.3, "scaleY": 1.3})
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0.0, 0.2 if oak else 0.17, 8)
    f.bone("muzzle", "head", 0.32, 0.0)
    f.bone("leaf_l", "stem", -0.08, 0.5 if oak else 0.1)
    f.bone("leaf_r", "stem", 0.06, 0.5 if oak else 0.1)
    shadow(f, 0.28)
    if oak:
        # A gnarled stump base with roots, a leafy crown, and a barrel carved through its heart.
        stump = [(-0.22, 0), (-0.16, 0.04), (-0.15, 0.4), (-0.1, 0.46), (0.1, 0.46), (0.15, 0.4), (0.17, 0.04), (0.24, 0)]
        crown = []
        for (x, y, r) in ((-0.16, 0.5, 0.11), (0.0, 0.56, 0.13), (0.15, 0.5, 0.1), (-0.06, 0.6, 0.09), (0.08, 0.62, 0.08)):
            crown.append(circle((x, y), r, grad=("#7ac850", "#3a8a2a"), outline="#163a10", ow=OW, seg=28))
        base = [poly(stump, grad=("#a06a38", "#6a4020"), outline=ink, ow=OW)]
        for x in (-0.09, -0.02, 0.06, 0.12):  # bark grooves: the pattern
            base.append(line([(x, 0.05), (x + 0.01, 0.22), (x - 0.01, 0.42)], 0.01, "#5a3414", a=0.8))
        base += [ellipse((-0.02, 0.36), 0.05, 0.03, fill="#5a3414", outline=ink, ow=OW * 0.6)]
        f.slot("stem", "stem", base)
        f.slot("crown", "stem", crown + [circle((-0.05, 0.6), 0.03, fill="#ff6040", outline="#5a1008", ow=OW * 0.6),
                                         circle((0.1, 0.55), 0.025, fill="#ff6040", outline="#5a1008", ow=OW * 0.6)])
        barrel = [rect(-0.14, -0.1, 0.42, 0.2, 0.05, grad=("#b07a44", "#6a4020"), outline=ink, ow=OW),
                  rect(0.24, -0.12, 0.08, 0.24, 0.03, grad=("#d0a060", "#8a5a28"), outline=ink, ow=OW),
                  ellipse((0.32, 0), 0.03, 0.1, fill="#1a0e04"),
                  rect(0.04, -0.108, 0.05, 0.216, fill="#e0b040", outline=ink, ow=OW * 0.7),
                  line([(-0.1, 0.06), (0.22, 0.06)], 0.014, "#e0b080", a=0.5)]
        f.slot("head", "head", barrel)
        op, cl = eyes(-0.03, 0.37, r=0.03, gap=0.08, look=(0.4, 0), ink="#1a0e04", brow=(0.014, -0.008))
        add_eyes(f, "stem", op, cl)
    else:
        # The row-end cannon: an iron barrel with gold bands on a wooden carriage with a wheel.
        carriage = [poly([(-0.22, 0.02), (0.14, 0.02), (0.1, 0.16), (-0.16, 0.22)], grad=("#a0683a", "#6a3e1e"), outline=ink, ow=OW),
                    line([(-0.2, 0.06), (0.1, 0.06)], 0.01, "#5a3010", a=0.7)]
        f.slot("stem", "stem", carriage)
        barrel = [poly([(-0.2, -0.1), (0.3, -0.075), (0.3, 0.075), (-0.2, 0.1)], grad=("#8a94a6", "#3a404c"), outline=ink, ow=OW),
                  circle((-0.2, 0), 0.1, grad=("#8a94a6", "#3a404c"), outline=ink, ow=OW),
                  circle((-0.3, 0), 0.035, fill="#5a6270", outline=ink, ow=OW),
                  rect(0.27, -0.095, 0.06, 0.19, 0.02, grad=("#ffd860", "#b08018"), outline=ink, ow=OW),
                  rect(-0.06, -0.095, 0.04, 0.19, fill="#e0b030", outline=ink, ow=OW * 0.7),
                  ellipse((0.33, 0), 0.022, 0.07, fill="#0a0a0e"),
                  line([(-0.18, 0.05), (0.26, 0.045)], 0.016, "#c8d0dc", a=0.5),
                  poly(star(0.08, 0.0, 0.045, 0.02, 5), fill="#ffd860", outline=ink, ow=OW * 0.5)]
        f.slot("head", "head", barrel)
        wheel = [circle((0.0, 0.09), 0.1, grad=("#b07840", "#6a4020"), outline=ink, ow=OW),
                 circle((0.0, 0.09), 0.075, outline="#4a2810", ow=0.012),
                 circle((0.0, 0.09), 0.025, fill="#d0a040", outline=ink, ow=OW * 0.6)]
        for k in range(6):
            wheel.append(line(rot_pts([(0.025, 0.09), (0.075, 0.09)], k * 60, (0, 0.09)), 0.012, "#4a2810"))
        f.slot("wheel", "root", wheel)
    f.slot("flash", "muzzle", flash_shapes(0.12, "#fff0b0"), shown=False)
    f.slot("smoke", "muzzle", [circle((0.04, 0.06), 0.07, fill="#d8d8d8", a=0.8), circle((0.1, 0.13), 0.05, fill="#e8e8e8", a=0.7),
                               circle((0.02, 0.16), 0.04, fill="#f0f0f0", a=0.6)], shown=False)
    if oak:
        idle_anim(f, 1.2, amp=1.2, leaves=(), extra=None)
        f.anims["idle"]["bones"]["head"]["rotate"] = rot_keys(wave(1.2, 2, 0.1))
    else:
        f.anim("idle", 1.2, bones={"head": {"rotate": rot_keys(wave(1.2, 2.5)), "scale": breathe(1.2, 0.015)},
                                   "stem": {"scale": breathe(1.2, 0.01)}})
    L, fr = 0.8, 0.4
    t = L * fr
    shoot_anim(f, L, fr, recoil=0.08, extra={"head": {"rotate": rot_keys([(0, 0), (t - 0.1, -4), (t, 10), (t + 0.25, 0), (L, 0)])}},
               extra_slots={"smoke": {"attachment": [{"time": 0, "name": None}, {"time": R(t + 0.05), "name": "smoke"}, {"time": R(L), "name": None}],
                                      "color": [{"time": 0, "color": "#ffffffff"}, {"time": R(t + 0.05), "color": "#ffffffff"}, {"time": R(L), "color": "#ffffff00"}]}})
    if not oak:
        f.anims["attack"]["bones"]["stem"] = {"translate": xy_keys([(0, 0, 0), (t, -0.04, 0), (t + 0.3, 0, 0), (L, 0, 0)])}
    # Spent: barrel drooped, smoke wisping, colours dulled; holds its last key.
    S = 0.6
    spent_slots = {"smoke": {"attachment": [{"time": 0, "name": "smoke"}],
                             "color": [{"time": 0, "color": "#ffffffcc"}, {"time": S, "color": "#ffffff55"}]},
                   "head": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": S, "color": "#8a8a8aff"}]}}
    if oak:
        spent_slots["eyes"] = {"attachment": [{"time": 0, "name": "eyes_closed"}]}
        spent_slots["crown"] = {"color": [{"time": 0, "color": "#ffffffff"}, {"time": S, "color": "#a8a070ff"}]}
    f.anim("spent", S, bones={"head": {"rotate": rot_keys([(0, 0), (S, -22)]), "translate": xy_keys([(0, 0, 0), (S, -0.02, -0.03)])},
                              "stem": {"scale": xy_keys([(0, 1, 1), (S, 1.03, 0.95)])}},
           slots=spent_slots)
    return f


def oakcannon():
    return cannon_like("plants/oakcannon", "oakcannon", True)


def cannon():
    return cannon_like("cannon", "cannon", False)


ALL = [sunbell, thornshot, bellpod, bowvine, twinbell, frostrose, archerleaf, bladefern, burstcap, mirebloom,
       boomsprout, oakcannon, cannon]


def build():
    figs = []
    for fn in ALL:
        f = fn()
        clean(f)
        f.write("plants")
        figs.append(f)
    return figs
