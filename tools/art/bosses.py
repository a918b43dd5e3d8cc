"""The five bosses: about twice a monster's size, each with a "weapon" bone that the attack swings."""
from artlib import *
from plants import OW, clean
from monsters import shadow, limb, biped_anims, face_eyes, blink_into, death_eyes

W = OW * 1.3  # bosses get a heavier line


def rig(f, hips_y, arm_y, head_y, arm_x=0.2, leg_x=0.1, weapon_rot=0.0, arm_rot=0.0, hand=0.3, strike=0.3):
    f.bone("root")
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, hips_y)
    f.bone("leg_b", "hips", leg_x, 0)
    f.bone("leg_f", "hips", -leg_x, 0)
    f.bone("body", "hips", 0, 0)
    f.bone("arm_b", "body", arm_x, arm_y)
    f.bone("head", "body", -0.04, head_y)
    f.bone("arm_f", "body", -arm_x, arm_y, arm_rot)
    f.bone("hand", "arm_f", 0, -hand)
    f.bone("grip", "hand", 0, 0, weapon_rot)
    f.bone("weapon", "grip", strike, 0)  # the striking part: what the weapon hit box follows


def shift(shapes, dx):
    return [xform_shape(s, Xf(dx, 0)) for s in shapes]


def special(f, length, bones, slots=None, events=None):
    f.anim("special", length, bones=bones, slots=slots, events=events or [{"time": R(length * 0.5), "name": "cast"}])


def gravemaw():
    """A hulking maw on stubby legs, swinging a gravestone on a bone: the roundest, widest boss."""
    f = Figure("bosses/gravemaw", "gravemaw")
    ink = "#140e1e"
    hide = ("#7a6a9a", "#3e3058")
    rig(f, 0.2, 0.62, 0.78, arm_x=0.36, leg_x=0.17, weapon_rot=81, arm_rot=-15, hand=0.32, strike=0.15)
    f.bone("jaw", "body", -0.1, 0.28)
    shadow(f, 0.5)
    foot = [ellipse((-0.05, -0.2), 0.12, 0.05, fill="#2e2440", outline=ink, ow=W)]
    f.slot("leg_b", "leg_b", limb(0.2, 0.18, 0.15, hide[1], ink, foot))
    f.slot("arm_b", "arm_b", limb(0.34, 0.14, 0.11, hide[1], ink, [circle((0, -0.36), 0.09, fill=hide[1], outline=ink, ow=W)]))
    body = [ellipse((0.02, 0.42), 0.46, 0.44, grad=hide, outline=ink, ow=W, seg=56),
            ellipse((-0.12, 0.64), 0.22, 0.1, rot=10, fill="#ffffff", a=0.12)]
    for (x, y, r) in ((0.28, 0.6, 0.05), (0.34, 0.4, 0.04), (0.22, 0.74, 0.035), (0.3, 0.22, 0.045)):  # warts: the pattern
        body.append(circle((x, y), r, fill="#5a4a7a", outline=ink, ow=OW))
    # The upper mouth: a wide dark slot with a row of teeth.
    body += [poly(arc(-0.1, 0.36, 0.36, 0.2, 175, 330, 14), fill="#2a0a18", outline=ink, ow=W)]
    for i in range(7):
        x = -0.42 + i * 0.09
        body.append(poly([(x, 0.37), (x + 0.045, 0.27 - (0.03 if i % 2 else 0)), (x + 0.09, 0.37)], fill="#f4ecd0", outline=ink, ow=OW * 0.7))
    f.slot("body", "body", body)

    def jaw(open_):
        dy = -0.12 if open_ else 0.0
        out = [poly([(-0.36, 0.06 + dy * 0.3)] + arc(0.0, 0.0 + dy, 0.34, 0.16, 190, 350, 12) + [(0.3, 0.06)],
                    grad=hide, outline=ink, ow=W)]
        for i in range(6):
            x = -0.3 + i * 0.1
            out.append(poly([(x, 0.02 + dy * (1 - i / 8)), (x + 0.05, 0.12 + dy * (1 - i / 8)), (x + 0.1, 0.02 + dy * (1 - i / 8))],
                            fill="#f4ecd0", outline=ink, ow=OW * 0.7))
        if open_:
            out.insert(0, ellipse((-0.05, 0.02), 0.3, 0.14, fill="#5a0a20"))
            out.insert(1, ellipse((-0.05, -0.02), 0.14, 0.05, fill="#d04060"))
        return out
    f.slot("jaw", "jaw", attachments={"jaw": jaw(False), "jaw_open": jaw(True)}, shown="jaw")
    f.slot("leg_f", "leg_f", limb(0.2, 0.18, 0.15, hide[0], ink, foot))
    head = [poly([(-0.12, -0.02), (-0.2, 0.16), (-0.08, 0.04)], grad=("#fff4d8", "#b8a880"), outline=ink, ow=OW),
            poly([(0.1, -0.02), (0.2, 0.18), (0.14, 0.0)], grad=("#fff4d8", "#b8a880"), outline=ink, ow=OW)]
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.06, 0.0, 0.05, 0.12, "#1a0a10", brow=(-0.02, 0.02))
    stone = [rect(-0.03, -0.025, 0.34, 0.05, 0.02, grad=("#f0e8d0", "#b8b098"), outline=ink, ow=OW),
             circle((-0.03, 0.0), 0.035, fill="#f0e8d0", outline=ink, ow=OW),
             poly([(0.26, -0.14), (0.5, -0.14), (0.5, 0.08)] + arc(0.38, 0.08, 0.12, 0.1, 0, 180, 8) + [(0.26, 0.08)],
                  grad=("#a8aab8", "#5a5c6a"), outline=ink, ow=W),
             line([(0.32, 0.02), (0.44, 0.02)], 0.02, "#4a4c58"), line([(0.38, 0.08), (0.38, -0.06)], 0.02, "#4a4c58"),
             ellipse((0.3, -0.1), 0.04, 0.02, fill="#6aa040", a=0.9)]
    f.slot("arm_f", "arm_f", limb(0.34, 0.15, 0.12, hide[0], ink, [circle((0, -0.36), 0.1, fill=hide[0], outline=ink, ow=W)]))
    f.slot("weapon", "grip", shift(stone, 0.15 - 0.38))
    biped_anims(f, idle=1.4, walk=1.3, stride=16, dip=0.04, attack=1.2, hit=0.55, swing="arm_f", wind=150, strike=-45, lean=8, arm_swing=10)
    f.anims["attack"]["bones"]["grip"] = {"rotate": rot_keys([(0, 0), (0.4, 25), (0.66, -25), (1.2, 0)])}
    f.anims["attack"]["slots"] = {"jaw": {"attachment": [{"time": 0, "name": "jaw"}, {"time": 0.5, "name": "jaw_open"}, {"time": 0.85, "name": "jaw"}]}}
    special(f, 1.4, {"body": {"scale": xy_keys([(0, 1, 1), (0.3, 0.92, 1.1), (0.5, 1.1, 0.95), (0.9, 1.08, 0.97), (1.4, 1, 1)]),
                              "rotate": rot_keys([(0, 0), (0.3, -10), (0.5, 6), (1.0, 4), (1.4, 0)])},
                     "jaw": {"translate": xy_keys([(t, 0, -abs(v)) for t, v in wave(0.2, 0.02, n=4)] + [(1.4, 0, 0)])},
                     "arm_f": {"rotate": rot_keys([(0, 0), (0.4, 60), (1.0, 50), (1.4, 0)])},
                     "arm_b": {"rotate": rot_keys([(0, 0), (0.4, 60), (1.0, 50), (1.4, 0)])}},
            slots={"jaw": {"attachment": [{"time": 0, "name": "jaw"}, {"time": 0.4, "name": "jaw_open"}, {"time": 1.1, "name": "jaw"}]}})
    strike_anim(f, "attack", 1.2, 0.55, -0.8, wind=150, slots=f.anims["attack"].get("slots"))
    blink_into(f, "idle", 1.4)
    death_eyes(f)
    f.anims["death"]["slots"]["jaw"]["attachment"] = [{"time": 0, "name": "jaw_open"}]
    return f


def thornking():
    """A tall bark king with a crown of thorns, a red cape and a long thorn spear."""
    f = Figure("bosses/thornking", "thornking")
    ink = "#1e1208"
    bark = ("#8a6a3a", "#4e3618")
    rig(f, 0.42, 0.5, 0.66, arm_x=0.16, leg_x=0.08, weapon_rot=-124, arm_rot=-30, hand=0.26, strike=0.1)
    f.bone("cape", "body", 0.1, 0.58)
    shadow(f, 0.34)
    f.slot("cape", "cape", [poly([(-0.06, 0.02), (0.1, 0.02), (0.3, -0.66), (0.18, -0.6), (0.12, -0.68), (0.02, -0.6), (-0.04, -0.5)],
                                 grad=("#d03030", "#7a1010"), outline=ink, ow=W),
                            line([(0.06, -0.05), (0.2, -0.6)], 0.012, "#ffd040", a=0.8)])
    boot = [poly([(-0.12, -0.42), (0.05, -0.42), (0.05, -0.34), (-0.07, -0.34)], fill="#3a2410", outline=ink, ow=OW)]
    f.slot("leg_b", "leg_b", limb(0.4, 0.08, 0.06, bark[1], ink, boot))
    f.slot("arm_b", "arm_b", limb(0.3, 0.07, 0.055, bark[1], ink))
    body = [poly([(-0.15, 0.6), (0.15, 0.6), (0.18, 0.02), (-0.18, 0.02)], grad=bark, outline=ink, ow=W),
            poly([(-0.17, 0.22), (0.17, 0.22), (0.2, -0.08), (-0.2, -0.08)], grad=("#3a6a2a", "#1e4016"), outline=ink, ow=OW),
            rect(-0.18, 0.18, 0.36, 0.06, 0.02, fill="#ffd040", outline=ink, ow=OW)]
    for y in (0.3, 0.42, 0.52):  # bark rings: the pattern
        body.append(line(arc(0, y, 0.13, 0.03, 200, 340, 8), 0.01, "#3a2410", a=0.8))
    body.append(poly(leaf((-0.02, 0.4), (-0.1, 0.52), 0.06), fill="#6ac040", outline=ink, ow=OW * 0.6))
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", limb(0.4, 0.08, 0.06, bark[0], ink, boot))
    head = [ellipse((0, 0.02), 0.12, 0.14, grad=bark, outline=ink, ow=W),
            poly([(-0.12, -0.05), (-0.02, -0.2), (0.08, -0.08)], fill="#5a8a3a", outline=ink, ow=OW),
            poly([(-0.14, 0.1), (0.14, 0.1), (0.13, 0.16), (-0.13, 0.16)], fill="#ffd040", outline=ink, ow=OW)]
    for i, x in enumerate((-0.12, -0.06, 0.0, 0.06, 0.12)):  # crown of thorns: the silhouette
        h = 0.16 if i == 2 else (0.12 if i in (1, 3) else 0.09)
        head.append(poly([(x - 0.03, 0.15), (x, 0.15 + h), (x + 0.03, 0.15)], grad=("#8ac050", "#3a6a20"), outline=ink, ow=OW))
    head.append(circle((0, 0.13), 0.022, fill="#ff4050", outline=ink, ow=OW * 0.6))
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.05, 0.03, 0.03, 0.07, "#1a0a04", brow=(-0.014, 0.014))
    spear = [line([(-0.1, 0), (0.72, 0)], 0.04, ink), line([(-0.1, 0), (0.72, 0)], 0.024, grad=("#8ac050", "#4a7a28")),
             poly([(0.7, -0.05), (0.88, 0.0), (0.7, 0.05), (0.74, 0.0)], grad=("#d0f080", "#6a9a30"), outline=ink, ow=OW)]
    for x in (0.1, 0.3, 0.5):
        spear.append(poly([(x, 0.01), (x + 0.04, 0.05), (x + 0.03, 0.01)], fill="#d0e8a0", outline=ink, ow=OW * 0.5))
    f.slot("weapon", "grip", shift(spear, 0.1 - 0.8))
    f.slot("arm_f", "arm_f", limb(0.28, 0.07, 0.055, bark[0], ink, [circle((0, -0.28), 0.045, fill=bark[0], outline=ink, ow=OW)]))
    biped_anims(f, idle=1.3, walk=1.2, stride=20, dip=0.03, attack=1.1, hit=0.5, swing="arm_f", wind=40, strike=-50, lean=6,
                arm_swing=10, extra_walk={"cape": {"rotate": rot_keys(wave(1.2, 5, 0.2))}}, extra_idle={"cape": {"rotate": rot_keys(wave(1.3, 3))}})
    f.anims["attack"]["bones"]["grip"] = {"rotate": rot_keys([(0, 0), (0.35, 30), (0.55, -40), (1.1, 0)])}
    # Special: a long lunge, the spear driven straight out for the long reach.
    special(f, 1.2, {"hips": {"translate": xy_keys([(0, 0, 0), (0.35, 0.08, -0.02), (0.55, -0.25, -0.05), (0.9, -0.2, -0.04), (1.2, 0, 0)])},
                     "body": {"rotate": rot_keys([(0, 0), (0.35, -8), (0.55, 20), (0.9, 18), (1.2, 0)])},
                     "arm_f": {"rotate": rot_keys([(0, 0), (0.35, 40), (0.55, -80), (0.9, -80), (1.2, 0)])},
                     "grip": {"rotate": rot_keys([(0, 0), (0.35, -10), (0.55, 0), (0.9, 0), (1.2, 0)]),
                                "translate": xy_keys([(0, 0, 0), (0.35, 0.1, 0), (0.55, -0.1, 0), (0.9, -0.1, 0), (1.2, 0, 0)])},
                     "cape": {"rotate": rot_keys([(0, 0), (0.55, -25), (1.2, 0)])},
                     "leg_f": {"rotate": rot_keys([(0, 0), (0.55, -35), (0.9, -35), (1.2, 0)])},
                     "leg_b": {"rotate": rot_keys([(0, 0), (0.55, 30), (0.9, 30), (1.2, 0)])}})
    strike_anim(f, "attack", 1.1, 0.5, -0.8, wind=60)
    strike_anim(f, "special", 1.3, 0.5, -1.5, wind=40, event="cast",
                extra={"cape": {"rotate": rot_keys([(0, 0), (0.65, -30), (1.3, 0)])}})
    blink_into(f, "idle", 1.3)
    death_eyes(f)
    return f


def duskblade():
    """A lean knight in dusk armour with a tattered cloak and a huge curved blade."""
    f = Figure("bosses/duskblade", "duskblade")
    ink = "#0c0a18"
    steel = ("#6a70a0", "#2e3058")
    rig(f, 0.44, 0.5, 0.64, arm_x=0.15, leg_x=0.07, weapon_rot=-163, arm_rot=-10, hand=0.27, strike=0.18)
    f.bone("cloak", "body", 0.06, 0.56)
    shadow(f, 0.32)
    tat = [(-0.08, 0.02), (0.12, 0.02), (0.26, -0.5), (0.2, -0.58), (0.17, -0.48), (0.12, -0.62), (0.06, -0.5), (0.0, -0.6), (-0.04, -0.46)]
    f.slot("cloak", "cloak", [poly(tat, grad=("#4a2a7a", "#1e0e38"), outline=ink, ow=W)])
    greave = [poly([(-0.1, -0.44), (0.05, -0.44), (0.05, -0.36), (-0.06, -0.36)], fill=steel[1], outline=ink, ow=OW)]
    f.slot("leg_b", "leg_b", limb(0.42, 0.075, 0.06, steel[1], ink, greave))
    f.slot("arm_b", "arm_b", limb(0.3, 0.065, 0.05, steel[1], ink))
    body = [poly([(-0.16, 0.58), (0.16, 0.58), (0.12, 0.1), (0.14, 0.0), (-0.14, 0.0), (-0.12, 0.1)], grad=steel, outline=ink, ow=W),
            poly([(-0.1, 0.5), (0.0, 0.3), (0.1, 0.5)], fill="#9aa0d0", outline=ink, ow=OW * 0.7),
            line([(-0.14, 0.1), (0.14, 0.1)], 0.03, "#c8a040"),
            poly([(-0.2, 0.6), (-0.1, 0.64), (-0.02, 0.56), (-0.14, 0.48)], grad=("#8a90c0", "#3e4070"), outline=ink, ow=OW)]
    for y in (0.2, 0.36):  # armour bands: the pattern
        body.append(line([(-0.12, y), (0.12, y)], 0.012, "#1e2040"))
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", limb(0.42, 0.075, 0.06, steel[0], ink, greave))
    helm = [poly(arc(0, 0.02, 0.12, 0.14, -30, 210, 14) + [(-0.1, -0.1), (0.08, -0.1)], grad=steel, outline=ink, ow=W),
            poly([(-0.02, 0.14), (0.06, 0.3), (0.1, 0.12)], grad=("#9a50e0", "#4a1a8a"), outline=ink, ow=OW),
            rect(-0.13, 0.0, 0.16, 0.04, 0.015, fill="#0a0814")]
    f.slot("head", "head", helm)
    f.slot("eyes", "head", [line([(-0.12, 0.02), (0.0, 0.02)], 0.02, "#c080ff"),
                            ellipse((-0.06, 0.02), 0.09, 0.04, radial=("#c080ff90", "#c080ff00"))])
    blade = [rect(-0.08, -0.02, 0.12, 0.04, 0.015, fill="#3a2a18", outline=ink, ow=OW),
             rect(0.03, -0.07, 0.03, 0.14, 0.01, fill="#c8a040", outline=ink, ow=OW),
             poly([(0.06, -0.03), (0.5, -0.06)] + arc(0.5, 0.1, 0.26, 0.16, -90, 10, 8) + [(0.62, 0.12), (0.06, 0.03)],
                  grad=("#e8ecff", "#7a80b0"), outline=ink, ow=W),
             line([(0.08, 0.0), (0.55, -0.01)], 0.01, "#ffffff", a=0.7),
             line([(0.1, 0.03), (0.5, 0.06)], 0.012, "#9a50e0", a=0.8)]
    f.slot("weapon", "grip", shift(blade, 0.0))
    f.slot("trail", "grip", [poly(arc(0, 0, 0.75, 0.75, 50, -60, 12) + arc(0, 0, 0.45, 0.45, -60, 50, 12), fill="#c080ff", a=0.4)], shown=False)
    f.slot("arm_f", "arm_f", limb(0.27, 0.065, 0.05, steel[0], ink, [circle((0, -0.27), 0.045, fill=steel[0], outline=ink, ow=OW)]))
    biped_anims(f, idle=1.2, walk=1.0, stride=22, dip=0.03, attack=1.0, hit=0.5, swing="arm_f", wind=130, strike=-60, lean=8,
                arm_swing=10, extra_walk={"cloak": {"rotate": rot_keys(wave(1.0, 6, 0.2))}}, extra_idle={"cloak": {"rotate": rot_keys(wave(1.2, 3))}},
                attack_slots={"trail": {"attachment": [{"time": 0, "name": None}, {"time": 0.45, "name": "trail"}, {"time": 0.6, "name": None}]}})
    f.anims["attack"]["bones"]["grip"] = {"rotate": rot_keys([(0, 0), (0.35, 20), (0.55, -30), (1.0, 0)])}
    # Special: a dash with a full spinning sweep of the blade.
    special(f, 1.1, {"hips": {"translate": xy_keys([(0, 0, 0), (0.3, 0.1, -0.05), (0.5, -0.35, -0.02), (0.8, -0.3, 0), (1.1, 0, 0)])},
                     "arm_f": {"rotate": rot_keys([(0, 0), (0.3, 160), (0.5, -40), (0.65, -200), (0.8, -180), (1.1, 0)])},
                     "body": {"rotate": rot_keys([(0, 0), (0.3, -12), (0.5, 20), (0.8, 10), (1.1, 0)])},
                     "cloak": {"rotate": rot_keys([(0, 0), (0.5, -35), (1.1, 0)])}},
            slots={"trail": {"attachment": [{"time": 0, "name": None}, {"time": 0.45, "name": "trail"}, {"time": 0.75, "name": None}]}})
    strike_anim(f, "attack", 1.0, 0.5, -0.8, wind=130, slots=f.anims["attack"].get("slots"))
    strike_anim(f, "special", 1.1, 0.5, -1.5, wind=160, event="cast",
                slots={"trail": {"attachment": [{"time": 0, "name": None}, {"time": 0.45, "name": "trail"}, {"time": 0.75, "name": None}]}},
                extra={"cloak": {"rotate": rot_keys([(0, 0), (0.55, -35), (1.1, 0)])}})
    return f


def emberwitch():
    """A witch under a tall crooked hat with an ember band, a flame-hemmed robe and a fire staff."""
    f = Figure("bosses/emberwitch", "emberwitch")
    ink = "#1e0a06"
    robe = ("#8a2a50", "#3e0e28")
    rig(f, 0.3, 0.5, 0.62, arm_x=0.14, leg_x=0.06, weapon_rot=171, arm_rot=-20, hand=0.25, strike=0.18)
    shadow(f, 0.32)
    f.slot("leg_b", "leg_b", limb(0.28, 0.05, 0.04, "#2a1020", ink, [ellipse((-0.04, -0.29), 0.06, 0.025, fill="#1a0810")]))
    f.slot("arm_b", "arm_b", limb(0.26, 0.07, 0.05, robe[1], ink, [circle((0, -0.27), 0.035, fill="#f0c8a0", outline=ink, ow=OW)]))
    hem = []
    for i in range(8):
        x = -0.3 + i * 0.085
        hem += [(x, -0.2 + (0.06 if i % 2 else 0))]
    dress = [(-0.12, 0.56), (0.12, 0.56), (0.32, -0.2)] + hem[::-1] + [(-0.3, -0.2)]
    body = [poly(dress, grad=robe, outline=ink, ow=W)]
    for i in range(7):  # flame hem: the pattern
        x = -0.27 + i * 0.085
        body.append(poly([(x - 0.04, -0.16), (x, -0.04 - 0.03 * (i % 2)), (x + 0.04, -0.16)], grad=("#ffd040", "#ff5010"), a=0.95))
    body += [rect(-0.13, 0.22, 0.26, 0.05, 0.02, fill="#ffb030", outline=ink, ow=OW),
             circle((0, 0.245), 0.03, fill="#ff5010", outline=ink, ow=OW * 0.6)]
    f.slot("body", "body", body)
    f.slot("leg_f", "leg_f", limb(0.28, 0.05, 0.04, "#3a1428", ink, [ellipse((-0.04, -0.29), 0.06, 0.025, fill="#1a0810")]))
    head = [circle((0, 0.0), 0.1, grad=("#f8d8b0", "#d8a880"), outline=ink, ow=W),
            poly([(0.02, -0.12), (0.14, -0.1), (0.12, 0.06), (0.08, -0.02)], fill="#ff6a20", outline=ink, ow=OW),
            poly([(-0.1, -0.01), (-0.15, -0.04), (-0.09, -0.05)], fill="#e8b890", outline=ink, ow=OW * 0.7)]
    # The hat: a wide brim and a tall crooked cone bent backwards: the tallest, pointiest silhouette.
    cone = [(-0.12, 0.08), (0.12, 0.08), (0.1, 0.22), (0.16, 0.36), (0.3, 0.42), (0.14, 0.42), (0.02, 0.3), (-0.06, 0.2)]
    head += [poly(cone, grad=("#5a1a3a", "#2a0a1c"), outline=ink, ow=W),
             ellipse((0, 0.08), 0.24, 0.045, grad=("#5a1a3a", "#2a0a1c"), outline=ink, ow=W),
             poly([(-0.11, 0.1), (0.11, 0.1), (0.105, 0.15), (-0.095, 0.15)], fill="#ff8a20", outline=ink, ow=OW * 0.8),
             circle((0.29, 0.42), 0.03, fill="#ffd040", outline=ink, ow=OW * 0.6)]
    f.slot("head", "head", head)
    face_eyes(f, "head", -0.05, 0.0, 0.025, 0.055, "#2a0a04", lid=0.3)
    staff = [line([(-0.1, 0), (0.62, 0)], 0.04, ink), line([(-0.1, 0), (0.62, 0)], 0.024, grad=("#9a6a3a", "#5a3a1a")),
             line(arc(0.67, 0, 0.07, 0.07, 200, 520, 12), 0.022, "#5a3a1a"),
             circle((0.68, 0), 0.12, radial=("#ffe080c0", "#ff401000")),
             poly(star(0.68, 0, 0.07, 0.04, 5, 0), grad=("#fff080", "#ff6010")),
             circle((0.68, 0), 0.03, fill="#fffbe0")]
    f.slot("weapon", "grip", shift(staff, 0.18 - 0.68))
    f.slot("arm_f", "arm_f", limb(0.25, 0.07, 0.05, robe[0], ink, [circle((0, -0.26), 0.035, fill="#f0c8a0", outline=ink, ow=OW)]))
    f.slot("cast", "grip", [circle((0.18, 0), 0.3, radial=("#ffd060e0", "#ff300000"), seg=40),
                              poly(star(0.18, 0, 0.2, 0.08, 8, 0), fill="#fff0a0", a=0.8)], shown=False)
    biped_anims(f, idle=1.2, walk=1.1, stride=14, dip=0.025, attack=1.0, hit=0.6, swing="arm_f", wind=70, strike=-30, lean=6, arm_swing=8)
    f.anims["attack"]["bones"]["grip"] = {"rotate": rot_keys([(0, 0), (0.4, -20), (0.6, 25), (1.0, 0)])}
    f.anims["attack"]["slots"] = {"cast": {"attachment": [{"time": 0, "name": None}, {"time": 0.55, "name": "cast"}, {"time": 0.72, "name": None}]}}
    # Special: the staff raised high, a long blaze at its tip (the rain of fire).
    special(f, 1.4, {"arm_f": {"rotate": rot_keys([(0, 0), (0.35, 150), (1.05, 150), (1.4, 0)])},
                     "grip": {"rotate": rot_keys([(0, 0), (0.35, -60), (1.05, -60), (1.4, 0)])},
                     "arm_b": {"rotate": rot_keys([(0, 0), (0.35, 120), (1.05, 120), (1.4, 0)])},
                     "hips": {"translate": xy_keys([(0, 0, 0), (0.35, 0, 0.06), (0.7, 0, 0.08), (1.05, 0, 0.06), (1.4, 0, 0)])},
                     "body": {"rotate": rot_keys([(0, 0), (0.35, -8), (1.05, -8), (1.4, 0)])}},
            slots={"cast": {"attachment": [{"time": 0, "name": None}, {"time": 0.35, "name": "cast"}, {"time": 1.05, "name": None}],
                            "color": [{"time": 0, "color": "#ffffff80"}] + [{"time": R(0.35 + 0.1 * i), "color": "#ffffffff" if i % 2 else "#ffffffa0"} for i in range(8)]}})
    strike_anim(f, "attack", 1.0, 0.6, -0.8, wind=70, slots=f.anims["attack"].get("slots"))
    blink_into(f, "idle", 1.2)
    death_eyes(f)
    return f


def reaper():
    """A hooded, legless reaper drifting over the ground with a great scythe."""
    f = Figure("bosses/reaper", "reaper")
    ink = "#06100e"
    cloth = ("#3a4a54", "#141c22")
    f.bone("root")
    f.bone("fall", "root")
    f.bone("hips", "fall", 0, 0.24)
    f.bone("body", "hips", 0, 0)
    f.bone("hem", "body", 0.02, 0.02)
    f.bone("arm_b", "body", 0.14, 0.62)
    f.bone("head", "body", -0.04, 0.78)
    f.bone("arm_f", "body", -0.12, 0.6, -25)
    f.bone("hand", "arm_f", 0, -0.3)
    f.bone("grip", "hand", 0, 0, 173)
    f.bone("weapon", "grip", 0.16, 0)
    shadow(f, 0.3)
    f.slot("aura", "body", [ellipse((0, 0.4), 0.4, 0.55, radial=("#40ffc030", "#40ffc000"))])
    rag = []
    for i in range(9):
        x = -0.28 + i * 0.07
        rag.append((x, -0.18 + (0.07 if i % 2 else 0) - 0.03 * math.sin(i)))
    f.slot("hem", "hem", [poly([(-0.26, 0.1), (0.26, 0.1)] + rag[::-1], grad=("#24323a", "#0a1014"), outline=ink, ow=W)])
    f.slot("arm_b", "arm_b", limb(0.28, 0.09, 0.07, cloth[1], ink, [circle((0, -0.3), 0.035, fill="#d8e0d8", outline=ink, ow=OW)]))
    robe = [poly([(-0.14, 0.74), (0.16, 0.74), (0.28, 0.08), (-0.26, 0.08)], grad=cloth, outline=ink, ow=W),
            line([(0.0, 0.7), (0.04, 0.12)], 0.014, "#0a1014", a=0.8), line([(0.12, 0.6), (0.18, 0.14)], 0.012, "#0a1014", a=0.8),
            poly([(-0.12, 0.46), (0.12, 0.46), (0.12, 0.41), (-0.12, 0.41)], fill="#70f0c0", a=0.85)]
    for x in (-0.1, 0.0, 0.1):  # stitched runes: the pattern
        robe.append(circle((x, 0.435), 0.012, fill="#06100e"))
    f.slot("body", "body", robe)
    hood = [poly(arc(0, 0.0, 0.16, 0.17, -40, 220, 14) + [(0.16, -0.18), (0.26, -0.22)], grad=cloth, outline=ink, ow=W),
            poly([(0.0, 0.16), (0.1, 0.24), (0.2, 0.2), (0.12, 0.1)], grad=cloth, outline=ink, ow=OW),
            ellipse((-0.04, -0.02), 0.1, 0.12, fill="#040808"),
            ellipse((-0.05, -0.04), 0.065, 0.075, grad=("#e8f0e8", "#a8b8b0"), outline=ink, ow=OW * 0.8),
            poly([(-0.08, -0.08), (-0.02, -0.08), (-0.05, -0.11)], fill="#1a2420")]
    f.slot("head", "head", hood)
    f.slot("eyes", "head", [circle((-0.075, -0.02), 0.018, fill="#70ffd0"), circle((-0.025, -0.02), 0.016, fill="#70ffd0"),
                            ellipse((-0.05, -0.02), 0.07, 0.04, radial=("#70ffd090", "#70ffd000"))])
    scythe = [line([(-0.25, 0), (0.6, 0)], 0.04, ink), line([(-0.25, 0), (0.6, 0)], 0.024, grad=("#6a5a48", "#3a2e22")),
              rect(0.56, -0.035, 0.05, 0.07, 0.01, fill="#7a8a88", outline=ink, ow=OW),
              poly([(0.6, 0.02), (0.6, -0.03)] + arc(0.28, -0.02, 0.36, 0.34, -5, -85, 10) + arc(0.3, 0.0, 0.3, 0.24, -80, -8, 10),
                   grad=("#e0eee8", "#7a9a90"), outline=ink, ow=W),
              line(arc(0.28, -0.02, 0.34, 0.32, -10, -70, 8), 0.01, "#ffffff", a=0.7)]
    f.slot("weapon", "grip", shift(scythe, 0.16 - 0.55))
    f.slot("arm_f", "arm_f", limb(0.3, 0.09, 0.07, cloth[0], ink, [circle((0, -0.31), 0.04, fill="#d8e0d8", outline=ink, ow=OW)]))
    # A drift instead of steps: the robe sways, the hem flutters.
    I, Wk = 1.4, 1.2
    f.anim("idle", I, bones={"hips": {"translate": bob(I, 0.04)}, "body": {"scale": breathe(I, 0.025)},
                             "hem": {"rotate": rot_keys(wave(I / 2, 3)[:-1] + [(t + I / 2, v) for t, v in wave(I / 2, 3)])},
                             "arm_f": {"rotate": rot_keys(wave(I, 4, 0.2))}, "head": {"rotate": rot_keys(wave(I, 3, 0.3))}})
    f.anim("walk", Wk, bones={"hips": {"translate": xy_keys([(t, 0, v + 0.02) for t, v in wave(Wk / 2, 0.03)[:-1]] +
                                                             [(t + Wk / 2, 0, v + 0.02) for t, v in wave(Wk / 2, 0.03)])},
                              "body": {"rotate": rot_keys([(t, 6 + v) for t, v in wave(Wk, 3)])},
                              "hem": {"rotate": rot_keys(wave(Wk, 8, 0.25))},
                              "arm_f": {"rotate": rot_keys(wave(Wk, 6))}},
           events=[{"time": 0, "name": "step"}])
    A = 1.1
    f.anim("attack", A, bones={"arm_f": {"rotate": rot_keys([(0, 0), (0.35, 80), (0.5, 90), (0.6, -50), (0.8, -40), (A, 0)])},
                               "grip": {"rotate": rot_keys([(0, 0), (0.35, 20), (0.6, -40), (A, 0)])},
                               "body": {"rotate": rot_keys([(0, 0), (0.35, -8), (0.6, 12), (A, 0)])},
                               "hips": {"translate": xy_keys([(0, 0, 0), (0.35, 0.05, 0.02), (0.6, -0.08, 0), (A, 0, 0)])}},
           events=[{"time": R(A * 0.55), "name": "hit"}])
    # Special: scythe raised, the reaper fades into its gate and back.
    S = 1.4
    fade = {}
    for s in f.slots:
        base = s.get("color", "#ffffffff")
        fade[s["name"]] = {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.4, "color": "#ffffffff"}, {"time": 0.7, "color": "#a0ffe030"},
                                     {"time": 0.9, "color": "#a0ffe030"}, {"time": 1.2, "color": "#ffffffff"}]}
    special(f, S, {"arm_f": {"rotate": rot_keys([(0, 0), (0.4, 140), (1.0, 140), (S, 0)])},
                   "hips": {"translate": xy_keys([(0, 0, 0), (0.4, 0, 0.1), (0.7, 0, 0.16), (1.0, 0, 0.1), (S, 0, 0)])},
                   "body": {"scale": xy_keys([(0, 1, 1), (0.4, 1, 1), (0.7, 0.7, 1.2), (0.9, 0.7, 1.2), (1.2, 1, 1)])}},
            slots=fade)
    strike_anim(f, "attack", 1.1, 0.55, -0.8, wind=90)
    D = 1.2
    f.anim("death", D, bones={"fall": {"scale": xy_keys([(0, 1, 1), (0.3, 1.1, 0.9), (0.8, 0.6, 0.3), (D, 0.4, 0.1)])},
                              "hips": {"translate": xy_keys([(0, 0, 0), (0.4, 0, 0.06), (D, 0, -0.2)])},
                              "arm_f": {"rotate": rot_keys([(0, 0), (0.4, 40), (D, 60)])},
                              "head": {"rotate": rot_keys([(0, 0), (0.4, 20), (D, -20)])}},
           slots=fade_slots(f, 0.3, D, D, 0.0, "#80ffd0"))
    return f


ALL = [gravemaw, thornking, duskblade, emberwitch, reaper]


def build(_figs=None):
    out = []
    for fn in ALL:
        f = fn()
        clean(f)
        f.write("bosses")
        out.append(f)
    return out


def strike_anim(f, name, length, hit, target, wind=110, body_lean=12, extra=None, slots=None, event="hit"):
    """An attack that brings the weapon bone level and forward at `hit` (a fraction), with a lunge
    of the hips just long enough that the bone reaches x = target (in front of the feet)."""
    t = length * hit
    arm_setup = f.bones[f.bone_index["arm_f"]].get("rotation", 0)
    grip_setup = f.bones[f.bone_index["grip"]].get("rotation", 0)
    arm_hit = -90 - arm_setup - body_lean          # the arm points straight ahead
    grip_hit = 180 - (-90) - grip_setup             # the weapon points straight ahead

    def build(lunge):
        bones = {"arm_f": {"rotate": rot_keys([(0, 0), (t - 0.3, wind), (t - 0.08, wind * 1.05), (t, arm_hit), (t + 0.2, arm_hit * 0.9), (length, 0)])},
                 "grip": {"rotate": rot_keys([(0, 0), (t - 0.3, grip_hit * 0.3), (t, grip_hit), (t + 0.2, grip_hit), (length, 0)])},
                 "body": {"rotate": rot_keys([(0, 0), (t - 0.3, -body_lean * 0.6), (t, body_lean), (t + 0.2, body_lean), (length, 0)])},
                 "hips": {"translate": xy_keys([(0, 0, 0), (t - 0.3, 0.06, 0), (t, -lunge, -0.02), (t + 0.2, -lunge, -0.02), (length, 0, 0)])}}
        if "leg_f" in f.bone_index:
            bones["leg_f"] = {"rotate": rot_keys([(0, 0), (t - 0.3, 10), (t, -30), (t + 0.2, -30), (length, 0)])}
            bones["leg_b"] = {"rotate": rot_keys([(0, 0), (t - 0.3, -5), (t, 25), (t + 0.2, 25), (length, 0)])}
        if extra:
            bones = merge(bones, extra)
        f.anim(name, length, bones=bones, slots=slots, events=[{"time": R(t), "name": event}])

    build(0.0)
    x0 = bone_world(f, "weapon", name, t)[0]
    build(max(0.0, x0 - target + 0.02))
