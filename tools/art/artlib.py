"""Helpers for Bramblewatch's vector art: shapes, sprites, skeletal figures, animation keys.

Everything here writes plain JSON in the engine's sprite and figure formats. Part sprites of
figures are authored around their joint: (0, 0) is where the part hangs on its bone, and
the sprite's box and pivot are worked out from the shapes.
"""
import colorsys
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---- colours ---------------------------------------------------------------------------


def _rgba(c):
    c = c.lstrip("#")
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    a = int(c[6:8], 16) if len(c) == 8 else 255
    return r, g, b, a


def _hex(r, g, b, a=255):
    clamp = lambda v: max(0, min(255, int(round(v))))
    s = "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))
    return s if a >= 255 else s + "%02x" % clamp(a)


def shade(c, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    r, g, b, a = _rgba(c)
    if f >= 0:
        return _hex(r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f, a)
    return _hex(r * (1 + f), g * (1 + f), b * (1 + f), a)


def alpha(c, a):
    r, g, b, _ = _rgba(c)
    return _hex(r, g, b, a * 255)


def grey(c, amount=0.85, darken=0.25):
    r, g, b, a = _rgba(c)
    h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    r2, g2, b2 = colorsys.hls_to_rgb(h, l * (1 - darken), s * (1 - amount))
    return _hex(r2 * 255, g2 * 255, b2 * 255, a)


def brighten(c, f=0.18):
    return shade(c, f)


# ---- shapes ----------------------------------------------------------------------------


def _paint(d, fill=None, grad=None, radial=None, outline=None, ow=None, a=None, seg=None):
    if fill is not None:
        d["fill"] = fill
    if grad is not None:
        d["gradient"] = {"top": grad[0], "bottom": grad[1]}
    if radial is not None:
        d["radial"] = {"inner": radial[0], "outer": radial[1]}
    if outline is not None:
        d["outline"] = {"color": outline, "width": ow if ow is not None else 0.014}
    if a is not None:
        d["alpha"] = a
    if seg is not None:
        d["segments"] = seg
    return d


def R(v):
    return round(v, 4)


def circle(c, r, **p):
    return _paint({"type": "circle", "center": [R(c[0]), R(c[1])], "radius": R(r)}, **p)


def ellipse(c, rx, ry, rot=0, **p):
    d = {"type": "ellipse", "center": [R(c[0]), R(c[1])], "radii": [R(rx), R(ry)]}
    if rot:
        d["rotation"] = R(rot)
    return _paint(d, **p)


def rect(x, y, w, h, radius=0, **p):
    d = {"type": "rect", "rect": [R(x), R(y), R(w), R(h)]}
    if radius:
        d["type"] = "roundRect"
        d["radius"] = R(radius)
    return _paint(d, **p)


def poly(pts, **p):
    return _paint({"type": "polygon", "points": [[R(x), R(y)] for x, y in pts]}, **p)


def line(pts, w, color=None, grad=None, closed=False, a=None):
    d = {"type": "polyline", "points": [[R(x), R(y)] for x, y in pts], "width": R(w)}
    if closed:
        d["closed"] = True
    if grad is not None:
        d["gradient"] = {"top": grad[0], "bottom": grad[1]}
    else:
        d["fill"] = color
    if a is not None:
        d["alpha"] = a
    return d


# ---- point helpers ---------------------------------------------------------------------


def arc(cx, cy, rx, ry, a0, a1, n=12):
    """Points along an elliptical arc, degrees, inclusive."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def bezier(p0, p1, p2, n=10):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / n for i in range(n + 1))]


def star(cx, cy, r_out, r_in, n, rot=90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def leaf(base, tip, width, bend=0.0, n=8):
    """A pointed leaf from base to tip; bend pushes the midline sideways."""
    bx, by = base
    tx, ty = tip
    dx, dy = tx - bx, ty - by
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln, dx / ln
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        w = width * math.sin(math.pi * t) * (1 - 0.25 * t)
        off = bend * math.sin(math.pi * t)
        mx, my = bx + dx * t + nx * off, by + dy * t + ny * off
        left.append((mx + nx * w / 2, my + ny * w / 2))
        right.append((mx - nx * w / 2, my - ny * w / 2))
    return left + right[::-1][1:-1]


def leaf_vein(base, tip, bend=0.0, n=6):
    bx, by = base
    tx, ty = tip
    dx, dy = tx - bx, ty - by
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln, dx / ln
    return [(bx + dx * t + nx * bend * math.sin(math.pi * t), by + dy * t + ny * bend * math.sin(math.pi * t))
            for t in (i / n * 0.85 for i in range(n + 1))]


def rot_pts(pts, deg, about=(0, 0)):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    ox, oy = about
    return [(ox + (x - ox) * ca - (y - oy) * sa, oy + (x - ox) * sa + (y - oy) * ca) for x, y in pts]


def mirror_x(pts):
    return [(-x, y) for x, y in pts]


# ---- geometry of shapes (bounding boxes, transforms) -----------------------------------


def _outline_pad(s):
    return s["outline"]["width"] / 2 if "outline" in s else 0


def shape_bbox(s):
    t = s["type"]
    pad = _outline_pad(s)
    if t in ("rect", "roundRect"):
        x, y, w, h = s["rect"]
        return x - pad, y - pad, x + w + pad, y + h + pad
    if t == "circle":
        (cx, cy), r = s["center"], s["radius"]
        return cx - r - pad, cy - r - pad, cx + r + pad, cy + r + pad
    if t == "ellipse":
        (cx, cy), (rx, ry) = s["center"], s["radii"]
        a = math.radians(s.get("rotation", 0))
        ex = math.sqrt((rx * math.cos(a)) ** 2 + (ry * math.sin(a)) ** 2)
        ey = math.sqrt((rx * math.sin(a)) ** 2 + (ry * math.cos(a)) ** 2)
        return cx - ex - pad, cy - ey - pad, cx + ex + pad, cy + ey + pad
    pts = s["points"]
    if t == "polyline":
        pad = s["width"] / 2
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def bbox(shapes):
    bs = [shape_bbox(s) for s in shapes]
    return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))


class Xf:
    """A similarity transform: uniform scale, rotation (degrees), translation; optional x-flip."""

    def __init__(self, tx=0.0, ty=0.0, rot=0.0, scale=1.0, flip=False):
        self.tx, self.ty, self.rot, self.scale, self.flip = tx, ty, rot, scale, flip

    def pt(self, p):
        x, y = p
        if self.flip:
            x = -x
        a = math.radians(self.rot)
        x, y = x * self.scale, y * self.scale
        return (self.tx + x * math.cos(a) - y * math.sin(a), self.ty + x * math.sin(a) + y * math.cos(a))

    def then(self, outer):
        """This transform followed by `outer`."""
        assert not (self.flip and outer.flip)
        ox, oy = outer.pt((self.tx, self.ty))
        rot = outer.rot + (-self.rot if outer.flip else self.rot)
        return Xf(ox, oy, rot, self.scale * outer.scale, self.flip or outer.flip)


def _rect_points(s):
    x, y, w, h = s["rect"]
    r = s.get("radius", 0)
    if not r:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        pts += arc(cx, cy, r, r, a0, a0 + 90, 4)
    return pts


def xform_shape(s, xf):
    s = json.loads(json.dumps(s))
    k = xf.scale
    if "outline" in s:
        s["outline"]["width"] = R(s["outline"]["width"] * k)
    t = s["type"]
    if t in ("rect", "roundRect"):
        if abs(xf.rot) < 1e-6 and not xf.flip:
            x, y, w, h = s["rect"]
            nx, ny = xf.pt((x, y))
            s["rect"] = [R(nx), R(ny), R(w * k), R(h * k)]
            if "radius" in s:
                s["radius"] = R(s["radius"] * k)
            return s
        pts = _rect_points(s)
        s.pop("rect")
        s.pop("radius", None)
        s.pop("segments", None)
        s["type"] = "polygon"
        if "radial" in s:
            r = s.pop("radial")
            s["fill"] = r["inner"]
        s["points"] = [[R(a), R(b)] for a, b in (xf.pt(p) for p in pts)]
        return s
    if t == "circle":
        c = xf.pt(s["center"])
        s["center"] = [R(c[0]), R(c[1])]
        s["radius"] = R(s["radius"] * k)
        return s
    if t == "ellipse":
        c = xf.pt(s["center"])
        s["center"] = [R(c[0]), R(c[1])]
        s["radii"] = [R(s["radii"][0] * k), R(s["radii"][1] * k)]
        rot = s.get("rotation", 0)
        rot = (-rot if xf.flip else rot) + xf.rot
        if rot:
            s["rotation"] = R(rot)
        else:
            s.pop("rotation", None)
        return s
    s["points"] = [[R(a), R(b)] for a, b in (xf.pt(p) for p in s["points"])]
    if t == "polyline":
        s["width"] = R(s["width"] * k)
    return s


def recolor_shape(s, fn):
    s = json.loads(json.dumps(s))
    for key in ("fill",):
        if key in s and isinstance(s[key], str):
            s[key] = fn(s[key])
    for key in ("gradient", "radial"):
        if key in s:
            for kk in s[key]:
                s[key][kk] = fn(s[key][kk])
    if "outline" in s:
        s["outline"]["color"] = fn(s["outline"]["color"])
    return s


# ---- writing ---------------------------------------------------------------------------

WRITTEN = []


def _dump(obj):
    """Compact JSON: one shape or key per line keeps files small and diffable."""
    return json.dumps(obj, separators=(",", ":"))


def write_json(path, obj, pretty_lists=("shapes",)):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(obj, dict) and "shapes" in obj:
        head = {k: v for k, v in obj.items() if k != "shapes"}
        text = "{" + ", ".join('"%s": %s' % (k, _dump(v)) for k, v in head.items())
        text += ',\n "shapes": [\n  ' + ",\n  ".join(_dump(s) for s in obj["shapes"]) + "\n ]}\n"
    else:
        text = _figure_text(obj)
    with open(path, "w") as f:
        f.write(text)
    WRITTEN.append(os.path.relpath(path, ROOT))


def _figure_text(fig):
    parts = []
    parts.append('"bones": [\n  ' + ",\n  ".join(_dump(b) for b in fig["bones"]) + "\n ]")
    parts.append('"slots": [\n  ' + ",\n  ".join(_dump(s) for s in fig["slots"]) + "\n ]")
    anims = []
    for name, a in fig["animations"].items():
        anims.append('  "%s": %s' % (name, _dump(a)))
    parts.append('"animations": {\n' + ",\n".join(anims) + "\n }")
    return "{" + ",\n ".join(parts) + "}\n"


def sprite_doc(shapes, size=None, pivot=None, origin=None, pad=0.0):
    """A sprite. With `size` the box is [0, 0, w, h]; otherwise it is fitted to the shapes and
    the pivot put at `origin` (default (0, 0)), the shapes keep their coordinates shifted."""
    if size is not None:
        return {"size": [R(size[0]), R(size[1])], "pivot": [R(p) for p in (pivot or (0.5, 0.5))],
                "shapes": shapes}
    x0, y0, x1, y1 = bbox(shapes)
    x0, y0, x1, y1 = x0 - pad, y0 - pad, x1 + pad, y1 + pad
    ox, oy = origin or (0, 0)
    x0, y0, x1, y1 = min(x0, ox - 0.001), min(y0, oy - 0.001), max(x1, ox + 0.001), max(y1, oy + 0.001)
    w, h = x1 - x0, y1 - y0
    moved = [xform_shape(s, Xf(-x0, -y0)) for s in shapes]
    return {"size": [R(w), R(h)], "pivot": [R((ox - x0) / w), R((oy - y0) / h)], "shapes": moved}


def write_sprite(name, doc):
    write_json(os.path.join(CONTENT, "sprites", name + ".json"), doc)


# ---- figures ---------------------------------------------------------------------------


class Figure:
    """Bones, slots with part sprites authored around their joint, and animations."""

    def __init__(self, name, part_prefix):
        self.name = name            # "plants/sunbell"
        self.prefix = part_prefix   # "sunbell": part sprites are parts/<folder>/<prefix>_<slot>
        self.bones = []
        self.bone_index = {}
        self.slots = []
        self.parts = {}             # sprite stem -> shapes (joint-local)
        self.anims = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rot=0.0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if x:
            b["x"] = R(x)
        if y:
            b["y"] = R(y)
        if rot:
            b["rotation"] = R(rot)
        self.bone_index[name] = len(self.bones)
        self.bones.append(b)
        return name

    def slot(self, name, bone, shapes=None, attachments=None, shown=True, color=None):
        """A slot with one part (its shapes) or several named attachments {att: shapes}."""
        atts = {}
        if attachments is None:
            attachments = {name: shapes}
        first = None
        for att, shp in attachments.items():
            if isinstance(shp, str):  # a sprite shared with another attachment
                stem = shp
            else:
                stem = "%s_%s" % (self.prefix, att.replace("-", "_"))
                self.parts[stem] = shp
            atts[att] = {"sprite": stem}
            first = first or att
        s = {"name": name, "bone": bone}
        if shown:
            s["attachment"] = shown if isinstance(shown, str) else first
        if color:
            s["color"] = color
        s["attachments"] = atts
        self.slots.append(s)

    def anim(self, name, duration, bones=None, slots=None, events=None):
        a = {"duration": R(duration)}
        if bones:
            a["bones"] = bones
        if slots:
            a["slots"] = slots
        if events:
            a["events"] = events
        self.anims[name] = a

    # Setup-pose world transform of a bone.
    def bone_xf(self, name):
        b = self.bones[self.bone_index[name]]
        local = Xf(b.get("x", 0), b.get("y", 0), b.get("rotation", 0))
        if "parent" in b:
            return local.then(self.bone_xf(b["parent"]))
        return local

    def setup_shapes(self, skip=()):
        """Every shown part in the setup pose, in draw order, as figure-space shapes."""
        out = []
        for s in self.slots:
            if "attachment" not in s or s["name"] in skip:
                continue
            stem = s["attachments"][s["attachment"]]["sprite"]
            xf = self.bone_xf(s["bone"])
            tint = s.get("color")
            for shp in self.parts[stem]:
                shp2 = xform_shape(shp, xf)
                if tint and tint.lower().startswith("#ffffff") and len(tint) == 9:
                    a = int(tint[7:9], 16) / 255
                    shp2["alpha"] = R(shp2.get("alpha", 1) * a)
                out.append(shp2)
        return out

    def write(self, folder):
        for stem, shapes in self.parts.items():
            write_sprite("parts/%s/%s" % (folder, stem), sprite_doc(shapes))
        write_json(os.path.join(CONTENT, "figures", self.name + ".json"),
                   {"bones": self.bones, "slots": self.slots, "animations": self.anims})


# ---- animation keys --------------------------------------------------------------------


def wave(period, amp, phase=0.0, base=0.0, n=8):
    """(time, value) keys of one sine period, ending where they start."""
    return [(period * i / n, base + amp * math.sin(2 * math.pi * (i / n + phase))) for i in range(n + 1)]


def rot_keys(pairs, curve=None):
    out = []
    for p in pairs:
        k = {"time": R(p[0]), "angle": R(p[1])}
        if len(p) > 2 and p[2]:
            k["curve"] = p[2]
        out.append(k)
    return out


def xy_keys(pairs):
    out = []
    for p in pairs:
        k = {"time": R(p[0])}
        k["x"] = R(p[1])
        k["y"] = R(p[2])
        if len(p) > 3 and p[3]:
            k["curve"] = p[3]
        out.append(k)
    return out


def breathe(period, amp, n=8):
    """Scale keys: wider-and-lower then narrower-and-taller."""
    return xy_keys([(t, 1 + v * 0.6, 1 - v) for t, v in wave(period, amp, 0.25, n=n)])


def bob(period, amp, n=8, x=0.0):
    return xy_keys([(t, x, v) for t, v in wave(period, amp, 0.0, n=n)])


def fade_slots(fig, t0, t1, duration, end_alpha=0.0, tint="#ffffff", skip=()):
    """Colour keys holding every slot's colour until t0, then tinting and fading it by t1."""
    slots = {}
    for s in fig.slots:
        if s["name"] in skip:
            continue
        base = s.get("color", "#ffffffff")
        if len(base) == 7:
            base += "ff"
        ba = int(base[7:9], 16) / 255
        end = alpha(tint, ba * end_alpha)
        keys = [{"time": 0, "color": base}]
        if t0 > 0:
            keys.append({"time": R(t0), "color": base})
        keys.append({"time": R(t1), "color": end})
        if t1 < duration:
            keys.append({"time": R(duration), "color": end})
        slots[s["name"]] = {"color": keys}
    return slots


def merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            if k in out and isinstance(v, dict):
                out[k] = {**out[k], **v}
            else:
                out[k] = v
    return out


# ---- posing (to check where bones go) --------------------------------------------------


def _sample(keys, t, two):
    if t <= keys[0]["time"]:
        k = keys[0]
        return (k.get("x", 0), k.get("y", 0)) if two else k.get("angle", 0)
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            if a.get("curve") == "Stepped":
                u = 0
            else:
                u = (t - a["time"]) / (b["time"] - a["time"])
            if two:
                return (a.get("x", 0) + (b.get("x", 0) - a.get("x", 0)) * u, a.get("y", 0) + (b.get("y", 0) - a.get("y", 0)) * u)
            return a.get("angle", 0) + (b.get("angle", 0) - a.get("angle", 0)) * u
    k = keys[-1]
    return (k.get("x", 0), k.get("y", 0)) if two else k.get("angle", 0)


def bone_world(fig, bone, anim=None, t=0.0):
    """World (figure-space) position of a bone at a time of an animation, with bone scales."""
    a = fig.anims.get(anim, {}) if anim else {}
    tl = a.get("bones", {})

    def local(name):
        b = fig.bones[fig.bone_index[name]]
        x, y, r = b.get("x", 0), b.get("y", 0), b.get("rotation", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        k = tl.get(name, {})
        if "translate" in k:
            dx, dy = _sample(k["translate"], t, True)
            x, y = x + dx, y + dy
        if "rotate" in k:
            r += _sample(k["rotate"], t, False)
        if "scale" in k:
            mx, my = _sample(k["scale"], t, True)
            sx, sy = sx * mx, sy * my
        return x, y, r, sx, sy

    def matrix(name):
        x, y, r, sx, sy = local(name)
        c, s = math.cos(math.radians(r)), math.sin(math.radians(r))
        m = (c * sx, -s * sy, s * sx, c * sy, x, y)  # a b c d tx ty: [a b; c d]
        b = fig.bones[fig.bone_index[name]]
        if "parent" in b:
            p = matrix(b["parent"])
            return (p[0] * m[0] + p[1] * m[2], p[0] * m[1] + p[1] * m[3], p[2] * m[0] + p[3] * m[2], p[2] * m[1] + p[3] * m[3],
                    p[0] * m[4] + p[1] * m[5] + p[4], p[2] * m[4] + p[3] * m[5] + p[5])
        return m
    m = matrix(bone)
    return m[4], m[5]


def reach(fig, bone, anim, n=60):
    """The frontmost (smallest) x a bone reaches during an animation, and when."""
    d = fig.anims[anim]["duration"]
    best = min(((bone_world(fig, bone, anim, d * i / n)[0], d * i / n) for i in range(n + 1)))
    return best
