#!/usr/bin/env python3
# A new player's account, end to end, in the game's window: the game runs on a private
# virtual display (Xvfb) with a fresh data folder and starts its bundled account service as
# ./play.sh does; the automation driver clicks and types where the player would.
#
#   register -> signed in -> quit and start again (signed in quietly) -> sign out ->
#   forgotten password (code from the service's outbox) -> new password -> sign in with it
#   (the game asks to start again for that account; started again, signed in quietly) ->
#   sign out -> the service goes away (no-network dialog) -> a plain start in the window
#   without the driver (the remembered account is on another slot: the game replaces itself
#   by a fresh start for it) -> started again in Vietnamese (the dialogs in Vietnamese)
#
# Afterwards every file the game and the service wrote (and the game's own output) is searched
# for the passwords, the service's keys and the remembered-password key, as they are, in
# Base64 and in hex, and for any token or Authorization value written out unmasked.
#
#   account_walkthrough.py [GAME] [--shots DIR] [--keep DIR]
#
# GAME defaults to build/release/apps/bramblewatch/bramblewatch. --shots DIR keeps a PNG of
# every dialog there (docs/account/take_screenshots.sh); without it the pictures go to a
# temporary folder. Test runs turn every log switch on (sdk_test_config.json); --shots runs
# leave them off so the pictures show what a player sees (no test buttons). --keep DIR keeps
# the data folder, the game's output and the pictures there.
#
# Exit status: 0 passed, 1 failed (with the reason), 77 cannot run here (no Xvfb, no game).
import argparse
import base64
import binascii
import json
import math
import os
import queue
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

AREA = "Canvas/SettingDialog/Panel/AccountArea/"
REG = "RegisterDialog/RegisterDialog/"
CONFIRM = "RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/"
LOGIN = "LoginDialog/LoginDialog/"
FORGOT = "ForgotPasswordDialog/ForgotPasswordDialog/"
RESET = "ResetPasswordDialog/ResetPasswordDialog/"
NONET = "NoNetWorkDialog/NoNetWorkDialog/"

EMAIL = "new.player@bramble.test"
FIRST_PASSWORD = "Hedge-Row-4417"
NEW_PASSWORD = "Fern-Gate-9083"

# How often a wait looks again, and how many looks it has: the service answers on its own
# process, so a wait steps a few frames, yields the processor a moment and looks again. No
# result depends on how long the answer takes; the bound only ends a run that hangs.
LOOKS = 3000
LOOK_FRAMES = 3
LOOK_PAUSE = 0.01


class Failure(Exception):
    pass


def process_gone(pid):
    """Whether the process has ended: no longer listed, or only a zombie left to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def say(text):
    print(f"[walkthrough] {text}", flush=True)


# --- the virtual display ----------------------------------------------------------------------

class Xvfb:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        ready, _, _ = select.select([read_end], [], [], 30)
        while ready:
            c = os.read(read_end, 1)
            if not c or c == b"\n":
                break
            number += c
        os.close(read_end)
        if not number:
            self.stop()
            raise Failure("Xvfb started but gave no display")
        self.display = ":" + number.decode()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


# --- the game and its driver -----------------------------------------------------------------

class Game:
    def __init__(self, binary, data_dir, env, out_dir, run):
        self.out_path = os.path.join(out_dir, f"game_run{run}.stderr")
        self.err = open(self.out_path, "w", encoding="utf-8")
        args = [binary, "--drive", "--window", "--scene", "Loading", "--data-dir", data_dir]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.err, env=env, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.stdout_copy = []
        threading.Thread(target=self._read, daemon=True).start()
        self.next_id = 1

    def _read(self):
        for line in self.proc.stdout:
            self.stdout_copy.append(line)
            self.lines.put(line)
        self.lines.put(None)

    def ask(self, op, check=True, **args):
        request = {"id": self.next_id, "op": op, **args}
        self.next_id += 1
        try:
            self.proc.stdin.write(json.dumps(request) + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise Failure(f"the game stopped (status {self.proc.poll()}); see {self.out_path}")
        try:
            line = self.lines.get(timeout=120)
        except queue.Empty:
            raise Failure(f"the game did not answer {op}")
        if line is None:
            raise Failure(f"the game ended while answering {op}; see {self.out_path}")
        answer = json.loads(line)
        if check and not answer.get("ok"):
            raise Failure(f"{op} {json.dumps(args)}: {answer.get('error')}")
        return answer

    def step(self, frames=1):
        self.ask("step", frames=frames)

    def pref(self, key):
        return self.ask("prefs.get", key=key).get("value")

    def until(self, what, done):
        for _ in range(LOOKS):
            if done():
                return
            self.step(LOOK_FRAMES)
            time.sleep(LOOK_PAUSE)
        raise Failure(f"waited in vain for {what}")

    def click(self, path):
        """Clicks the UI element at path as a touch once it is there and takes touches (a
        dialog still opening, or the waiting indicator, holds it back for a few frames)."""
        last = ""
        for _ in range(LOOKS):
            answer = self.ask("ui.click", check=False, path=path)
            if answer.get("ok"):
                return
            last = answer.get("error", "")
            self.step(LOOK_FRAMES)
            time.sleep(LOOK_PAUSE)
        raise Failure(f"could not click {path}: {last}")

    def present(self, dialog):
        """Whether the dialog is open: a click on its title (a text, which takes no touches)
        finds it or not, and does nothing either way."""
        answer = self.ask("ui.click", check=False, path=dialog + "titleText")
        return answer.get("ok") or not answer.get("error", "").startswith("no object")

    def type_into(self, field, text):
        self.click(field + "/input")
        self.ask("key", key="A", mods=["ctrl"])
        self.ask("key", key="Backspace")
        self.ask("text", text=text)

    def active(self, name):
        found = self.ask("find", name=name)["objects"]
        if not found:
            return False
        value = self.ask("get", target={"id": found[0]["id"], "component": "GameObject"},
                         field="active")["value"]
        return bool(value) and bool(found[0].get("active", True))

    def account_shown(self):
        setting = {"type": "Setting"}
        name_id = self.ask("get", target=setting, field="UserName")["value"]
        return self.ask("get", target={"id": name_id, "component": "Text"}, field="text")["value"]

    def log_text(self):
        return "\n".join(l["text"] for l in self.ask("log", since=0)["lines"])

    def service_pid(self):
        """The bundled service: the game's child process named bramble-services."""
        pid = self.proc.pid
        children = []
        try:
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children") as f:
                    children += [int(c) for c in f.read().split()]
        except OSError:
            return None
        for c in children:
            try:
                with open(f"/proc/{c}/comm") as f:
                    if f.read().strip().startswith("bramble-serv"):
                        return c
            except OSError:
                pass
        return None

    def quit(self):
        self.ask("quit")
        self.proc.stdin.close()
        status = self.proc.wait(timeout=60)
        self.err.close()
        if status != 0:
            raise Failure(f"the game ended with status {status}; see {self.out_path}")


# --- the walkthrough ----------------------------------------------------------------------------

class Walkthrough:
    def __init__(self, binary, display, data_dir, out_dir, shots_dir):
        self.binary = binary
        self.data_dir = data_dir
        self.out_dir = out_dir
        self.shots_dir = shots_dir
        self.env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "BRAMBLEWATCH_SERVICES"):
            self.env.pop(name, None)
        self.env.update({"DISPLAY": display, "SDL_RENDER_DRIVER": "software", "SDL_AUDIODRIVER": "dummy",
                         "BRAMBLEWATCH_EMBEDDED_SERVICE": "1",
                         "XDG_DATA_HOME": os.path.join(out_dir, "xdg-data")})
        self.runs = 0
        self.games = []
        self.shots = []
        self.for_docs = False
        self.log_switches = False
        self.extra_outputs = []

    def start(self):
        self.runs += 1
        say(f"start {self.runs}")
        game = Game(self.binary, self.data_dir, self.env, self.out_dir, self.runs)
        self.games.append(game)
        game.until("the home screen", lambda: game.ask("scene")["scene"] == "Menu")
        game.step(30)
        return game

    def shot(self, game, name, settle=None):
        # The dialog's opening animation is over after 45 frames; the pictures for the docs
        # wait for any tip to fade as well.
        game.step(settle if settle is not None else (110 if self.for_docs else 45))
        path = os.path.join(self.shots_dir, name + ".png")
        game.ask("screenshot", path=path)
        if not os.path.exists(path) or os.path.getsize(path) < 10000:
            raise Failure(f"the picture {path} is missing or empty")
        self.shots.append(path)

    def restart_in_window(self):
        """Runs the game without the driver until it has replaced itself by a fresh start
        for the signed-in account and that start has its service up again, then ends it."""
        log_path = os.path.join(self.data_dir, "bramblewatch.log")
        offset = os.path.getsize(log_path) if os.path.exists(log_path) else 0
        self.runs += 1
        say(f"start {self.runs} (the window without the driver)")
        out_path = os.path.join(self.out_dir, f"game_run{self.runs}.stderr")
        with open(out_path, "w", encoding="utf-8") as out:
            proc = subprocess.Popen([self.binary, "--data-dir", self.data_dir], env=self.env,
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=out)
            self.extra_outputs.append(out_path)
            try:
                def seen():
                    with open(log_path, encoding="utf-8", errors="replace") as f:
                        f.seek(offset)
                        text = f.read()
                    restart = text.find(" ResetApp")
                    if restart < 0:
                        return False
                    again = text.find("account service: bundled", restart)
                    if again < 0:
                        return False
                    # With the log switches on, the new start's quiet sign-in is seen answered.
                    return not self.log_switches or "LoginNetManager->OK:" in text[again:]
                # The game runs in real time here: looks every tenth of a second, bounded.
                for _ in range(1200):
                    if proc.poll() is not None:
                        raise Failure(f"the game ended (status {proc.returncode}) instead of starting again; "
                                      f"see {out_path}")
                    if seen():
                        break
                    time.sleep(0.1)
                else:
                    raise Failure("the game did not start itself again for the account")
            finally:
                if proc.poll() is None:
                    proc.terminate()  # the game saves and ends at its next frame
                    proc.wait(timeout=60)
        say("the game started itself again for the account (the same process)")

    def outbox_code(self):
        box = os.path.join(self.data_dir, "services", "outbox")
        codes = []
        for name in sorted(os.listdir(box)) if os.path.isdir(box) else []:
            with open(os.path.join(box, name), encoding="utf-8") as f:
                text = f.read()
            if f"To: {EMAIL}" in text:
                codes += re.findall(r"code is ([0-9]+)", text)
        return codes[-1] if codes else None

    def open_settings(self, game):
        game.click("Canvas/Settings")
        game.step(40)

    def run(self):
        # 1. A new player registers from the settings and is signed in by it.
        game = self.start()
        if game.pref("cur_login_id"):
            raise Failure("a fresh data folder starts signed in")
        self.open_settings(game)
        if not game.active("LogGroup"):
            raise Failure("the settings do not offer Log in / Sign up to a new player")
        self.shot(game, "settings_signed_out")
        game.click(AREA + "LogGroup/SignupBtn")
        self.shot(game, "register_empty")
        game.type_into(REG + "emailInput", EMAIL)
        game.type_into(REG + "pwdInput", FIRST_PASSWORD)
        game.type_into(REG + "pwdConfirmInput", FIRST_PASSWORD)
        game.type_into(REG + "zipCodeInput", "10115")
        self.shot(game, "register_filled", settle=2)
        game.click(REG + "signUpBtn")
        self.shot(game, "register_confirm_email")
        game.click(CONFIRM + "confirm")
        game.until("the new account signed in", lambda: bool(game.pref("cur_login_id")))
        account_id = game.pref("cur_login_id")
        game.step(60)
        if game.pref("user_last_account") != EMAIL:
            raise Failure("the registered e-mail is not remembered")
        if FIRST_PASSWORD in str(game.pref("user_last_password")):
            raise Failure("the password is remembered in the clear")
        game.until("the settings showing the account", lambda: game.active("UserGroup"))
        if game.account_shown() != EMAIL:
            raise Failure(f"the settings show {game.account_shown()!r}, not the e-mail")
        self.shot(game, "settings_signed_in")
        say(f"registered and signed in as account {account_id}")

        # 2. Quit and start again: signed in quietly, without a dialog.
        game.ask("prefs.delete", key="cur_login_id")  # set again only by a successful sign-in
        game.quit()
        game = self.start()
        game.until("the quiet sign-in", lambda: game.pref("cur_login_id") == account_id)
        self.open_settings(game)
        if not game.active("UserGroup") or game.account_shown() != EMAIL:
            raise Failure("after the restart the settings do not show the account")
        say("started again and signed in quietly")

        # 3. Sign out; the login dialog opens; the password is forgotten.
        game.click(AREA + "UserGroup/LogoutBtn")
        if game.pref("cur_login_id"):
            raise Failure("the sign-out left the account signed in")
        self.shot(game, "login")
        game.click(LOGIN + "forgotBtn")
        game.type_into(FORGOT + "emailInput", EMAIL)
        self.shot(game, "forgot_password")
        game.click(FORGOT + "confirmBtn")
        game.until("the secure code in the outbox", lambda: self.outbox_code() is not None)
        code = self.outbox_code()
        game.type_into(RESET + "secureCodeInput", code)
        game.type_into(RESET + "pwdInput", NEW_PASSWORD)
        game.type_into(RESET + "pwdConfirmInput", NEW_PASSWORD)
        self.shot(game, "reset_password")
        before = game.pref("user_last_password")
        game.click(RESET + "confirmBtn")
        game.until("the new password remembered", lambda: game.pref("user_last_password") not in ("", before))
        say("password reset with the mailed code")

        # 4. Sign in with the new password. The account had the device's first slot and the
        # sign-out opened the next, so the game asks to start again for it (a driver run only
        # reports that); started again, it signs in quietly with the new password.
        game.click(AREA + "LogGroup/LoginBtn")
        self.shot(game, "login_remembered")
        game.click(LOGIN + "loginBtn")
        self.shot(game, "requesting", settle=3)  # the service is still hashing the password
        game.until("the sign-in with the new password", lambda: game.pref("cur_login_id") == account_id)
        game.until("the restart for the account", lambda: " ResetApp" in game.log_text())
        game.ask("prefs.delete", key="cur_login_id")
        game.quit()
        game = self.start()
        game.until("the quiet sign-in with the new password", lambda: game.pref("cur_login_id") == account_id)
        say("signed in with the new password")

        # 5. Sign out: nothing of the account is remembered.
        self.open_settings(game)
        game.click(AREA + "UserGroup/LogoutBtn")
        game.step(40)
        if game.pref("cur_login_id") or game.pref("user_last_account") or game.pref("user_last_password"):
            raise Failure("the sign-out left the account remembered")
        if not game.active("LogGroup"):
            raise Failure("the settings still show the account after the sign-out")
        self.shot(game, "signed_out")
        say("signed out")

        # 6. The service goes away: a sign-in attempt shows the no-network dialog.
        pid = game.service_pid()
        if pid is None:
            raise Failure("the bundled service is not a child of the game")
        os.kill(pid, signal.SIGTERM)
        # The service finishes what it is answering before it ends: a sign-in sent before it
        # has gone would still be answered, so the test waits for it to be gone (or a zombie
        # the game has not reaped yet) while the game goes on drawing.
        game.until("the bundled service to end", lambda: process_gone(pid))
        game.type_into(LOGIN + "emailInput", EMAIL)
        game.type_into(LOGIN + "pwdInput", NEW_PASSWORD)
        game.click(LOGIN + "loginBtn")
        game.until("the no-network dialog", lambda: game.present(NONET))
        self.shot(game, "no_network")
        game.click(NONET + "ok")
        if game.pref("cur_login_id"):
            raise Failure("signed in without a service")
        # The sign-in attempt remembered the account again, as a sign-in does.
        if game.pref("user_last_account") != EMAIL:
            raise Failure("the e-mail of the attempt without a service was lost")

        # 7. A plain start in the window (no driver), as ./play.sh starts it: the remembered
        # account had the device's first slot while the last sign-out opened the third, so its
        # quiet sign-in makes the game start itself again for that slot (the same process,
        # replaced); started again, it signs in on that slot and stays.
        game.quit()
        self.restart_in_window()
        game = self.start()
        if game.pref("cur_login_index") != 1:
            raise Failure("after the restart the account's own slot is not the current one")

        # 8. The player's language is Vietnamese at the next start: the quiet sign-in
        # (the service is back with the game), and the account dialogs in Vietnamese.
        game.ask("prefs.set", key="LanguageMgr_languageKey", string="vi")
        game.quit()
        game = self.start()
        game.until("the quiet sign-in", lambda: game.pref("cur_login_id") == account_id)
        if " ResetApp" in game.log_text():
            raise Failure("the account's own slot asked for another restart")
        self.open_settings(game)
        game.click(AREA + "UserGroup/LogoutBtn")
        game.until("the login dialog", lambda: game.present(LOGIN))
        self.shot(game, "login_vi")
        game.click(LOGIN + "createBtn")
        game.until("the sign-up form", lambda: game.present(REG))
        game.click(REG + "signUpBtn")  # an empty form: every field marked
        self.shot(game, "register_vi")
        game.quit()
        say("the dialogs in Vietnamese")


# --- the secrets search -----------------------------------------------------------------------

def base64_forms(data):
    """The Base64 texts that any encoding of a longer text containing data must contain, at
    each of the three alignments (standard and URL-safe alphabets)."""
    forms = set()
    for pad in range(3):
        enc = base64.b64encode(b"\0" * pad + data).decode().rstrip("=")
        first = math.ceil(pad * 8 / 6)
        last = (pad + len(data)) * 8 // 6
        part = enc[first:last]
        if len(part) >= 8:
            forms.add(part)
            forms.add(part.replace("+", "-").replace("/", "_"))
    return forms


def needle_forms(label, value):
    data = value.encode() if isinstance(value, str) else value
    forms = {(label, "as is", data)}
    for f in base64_forms(data):
        forms.add((label, "Base64", f.encode()))
    forms.add((label, "hex", binascii.hexlify(data)))
    forms.add((label, "HEX", binascii.hexlify(data).upper()))
    return forms


def secret_needles(data_dir):
    needles = set()
    for label, value in (("the first password", FIRST_PASSWORD), ("the new password", NEW_PASSWORD)):
        needles |= needle_forms(label, value)
    services = os.path.join(data_dir, "services")
    with open(os.path.join(services, "service_keys.json"), encoding="utf-8") as f:
        keys = json.load(f)
    needles |= needle_forms("SIGN_KEY", keys["SIGN_KEY"])
    needles |= needle_forms("AES_KEY", keys["AES_KEY"])
    pem = keys["PRIVATE_KEY_RSA_PEM"]
    body = [l for l in pem.splitlines() if l and not l.startswith("-----")]
    der = base64.b64decode("".join(body))
    needles |= needle_forms("the RSA private key (DER)", der)
    for i, line in enumerate(body):
        if len(line) >= 32:
            needles.add(("the RSA private key", f"PEM line {i + 1}", line.encode()))
    key_file = os.path.join(data_dir, "account_key.bin")
    if os.path.exists(key_file):
        with open(key_file, encoding="utf-8") as f:
            text = f.read().strip()
        needles.add(("the remembered-password key", "as stored", text.encode()))
        needles |= needle_forms("the remembered-password key", base64.b64decode(text))
    return needles


# Where a key is meant to be: the service's key set, the game's copy of the shared values,
# and the remembered-password key file.
KEY_FILES = {os.path.join("services", "service_keys.json"), os.path.join("services", "net_keys.json"),
             "account_key.bin"}

UNMASKED = [re.compile(rb'"token"\s*:\s*"(?!\*\*\*")[^"]+"'),
            re.compile(rb'"[Aa]uthorization"\s*:\s*"[^"]+"'),
            re.compile(rb'Authorization: \S+')]


def search_files(data_dir, extra_files):
    needles = secret_needles(data_dir)
    files = []
    for folder, _, names in os.walk(data_dir):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, data_dir)
            if rel not in KEY_FILES:
                files.append((rel, path))
    files += [(os.path.basename(p), p) for p in extra_files]
    found = []
    for rel, path in files:
        with open(path, "rb") as f:
            content = f.read()
        for label, form, needle in needles:
            if needle in content:
                found.append(f"{rel}: {label} ({form})")
        for pattern in UNMASKED:
            for m in pattern.finditer(content):
                found.append(f"{rel}: an unmasked value: {m.group(0)[:60]!r}")
    return files, needles, found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("game", nargs="?", default=os.path.join(ROOT, "build/release/apps/bramblewatch/bramblewatch"))
    parser.add_argument("--shots", help="keep the dialogs' pictures here")
    parser.add_argument("--keep", help="keep the data folder, the output and the pictures here")
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        print("SKIP: Xvfb is not installed (Debian package xvfb)")
        return SKIP
    if not os.access(args.game, os.X_OK):
        print(f"SKIP: no game executable at {args.game}")
        return SKIP
    work = args.keep or tempfile.mkdtemp(prefix="bw-account-window-")
    os.makedirs(work, exist_ok=True)
    data_dir = os.path.join(work, "data")
    if os.path.exists(data_dir):
        shutil.rmtree(data_dir)
    os.makedirs(data_dir)
    shots_dir = args.shots or os.path.join(work, "shots")
    os.makedirs(shots_dir, exist_ok=True)
    if not args.shots:
        with open(os.path.join(data_dir, "sdk_test_config.json"), "w") as f:
            json.dump({"log": True, "tessellog": True, "testmode": True, "TestMode": True, "adtest": True}, f)
    display = Xvfb()
    walk = Walkthrough(os.path.abspath(args.game), display.display, data_dir, work, shots_dir)
    walk.for_docs = bool(args.shots)
    walk.log_switches = not args.shots
    status = 0
    try:
        walk.run()
        outputs = []
        for g in walk.games:
            path = g.out_path + ".stdout"
            with open(path, "w", encoding="utf-8") as f:
                f.writelines(g.stdout_copy)
            outputs += [g.out_path, path]
        outputs += walk.extra_outputs
        files, needles, found = search_files(data_dir, outputs)
        say(f"searched {len(files)} files for {len(needles)} secret forms and unmasked tokens")
        for f in found:
            say("FOUND " + f)
        if found:
            raise Failure(f"{len(found)} secrets written out")
        say(f"pictures: {len(walk.shots)} in {shots_dir}")
        say("PASSED")
    except Failure as e:
        say(f"FAILED: {e}")
        status = 1
        # What the window showed when it went wrong, beside the pictures taken on the way.
        for g in walk.games:
            if g.proc.poll() is None:
                try:
                    g.ask("screenshot", check=False, path=os.path.join(shots_dir, "at_failure.png"))
                except Exception:  # the game may be the part that failed
                    pass
    finally:
        for g in walk.games:
            if g.proc.poll() is None:
                g.proc.kill()
                g.proc.wait()
        display.stop()
        if not args.keep and status == 0:
            shutil.rmtree(work, ignore_errors=True)
        elif status != 0:
            say(f"kept for a look: {work}")
    return status


if __name__ == "__main__":
    sys.exit(main())
