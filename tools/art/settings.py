"""The two characters of the settings dialog's switches, drawn like the plants: the music
switch's hornbloom (a trumpet flower that blows a note) and the sound switch's chimecap (a
bell-capped sprout that rings). Each has its resting animation ("stand" for the music one,
"animation" for the sound one, looped) and "shoot", played once on a click."""
from artlib import *
from plants import OW, shadow, mound, stem_shapes, leaf_shapes, eyes, add_eyes, blink, clean


def note_shapes(col, ink):
    """A quaver: head, stem and flag, about 0.14 tall, its head at the joint."""
    return [
        ellipse((0, 0), 0.034, 0.025, rot=20, fill=col, outline=ink, ow=OW * 0.8, seg=16),
        line([(0.028, 0.008), (0.028, 0.12)], 0.013, ink),
        poly([(0.028, 0.12), (0.07, 0.085), (0.068, 0.06), (0.034, 0.088)], fill=ink),
    ]


def wave_shapes(col, r):
    """Three sound arcs opening to the right, the smallest at the joint."""
    out = []
    for i in range(3):
        rr = r * (0.45 + 0.3 * i)
        out.append(line(arc(0, 0, rr, rr, -40, 40, 8), 0.016, col, a=0.95 - 0.22 * i))
    return out


def hornbloom():
    f = Figure("settings/hornbloom", "hornbloom")
    ink = "#3a1640"
    p1, p2 = "#ff9ad0", "#c0408a"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0.02, 0.4)
    f.bone("horn", "head", 0.1, 0.01)
    f.bone("note", "horn", 0.2, 0.05)
    f.bone("leaf_l", "stem", 0, 0.07)
    f.bone("leaf_r", "stem", 0, 0.11)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.2, 0.1, "#62b848", "#1d4a18", 155, 0.03))
    f.slot("stem", "stem", stem_shapes(0.4, "#55a23c", "#1d4a18"))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.22, 0.1, "#72c850", "#1d4a18", 30, -0.03))
    mound(f)
    # The horn: a trumpet flower opening to the right, its petals' points along the rim.
    bell = [(0, 0.03), (0.1, 0.045), (0.17, 0.09), (0.2, 0.12), (0.215, 0.06), (0.222, 0.0),
            (0.215, -0.06), (0.2, -0.12), (0.17, -0.09), (0.1, -0.045), (0, -0.03)]
    f.slot("horn", "horn", [
        poly(bell, grad=(p1, p2), outline=ink, ow=OW),
        ellipse((0.205, 0), 0.028, 0.11, fill="#7a1e58", outline=ink, ow=OW * 0.8),
        ellipse((0.21, 0), 0.012, 0.06, fill="#fff0a0"),
        line([(0.03, 0.018), (0.16, 0.06)], 0.01, "#ffe0f0", a=0.7),
    ])
    # The head: a round bud with a petal crown, the horn held in its mouth.
    crown = []
    for i, a in enumerate((100, 140, 180, 220, 60)):
        tip = rot_pts([(0.17, 0)], a)[0]
        b1 = rot_pts([(0.1, -0.05)], a)[0]
        b2 = rot_pts([(0.1, 0.05)], a)[0]
        crown.append(poly([b1, tip, b2], grad=(p1, shade(p2, -0.1)), outline=ink, ow=OW))
    f.slot("crown", "head", crown)
    f.slot("head", "head", [
        circle((0, 0), 0.12, grad=("#ffd8ec", "#f08cc0"), outline=ink, ow=OW),
        ellipse((-0.035, 0.06), 0.05, 0.028, rot=20, fill="#ffffff", a=0.35),
        ellipse((0.075, -0.03), 0.022, 0.012, fill="#ff6a8a", a=0.55),
    ])
    op, cl = eyes(0.0, 0.03, r=0.028, gap=0.07, look=(0.35, 0.1), ink="#2a0e30")
    add_eyes(f, "head", op, cl)
    f.slot("note", "note", note_shapes("#ff7ab8", "#3a1640"), shown=False)
    f.anim("stand", 1.2, bones={
        "stem": {"rotate": rot_keys(wave(1.2, 3))},
        "head": {"scale": breathe(1.2, 0.03), "rotate": rot_keys(wave(1.2, 4, 0.15))},
        "leaf_l": {"rotate": rot_keys(wave(1.2, 6, 0.25))},
        "leaf_r": {"rotate": rot_keys(wave(1.2, 6, 0.75))},
    }, slots=blink(1.2))
    # A blow: the bud swells, the horn kicks up and a note flies out and up.
    L = 0.7
    f.anim("shoot", L, bones={
        "head": {"scale": xy_keys([(0, 1, 1), (0.15, 1.12, 1.1), (0.3, 0.94, 0.96), (L, 1, 1)]),
                 "rotate": rot_keys([(0, 0), (0.15, -8), (0.3, 10), (L, 0)])},
        "horn": {"scale": xy_keys([(0, 1, 1), (0.2, 1.0, 1.0), (0.3, 1.2, 1.25), (0.45, 1, 1), (L, 1, 1)])},
        "stem": {"rotate": rot_keys([(0, 0), (0.2, -4), (0.35, 5), (L, 0)])},
        "note": {"translate": xy_keys([(0, 0, 0), (0.25, 0, 0), (0.7, 0.22, 0.2)]),
                 "rotate": rot_keys([(0, 0), (0.25, 0), (0.5, 15), (0.7, -10)])},
    }, slots={
        "note": {"attachment": [{"time": 0, "name": None}, {"time": 0.25, "name": "note"}],
                 "color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.5, "color": "#ffffffff"},
                           {"time": 0.7, "color": "#ffffff00"}]},
        "eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": 0.15, "name": "eyes_closed"},
                                {"time": 0.45, "name": "eyes_open"}]},
    }, events=[{"time": 0.25, "name": "fire"}])
    return f


def chimecap():
    f = Figure("settings/chimecap", "chimecap")
    ink = "#10304a"
    b1, b2 = "#8fe0ff", "#2f8ac8"
    f.bone("root")
    f.bone("stem", "root", 0, 0.03)
    f.bone("head", "stem", 0, 0.34)
    f.bone("cap", "head", 0, 0.1)
    f.bone("clapper", "head", 0, -0.08)
    f.bone("waves", "head", 0.19, 0.02)
    f.bone("leaf_l", "stem", 0, 0.06)
    f.bone("leaf_r", "stem", 0, 0.1)
    shadow(f)
    f.slot("leaf_l", "leaf_l", leaf_shapes(0.19, 0.1, "#5cb45a", "#184a24", 160, 0.03))
    f.slot("stem", "stem", stem_shapes(0.34, "#4f9e4a", "#184a24", 0.045))
    f.slot("leaf_r", "leaf_r", leaf_shapes(0.21, 0.1, "#6cc466", "#184a24", 25, -0.03))
    mound(f)
    f.slot("clapper", "clapper", [
        line([(0, 0.08), (0, 0.0)], 0.012, ink),
        circle((0, -0.01), 0.032, grad=("#fff0b0", "#e0a030"), outline=ink, ow=OW * 0.8),
    ])
    # The face under the bell.
    f.slot("head", "head", [
        ellipse((0, 0), 0.11, 0.1, grad=("#f8f0d0", "#e0c890"), outline=ink, ow=OW),
        ellipse((-0.07, -0.03), 0.02, 0.011, fill="#ff8a7a", a=0.55),
        ellipse((0.08, -0.03), 0.02, 0.011, fill="#ff8a7a", a=0.55),
    ])
    op, cl = eyes(0.01, 0.0, r=0.026, gap=0.07, look=(0.3, 0.0), ink="#0a1e30")
    op.append(line(arc(0.01, -0.04, 0.025, 0.015, 200, 340, 6), OW, "#0a1e30"))
    cl.append(circle((0.01, -0.045), 0.016, fill="#0a1e30"))
    add_eyes(f, "head", op, cl)
    # The bell cap: a dome with a flared rim and a band of dots, the sprout's pattern.
    dome = arc(0, 0, 0.13, 0.14, 0, 180, 12) + [(-0.17, -0.05), (0.17, -0.05)]
    cap = [poly(dome, grad=(b1, b2), outline=ink, ow=OW),
           ellipse((0, -0.05), 0.17, 0.025, fill=shade(b2, -0.3), outline=ink, ow=OW * 0.8),
           ellipse((-0.05, 0.08), 0.045, 0.025, rot=25, fill="#ffffff", a=0.4),
           circle((0, 0.15), 0.022, fill="#ffe070", outline=ink, ow=OW * 0.8)]
    for i in range(5):
        x = -0.09 + i * 0.045
        cap.append(circle((x, 0.0 + 0.02 * math.cos((x / 0.09) * 1.2)), 0.011, fill="#ffffff", a=0.85))
    f.slot("cap", "cap", cap)
    f.slot("waves", "waves", wave_shapes("#3a86c8", 0.12), shown=False)
    f.anim("animation", 1.4, bones={
        "stem": {"rotate": rot_keys(wave(1.4, 2.5))},
        "head": {"scale": breathe(1.4, 0.03)},
        "cap": {"rotate": rot_keys(wave(1.4, 5, 0.1))},
        "clapper": {"rotate": rot_keys(wave(1.4, 8, 0.3))},
        "leaf_l": {"rotate": rot_keys(wave(1.4, 6, 0.25))},
        "leaf_r": {"rotate": rot_keys(wave(1.4, 6, 0.75))},
    }, slots=blink(1.4))
    # A ring: the cap swings to and fro, the clapper strikes, sound waves spread.
    L = 0.6
    f.anim("shoot", L, bones={
        "cap": {"rotate": rot_keys([(0, 0), (0.1, 16), (0.22, -14), (0.34, 9), (0.46, -4), (L, 0)])},
        "clapper": {"rotate": rot_keys([(0, 0), (0.1, -22), (0.22, 20), (0.34, -12), (L, 0)])},
        "head": {"translate": xy_keys([(0, 0, 0), (0.1, 0, -0.02), (0.22, 0, 0.015), (L, 0, 0)])},
        "waves": {"scale": xy_keys([(0, 0.5, 0.5), (0.12, 0.6, 0.6), (0.5, 1.3, 1.3), (L, 1.4, 1.4)])},
    }, slots={
        "waves": {"attachment": [{"time": 0, "name": None}, {"time": 0.12, "name": "waves"}, {"time": 0.55, "name": None}],
                  "color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.3, "color": "#ffffffff"},
                            {"time": 0.55, "color": "#ffffff00"}]},
        "eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": 0.1, "name": "eyes_closed"},
                                {"time": 0.4, "name": "eyes_open"}]},
    }, events=[{"time": 0.12, "name": "fire"}])
    return f


def build(figs=None):
    out = []
    for fn in (hornbloom, chimecap):
        f = fn()
        clean(f)
        f.write("settings")
        out.append(f)
    return out
