#!/usr/bin/env python3
"""The purchase in the game's window under Xvfb, timed from outside through the driver:
  tap to page: the gold pack tapped in the shop -> the payment page loaded and shown in the
               web view (its load-finished event, after which the overlay is shown), with the
               configuration call, the payment component dialog, the method picked as soon
               as the dialog takes touches, and the link call on the way;
  confirmation to gold: the page's confirmation message received -> "PlayerGold_" raised
               (the reward list and claim calls and the credit);
  pay to confirmation (for reference): the card form submitted -> the page's message.
Wall-clock seconds per purchase, several purchases in one game (the first one warms the web
view's processes and caches; it is reported apart).

  bench/payment_window_bench.py build/release [purchases]
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "payment_window"))
import game_driver as gd  # noqa: E402


def poll(game, pred, what, pause=0.0005):
    for _ in range(200000):
        if pred():
            return time.monotonic()
        game.step()
        time.sleep(pause)
    raise gd.DriverError("gave up waiting for " + what)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    purchases = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    exe = os.path.join(build, "apps", "bramblewatch", "bramblewatch")
    x = gd.Xvfb()
    os.environ["DISPLAY"] = x.display
    data = gd.fresh_dir("bw-paybench-")
    game = gd.Game(exe, x.display, data)
    rows = []
    frame_ms = []
    try:
        gd.boot(game)
        gd.sign_up(game, "pay.bench@example.org")
        gd.open_gold_shop(game)
        for i in range(purchases):
            game.lines.clear()
            t0 = time.monotonic()
            game.step(60)
            frame_ms.append((time.monotonic() - t0) / 60 * 1000)
            gold = game.prefs("PlayerGold_")
            t_tap = time.monotonic()
            game.click(gd.FIRST_PACK)
            poll(game, lambda: game.logged(" pay men com"), "the component dialog")
            # The dialog takes touches once its show animation is over (0.4 s of game time).
            for _ in range(400):
                if game.ask("ui.click", path=gd.COMPONENT + "view/list/card").get("ok"):
                    break
                game.step()
            t_page = poll(game, lambda: game.logged("WebViewDialog--- 加载完成 => statusCode:200", exact=False), "the page")
            game.step(70)
            t_pay = time.monotonic()
            gd.run_script(game, gd.PAY_BY_CARD)
            t_confirm = poll(game, lambda: game.logged("\"payEvent\":\"pay_confirm\"", exact=False), "the confirmation")
            t_gold = poll(game, lambda: game.prefs("PlayerGold_") == gold + 100, "the gold")
            rows.append((t_page - t_tap, t_confirm - t_pay, t_gold - t_confirm))
            game.step(90)
        windows = __import__("subprocess").run(["xdotool", "search", "--onlyvisible", "--name", ""], capture_output=True,
                                               text=True).stdout.split()
    finally:
        game.quit()
        x.stop()
    print("purchase  tap->page(s)  pay->confirmation(s)  confirmation->gold(s)  idle frame before(ms)")
    for i, (a, b, c) in enumerate(rows):
        print("%8d  %12.3f  %20.3f  %21.3f  %21.1f" % (i + 1, a, b, c, frame_ms[i]))
    print("visible X windows at the end:", len(windows))
    later = rows[1:] or rows

    def med(k):
        v = sorted(r[k] for r in later)
        return v[len(v) // 2]
    print("median of purchases 2..%d: tap->page %.3f s, pay->confirmation %.3f s, confirmation->gold %.3f s"
          % (len(rows), med(0), med(1), med(2)))


if __name__ == "__main__":
    sys.exit(main())
