#!/usr/bin/env python3
"""The whole purchase in the game's window, as a player makes it, with the real web view
(WebKitGTK over the SDL window) on a private X server, against the service the game starts:
sign up, tap a gold pack, choose a method, pay by card on the payment page, and the gold
arrives once; a player who is not signed in meets the registration guide or the login
dialog; with the service down at each step there is a notice and no gold.

  payment_window_test.py --game build/release/apps/bramblewatch/bramblewatch --shot x_screenshot
                         [--pictures docs/screenshots]

Exit status 0 passed, 1 failed, 77 skipped (no Xvfb)."""
import argparse
import os
import shutil
import signal
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_driver as gd  # noqa: E402

PACK_GOLD = 100  # the first pack of the table
NO_NETWORK_OK = "NoNetWorkDialog/NoNetWorkDialog/ok"


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def purchase_once(args, display):
    data = gd.fresh_dir("bw-paywin-")
    game = gd.Game(args.game, display, data)
    try:
        gd.boot(game)
        gd.sign_up(game, "pay.window@example.org")
        gd.open_gold_shop(game)
        before = game.prefs("PlayerGold_")
        check(gd.design_resolution(game)[0] > gd.design_resolution(game)[1], "the game starts in landscape")
        game.click(gd.FIRST_PACK)
        game.until(lambda: game.logged(" pay men com"), "the payment component dialog")
        game.until(lambda: game.logged("PayMethodDialog--- 成功获取支付配置"), "the configuration")
        game.step(90)  # the show animation; the methods' pictures arrive from the service
        if args.pictures:
            game.ok("screenshot", path=os.path.join(args.pictures, "pay_component.png"))
        game.click(gd.COMPONENT + "view/list/card")
        game.until(lambda: game.logged("PayMethodDialog--- 成功获取H5链接"), "the payment link")
        game.until(lambda: len(gd.carriers(game)) == 1, "the web view")
        game.until(lambda: game.logged("WebViewDialog--- 加载完成 => statusCode:200", exact=False), "the page")
        w, h = gd.design_resolution(game)
        check(w < h, "portrait while the page is shown (%dx%d)" % (w, h))
        game.step(70)  # the view is laid out again once the portrait root has settled
        if args.pictures:
            gd.shoot(game, args.shot, os.path.join(args.pictures, "pay_page_window.png"))
        gd.run_script(game, gd.PAY_BY_CARD)
        game.until(lambda: game.logged("\"payEvent\":\"pay_confirm\"", exact=False), "the page's confirmation")
        game.until(lambda: game.prefs("PlayerGold_") != before, "the gold")
        check(game.prefs("PlayerGold_") == before + PACK_GOLD, "one pack's gold, once")
        game.step(60)
        w, h = gd.design_resolution(game)
        check(w > h, "landscape again after the page (%dx%d)" % (w, h))
        check(not gd.carriers(game), "the web view is gone")
        if args.pictures:
            game.ok("screenshot", path=os.path.join(args.pictures, "pay_gold_arrived.png"))
        # Asking again finds nothing due: the gold stays.
        game.ok("call", target={"type": "WebPayManager"}, method="RequestRewardList", args=[])
        game.until(lambda: game.logged(" qws 获取领奖接口返回 0"), "an empty reward list")
        game.step(60)
        check(game.prefs("PlayerGold_") == before + PACK_GOLD, "no second credit")
        game.ok("prefs.flush")
    finally:
        game.quit()
    # The next start settles nothing more either.
    game = gd.Game(args.game, display, data)
    try:
        gd.boot(game)
        gd.open_gold_shop(game)
        game.step(240)
        check(game.prefs("PlayerGold_") == before + PACK_GOLD, "no credit at the next start")
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)


def not_signed_in(args, display):
    data = gd.fresh_dir("bw-paywin-")
    game = gd.Game(args.game, display, data)
    try:
        gd.boot(game)
        gd.open_gold_shop(game)
        before = game.prefs("PlayerGold_")
        game.click(gd.FIRST_PACK)
        game.step(40)
        # Never signed up: the registration guide, whose button leads to the sign-up form.
        check(game.can_click("RegisterGuideDialog/RegisterGuideDialog/signUpBtn"), "the registration guide")
        game.step(40)
        check(game.can_click(gd.REG + "closeBtn"), "the sign-up form")
        check(not game.logged(" pay men com"), "no payment dialog")
        game.step(40)
        check(game.prefs("PlayerGold_") == before, "no gold")
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)
    # Known on this machine (the remembered account) but not signed in: the login dialog.
    data = gd.fresh_dir("bw-paywin-")
    game = gd.Game(args.game, display, data)
    try:
        game.ok("prefs.set", key="user_last_account", string="pay.known@example.org")
        gd.boot(game)
        gd.open_gold_shop(game)
        game.click(gd.FIRST_PACK)
        game.step(40)
        check(game.can_click("LoginDialog/LoginDialog/closeBtn"), "the login dialog")
        check(not game.logged(" pay men com"), "no payment dialog")
        check(not gd.carriers(game), "no web view")
        check(game.prefs("PlayerGold_") == before, "no gold")
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)


def kill_service(game):
    for pid in game.service_pids():
        os.kill(pid, signal.SIGKILL)


def service_down(args, display):
    data = gd.fresh_dir("bw-paywin-")
    game = gd.Game(args.game, display, data)
    try:
        gd.boot(game)
        gd.sign_up(game, "pay.down@example.org")
        gd.open_gold_shop(game)
        before = game.prefs("PlayerGold_")
        check(game.service_pids(), "the bundled service runs")
        game.click(gd.FIRST_PACK)
        game.until(lambda: game.logged(" pay men com"), "the payment component dialog")
        game.step(90)
        game.click(gd.COMPONENT + "view/list/card")
        game.until(lambda: game.logged("WebViewDialog--- 加载完成 => statusCode:200", exact=False), "the page")
        # Down while the page is shown: paying fails on the page, which confirms nothing.
        kill_service(game)
        gd.run_script(game, gd.PAY_BY_CARD)
        game.step(180)
        check(not game.logged("\"payEvent\":\"pay_confirm\"", exact=False), "no confirmation without the service")
        check(len(gd.carriers(game)) == 1, "the page stays")
        # A confirmation the page sends anyway: the reward list call fails, nothing is credited.
        gd.run_script(game, "setTimeout(function(){window.location.href='bramblewatch://pay?payEvent=pay_confirm&orderId=forged';},0)")
        game.until(lambda: game.logged("\"payEvent\":\"pay_confirm\"", exact=False), "the message")
        game.until(lambda: not gd.carriers(game), "the page closes")
        # The player waits for the gold: the lost network is told (the click dismisses it).
        game.until(lambda: game.can_click(NO_NETWORK_OK), "the no-network dialog after the confirmation")
        game.step(240)
        check(game.prefs("PlayerGold_") == before, "no gold with the service down")
        w, h = gd.design_resolution(game)
        check(w > h, "landscape again")
        # Down before the configuration: the purchase ends there (the loading spinner goes, the
        # no-network dialog tells why), no payment dialog, no gold, and once the dialog is
        # dismissed the shop takes touches again.
        game.lines.clear()
        game.click(gd.FIRST_PACK)
        game.until(lambda: game.logged("/hpay/config", exact=False), "the configuration request")
        game.until(lambda: game.can_click(NO_NETWORK_OK), "the no-network dialog after the configuration")
        game.step(240)
        check(not game.logged(" pay men com"), "no payment dialog")
        check(game.prefs("PlayerGold_") == before, "no gold")
        check(game.can_click("Canvas/ShopPanel/Panel/ItemTab"), "the shop takes touches again")
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--shot", required=True)
    p.add_argument("--pictures", help="keep the pictures in this folder")
    p.add_argument("--only", help="run one case")
    args = p.parse_args()
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
        args.pictures = os.path.abspath(args.pictures)
    try:
        x = gd.Xvfb()
    except gd.Skip as e:
        print("skipped:", e)
        return 77
    os.environ["DISPLAY"] = x.display
    failed = 0
    try:
        for case in (purchase_once, not_signed_in, service_down):
            if args.only and case.__name__ != args.only:
                continue
            try:
                case(args, x.display)
                print("PASS", case.__name__, flush=True)
            except Exception:
                failed += 1
                print("FAIL", case.__name__, flush=True)
                traceback.print_exc()
    finally:
        x.stop()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
