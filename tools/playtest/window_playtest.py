#!/usr/bin/env python3
"""Plays level 1 of Bramblewatch to victory in a real window, through real mouse events.

The game runs under a virtual X server (Xvfb) with its window, the software renderer and
SDL's disk audio driver, so everything it plays is written to a file. The automation driver
(--drive) is used only to let time pass (step, advance), to read state (scene, find, get,
prefs.get, log) and to take screenshots. Every player action -- the buttons of the home
screen, level select and loadout, the five plant picks, Play!, the cards dragged onto the
lawn, the suns -- is an X mouse event sent with xdotool into the game window, so the whole
chain X event -> SDL -> the game's pointer input is what gets played.

Exit status: 0 for a won level with sound, 1 when the playtest failed, 2 when it could not
run (a missing tool, no game binary). See README.md next to this file.
"""

import argparse
import json
import math
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import warnings
import zlib

DEFAULT_GAME = "build/release/apps/bramblewatch/bramblewatch"
DESIGN = (1280.0, 720.0)  # the design screen: pixels, origin bottom-left, y up
PLANTS_TO_PICK = 5  # "Choose five plants for this battle"; Play! shows once five are picked

# Audio as the game opens the mixer (SdlAudioBackend: Mix_OpenAudio(44100,
# MIX_DEFAULT_FORMAT, 2, ...)); SDL's disk driver writes that stream as it is: signed 16-bit
# little-endian samples, two interleaved channels, 44100 frames a second.
AUDIO_RATE = 44100
AUDIO_CHANNELS = 2
AUDIO_SAMPLE_BYTES = 2
SILENCE_RMS = 30.0  # below this (about -61 dBFS) a 50 ms window counts as silent
WINDOW_SECONDS = 0.05

TOOLS = {  # program -> Debian package
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
}
OPTIONAL_TOOLS = {"xwd": "x11-apps"}


class PlaytestError(Exception):
    """The playtest ran and found the game wanting (exit status 1)."""


class SetupError(Exception):
    """The playtest could not run at all (exit status 2)."""


def log(message):
    print(f"[playtest] {message}", flush=True)


# --- the X server -------------------------------------------------------------------------


class VirtualDisplay:
    """An Xvfb server on a display number it picks itself (-displayfd)."""

    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.proc.poll() is not None:
                os.close(read_end)
                self.stop()
                raise SetupError("Xvfb did not start (no display number reported)")
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.stop()
            raise SetupError("Xvfb did not report a display number")
        self.name = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


# --- the game and its driver ----------------------------------------------------------------


class Game:
    """The game process, spoken to through the driver's JSON lines."""

    # The only driver operations this playtest may use: time, reading state, screenshots.
    ALLOWED_OPS = {"step", "advance", "scene", "find", "get", "prefs.get", "log",
                   "screenshot", "quit"}

    def __init__(self, binary, env, data_dir, stderr_path, seed):
        args = [binary, "--drive", "--window", "--data-dir", data_dir, "--scene", "Loading"]
        if seed is not None:
            args += ["--seed", str(seed)]
        self.stderr_file = open(stderr_path, "w", encoding="utf-8")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.stderr_file, env=env, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.requests = 0
        self.next_id = 1

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def ask(self, op, timeout=120, **args):
        if op not in self.ALLOWED_OPS:
            raise AssertionError(f"the playtest must not use the driver op {op!r}")
        request = {"id": self.next_id, "op": op, **args}
        self.next_id += 1
        self.requests += 1
        try:
            self.proc.stdin.write(json.dumps(request) + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise PlaytestError(f"the game stopped (exit status {self.proc.poll()}); "
                                f"see its log")
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise PlaytestError(f"the game did not answer {op} within {timeout} s")
        if line is None:
            self.proc.wait(timeout=10)
            raise PlaytestError(f"the game ended while answering {op} "
                                f"(exit status {self.proc.returncode}); see its log")
        answer = json.loads(line)
        if answer.get("id") != request["id"]:
            raise PlaytestError(f"answer out of order: {line.strip()}")
        if not answer.get("ok"):
            raise PlaytestError(f"driver {op} {json.dumps(args)} failed: {answer.get('error')}")
        return answer

    # Reading state.
    def scene(self):
        return self.ask("scene")["scene"]

    def step(self, frames=1):
        return self.ask("step", frames=frames)

    def advance(self, seconds):
        return self.ask("advance", seconds=seconds)

    def time(self):
        return self.ask("step", frames=0)["time"]

    def get(self, target, field=""):
        return self.ask("get", target=target, field=field)["value"]

    def comp(self, object_id, component, field=""):
        return self.get({"id": object_id, "component": component}, field)

    def find_id(self, object_id):
        """The object with this id, or None once it is gone."""
        try:
            objects = self.ask("find", id=object_id)["objects"]
        except PlaytestError as e:
            if "no object with id" in str(e):
                return None
            raise
        return objects[0] if objects else None

    def find(self, **criteria):
        return self.ask("find", **criteria)["objects"]

    def pref(self, key):
        return self.ask("prefs.get", key=key)

    def quit(self):
        try:
            self.ask("quit", timeout=30)
        except PlaytestError:
            pass
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            return self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait()
        finally:
            self.stderr_file.close()


# --- where things are on the window -----------------------------------------------------------


class Geometry:
    """Maps design-screen points, UI objects and world points to window pixels.

    The window backend fits the design screen into the window's drawable with letterbox bars
    (engine Letterbox::Fit), so a design point lands at box.x + x * scale, box.y + (H - y) *
    scale. UI elements sit under a canvas whose units have their origin at the screen centre,
    scaled by the canvas's scaleFactor. The world is seen through the orthographic main camera:
    half height = orthographicSize * tan(fov / 2) / tan(30 deg), design pixels per unit =
    H / (2 * half height), around the camera's position at the screen centre.
    """

    def __init__(self, game, window_size):
        self.game = game
        self.window = window_size
        w, h = window_size
        self.scale = min(w / DESIGN[0], h / DESIGN[1])
        self.box_x = (w - DESIGN[0] * self.scale) / 2
        self.box_y = (h - DESIGN[1] * self.scale) / 2

    def to_window(self, screen):
        x = self.box_x + screen[0] * self.scale
        y = self.box_y + (DESIGN[1] - screen[1]) * self.scale
        return int(round(x)), int(round(y))

    def on_screen(self, screen, margin=8):
        return margin <= screen[0] <= DESIGN[0] - margin and margin <= screen[1] <= DESIGN[1] - margin

    def canvas_of(self, obj):
        """The root canvas above a found object: (its object, its scaleFactor)."""
        root = None
        node = obj
        while node is not None:
            if "Canvas" in node["components"]:
                root = node
            parent = node["parent"]
            node = self.game.find_id(parent) if parent is not None else None
        if root is None:
            raise PlaytestError(f"{obj['name']} is not under a canvas")
        return root, self.game.comp(root["id"], "Canvas", "scaleFactor")

    def ui_centre(self, object_id):
        """The screen point at the centre of a UI element's rectangle."""
        obj = self.game.find_id(object_id)
        if obj is None:
            raise PlaytestError(f"no UI object {object_id}")
        root, factor = self.canvas_of(obj)
        fields = self.game.comp(root["id"], "GameObject")
        if abs(fields["rotation"]) > 1e-6 or fields["localScale"] != [1.0, 1.0]:
            raise PlaytestError("the canvas object is rotated or scaled; cannot map its UI")
        x = obj["position"][0] - root["position"][0]
        y = obj["position"][1] - root["position"][1]
        if "UIRect" in obj["components"]:
            rect = self.game.comp(object_id, "UIRect")
            x += (0.5 - rect["pivot"][0]) * rect["size"][0]
            y += (0.5 - rect["pivot"][1]) * rect["size"][1]
        return (DESIGN[0] / 2 + x * factor, DESIGN[1] / 2 + y * factor)

    def camera(self):
        cameras = [c for c in self.game.find(type="Camera") if c["active"]]
        if not cameras:
            raise PlaytestError("there is no active camera")
        main = cameras[0]
        for c in cameras:
            if self.game.comp(c["id"], "GameObject", "tag") == "MainCamera":
                main = c
                break
        fields = self.game.comp(main["id"], "Camera")
        fov = min(max(fields["fieldOfView"], 1.0), 179.0)
        half = fields["orthographicSize"] * math.tan(math.radians(fov) / 2) / math.tan(math.radians(30))
        return main["position"][0], main["position"][1], DESIGN[1] / (2 * half)

    def world_to_screen(self, world, cam=None):
        cx, cy, ppu = cam or self.camera()
        return ((world[0] - cx) * ppu + DESIGN[0] / 2, (world[1] - cy) * ppu + DESIGN[1] / 2)


# --- the mouse --------------------------------------------------------------------------------


class Mouse:
    """Real X pointer events into the game window (xdotool), with frames run in between.

    The game pumps SDL's event queue inside each driver frame, so an event sent here takes
    effect in the next step."""

    def __init__(self, game, geometry, env, window_id):
        self.game = game
        self.geo = geometry
        self.env = env
        self.window_id = window_id
        self.events = 0  # X events sent: moves, presses, releases
        self.gestures = {"tap": 0, "drag": 0}
        self.at = None

    def _xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise PlaytestError(f"xdotool {' '.join(map(str, args))} failed: "
                                f"{result.stderr.strip()}")
        self.events += 1
        return result.stdout

    def move(self, screen):
        x, y = self.geo.to_window(screen)
        self._xdotool("mousemove", "--window", self.window_id, x, y)
        self.at = screen

    def down(self):
        self._xdotool("mousedown", "1")

    def up(self):
        self._xdotool("mouseup", "1")

    def tap(self, screen, frames=2):
        """Moves onto the point, presses and releases, a few frames apart."""
        self.move(screen)
        self.game.step(1)
        self.down()
        self.game.step(frames)
        self.up()
        self.game.step(frames)
        self.gestures["tap"] += 1

    def drag(self, start, end, moves=8, on_begin=None):
        """Presses at start, moves to end in `moves` steps with a frame after each, rests a
        frame over the end, releases. on_begin(), if given, runs after the first moves (the
        drag has begun by then) and may return False to abandon the drag at the start."""
        self.move(start)
        self.game.step(1)
        self.down()
        self.game.step(1)
        for i in range(1, moves + 1):
            t = i / moves
            self.move((start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            self.game.step(1)
            if i == 2 and on_begin is not None and on_begin() is False:
                self.move(start)
                self.game.step(1)
                self.up()
                self.game.step(1)
                self.gestures["drag"] += 1
                return False
        self.game.step(1)
        self.up()
        self.game.step(2)
        self.gestures["drag"] += 1
        return True


# --- pictures of the window -----------------------------------------------------------------


def write_png(path, width, height, rows):
    """rows: a list of bytes objects, width * 3 RGB bytes each."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def xwd_to_png(xwd_path, png_path):
    """Converts xwd's dump of a 24/32-bit TrueColor screen (ZPixmap) to PNG; the picture's
    distinct colour count, or raises ValueError for other layouts."""
    with open(xwd_path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ValueError("short xwd file")
    header = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, depth, width, height, _xoff, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_rgb, _cmap_entries, ncolors) = header[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f"unsupported xwd layout (version {version}, format {pixmap_format}, "
                         f"{bits_per_pixel} bits per pixel)")
    offset = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift_of(red_mask), shift_of(green_mask), shift_of(blue_mask)
    rows, colours = [], set()
    step = bits_per_pixel // 8
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        if len(line) < width * step:
            raise ValueError("truncated xwd file")
        if step == 4:
            pixels = struct.unpack(f"{order}{width}I", line)
        else:
            pixels = [int.from_bytes(line[i:i + 3], "little" if order == "<" else "big")
                      for i in range(0, width * 3, 3)]
        row = bytearray(width * 3)
        for x, p in enumerate(pixels):
            row[3 * x] = (p & red_mask) >> rs
            row[3 * x + 1] = (p & green_mask) >> gs
            row[3 * x + 2] = (p & blue_mask) >> bs
        if y % 8 == 0:
            colours.update(pixels[::8])
        rows.append(bytes(row))
    write_png(png_path, width, height, rows)
    return len(colours)


class Pictures:
    def __init__(self, game, out_dir, env, use_xwd):
        self.game = game
        self.out = out_dir
        self.env = env
        self.use_xwd = use_xwd
        self.saved = []

    def take(self, name):
        path = os.path.join(self.out, f"{name}.png")
        self.game.ask("screenshot", path=path)
        self.saved.append(path)
        if self.use_xwd:
            # What the X server shows: the window's own pixels, not the driver's repaint.
            dump = os.path.join(self.out, f"window_{name}.xwd")
            result = subprocess.run(["xwd", "-root", "-silent", "-out", dump], env=self.env,
                                    capture_output=True, text=True, timeout=30)
            if result.returncode == 0:
                png = os.path.join(self.out, f"window_{name}.png")
                try:
                    colours = xwd_to_png(dump, png)
                except ValueError as e:
                    log(f"the X screen dump at {name} was not converted: {e}")
                    colours = None
                finally:
                    os.remove(dump)
                if colours is not None:
                    self.saved.append(png)
                    if colours < 16:
                        raise PlaytestError(f"the window shows a blank picture at {name} "
                                            f"({colours} colours)")


# --- sound ------------------------------------------------------------------------------------


def analyse_audio(path, marks):
    """Reads the raw stream SDL's disk driver wrote and measures it, as a whole and between
    the byte offsets in `marks` (name -> offset, taken while the game ran)."""
    size = os.path.getsize(path) if os.path.exists(path) else 0
    frame_bytes = AUDIO_CHANNELS * AUDIO_SAMPLE_BYTES
    result = {"file": path, "bytes": size, "seconds": round(size / frame_bytes / AUDIO_RATE, 2)}
    if size < frame_bytes:
        result.update(rms=0.0, peak=0, clipped_samples=0, non_silent_seconds=0.0, stretches=0,
                      onsets=0, parts=[])
        return result
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        try:
            import audioop  # C speed for RMS and peak; in the standard library up to 3.12
        except ImportError:
            audioop = None
    window_bytes = int(AUDIO_RATE * WINDOW_SECONDS) * frame_bytes
    rms_list, peaks, peak, total_sq, total_n, clipped = [], [], 0, 0.0, 0, 0
    with open(path, "rb") as f:
        while True:
            block = f.read(window_bytes)
            if len(block) < frame_bytes:
                break
            block = block[: len(block) - len(block) % frame_bytes]
            n = len(block) // AUDIO_SAMPLE_BYTES
            if audioop is not None:
                rms = float(audioop.rms(block, AUDIO_SAMPLE_BYTES))
                top = audioop.max(block, AUDIO_SAMPLE_BYTES)
            else:
                samples = struct.unpack(f"<{n}h", block)
                rms = math.sqrt(sum(s * s for s in samples) / n)
                top = max(abs(s) for s in samples)
            if top >= 32767:  # samples at full scale: the mix clipped
                clipped += sum(1 for s in struct.unpack(f"<{n}h", block) if s >= 32767 or s <= -32768)
            peak = max(peak, top)
            peaks.append(top)
            rms_list.append(rms)
            total_sq += rms * rms * n
            total_n += n
    loud = [r >= SILENCE_RMS for r in rms_list]
    # Stretches of sound: runs of loud windows, with gaps under 0.2 s bridged.
    stretches, run_gap, in_run = 0, 0, False
    bridge = int(0.2 / WINDOW_SECONDS)
    for is_loud in loud:
        if is_loud:
            if not in_run:
                stretches += 1
                in_run = True
            run_gap = 0
        elif in_run:
            run_gap += 1
            if run_gap > bridge:
                in_run = False
    # Onsets: a window at least twice as loud (+6 dB) as the quietest of the 0.5 s before it,
    # and clearly audible -- an effect starting over the music, or a sound out of silence.
    onsets, lookback, last_onset = 0, int(0.5 / WINDOW_SECONDS), -100
    for i in range(1, len(rms_list)):
        before = min(rms_list[max(0, i - lookback):i])
        if rms_list[i] >= 4 * SILENCE_RMS and rms_list[i] >= 2 * max(before, SILENCE_RMS / 2):
            if i - last_onset > 2:
                onsets += 1
            last_onset = i
    result.update(
        rms=round(math.sqrt(total_sq / total_n), 1) if total_n else 0.0,
        rms_dbfs=round(20 * math.log10(max(math.sqrt(total_sq / total_n), 1e-9) / 32768), 1),
        peak=int(peak),
        peak_dbfs=round(20 * math.log10(max(peak, 1) / 32768), 1),
        clipped_samples=clipped,
        non_silent_seconds=round(sum(loud) * WINDOW_SECONDS, 2),
        stretches=stretches,
        onsets=onsets)
    # Per part of the run, from the byte offsets noted on the way.
    ordered = sorted((offset, name) for name, offset in marks.items())
    parts = []
    for (start, name), (end, _next) in zip(ordered, ordered[1:] + [(size, "end")]):
        a = start // window_bytes
        b = max(a + 1, end // window_bytes)
        chunk = rms_list[a:b]
        if not chunk:
            continue
        parts.append({"part": name, "seconds": round((end - start) / frame_bytes / AUDIO_RATE, 2),
                      "rms": round(math.sqrt(sum(r * r for r in chunk) / len(chunk)), 1),
                      "peak": int(max(peaks[a:b])),
                      "non_silent": round(sum(r >= SILENCE_RMS for r in chunk) / len(chunk), 2)})
    result["parts"] = parts
    return result


# --- the play ---------------------------------------------------------------------------------


class Playtest:
    def __init__(self, game, geo, mouse, pictures, audio_path):
        self.game = game
        self.geo = geo
        self.mouse = mouse
        self.pics = pictures
        self.audio_path = audio_path
        self.scenes = []
        self.audio_marks = {}
        self.music = {}
        self.retries = 0
        self.planted = []
        self.suns_tapped = 0
        self.sun_collected = 0

    # Helpers.
    def mark(self, name):
        """Notes where in the audio stream the run is now."""
        try:
            self.audio_marks[name] = os.path.getsize(self.audio_path)
        except OSError:
            pass

    def note_scene(self, name):
        if not self.scenes or self.scenes[-1] != name:
            self.scenes.append(name)
            log(f"scene: {name} (at {self.game.time():.2f} s)")
            if name not in self.audio_marks:
                self.mark(name)

    def wait_for(self, what, done, limit, step=0.1):
        """Advances time in `step` seconds until done() holds; fails after `limit` seconds."""
        waited = 0.0
        while True:
            value = done()
            if value:
                return value
            if waited >= limit:
                raise PlaytestError(f"timed out after {limit} s of game time waiting for {what}")
            self.game.advance(step)
            waited += step

    def note_music(self, where):
        managers = self.game.find(type="SoundManager")
        if not managers:
            return
        source = self.game.comp(managers[0]["id"], "SoundManager", "BgMusic")
        if source is None:
            return
        music = self.game.comp(source, "AudioSource")
        self.music[where] = {"clip": music.get("clip"), "isPlaying": music.get("isPlaying")}

    def tap_until(self, what, object_id, done, tries=3, limit=2.0):
        """Taps a UI element until done() holds; a tap that changes nothing is retried."""
        for attempt in range(tries):
            self.mouse.tap(self.geo.ui_centre(object_id))
            try:
                return self.wait_for(what, done, limit, step=0.05)
            except PlaytestError:
                if attempt + 1 == tries:
                    raise PlaytestError(f"tapping {what} had no effect after {tries} taps")
                self.retries += 1
                log(f"a tap on {what} did nothing; tapping again")

    def active_child(self, parent_name, name):
        """The active object `name` whose parent is called `parent_name`, or None."""
        for obj in self.game.find(name=name):
            if not obj["active"]:
                continue
            parent = self.game.find_id(obj["parent"]) if obj["parent"] is not None else None
            if parent and parent["name"] == parent_name:
                return obj
        return None

    def named_child(self, parent_name, name):
        obj = self.active_child(parent_name, name)
        if obj is None:
            raise PlaytestError(f"no active {parent_name}/{name} in the scene")
        return obj

    # The screens before the battle.
    def loading_to_menu(self):
        self.note_scene(self.game.scene())
        if self.scenes[-1] != "Loading":
            raise PlaytestError(f"the game opened in {self.scenes[-1]}, not the loading screen")
        self.game.advance(1.0)
        self.pics.take("01_loading")
        self.wait_for("the home screen", lambda: self.game.scene() == "Menu", 30, step=0.25)
        self.note_scene("Menu")
        self.game.advance(1.0)  # let the home screen's entrance settle
        self.note_music("Menu")
        self.pics.take("02_home")

    def menu_to_level_select(self):
        play = self.named_child("Canvas", "Play")
        self.tap_until("Play on the home screen", play["id"], lambda: self.game.scene() == "Level")
        self.note_scene("Level")
        self.game.advance(0.5)
        self.pics.take("03_level_select")

    def level_select_to_loadout(self):
        level1 = self.named_child("Levels", "Level1")
        self.tap_until("Level 1", level1["id"], lambda: self.game.scene() == "Game")
        self.note_scene("Game")
        self.wait_for("the loadout", lambda: self.battle("phase") == "loadout", 5, step=0.05)
        self.scenes.append("loadout")
        self.game.advance(0.5)
        self.pics.take("04_loadout")

    def battle(self, field):
        return self.game.get({"type": "GameManager"}, field)

    def loadout(self):
        panel = {"type": "PlantAndSkill"}
        self.wait_for("the loadout's plants", lambda: self.game.get(panel, "plants"), 5, step=0.05)
        entries = []
        for entry in self.game.get(panel, "plants"):
            item = self.game.comp(entry, "PlantItem")
            entries.append((entry, item))
        plants = {p["id"]: p for p in self.battle("dataPlants")["plants"]}
        open_entries = [(e, i) for e, i in entries if i["unlock"]]
        # What the level allows: the sun maker first, then the rest in table order.
        open_entries.sort(key=lambda ei: (plants[ei[1]["id"]]["PlantPrefab"] != "Sunbell", ei[1]["id"]))
        wanted = PLANTS_TO_PICK
        picks = open_entries[:wanted]
        if len(picks) < wanted:
            raise PlaytestError(f"only {len(picks)} plants can be picked, the loadout wants {wanted}")
        for entry, item in picks:
            before = len(self.game.get(panel, "listSeleted"))
            self.tap_until(f"the {plants[item['id']]['name']} entry", entry,
                           lambda: len(self.game.get(panel, "listSeleted")) > before)
        chosen = self.game.get(panel, "listSeleted")
        log("picked: " + ", ".join(plants[i]["name"] for i in chosen))
        self.game.advance(0.3)
        self.pics.take("05_loadout_picked")
        play = self.game.get(panel, "PlayButton")
        self.tap_until("Play!", play, lambda: self.battle("phase") != "loadout")
        self.scenes.append("battle")
        self.mark("battle")
        return chosen, plants

    # The battle.
    def run_battle(self, plants, sim_limit):
        start = self.game.time()
        cards = []
        for card in self.battle("plantSeleted"):
            info = self.game.comp(card, "GamePlantItem")
            if info["id"] < 0 or not self.game.find_id(card)["active"]:
                continue
            record = plants[info["id"]]
            # Bladefern and Burstcap only reach 1.7 and 1.0 units ahead (their templates' End
            # points); thornshot and bellpod shoot across the whole lane.
            cards.append({"object": card, "id": info["id"], "price": info["txtprice"],
                          "name": record["name"], "sun": record["PlantPrefab"] == "Sunbell",
                          "reach": record["PlantPrefab"] in ("Thornshot", "Bellpod"),
                          "rate": record["damage"] / max(record["delay"], 0.1)})
        if not cards:
            raise PlaytestError("the battle shows no plant cards")
        # The card bar sits over the top of the lawn and takes the pointer first (UI before
        # the world), so a sun still behind it cannot be touched: wait until it falls below.
        hud_bottom = DESIGN[1]
        for card in cards:
            centre = self.geo.ui_centre(card["object"])
            size = self.game.comp(card["object"], "UIRect", "size")
            hud_bottom = min(hud_bottom, centre[1] - size[1] / 2)
        # Open lanes: the covers (RoadBlocking, for rows 0, 1, 3, 4) that are up close theirs.
        covers = self.battle("RoadBlocking")
        closed = set()
        for row, cover in zip((0, 1, 3, 4), covers):
            obj = self.game.find_id(cover) if cover is not None else None
            if obj and obj["active"]:
                closed.add(row)
        cells = []
        for cell in self.battle("GridCell"):
            info = self.game.comp(cell, "Cell")
            if info["row"] in closed:
                continue
            cells.append({"object": cell, "row": info["row"], "col": info["colum"],
                          "world": self.game.find_id(cell)["position"]})
        rows = sorted({c["row"] for c in cells})
        log(f"battle: open rows {rows}, cards " + ", ".join(f"{c['name']}({c['price']})" for c in cards))

        tapped = set()
        last_cam = None
        shot_mid = False
        failures = 0
        card_rest = {}  # card object -> game time before which it is not tried again
        while True:
            phase = self.battle("phase")
            now = self.game.time()
            if phase == "victory":
                return now - start
            if phase == "defeat":
                raise PlaytestError(f"the battle was lost after {now - start:.1f} s")
            if now - start > sim_limit:
                raise PlaytestError(f"no result after {sim_limit} s of battle")
            cam = self.geo.camera()
            # Suns: tap every one that can still be collected and is on the screen.
            for sun in self.game.find(type="Sun"):
                if sun["id"] in tapped:
                    continue
                now_sun = self.game.find_id(sun["id"])
                if now_sun is None or self.game.comp(sun["id"], "Sun", "state") not in (1, 2):
                    continue
                at = self.geo.world_to_screen(now_sun["position"], cam)
                if not self.geo.on_screen(at, margin=30) or at[1] > hud_bottom - 6:
                    continue
                self.mouse.tap(at, frames=1)
                self.suns_tapped += 1
                tapped.add(sun["id"])
                after = self.game.find_id(sun["id"])
                gone = after is None or self.game.comp(sun["id"], "Sun", "state") not in (1, 2)
                if not gone:
                    log(f"a tap on the sun at {at[0]:.0f},{at[1]:.0f} did not collect it")
                    tapped.discard(sun["id"])
                    self.retries += 1
                else:
                    self.sun_collected += 1
            # Plants, once the camera has come to rest after its opening look.
            settled = last_cam is not None and abs(cam[0] - last_cam[0]) < 1e-4 and abs(cam[1] - last_cam[1]) < 1e-4
            last_cam = cam
            if settled and phase in ("opening", "waves"):
                choice = self.choose(cards, cells, rows, card_rest, now)
                if choice:
                    card, cell = choice
                    planted = self.plant(card, cell, cam)
                    if planted:
                        failures = 0
                    elif planted is False:
                        failures += 1
                        card_rest[card["object"]] = now + 2.0
                        if failures >= 4:
                            raise PlaytestError("four drags in a row planted nothing")
            if not shot_mid and now - start > 40:
                self.pics.take("06_battle")
                shot_mid = True
            self.game.advance(0.2)

    def choose(self, cards, cells, rows, card_rest, now):
        """The next (card, cell) to plant, or None: sun makers first while nothing threatens,
        then the long-reach shooters, in the rows that need them most."""
        sun = self.battle("sunNumber")
        for cell in cells:
            cell["has"] = self.game.comp(cell["object"], "Cell", "hasPlant")
        threats = {r: 0 for r in rows}
        for monster in self.battle("montersList") or []:
            if monster is None or self.game.find_id(monster) is None:
                continue
            try:
                row = self.game.comp(monster, "BaseOder", "row")
            except PlaytestError:
                continue
            if row in threats:
                threats[row] += 1
        kinds = {}
        for placed in self.planted:
            if placed["cell"]["has"]:
                kinds.setdefault(placed["cell"]["row"], []).append(placed["card"]["sun"])
        occupied = {r: kinds.get(r, []) for r in rows}
        suns = sum(k.count(True) for k in occupied.values())
        shooters = {r: occupied[r].count(False) for r in rows}
        want_suns = min(len(rows) + 1, 2 + len(rows) // 2)

        def ready(card):
            return sun >= card["price"] and card_rest.get(card["object"], 0) <= now

        def free(row, cols):
            for cell in sorted(cells, key=lambda c: c["col"]):
                if cell["row"] == row and not cell["has"] and cell["col"] in cols:
                    return cell
            return None

        sun_card = next((c for c in cards if c["sun"]), None)
        shooter_cards = sorted((c for c in cards if c["reach"]), key=lambda c: -c["rate"])
        danger = [r for r in rows if threats[r] and not shooters[r]]
        if not danger and sun_card and suns < want_suns:
            row = min(rows, key=lambda r: occupied[r].count(True))
            cell = free(row, range(0, 2))
            if cell and ready(sun_card):
                return sun_card, cell
            if cell and suns == 0:
                return None  # save up for the first sun maker
        need = danger or sorted(rows, key=lambda r: (shooters[r] - 2 * threats[r]))
        for card in shooter_cards:
            if not ready(card):
                continue
            for row in need:
                cell = free(row, range(2, 9))
                if cell:
                    return card, cell
        if sun_card and ready(sun_card) and sun >= 2 * sun_card["price"] and suns < want_suns + 2:
            for row in rows:
                cell = free(row, range(0, 2))
                if cell:
                    return sun_card, cell
        return None

    def plant(self, card, cell, cam):
        """Drags the card onto the cell; None when the cell is not on the screen now."""
        target = self.geo.world_to_screen(cell["world"], cam)
        if not self.geo.on_screen(target, margin=20):
            return None
        before = self.battle("sunNumber")

        def begun():
            # The card makes its drag image as the drag begins.
            return self.game.comp(card["object"], "GamePlantItem", "obj") is not None

        began = self.mouse.drag(self.geo.ui_centre(card["object"]), target, on_begin=begun)
        has = self.game.comp(cell["object"], "Cell", "hasPlant")
        if not began or not has:
            log(f"dragging {card['name']} onto cell {cell['row']},{cell['col']} planted nothing "
                f"(drag {'began' if began else 'never began'})")
            self.retries += 1
            return False
        cell["has"] = True
        self.planted.append({"card": card, "cell": cell})
        log(f"planted {card['name']} at row {cell['row']}, column {cell['col']} "
            f"(sun {before} -> {self.battle('sunNumber')}, t={self.game.time():.1f} s)")
        return True

    def victory(self):
        self.mark("victory")
        self.scenes.append("victory")
        self.wait_for("the victory dialog", lambda: self.active_child("VictoryDialog", "Panel"),
                      10, step=0.1)
        dialog = next(d for d in self.game.find(type="Victory") if d["active"])
        self.wait_for("the victory dialog's buttons",
                      lambda: self.game.comp(dialog["id"], "Victory", "hasClick"), 30, step=0.25)
        self.scenes.append("victory dialog")
        self.note_music("victory")
        self.pics.take("07_victory")
        unlocked = self.game.pref("Unlock_Level")["value"]
        gold = self.game.pref("PlayerGold_")["value"]
        # The dialog's Next button takes real taps as well: it opens level 2's loadout.
        next_button = self.named_child("Buttons", "Next")
        self.tap_until("Next on the victory dialog", next_button["id"],
                       lambda: self.game.scene() == "Game" and self.battle("level") == 1, limit=3)
        self.scenes.append("level 2 loadout")
        self.mark("level 2")
        self.game.advance(1.0)
        self.pics.take("08_level2_loadout")
        return unlocked, gold


# --- running it -------------------------------------------------------------------------------


def check_tools():
    missing = [f"{prog} (Debian package {pkg})" for prog, pkg in TOOLS.items() if not shutil.which(prog)]
    if missing:
        packages = " ".join(TOOLS[p] for p in TOOLS if not shutil.which(p))
        raise SetupError("missing: " + ", ".join(missing) +
                         f"; install with: sudo apt-get install {packages}")


def window_of(env, pid, deadline=30):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        for how in (["--pid", str(pid)], ["--name", "^Bramblewatch$"]):
            result = subprocess.run(["xdotool", "search", "--onlyvisible", *how], env=env,
                                    capture_output=True, text=True)
            ids = result.stdout.split()
            if ids:
                return ids[0]
        time.sleep(0.1)
    raise PlaytestError("the game window did not appear on the X display")


def window_size(env, window_id):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window_id], env=env,
                         capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(fields["WIDTH"]), int(fields["HEIGHT"]), int(fields["X"]), int(fields["Y"])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("game", nargs="?", default=DEFAULT_GAME, help=f"the game binary (default {DEFAULT_GAME})")
    parser.add_argument("--out", default="/tmp/playtest", help="folder for screenshots, logs and the result")
    parser.add_argument("--seed", type=int, default=None, help="the game's random seed")
    parser.add_argument("--battle-limit", type=float, default=900, help="seconds of battle before giving up")
    parser.add_argument("--keep-audio", action="store_true", help="keep the raw audio in --out")
    parser.add_argument("--window-size", default=None, metavar="WxH",
                        help="resize the window first (at most 1280x720), so the picture is "
                             "letterboxed and every pointer goes through the letterbox mapping")
    args = parser.parse_args(argv)

    wall_start = time.monotonic()
    try:
        check_tools()
    except SetupError as e:
        print(f"window playtest: cannot run: {e}", file=sys.stderr)
        return 2
    binary = os.path.abspath(args.game)
    if not os.access(binary, os.X_OK):
        print(f"window playtest: cannot run: no game binary at {binary} (build it first, or give "
              f"its path)", file=sys.stderr)
        return 2
    resize = None
    if args.window_size:
        try:
            w, h = (int(v) for v in args.window_size.lower().split("x"))
            if not (320 <= w <= DESIGN[0] and 180 <= h <= DESIGN[1]):
                raise ValueError
            resize = (w, h)
        except ValueError:
            print(f"window playtest: --window-size needs WxH from 320x180 to 1280x720, not "
                  f"{args.window_size!r}", file=sys.stderr)
            return 2
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.endswith(".png") or old in ("result.json", "game.log", "audio.raw"):
            os.remove(os.path.join(args.out, old))
    data_dir = tempfile.mkdtemp(prefix="bramblewatch-playtest-")
    audio_path = os.path.join(data_dir, "audio.raw")

    display = game = None
    result = {"ok": False}
    status = 1
    try:
        display = VirtualDisplay(int(DESIGN[0]), int(DESIGN[1]))
        env = dict(os.environ, DISPLAY=display.name, SDL_RENDER_DRIVER="software",
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_path)
        env.pop("WAYLAND_DISPLAY", None)
        log(f"Xvfb on {display.name}; game {binary}; data in {data_dir}")
        game = Game(binary, env, data_dir, os.path.join(args.out, "game.log"), args.seed)
        first_scene = game.scene()
        window_id = window_of(env, game.proc.pid)
        width, height, wx, wy = window_size(env, window_id)
        log(f"window {window_id}: {width}x{height} at {wx},{wy}")
        if resize:
            subprocess.run(["xdotool", "windowsize", window_id, *map(str, resize)], env=env,
                           check=True, timeout=20)
            game.step(5)  # the game sees the new size as it pumps the window's events
            width, height, wx, wy = window_size(env, window_id)
            if (width, height) != resize:
                raise PlaytestError(f"the window is {width}x{height} after resizing to "
                                    f"{resize[0]}x{resize[1]}")
            log(f"window resized to {width}x{height}: the design screen is letterboxed")
        geo = Geometry(game, (width, height))
        mouse = Mouse(game, geo, env, window_id)
        pictures = Pictures(game, args.out, env, use_xwd=bool(shutil.which("xwd")))
        test = Playtest(game, geo, mouse, pictures, audio_path)
        test.audio_marks["Loading"] = 0  # the mixer opens as the game starts, on this screen
        if first_scene != "Loading":
            raise PlaytestError(f"the game started in {first_scene!r}, not the loading screen")
        prefs = {k: game.pref(k) for k in ("MUSIC_", "SOUND_")}

        test.loading_to_menu()
        test.menu_to_level_select()
        test.level_select_to_loadout()
        chosen, plants = test.loadout()
        test.note_music("battle")
        battle_seconds = test.run_battle(plants, args.battle_limit)
        log(f"victory after {battle_seconds:.1f} s of battle")
        unlocked, gold = test.victory()
        sim_seconds = game.time()
        warnings_seen = [l["text"] for l in game.ask("log")["lines"] if l["level"] in ("warning", "error")]
        result.update(
            victory=True,
            scenes=test.scenes,
            battle_seconds=round(battle_seconds, 2),
            simulated_seconds=round(sim_seconds, 2),
            unlock_level_after=unlocked,
            gold_after=gold,
            plants_picked=[plants[i]["name"] for i in chosen],
            planted=[f"{p['card']['name']}@{p['cell']['row']},{p['cell']['col']}" for p in test.planted],
            suns_tapped=test.suns_tapped,
            suns_collected=test.sun_collected,
            mouse_gestures=dict(mouse.gestures, total=sum(mouse.gestures.values())),
            x_mouse_events=mouse.events,
            gestures_retried=test.retries,
            driver_requests=game.requests,
            music=test.music,
            sound_prefs={k: v.get("value") for k, v in prefs.items()},
            window=[width, height],
            game_warnings=warnings_seen[:20],
        )
        code = game.quit()
        game = None
        if code != 0:
            raise PlaytestError(f"the game exited with status {code} after quit")
        if unlocked is None or unlocked < 2:
            raise PlaytestError(f"the victory did not unlock level 2 (Unlock_Level {unlocked})")
        audio = analyse_audio(audio_path, test.audio_marks)
        result["audio"] = audio
        if audio["bytes"] == 0:
            raise PlaytestError("the game wrote no audio (is SDL's disk audio driver available?)")
        if audio["peak"] == 0 or audio["non_silent_seconds"] < 1.0:
            raise PlaytestError(f"the audio is silence (peak {audio['peak']}, "
                                f"{audio['non_silent_seconds']} s above the silence floor)")
        if audio["onsets"] < 3:
            raise PlaytestError(f"the audio has too few distinct sounds ({audio['onsets']} onsets)")
        result["ok"] = True
        status = 0
    except PlaytestError as e:
        result["error"] = str(e)
        print(f"window playtest: FAILED: {e}", file=sys.stderr)
        status = 1
    except SetupError as e:
        result["error"] = str(e)
        print(f"window playtest: cannot run: {e}", file=sys.stderr)
        status = 2
    finally:
        if game is not None:
            if game.proc.poll() is None:
                game.proc.kill()
            game.proc.wait()
            game.stderr_file.close()
        if display is not None:
            display.stop()
        if args.keep_audio and os.path.exists(audio_path):
            shutil.move(audio_path, os.path.join(args.out, "audio.raw"))
        shutil.rmtree(data_dir, ignore_errors=True)
    result["wall_seconds"] = round(time.monotonic() - wall_start, 1)
    with open(os.path.join(args.out, "result.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=2)
    report(result, args.out)
    return status


def report(result, out_dir):
    print()
    print("Bramblewatch window playtest")
    if result.get("scenes"):
        print("  scenes:          " + " -> ".join(result["scenes"]))
    if result.get("victory"):
        print(f"  result:          victory (Unlock_Level {result['unlock_level_after']}, "
              f"gold {result['gold_after']})")
        print(f"  simulated time:  {result['simulated_seconds']} s in all, "
              f"{result['battle_seconds']} s of battle")
        g = result["mouse_gestures"]
        print(f"  mouse:           {g['total']} gestures ({g['tap']} taps, {g['drag']} drags), "
              f"{result['x_mouse_events']} X events, {result['gestures_retried']} retried")
        print(f"  plants:          picked {', '.join(result['plants_picked'])}; "
              f"planted {len(result['planted'])}: {' '.join(result['planted'])}")
        print(f"  suns:            {result['suns_collected']} collected of {result['suns_tapped']} tapped")
        print(f"  music:           " + ", ".join(f"{k}: {v['clip']} ({'playing' if v['isPlaying'] else 'stopped'})"
                                                   for k, v in result["music"].items()))
    audio = result.get("audio")
    if audio:
        print(f"  audio:           {audio['seconds']} s written, RMS {audio['rms']} "
              f"({audio.get('rms_dbfs')} dBFS), peak {audio['peak']} ({audio.get('peak_dbfs')} dBFS)")
        print(f"                   {audio['clipped_samples']} samples at full scale (clipped)")
        print(f"                   {audio['non_silent_seconds']} s above the silence floor in "
              f"{audio['stretches']} stretch(es), {audio['onsets']} sound onsets")
        for part in audio.get("parts", []):
            print(f"                   {part['part']:<16} {part['seconds']:>6} s  RMS {part['rms']:>7}  "
                  f"peak {part['peak']:>5}  sounding {int(part['non_silent'] * 100)}%")
    print(f"  wall time:       {result['wall_seconds']} s")
    print(f"  output:          {out_dir}")
    print("  verdict:         " + ("PASS" if result.get("ok") else "FAIL: " + result.get("error", "")))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
