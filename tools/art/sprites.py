"""Shots, bursts, pickups, the lawn, and the UI: cards, portraits, items, panels and icons.

World sprites are in world units with the pivot at the object's position; UI sprites are in
design pixels (their box is what an Image stretches over its rectangle)."""
from artlib import *

OW = 0.012


def world(name, shapes, pad=0.0):
    write_sprite(name, sprite_doc(shapes, pad=pad))


def ui(name, size, shapes):
    write_sprite(name, sprite_doc(shapes, size=size, pivot=(0.5, 0.5)))


def glow(c, r, col, a=0.6, seg=40):
    return circle(c, r, radial=(alpha(col, a), alpha(col, 0)), seg=seg)


def sun_shapes(r, face=True, ink="#9a4a00"):
    out = [glow((0, 0), r * 2.0, "#fff0a0", 0.55)]
    for i in range(12):
        a = i * 30
        p = rot_pts([(r * 0.75, -r * 0.22), (r * (1.55 if i % 2 else 1.35), 0), (r * 0.75, r * 0.22)], a)
        out.append(poly(p, grad=("#fff080", "#ffb020"), outline=alpha(ink, 0.6), ow=r * 0.05))
    out += [circle((0, 0), r, radial=("#fffbe0", "#ffb818"), outline=ink, ow=r * 0.08),
            ellipse((-r * 0.3, r * 0.38), r * 0.35, r * 0.18, rot=20, fill="#ffffff", a=0.6)]
    if face:
        out += [ellipse((-r * 0.3, r * 0.05), r * 0.09, r * 0.14, fill="#7a3a00"),
                ellipse((r * 0.3, r * 0.05), r * 0.09, r * 0.14, fill="#7a3a00"),
                line(arc(0, -r * 0.15, r * 0.3, r * 0.2, 200, 340, 8), r * 0.07, "#7a3a00"),
                ellipse((-r * 0.55, -r * 0.2), r * 0.14, r * 0.08, fill="#ff8a50", a=0.6),
                ellipse((r * 0.55, -r * 0.2), r * 0.14, r * 0.08, fill="#ff8a50", a=0.6)]
    return out


def coin_shapes(r, ink="#7a4a00"):
    return [ellipse((0, -r * 0.12), r, r * 0.95, fill="#b87a10", outline=ink, ow=r * 0.1),
            circle((0, 0), r, radial=("#fff0a0", "#f0b020"), outline=ink, ow=r * 0.1),
            circle((0, 0), r * 0.72, outline="#c88a10", ow=r * 0.08),
            poly(leaf((0, -r * 0.4), (0, r * 0.45), r * 0.45), fill="#d89a18", outline="#a06a08", ow=r * 0.05),
            line([(0, -r * 0.35), (0, r * 0.35)], r * 0.06, "#a06a08"),
            ellipse((-r * 0.35, r * 0.45), r * 0.25, r * 0.12, rot=30, fill="#ffffff", a=0.7)]


def burst_star(r, inner, outer, n=8, core="#ffffff", rot=0):
    return [glow((0, 0), r * 1.3, outer, 0.5),
            poly(star(0, 0, r, r * 0.45, n, rot), grad=(inner, outer)),
            poly(star(0, 0, r * 0.55, r * 0.25, n, rot + 180 / n), fill=core, a=0.9)]


def droplets(r, col, n=6, size=0.03, seed=0):
    out = []
    for i in range(n):
        a = i * 360 / n + 17 * seed
        d = r * (0.9 + 0.25 * ((i * 7 + seed) % 3) / 2)
        c = rot_pts([(d, 0)], a)[0]
        out.append(circle(c, size * (0.7 + 0.3 * (i % 2)), fill=col, seg=12))
    return out


def padlock(cx, cy, s, body="#c8ccd8", ink="#22242e"):
    return [line(arc(cx, cy + s * 0.35, s * 0.32, s * 0.42, 0, 180, 10), s * 0.14, ink),
            line(arc(cx, cy + s * 0.35, s * 0.32, s * 0.42, 0, 180, 10), s * 0.08, "#9aa0b0"),
            rect(cx - s * 0.48, cy - s * 0.42, s * 0.96, s * 0.78, s * 0.12, grad=("#ffd860", "#c08a18"), outline=ink, ow=s * 0.07),
            circle((cx, cy + 0.0), s * 0.12, fill=ink), rect(cx - s * 0.05, cy - s * 0.28, s * 0.1, s * 0.22, fill=ink)]


# ---- shots and bursts (world) ----------------------------------------------------------


def fx():
    world("fx/shot_basic", [ellipse((-0.09, 0), 0.09, 0.03, radial=("#c8ff8080", "#c8ff8000")),
                            poly([(0.1, 0), (0.03, 0.045), (-0.05, 0.035), (-0.07, 0), (-0.05, -0.035), (0.03, -0.045)],
                                 grad=("#b8f070", "#4a9a28"), outline="#1f4012", ow=OW),
                            ellipse((0.0, 0.018), 0.03, 0.012, fill="#ffffff", a=0.7)])
    world("fx/burst_basic", [glow((0, 0), 0.22, "#c8ff80", 0.5), poly(star(0, 0, 0.16, 0.07, 7, 10), grad=("#d8ff90", "#5ab030"), outline="#1f4012", ow=OW)]
          + droplets(0.2, "#8ad050", 7, 0.025))
    world("fx/shot_ice", [ellipse((-0.12, 0), 0.12, 0.035, radial=("#c8f0ff90", "#c8f0ff00")),
                          poly([(0.12, 0), (0.0, 0.055), (-0.08, 0), (0.0, -0.055)], grad=("#ffffff", "#6ac0f0"), outline="#1a4a7a", ow=OW),
                          line([(-0.05, 0), (0.1, 0)], 0.01, "#ffffff", a=0.9)]
          + [poly(star(x, y, 0.022, 0.008, 4), fill="#ffffff", a=0.8) for x, y in ((-0.13, 0.03), (-0.2, -0.02), (-0.09, -0.04))])
    ice = [glow((0, 0), 0.25, "#c8f0ff", 0.55)]
    for i in range(8):
        a = i * 45 + 10
        ice.append(poly(rot_pts([(0.04, -0.025), (0.19 if i % 2 else 0.15, 0), (0.04, 0.025)], a), grad=("#ffffff", "#7ac8f0"), outline="#1a4a7a", ow=OW))
    ice.append(circle((0, 0), 0.05, fill="#ffffff", a=0.9))
    world("fx/burst_ice", ice)
    world("fx/shot_seed", [ellipse((-0.07, 0), 0.07, 0.025, radial=("#e6dcff80", "#e6dcff00")),
                           ellipse((0, 0), 0.06, 0.045, grad=("#c8a0ff", "#6a40b0"), outline="#2a1a55", ow=OW),
                           poly(leaf((-0.03, 0.02), (-0.09, 0.07), 0.04), fill="#68c080", outline="#15402a", ow=OW * 0.7),
                           ellipse((0.015, 0.018), 0.02, 0.01, fill="#ffffff", a=0.7)])
    world("fx/burst_seed", [glow((0, 0), 0.2, "#e6dcff", 0.5)] +
          [poly(rot_pts([(0.05, -0.02), (0.12, 0), (0.05, 0.02)], a), fill="#8a60d0", outline="#2a1a55", ow=OW * 0.7) for a in range(0, 360, 60)] +
          [circle((0, 0), 0.05, fill="#fff0ff", a=0.85)])
    world("fx/shot_arrow", [line([(-0.2, 0), (0.14, 0)], 0.04, "#2a1808"), line([(-0.2, 0), (0.14, 0)], 0.022, "#a06a38"),
                            poly([(0.12, 0.04), (0.2, 0), (0.12, -0.04), (0.14, 0)], grad=("#f0f4f8", "#8a96a4"), outline="#202830", ow=OW),
                            poly([(-0.21, 0), (-0.17, 0.05), (-0.11, 0.05), (-0.14, 0)], fill="#6cc060", outline="#17381a", ow=OW * 0.7),
                            poly([(-0.21, 0), (-0.17, -0.05), (-0.11, -0.05), (-0.14, 0)], fill="#4a9a40", outline="#17381a", ow=OW * 0.7),
                            line([(-0.3, 0), (-0.2, 0)], 0.012, "#ffffff", a=0.4)])
    world("fx/burst_arrow", [glow((0, 0), 0.16, "#fff8d0", 0.5), poly(star(0, 0, 0.12, 0.035, 6), fill="#fff8d0")] +
          [line(rot_pts([(0.06, 0), (0.13, 0)], a), 0.018, "#a06a38") for a in (20, 150, 260)])
    world("fx/shot_blade", [poly(arc(-0.02, 0, 0.16, 0.2, 80, -80, 14) + arc(-0.06, 0, 0.11, 0.15, -80, 80, 14),
                                 grad=("#f4fffa", "#5ad09a"), outline="#0f3a2a", ow=OW),
                            poly(arc(-0.06, 0, 0.11, 0.15, 70, -70, 10) + arc(-0.12, 0, 0.06, 0.1, -70, 70, 10), fill="#d8fff0", a=0.5)])
    world("fx/burst_blade", [glow((0, 0), 0.2, "#d8fff0", 0.45),
                             line([(-0.15, -0.12), (0.15, 0.12)], 0.035, "#ffffff"), line([(-0.15, 0.12), (0.15, -0.12)], 0.035, "#ffffff"),
                             line([(-0.15, -0.12), (0.15, 0.12)], 0.015, "#5ad09a"), line([(-0.15, 0.12), (0.15, -0.12)], 0.015, "#5ad09a")]
          + [poly(leaf((0, 0), rot_pts([(0.16, 0)], a)[0], 0.04), fill="#6ae0a8", outline="#0f3a2a", ow=OW * 0.6) for a in (80, 200, 320)])
    smoke = lambda x, y, r, a: circle((x, y), r, fill="#c8c8c8", a=a)
    world("fx/shot_cannonball", [smoke(-0.16, 0.0, 0.05, 0.35), smoke(-0.24, 0.01, 0.035, 0.25), smoke(-0.11, 0.01, 0.06, 0.5),
                                 circle((0, 0), 0.085, radial=("#6a7080", "#1a1c24"), outline="#0a0a10", ow=OW),
                                 ellipse((-0.025, 0.03), 0.03, 0.018, rot=20, fill="#ffffff", a=0.6)])
    boom = lambda r, c1, c2: [glow((0, 0), r * 1.4, "#ffd060", 0.55)] + \
        [circle(rot_pts([(r * 0.55, 0)], a)[0], r * 0.45, fill="#8a8a8a", a=0.65) for a in range(20, 380, 60)] + \
        [poly(star(0, 0, r, r * 0.55, 9), grad=(c1, c2), outline="#5a1a00", ow=OW),
         poly(star(0, 0, r * 0.6, r * 0.35, 9, 110), fill="#fff0a0"), circle((0, 0), r * 0.22, fill="#ffffff")]
    world("fx/burst_cannonball", boom(0.26, "#ffb030", "#ff4a10"))
    world("fx/shot_poison", [ellipse((-0.08, -0.01), 0.08, 0.03, radial=("#b0f05080", "#b0f05000")),
                             circle((0, 0), 0.07, radial=("#d8ff70", "#6aa020"), outline="#2a4010", ow=OW),
                             circle((-0.02, -0.03), 0.03, fill="#b050e0", a=0.8), circle((0.03, 0.03), 0.015, fill="#ffffff", a=0.6),
                             poly([(-0.02, -0.06), (0.0, -0.11), (0.02, -0.06)], fill="#9ad040", outline="#2a4010", ow=OW * 0.7)])
    cloud = [glow((0, 0.05), 0.32, "#b0f050", 0.4)]
    for (x, y, r, c) in ((-0.14, 0.0, 0.1, "#8ac040"), (0.12, 0.02, 0.11, "#9ad050"), (0.0, 0.12, 0.13, "#b060e0"),
                         (-0.05, 0.0, 0.12, "#a8e050"), (0.06, 0.1, 0.08, "#c8ff70")):
        cloud.append(circle((x, y), r, fill=c, a=0.75, outline="#2a4010", ow=OW * 0.6))
    cloud += [circle((-0.1, 0.18), 0.025, fill="#e0ffa0", outline="#2a4010", ow=OW * 0.5),
              circle((0.15, 0.17), 0.018, fill="#e0ffa0", outline="#2a4010", ow=OW * 0.5)]
    world("fx/burst_poison", cloud)
    # The boss's fireball flies left: its tail streams to the right.
    world("fx/shot_fireball", [glow((0, 0), 0.2, "#ffb040", 0.55),
                               poly(arc(0, 0, 0.1, 0.1, 90, 270, 10) + [(0.14, -0.08), (0.3, -0.02), (0.18, 0.0), (0.32, 0.05), (0.14, 0.08)],
                                    grad=("#ffd040", "#ff4010"), outline="#6a1a00", ow=OW),
                               circle((-0.02, 0), 0.06, radial=("#ffffff", "#ffe080"))])
    world("fx/burst_fireball", boom(0.24, "#ffd040", "#ff2a00"))
    world("fx/shot_bomb", [circle((0, 0), 0.13, radial=("#5a5a6a", "#141418"), outline="#050508", ow=OW),
                           rect(-0.04, 0.11, 0.08, 0.05, 0.015, fill="#8a8a98", outline="#050508", ow=OW),
                           line(bezier((0, 0.16), (0.03, 0.24), (0.08, 0.22), 6), 0.018, "#c8a060"),
                           glow((0.08, 0.22), 0.07, "#ffd040", 0.9), poly(star(0.08, 0.22, 0.04, 0.015, 5), fill="#fff0a0"),
                           ellipse((-0.05, 0.05), 0.04, 0.025, rot=30, fill="#ffffff", a=0.5)])
    world("fx/burst_bomb", boom(0.45, "#ffb030", "#ff3a10"))
    bolt = [(0.06, 2.4), (0.2, 2.4), (0.06, 1.5), (0.17, 1.5), (-0.02, 0.75), (0.09, 0.75), (-0.1, 0.0), (-0.04, 0.6),
            (-0.15, 0.6), (0.0, 1.3), (-0.1, 1.3)]
    write_sprite("fx/shot_thunder", sprite_doc([poly([(x * 1.8, y) for x, y in bolt], fill="#c8e8ff", a=0.3),
                                                 poly(bolt, grad=("#ffffff", "#ffe040"), outline="#6a5a00", ow=0.02),
                                                 line([(0.1, 2.3), (0.03, 1.45), (0.05, 0.72), (-0.07, 0.1)], 0.025, "#ffffff", a=0.9)],
                                                origin=(-0.1, 0.0)))
    th = [glow((0, 0), 0.35, "#fff8a0", 0.6)]
    for a in range(0, 360, 45):
        th.append(line(rot_pts([(0.05, 0), (0.14, 0.03), (0.18, -0.02), (0.28, 0.01)], a), 0.025, "#fff080"))
    th.append(circle((0, 0), 0.08, fill="#ffffff"))
    world("fx/burst_thunder", th)
    gate = [ellipse((0, 0), 0.2, 0.34, radial=("#40ffc000", "#40ffc0a0"), seg=40),
            ellipse((0, 0), 0.17, 0.3, radial=("#0a0a20", "#3a1a6a"), outline="#70ffd0", ow=0.02, seg=40)]
    for i in range(3):
        gate.append(line(arc(0, 0, 0.13 - i * 0.035, 0.25 - i * 0.06, i * 40, 220 + i * 40, 12), 0.012, "#a080ff", a=0.8))
    world("fx/shot_gate", gate)
    big_gate = [ellipse((0, 0), 0.25, 0.4, radial=("#40ffc000", "#40ffc0b0"), seg=48),
                ellipse((0, 0), 0.21, 0.35, radial=("#06061a", "#3a1a6a"), outline="#70ffd0", ow=0.025, seg=48)]
    for i in range(4):
        big_gate.append(line(arc(0, 0, 0.17 - i * 0.04, 0.3 - i * 0.07, i * 50, 230 + i * 50, 14), 0.014, "#a080ff" if i % 2 else "#70ffd0", a=0.85))
    big_gate += [poly(star(x, y, 0.03, 0.01, 4), fill="#c0fff0") for x, y in ((-0.22, 0.3), (0.23, -0.2), (0.2, 0.34))]
    world("fx/burst_gate", big_gate)
    world("fx/shot_muzzle", burst_star(0.12, "#ffffff", "#ffe070", 6, rot=0))
    world("fx/burst_muzzle", [glow((0, 0), 0.16, "#fff6b0", 0.7), circle((0, 0), 0.1, outline="#fff6b0", ow=0.02),
                              poly(star(0, 0, 0.1, 0.04, 5, 0), fill="#ffffff")])
    # Pickups and buffs.
    world("fx/sun", sun_shapes(0.16))
    world("fx/sun_glow", [glow((0, 0), 0.35, "#fff3b0", 0.75, 56), glow((0, 0), 0.16, "#ffffff", 0.6)])
    world("fx/gold", [glow((0, 0), 0.2, "#fff0a0", 0.4)] + coin_shapes(0.12))
    world("fx/shield_bubble", [circle((0, 0), 0.42, radial=("#80d0ff10", "#80d0ff60"), outline="#c0ecff", ow=0.018, seg=56),
                               ellipse((-0.16, 0.2), 0.12, 0.06, rot=35, fill="#ffffff", a=0.55),
                               ellipse((0.2, -0.22), 0.05, 0.025, rot=35, fill="#ffffff", a=0.35)])
    ring = [ellipse((0, 0), 0.34, 0.11, radial=("#fff0a000", "#fff0a060")),
            ellipse((0, 0), 0.32, 0.095, outline="#b87a10", ow=0.05), ellipse((0, 0), 0.32, 0.095, outline="#ffe070", ow=0.025)]
    ring += [poly(star(x, y, 0.035, 0.012, 4), fill="#ffffff") for x, y in ((-0.24, 0.07), (0.26, 0.04), (0.02, 0.1))]
    world("fx/ring", ring)
    power = [ellipse((0, -0.2), 0.28, 0.07, radial=("#ff604080", "#ff604000"))]
    for x, h in ((-0.16, 0.3), (0.0, 0.42), (0.16, 0.3)):
        power.append(poly([(x - 0.05, -0.2), (x + 0.05, -0.2), (x + 0.05, -0.2 + h - 0.08), (x + 0.09, -0.2 + h - 0.08), (x, -0.2 + h),
                           (x - 0.09, -0.2 + h - 0.08), (x - 0.05, -0.2 + h - 0.08)], grad=("#ffd040", "#ff3020"), outline="#6a0a00", ow=OW, a=0.9))
    world("fx/power", [xform_shape(p, Xf(0, 0, 0, 0.55)) for p in power])
    speed = [ellipse((0, -0.2), 0.28, 0.07, radial=("#60f0ff80", "#60f0ff00"))]
    for i in range(3):
        x = -0.12 + i * 0.12
        speed.append(poly([(x - 0.06, 0.12), (x, 0.12), (x + 0.07, 0.0), (x, -0.12), (x - 0.06, -0.12), (x + 0.01, 0.0)],
                          grad=("#ffffa0", "#40d0f0"), outline="#0a4a6a", ow=OW, a=0.6 + 0.2 * i))
    world("fx/speed", [xform_shape(p, Xf(0, 0, 0, 0.75)) for p in speed])
    ghost = [rect(-0.36, -0.29, 0.72, 0.58, 0.06, fill="#ffffff", a=0.22)]
    for side in ((-0.33, -0.26, 0.33, -0.26), (0.33, -0.26, 0.33, 0.26), (0.33, 0.26, -0.33, 0.26), (-0.33, 0.26, -0.33, -0.26)):
        x0, y0, x1, y1 = side
        for k in range(5):
            t0, t1 = k / 5 + 0.03, k / 5 + 0.14
            ghost.append(line([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0), (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)], 0.02, "#ffffff", a=0.85))
    world("fx/ghost_cell", ghost)


# ---- the field (world) -----------------------------------------------------------------


def tufts(x0, x1, y, n, col, h=0.05, seed=1):
    out = []
    for i in range(n):
        x = x0 + (x1 - x0) * ((i * 0.618 * seed) % 1)
        yy = y + ((i * 0.37) % 1) * 0.5 - 0.25
        out.append(line([(x - 0.025, yy + h), (x - 0.01, yy), (x + 0.004, yy + h * 1.2), (x + 0.016, yy), (x + 0.03, yy + h * 0.9)], 0.012, col, a=0.8))
    return out


def field():
    W, H = 0.76, 0.64
    for name, top, bottom, tuft in (("field/cell_light", "#8ed05a", "#74b844", "#a8e070"), ("field/cell_dark", "#6cb840", "#58a232", "#84c858")):
        shapes = [rect(-W / 2, -H / 2, W, H, grad=(top, bottom)),
                  rect(-W / 2, H / 2 - 0.03, W, 0.03, fill="#ffffff", a=0.08),
                  rect(-W / 2, -H / 2, W, 0.03, fill="#000000", a=0.08)]
        shapes += tufts(-0.32, 0.32, 0.0, 7, tuft, seed=3 if "light" in name else 5)
        shapes += [ellipse((0.18, -0.16), 0.03, 0.015, fill="#ffffff", a=0.15), ellipse((-0.2, 0.15), 0.025, 0.012, fill="#ffffff", a=0.12)]
        write_sprite(name, sprite_doc([xform_shape(s, Xf(W / 2, H / 2)) for s in shapes], size=(W, H), pivot=(0.5, 0.5)))
    # The whole battle ground behind the grid: woods along the top, mown grass, a flower bed and
    # a garden path along the bottom, a darker wild edge on the right where monsters gather.
    L, T = 13.2, 5.8
    lawn = [rect(0, 0, L, T, grad=("#5a9a38", "#4a8a2e")),
            rect(0, 4.6, L, 1.2, grad=("#2e5a26", "#3e7a2c"))]
    for i in range(22):  # a band of rounded trees and bushes
        x = i * 0.63 + 0.2
        y = 4.75 + 0.25 * ((i * 0.618) % 1)
        r = 0.42 + 0.15 * ((i * 0.37) % 1)
        lawn.append(circle((x, y + 0.35), r, grad=("#4a8a34", "#2a5a20"), outline="#1a3a14", ow=0.02, seg=28))
    for i in range(22):
        x = i * 0.63 + 0.5
        lawn.append(circle((x, 4.62), 0.3, grad=("#6aaa44", "#3e7a2c"), outline="#1a3a14", ow=0.02, seg=24))
    lawn += [rect(0, 1.15, L, 3.4, grad=("#7cc44e", "#68b040")), rect(0, 4.5, L, 0.06, fill="#b8f080", a=0.4)]
    for i in range(13):  # mown stripes
        lawn.append(rect(0.3 + i * 1.0, 1.15, 0.5, 3.4, fill="#ffffff", a=0.045))
    for i in range(40):
        x = 0.2 + i * 0.33
        y = 1.3 + ((i * 0.47) % 1) * 3.1
        lawn.append(line([(x - 0.03, y + 0.06), (x - 0.012, y), (x + 0.005, y + 0.075), (x + 0.02, y), (x + 0.036, y + 0.055)], 0.014, "#a8e070", a=0.6))
    lawn += [rect(0, 0.0, L, 1.15, grad=("#c8a878", "#a8885a")), rect(0, 1.0, L, 0.2, grad=("#5a9a38", "#3e7a2c"))]
    for i in range(30):  # flagstones and flowers along the path
        x = 0.15 + i * 0.44
        lawn.append(ellipse((x, 0.45 + 0.12 * ((i * 0.61) % 1)), 0.18, 0.1, fill="#e0d0b0", outline="#8a7050", ow=0.015))
    for i in range(26):
        x = 0.25 + i * 0.5
        c = ("#ffe070", "#ff90c0", "#ffffff", "#a0c8ff")[i % 4]
        lawn += [circle((x, 1.12), 0.045, fill=c, outline="#5a3a20", ow=0.01), circle((x, 1.12), 0.016, fill="#ffb020")]
    lawn += [rect(10.3, 0, 2.9, T, fill="#1a2a14", a=0.25), rect(11.4, 0, 1.8, T, fill="#1a2a14", a=0.25)]
    write_sprite("field/lawn", sprite_doc(lawn, size=(L, T), pivot=(0.5, 0.5)))
    # The hedge at the left end of the lanes, 0.6 x 3.6: what the monsters must not pass.
    ew, eh = 0.6, 3.6
    edge = [rect(0.05, 0.0, 0.5, eh, 0.12, grad=("#3e8a30", "#24601c"), outline="#123a0e", ow=0.02)]
    for k in range(12):
        y = 0.15 + k * 0.3
        edge.append(circle((0.3 + (0.08 if k % 2 else -0.08), y), 0.2, grad=("#52a040", "#2e7024"), outline="#123a0e", ow=0.015))
    for k in range(9):
        y = 0.3 + k * 0.38
        c = ("#ff7aa8", "#ffe070", "#ffffff")[k % 3]
        edge += [circle((0.42 - 0.2 * (k % 2), y), 0.04, fill=c, outline="#5a2030", ow=0.01), circle((0.42 - 0.2 * (k % 2), y), 0.014, fill="#ffb020")]
    write_sprite("field/lane_end", sprite_doc(edge, size=(ew, eh), pivot=(0.5, 0.5)))
    # A closed lane, 9.8 x 0.66: a clipped hedge behind a white picket fence.
    cl, ch = 9.8, 0.66
    cover = [rect(0, 0.06, cl, 0.5, 0.08, grad=("#3e8a30", "#24601c"), outline="#123a0e", ow=0.012)]
    for i in range(40):
        x = 0.12 + i * 0.245
        cover.append(circle((x, 0.54), 0.12, grad=("#52a040", "#2e7024"), outline="#123a0e", ow=0.01, seg=20))
    cover += [rect(0, 0.14, cl, 0.04, fill="#f4f0e6", outline="#6a6050", ow=0.01), rect(0, 0.32, cl, 0.04, fill="#f4f0e6", outline="#6a6050", ow=0.01)]
    for i in range(40):
        x = 0.06 + i * 0.245
        cover.append(poly([(x, 0.0), (x + 0.09, 0.0), (x + 0.09, 0.42), (x + 0.045, 0.48), (x, 0.42)], grad=("#ffffff", "#d8d0c0"), outline="#6a6050", ow=0.01))
    write_sprite("ui/lane_cover", sprite_doc(cover, size=(cl, ch), pivot=(0.5, 0.5)))


# ---- cards and portraits (UI pixels) ---------------------------------------------------

THEME = {"sunbell": "#f0a020", "thornshot": "#58a030", "bellpod": "#7a5ad0", "bowvine": "#d05a90", "twinbell": "#e0505a",
         "frostrose": "#3a90d8", "archerleaf": "#3a8a3a", "bladefern": "#2a9a78", "burstcap": "#d03a2a", "mirebloom": "#9a3ac0",
         "boomsprout": "#a06a30", "oakcannon": "#7a5030"}


def fit_into(shapes, box):
    x0, y0, x1, y1 = bbox(shapes)
    bx, by, bw, bh = box
    k = min(bw / (x1 - x0), bh / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return [xform_shape(s, Xf(bx + bw / 2 - cx * k, by + bh / 2 - cy * k, 0, k)) for s in shapes]


def plant_art(fig):
    return fig.setup_shapes(skip=("shadow",))


def card(key, fig, state):
    """A square icon (the card frame is ui/card_back): the plant on its element's colour."""
    S = 76
    th = THEME[key]
    out = []
    if state == "selected":
        out += [rect(0, 0, S, S, 14, fill="#fff3a0", a=0.6), rect(2, 2, S - 4, S - 4, 12, fill="#ffe060")]
    out += [rect(4, 4, S - 8, S - 8, 10, grad=(shade(th, 0.7), shade(th, 0.3)), outline=shade(th, -0.35), ow=2.5),
            circle((S / 2, S / 2 + 2), 27, radial=("#ffffff", alpha(shade(th, 0.6), 0)), a=0.8),
            ellipse((S / 2, 10), 22, 4, fill="#000000", a=0.18)]
    out += fit_into(plant_art(fig), (8, 7, S - 16, S - 14))
    if state == "lock":
        out = [recolor_shape(s, lambda c: grey(c, 0.9, 0.35)) for s in out]
        out += [rect(4, 4, S - 8, S - 8, 10, fill="#10121a", a=0.35)] + padlock(S / 2, S / 2 - 2, 30)
    if state == "selected":
        out += [poly(star(S - 12, S - 12, 8, 3, 4), fill="#ffffff"), poly(star(13, 20, 5, 2, 4), fill="#ffffff", a=0.8)]
    return out


def portrait(key, fig):
    S = 220
    th = THEME[key]
    out = [circle((S / 2, S / 2), 106, fill=shade(th, -0.5)),
           circle((S / 2, S / 2), 100, radial=(shade(th, 0.8), shade(th, 0.1)), outline="#ffe070", ow=6),
           circle((S / 2, S / 2), 88, outline=alpha("#ffffff", 0.4), ow=2)]
    for i in range(12):
        a = i * 30
        out.append(poly(rot_pts([(S / 2 + 20, S / 2 - 4), (S / 2 + 96, S / 2), (S / 2 + 20, S / 2 + 4)], a, (S / 2, S / 2)), fill="#ffffff", a=0.12))
    out.append(ellipse((S / 2, 40), 60, 10, fill="#000000", a=0.2))
    out += fit_into(plant_art(fig), (35, 36, 150, 150))
    return out


def cards(figs):
    byname = {f.prefix: f for f in figs["plants"]}
    for key in THEME:
        f = byname[key]
        ui("cards/%s" % key, (76, 76), card(key, f, "normal"))
        ui("cards/%s_lock" % key, (76, 76), card(key, f, "lock"))
        ui("cards/%s_selected" % key, (76, 76), card(key, f, "selected"))
        ui("info/%s" % key, (220, 220), portrait(key, f))


# ---- items (UI pixels, 80 x 80) --------------------------------------------------------


def badge(col):
    return [circle((40, 38), 37, fill=shade(col, -0.55)), circle((40, 40), 36, radial=(shade(col, 0.55), shade(col, -0.1)), outline=shade(col, -0.5), ow=3),
            ellipse((30, 58), 18, 8, rot=20, fill="#ffffff", a=0.35)]


def items():
    ink = "#1a1a22"
    # 0: shield
    sh = [(40, 66), (60, 58), (58, 34), (40, 14), (22, 34), (20, 58)]
    ui("items/item_0", (80, 80), badge("#3a90d8") + [poly(sh, grad=("#8ad0ff", "#2a6ab0"), outline=ink, ow=3),
                                                     poly([(40, 60), (54, 54), (52, 36), (40, 22)], fill="#ffffff", a=0.25),
                                                     poly(leaf((40, 26), (40, 56), 14), fill="#6ad070", outline=ink, ow=2)])
    # 1: revive ring
    ui("items/item_1", (80, 80), badge("#e0a020") + [circle((40, 40), 20, outline="#7a4a00", ow=9), circle((40, 40), 20, outline="#ffe070", ow=5),
                                                     poly(leaf((40, 52), (52, 70), 10), fill="#6ad070", outline=ink, ow=2),
                                                     poly(leaf((40, 52), (30, 68), 9), fill="#8ae080", outline=ink, ow=2),
                                                     poly(star(58, 24, 7, 2.5, 4), fill="#ffffff")])
    # 2: cannon reload: a cannonball inside a circling arrow
    arrow = arc(40, 40, 25, 25, 120, 400, 16)
    ui("items/item_2", (80, 80), badge("#7a8090") + [line(arrow, 8, ink), line(arrow, 5, "#ffd040"),
                                                     poly([(a + arrow[-1][0], b + arrow[-1][1]) for a, b in rot_pts([(-6, -8), (6, 0), (-6, 8)], 130)],
                                                          fill="#ffd040", outline=ink, ow=2),
                                                     circle((40, 40), 14, radial=("#7a8090", "#1a1c24"), outline=ink, ow=2.5),
                                                     ellipse((35, 45), 5, 3, rot=30, fill="#ffffff", a=0.6)])
    # 3: power: a fist of red with an up arrow
    ui("items/item_3", (80, 80), badge("#e04030") + [poly([(40, 70), (58, 48), (47, 48), (47, 14), (33, 14), (33, 48), (22, 48)],
                                                          grad=("#ffe060", "#ff5020"), outline=ink, ow=3),
                                                     line([(37, 20), (37, 46)], 3, "#ffffff", a=0.5)])
    # 4: speed: a winged chevron
    ui("items/item_4", (80, 80), badge("#30b0d0") + [poly([(20, 62), (36, 62), (58, 40), (36, 18), (20, 18), (42, 40)], grad=("#ffffa0", "#40c0e0"), outline=ink, ow=3),
                                                     poly([(40, 62), (50, 62), (72, 40), (50, 18), (40, 18), (62, 40)], fill="#ffffff", a=0.75, outline=ink, ow=2)])
    # 5: bomb
    ui("items/item_5", (80, 80), badge("#a05030") + [circle((38, 36), 20, radial=("#5a5a6a", "#141418"), outline="#000000", ow=3),
                                                     poly(rot_pts([(44, 52), (56, 52), (56, 60), (44, 60)], -40, (50, 56)), fill="#8a8a98", outline=ink, ow=2),
                                                     line(bezier((54, 60), (60, 70), (66, 66), 6), 3, "#c8a060"),
                                                     glow((66, 66), 10, "#ffd040", 0.9), poly(star(66, 66, 7, 2.5, 5), fill="#fff0a0"),
                                                     ellipse((31, 43), 6, 4, rot=30, fill="#ffffff", a=0.5)])
    # 6: thunder: a cloud and a bolt
    ui("items/item_6", (80, 80), badge("#6a5ad0") + [circle((30, 52), 11, fill="#e8ecf8", outline=ink, ow=2.5), circle((44, 56), 13, fill="#e8ecf8", outline=ink, ow=2.5),
                                                     circle((54, 48), 9, fill="#e8ecf8", outline=ink, ow=2.5), rect(24, 40, 36, 12, 5, fill="#e8ecf8"),
                                                     poly([(44, 42), (52, 42), (44, 30), (50, 30), (34, 10), (38, 26), (32, 26)], grad=("#ffffa0", "#ffc020"), outline=ink, ow=2.5)])
    # Gold packs: a coin, a stack, a pile, a chest.
    ui("items/gold_0", (80, 80), fit_into(coin_shapes(0.2), (18, 16, 44, 44)))
    stack = []
    for i in range(4):
        stack += [ellipse((40, 20 + i * 9), 20, 7, fill="#c88a10", outline="#7a4a00", ow=2), ellipse((40, 22 + i * 9), 20, 7, grad=("#ffe070", "#e0a020"), outline="#7a4a00", ow=2)]
    ui("items/gold_1", (80, 80), stack + [poly(star(60, 62, 6, 2, 4), fill="#ffffff")])
    pile = [poly(arc(40, 14, 32, 30, 0, 180, 14), grad=("#ffd040", "#c08010"), outline="#7a4a00", ow=2)]
    for (x, y) in ((22, 22), (40, 20), (58, 22), (30, 34), (50, 34), (40, 44)):
        pile += fit_into(coin_shapes(0.2), (x - 10, y - 10, 20, 20))
    ui("items/gold_2", (80, 80), pile + [poly(star(64, 58, 6, 2, 4), fill="#ffffff")])
    chest = [poly(arc(40, 44, 30, 22, 0, 180, 12), grad=("#ffe070", "#e0a020"), outline="#7a4a00", ow=2)]
    for (x, y) in ((26, 52), (40, 58), (54, 52)):
        chest += fit_into(coin_shapes(0.2), (x - 9, y - 9, 18, 18))
    chest += [rect(10, 8, 60, 38, 5, grad=("#b07040", "#6a3e1e"), outline="#2a1606", ow=3),
              rect(10, 30, 60, 6, fill="#e0b040", outline="#2a1606", ow=2), rect(34, 20, 12, 14, 2, fill="#ffd860", outline="#2a1606", ow=2),
              poly(star(66, 64, 7, 2.5, 4), fill="#ffffff")]
    ui("items/gold_3", (80, 80), chest)


# ---- UI widgets (UI pixels) ------------------------------------------------------------


def widgets():
    ink = "#2a1606"
    W, H = 640, 420
    panel = [rect(0, 0, W, H, 34, fill="#000000", a=0.25),
             rect(6, 10, W - 12, H - 12, 30, grad=("#b07a44", "#6a4220"), outline=ink, ow=5),
             rect(24, 26, W - 48, H - 48, 20, grad=("#fff4d8", "#f0dcb0"), outline="#8a5a2a", ow=3),
             rect(34, 36, W - 68, H - 68, 14, outline=alpha("#c8a070", 0.7), ow=2),
             rect(24, H - 70, W - 48, 40, 12, fill="#ffffff", a=0.25)]
    for (x, y, a) in ((18, 18, 45), (W - 18, 18, 135), (18, H - 14, -45), (W - 18, H - 14, -135)):
        panel += [poly(leaf((x, y), (x + 50 * math.cos(math.radians(a)), y + 50 * math.sin(math.radians(a))), 22), grad=("#7ac850", "#3a8a2a"), outline="#163a10", ow=2.5),
                  circle((x, y), 9, grad=("#ffd860", "#c08a18"), outline=ink, ow=2.5)]
    ui("ui/panel", (W, H), panel)
    W, H = 240, 80
    ui("ui/button", (W, H), [rect(2, 0, W - 4, H - 6, 24, fill="#1e5a14"),
                             rect(2, 6, W - 4, H - 8, 24, grad=("#8ee060", "#3a9a2a"), outline="#164010", ow=4),
                             rect(14, H - 30, W - 28, 18, 9, fill="#ffffff", a=0.35),
                             rect(10, 12, W - 20, 8, 4, fill="#000000", a=0.12)])
    ui("ui/button_round", (100, 100), [circle((50, 46), 46, fill="#8a3a08"), circle((50, 52), 45, radial=("#ffc860", "#f07a18"), outline="#5a2404", ow=4),
                                       ellipse((42, 74), 26, 11, rot=15, fill="#ffffff", a=0.4)])
    ui("ui/bar_back", (300, 30), [rect(0, 0, 300, 30, 15, fill="#1a1208", outline="#000000", ow=2), rect(4, 4, 292, 22, 11, grad=("#2a2018", "#4a3a28")),
                                  rect(6, 5, 288, 6, 3, fill="#000000", a=0.3)])
    ui("ui/bar_fill", (300, 30), [rect(4, 4, 292, 22, 11, grad=("#c8f060", "#4aa020")), rect(10, 16, 280, 6, 3, fill="#ffffff", a=0.45),
                                  rect(4, 4, 292, 22, 11, outline="#2a6010", ow=1.5)])
    # The battle's sun counter (140 x 56, drawn at that size): a dark pill with the sun in its
    # left end, where collected suns fly to, and a darker well on the right for the light number.
    sc = [rect(0, 0, 140, 56, 28, fill="#1e1206"), rect(2, 2, 136, 52, 26, outline="#ffd040", ow=3),
          rect(54, 9, 76, 38, 17, fill="#000000", a=0.25), rect(14, 38, 112, 8, 4, fill="#ffffff", a=0.10)]
    sc += fit_into(sun_shapes(0.16), (3, 3, 50, 50))
    ui("ui/sun_counter", (140, 56), sc)
    # The card a plant's icon sits on (92 x 116): a leafy frame, a window for the icon and a
    # label strip along the bottom (x 6..86, y 5..27). The strip is plain: a price adds its own
    # sun bead (ui/icon_sun) at the strip's left end, a "Locked" label uses the whole strip.
    back = [rect(1, 0, 90, 114, 12, fill="#143010", a=0.6),
            rect(1, 3, 90, 112, 12, grad=("#7ab850", "#3a7a2a"), outline="#143010", ow=3),
            rect(7, 31, 78, 78, 9, fill="#1e4a16", a=0.45),
            rect(6, 5, 80, 22, 10, grad=("#5a3a18", "#3a2208"), outline="#1a0e04", ow=2),
            rect(10, 19, 72, 5, 2.5, fill="#ffffff", a=0.15)]
    for (x, y, a) in ((6, 110, -45), (86, 110, -135)):
        back.append(poly(leaf((x, y), (x + 18 * math.cos(math.radians(a)), y + 18 * math.sin(math.radians(a))), 9), fill="#a8e070", outline="#143010", ow=1.5))
    ui("ui/card_back", (92, 116), back)
    slot = [rect(2, 2, 86, 106, 11, fill="#000000", a=0.28)]
    for k in range(8):
        y = 8 + k * 12.5
        slot += [line([(4, y), (4, y + 7)], 2.5, "#ffffff", a=0.5), line([(86, y), (86, y + 7)], 2.5, "#ffffff", a=0.5)]
    for k in range(6):
        x = 10 + k * 12.5
        slot += [line([(x, 4), (x + 7, 4)], 2.5, "#ffffff", a=0.5), line([(x, 106), (x + 7, 106)], 2.5, "#ffffff", a=0.5)]
    # A dashed frame only: pictures are drawn over it, so it carries no mark of its own.
    ui("ui/slot", (90, 110), slot)
    # The picked mark of a loadout or shop entry: a golden glow around the entry (drawn over
    # it, so only the border is painted).
    pick = [rect(1, 1, 98, 118, 14, outline=alpha("#fff2a0", 0.6), ow=5),
            rect(3, 3, 94, 114, 12, outline="#ffc820", ow=3.5),
            rect(6, 6, 88, 108, 10, outline=alpha("#ffffff", 0.55), ow=1.5)]
    ui("ui/pick_frame", (100, 120), pick)
    ui("ui/lock_overlay", (90, 110), [rect(2, 2, 86, 106, 11, fill="#10121a", a=0.6)] + padlock(45, 55, 34))
    ui("ui/check", (48, 48), [circle((24, 23), 22, fill="#0e4a10"), circle((24, 25), 21, radial=("#9af070", "#3aa02a"), outline="#0e3a0a", ow=2.5),
                              line([(13, 25), (21, 16), (36, 34)], 8, "#0e3a0a"), line([(13, 25), (21, 16), (36, 34)], 5, "#ffffff")])
    # The wave bar's marker: a little monster head (horns and a grin).
    ui("ui/wave_marker", (48, 48), [poly([(12, 30), (6, 46), (18, 36)], grad=("#fff0d0", "#c8b080"), outline="#2a0814", ow=2),
                                    poly([(36, 30), (42, 46), (30, 36)], grad=("#fff0d0", "#c8b080"), outline="#2a0814", ow=2),
                                    circle((24, 23), 17, grad=("#b060e0", "#5a2090"), outline="#2a0814", ow=2.5),
                                    circle((18, 27), 4.5, fill="#ffffff", outline="#2a0814", ow=1.2), circle((30, 27), 4.5, fill="#ffffff", outline="#2a0814", ow=1.2),
                                    circle((17, 26.5), 2.2, fill="#1a0208"), circle((29, 26.5), 2.2, fill="#1a0208"),
                                    poly(arc(24, 17, 8, 5, 180, 360, 8), fill="#3a0818"),
                                    poly([(18, 17), (20, 13.5), (22, 17)], fill="#ffffff"), poly([(26, 17), (28, 13.5), (30, 17)], fill="#ffffff")])
    W, H = 600, 120
    banner = [poly([(0, 22), (70, 22), (70, 86), (0, 86), (22, 54)], grad=("#c02a2a", "#7a1010"), outline="#3a0606", ow=4),
              poly([(W, 22), (W - 70, 22), (W - 70, 86), (W, 86), (W - 22, 54)], grad=("#c02a2a", "#7a1010"), outline="#3a0606", ow=4),
              poly([(50, 12), (70, 22), (70, 30)], fill="#4a0808"), poly([(W - 50, 12), (W - 70, 22), (W - 70, 30)], fill="#4a0808"),
              rect(50, 12, W - 100, 96, 10, grad=("#f04a3a", "#a81a1a"), outline="#3a0606", ow=4),
              rect(62, 22, W - 124, 76, 6, outline="#ffd860", ow=3), rect(62, 72, W - 124, 20, 6, fill="#ffffff", a=0.15)]
    banner += [poly(star(x, 60, 10, 4, 5), fill="#ffd860", outline="#7a4a00", ow=2) for x in (86, W - 86)]
    ui("ui/banner", (W, H), banner)
    ui("ui/icon_pause", (64, 64), [circle((32, 30), 30, fill="#1e3a6a"), circle((32, 33), 29, radial=("#7ac0ff", "#2a70c8"), outline="#0e2444", ow=3),
                                   rect(20, 18, 9, 28, 3, fill="#ffffff", outline="#0e2444", ow=2), rect(35, 18, 9, 28, 3, fill="#ffffff", outline="#0e2444", ow=2),
                                   ellipse((26, 50), 14, 5, rot=15, fill="#ffffff", a=0.35)])
    ui("ui/icon_gold", (48, 48), fit_into(coin_shapes(0.2), (2, 2, 44, 44)))
    ui("ui/icon_sun", (48, 48), fit_into(sun_shapes(0.16, face=False)[1:], (1, 1, 46, 46)))


def build(figs):
    fx()
    field()
    cards(figs)
    items()
    widgets()
    return []
