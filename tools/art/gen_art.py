#!/usr/bin/env python3
"""Writes every Bramblewatch battle sprite and figure under content/ from the drawings in
this folder. Run from anywhere: python3 tools/art/gen_art.py. Standard library only."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

OWNED_SPRITES = ["parts", "fx", "field", "ui", "cards", "info", "items"]
OWNED_FIGURES = ["plants", "monsters", "bosses", "settings", "cannon.json"]


def main():
    for d in OWNED_SPRITES:
        shutil.rmtree(os.path.join(artlib.CONTENT, "sprites", d), ignore_errors=True)
    for d in OWNED_FIGURES:
        p = os.path.join(artlib.CONTENT, "figures", d)
        if os.path.isdir(p):
            shutil.rmtree(p)
        elif os.path.exists(p):
            os.remove(p)
    import plants
    figs = {"plants": plants.build()}
    for mod in ("monsters", "bosses", "sprites", "settings"):
        try:
            m = __import__(mod)
        except ImportError:
            continue
        figs[mod] = m.build(figs)
    report(figs)
    big = [(os.path.getsize(os.path.join(artlib.ROOT, p)), p) for p in artlib.WRITTEN]
    big.sort(reverse=True)
    print("wrote %d files; largest: %s" % (len(artlib.WRITTEN), ", ".join("%s %d B" % (p, s) for s, p in big[:3])))


def report(figs):
    for group in ("monsters", "bosses"):
        for f in figs.get(group, []):
            if "weapon" not in f.bone_index:
                continue
            rest = artlib.bone_world(f, "weapon")
            atk = artlib.reach(f, "weapon", "attack")
            sp = artlib.reach(f, "weapon", "special") if "special" in f.anims else (0, 0)
            print("%-22s rest (%.2f, %.2f)  attack %.2f at %.2f  special %.2f" % (f.name, rest[0], rest[1], atk[0], atk[1], sp[0]))


if __name__ == "__main__":
    main()

