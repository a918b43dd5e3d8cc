"""The game in its window on a private X server, spoken to through the automation driver.
Shared by the payment window test and its benchmark. Standard library only."""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time


class Skip(Exception):
    """What the machine lacks for a windowed run (the caller exits 77)."""


class Xvfb:
    def __init__(self):
        if not shutil.which("Xvfb"):
            raise Skip("Xvfb is not installed (package xvfb)")
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            c = os.read(r, 1)
            if not c:
                break
            number += c
        os.close(r)
        if not number.strip():
            self.stop()
            raise Skip("Xvfb gave no display")
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()


class DriverError(AssertionError):
    pass


class Game:
    """One run of the game: `--drive --window` on the display, with its bundled service."""

    def __init__(self, exe, display, data_dir, extra_env=None):
        env = dict(os.environ)
        env["DISPLAY"] = display
        env["BRAMBLEWATCH_EMBEDDED_SERVICE"] = "1"
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra_env or {})
        self.data_dir = data_dir
        self.stderr = open(os.path.join(data_dir, "game.stderr"), "w") if os.path.isdir(data_dir) else None
        if self.stderr is None:
            os.makedirs(data_dir, exist_ok=True)
            self.stderr = open(os.path.join(data_dir, "game.stderr"), "w")
        self.proc = subprocess.Popen([exe, "--drive", "--window", "--data-dir", data_dir], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=self.stderr, env=env, text=True, bufsize=1)
        self.n = 0
        self.log_next = 0
        self.lines = []

    # ---- the protocol ----
    def ask(self, op, **args):
        self.n += 1
        args.update({"op": op, "id": self.n})
        self.proc.stdin.write(json.dumps(args) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise DriverError("the game ended (see %s/game.stderr)" % self.data_dir)
        return json.loads(line)

    def ok(self, op, **args):
        a = self.ask(op, **args)
        if not a.get("ok"):
            raise DriverError("%s %s -> %s" % (op, json.dumps(args), a.get("error")))
        return a

    def step(self, frames=1):
        return self.ok("step", frames=frames)

    def click(self, path):
        return self.ok("ui.click", path=path)

    def can_click(self, path):
        return self.ask("ui.click", path=path).get("ok", False)

    def prefs(self, key):
        return self.ok("prefs.get", key=key).get("value")

    def new_log(self):
        a = self.ok("log", since=self.log_next)
        self.log_next = a["next"]
        texts = [l["text"] for l in a["lines"]]
        self.lines += texts
        return texts

    def logged(self, text, exact=True):
        self.new_log()
        return any((l == text) if exact else (text in l) for l in self.lines)

    def until(self, pred, what, frames=6000, pause=0.002):
        """Frames until pred() holds. The service and the page answer on their own threads and
        processes, so the frames are spaced a little; the bound only ends a broken run."""
        for _ in range(frames):
            if pred():
                return
            self.step()
            time.sleep(pause)
        if not pred():
            self.new_log()
            raise DriverError("gave up waiting for %s; the log ends:\n  %s" % (what, "\n  ".join(self.lines[-12:])))

    def service_pids(self):
        """Process ids of the game's bundled service (the web view's own processes are the
        game's children too, and are left alone)."""
        out = subprocess.run(["ps", "-o", "pid=,comm=", "--ppid", str(self.proc.pid)], capture_output=True,
                             text=True).stdout
        pids = []
        for line in out.splitlines():
            parts = line.split(None, 1)
            if len(parts) == 2 and parts[1].strip().startswith("bramble-servic"):
                pids.append(int(parts[0]))
        return pids

    def window_geometry(self):
        """x, y, w, h of the game's window on the display, or None."""
        if not shutil.which("xdotool"):
            return None
        env = dict(os.environ)
        ids = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid), "--name", "Bramblewatch"],
                             capture_output=True, text=True, env=env).stdout.split()
        if not ids:
            return None
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", ids[0]], capture_output=True, text=True,
                             env=env).stdout
        g = dict(l.split("=", 1) for l in out.split() if "=" in l)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def quit(self):
        if self.proc.poll() is None:
            try:
                self.ask("quit")
            except (DriverError, BrokenPipeError):
                pass
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.stderr.close()


# ---- the game's screens, as a player walks them ----
REG = "RegisterDialog/RegisterDialog/"
COMPONENT = "PaymentComponentDialog/PaymentComponentDialog/"


def boot(game):
    game.ok("load", scene="Loading")
    game.until(lambda: game.ok("scene")["scene"] == "Menu", "the home screen")
    game.step(30)


def sign_up(game, email, password="secret-77"):
    game.click("Canvas/Settings")
    game.step(40)
    game.click("Canvas/SettingDialog/Panel/AccountArea/LogGroup/SignupBtn")
    game.step(40)
    for field, text in (("emailInput", email), ("pwdInput", password), ("pwdConfirmInput", password),
                        ("zipCodeInput", "10115")):
        game.click(REG + field + "/input")
        game.ok("text", text=text)
    game.click(REG + "signUpBtn")
    game.step(40)
    game.click("RegisterEmailConfirmDialog/RegisterEmailConfirmDialog/confirm")
    game.until(lambda: game.prefs("user_last_account") == email, "the sign-up")
    game.step(120)
    game.click("Canvas/SettingDialog/Panel/OK")
    game.step(30)


def open_gold_shop(game):
    game.click("Canvas/Shop")
    game.step(30)
    game.click("Canvas/ShopPanel/Panel/GoldTab")
    game.step(30)


FIRST_PACK = "Canvas/ShopPanel/Panel/GoldPage/GoldTable/ShopGoldItem"

# Fills the page's card form and pays, once the page has listed its methods.
PAY_BY_CARD = ("(function go(){var b=document.querySelector('[data-method=card]');"
               "if(!b){setTimeout(go,20);return;}b.click();"
               "document.getElementById('card').value='4242 4242 4242 4242';"
               "document.getElementById('expiry').value='12/39';document.getElementById('cvc').value='123';"
               "document.getElementById('pay').click();})()")


def run_script(game, script):
    game.ok("call", target={"type": "WebViewCarrier"}, method="RunScript", args=[script])


def carriers(game):
    return game.ok("find", type="WebViewCarrier")["objects"]


def design_resolution(game):
    return (game.ok("get", target={"type": "UIContentScaler"}, field="designResolutionX")["value"],
            game.ok("get", target={"type": "UIContentScaler"}, field="designResolutionY")["value"])


def shoot(game, shot_exe, path):
    """The display (overlays included) over the game's window, as PNG."""
    g = game.window_geometry()
    args = [shot_exe, path] + ([str(v) for v in g] if g else [])
    env = dict(os.environ)
    subprocess.run(args, check=True, env=env)


def fresh_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix)
