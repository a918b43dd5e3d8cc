#!/bin/sh
# Draws the account dialogs' pictures in this folder again: the account walkthrough in the
# game's window (Xvfb) against the bundled service, without the log switches, so the pictures
# show what a player sees. Build the game first (cmake --build build/release -j3).
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exec python3 "$root/tests/account_window/account_walkthrough.py" \
  "${1:-$root/build/release/apps/bramblewatch/bramblewatch}" --shots "$here"
