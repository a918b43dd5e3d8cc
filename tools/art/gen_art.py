#!/usr/bin/env python3
"""Writes every Bramblewatch battle sprite and figure under content/ from the drawings in
this folder. Run from anywhere: python3 tools/art/gen_art.py. Standard library only."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

OWNED_SPRITES = ["parts", "fx", "field", "ui", "cards", "info", "items"]
OWNED_FIGURES = ["plants", "monsters", "bosses", "cannon.json"]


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
    for mod in ("monsters", "bosses", "sprites"):
        try:
            m = __import__(mod)
        except ImportError:
            continue
        figs[mod] = m.build(figs)
    big = [(os.path.getsize(os.path.join(artlib.ROOT, p)), p) for p in artlib.WRITTEN]
    big.sort(reverse=True)
    print("wrote %d files; largest: %s" % (len(artlib.WRITTEN), ", ".join("%s %d B" % (p, s) for s, p in big[:3])))


if __name__ == "__main__":
    main()
