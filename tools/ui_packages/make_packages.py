# Writes the UI packages under content/ui/ (Common, UserLogin, SRedeemUI, UiGallery) from
# the layouts below: python3 tools/ui_packages/make_packages.py content/ui
# The JSON it writes is the authored content; edit here and run it again.
import json, os, sys
ROOT = sys.argv[1]

def img(name, sprite, xy, size, grid=None, **kw):
    d = {"type": "image", "name": name, "sprite": sprite, "xy": xy, "size": size}
    if grid: d["scale9Grid"] = grid
    d.update(kw); return d
def text(name, t, xy, size, fs=24, color="#3a2410", align="left", valign="middle", **kw):
    d = {"type": "text", "name": name, "text": t, "xy": xy, "size": size, "fontSize": fs, "color": color, "align": align, "valign": valign}
    d.update(kw); return d
def rich(name, t, xy, size, fs=22, color="#3a2410", **kw):
    d = text(name, t, xy, size, fs, color, **kw); d["type"] = "richtext"; return d
def graph(name, xy, size, fill, shape="rect", **kw):
    d = {"type": "graph", "name": name, "xy": xy, "size": size, "shape": shape, "fillColor": fill}
    d.update(kw); return d
def use(name, src, xy, size=None, **kw):
    d = {"name": name, "src": src, "xy": xy}
    if size: d["size"] = size
    d.update(kw); return d
def full(*names):
    return [{"child": n, "type": "size"} for n in names]

PANEL_GRID = [70, 70, 70, 70]
BTN_GRID = [40, 30, 40, 30]

def button_item(sprite="button", size=(240, 80), grid=BTN_GRID, fs=28, color="#ffffff", title=""):
    w, h = size
    return {"type": "Button", "size": [w, h],
            "controllers": [{"name": "button", "pages": ["up", "down", "over", "selectedOver", "disabled"]}],
            "children": [
                img("bg", sprite, [0, 0], [w, h], grid),
                graph("shade", [6, 6], [w - 12, h - 12], "#00000040", shape="roundRect", cornerRadius=18,
                      gearDisplay={"controller": "button", "pages": ["down", "selectedOver"]}),
                text("title", title, [0, 0], [w, h - 6], fs, color, "center", "middle", bold=True)],
            "relations": full("bg", "shade", "title")}

def close_button_item():
    return {"type": "Button", "size": [64, 64],
            "controllers": [{"name": "button", "pages": ["up", "down"]}],
            "children": [img("bg", "ui_close", [0, 0], [64, 64]),
                         graph("shade", [4, 4], [56, 56], "#00000050", shape="ellipse",
                               gearDisplay={"controller": "button", "pages": ["down"]})]}

def field_item(prompt, password=False, view=False, maxLength=0, restrict=""):
    ch = [img("bgOk", "ui_input", [0, 0], [420, 60], [20, 20, 20, 20], gearDisplay={"controller": "state", "pages": ["ok"]}),
          img("bgNo", "ui_input_error", [0, 0], [420, 60], [20, 20, 20, 20], gearDisplay={"controller": "state", "pages": ["no"]})]
    inp = {"type": "input", "name": "input", "xy": [16, 2], "size": [340 if view else 390, 56], "fontSize": 24,
           "color": "#4C4F53", "promptText": prompt, "valign": "middle"}
    if password: inp["password"] = True
    if maxLength: inp["maxLength"] = maxLength
    if restrict: inp["restrict"] = restrict
    ch.append(inp)
    # The field keeps its look at any width it is placed with: backgrounds and input follow
    # the width, the eye button stays at the right end.
    rel = [{"child": "bgOk", "type": "width"}, {"child": "bgNo", "type": "width"}, {"child": "input", "type": "width"}]
    if view:
        ch.append(use("viewBtn", "EyeButton", [362, 6], [48, 48]))
        rel.append({"child": "viewBtn", "type": "right"})
    return {"type": "Component", "size": [420, 60], "controllers": [{"name": "state", "pages": ["ok", "no"]}], "children": ch,
            "relations": rel}

def eye_item():
    return {"type": "Button", "size": [48, 48], "mode": "check",
            "controllers": [{"name": "button", "pages": ["up", "down", "over", "selectedOver"]}],
            "children": [img("eye", "ui_eye", [0, 0], [48, 48]),
                         graph("slash", [22, 2], [4, 44], "#4C4F53", rotation=45, pivot=[0.5, 0.5],
                               gearDisplay={"controller": "button", "pages": ["up", "over"]})]}

def tip_item():
    return {"type": "Label", "size": [600, 80], "opaque": False, "touchable": False,
            "children": [img("bg", "ui_tip", [0, 0], [600, 80], [36, 36, 36, 36]),
                         text("title", "", [0, 0], [600, 80], 28, "#ffffff", "center", "middle", bold=True)],
            "relations": [{"child": "bg", "type": "center"}, {"child": "title", "type": "center"}]}

def frame_children(w, h, title, close="closeBtn"):
    ch = [img("bg", "panel", [0, 0], [w, h], PANEL_GRID),
          text("titleText", title, [0, 34], [w, 50], 34, "#5a3410", "center", "middle", bold=True)]
    if close: ch.append(use(close, "CloseButton", [w - 74, 10]))
    return ch

def spinner_item(label):
    return {"type": "Component", "size": [360, 220],
            "children": [graph("bg", [0, 0], [360, 220], "#1a2410d8", shape="roundRect", cornerRadius=28),
                         {"type": "movieclip", "name": "spinner", "frames": ["ui_spinner"], "spin": 300,
                          "xy": [180, 90], "size": [96, 96], "pivot": [0.5, 0.5], "anchor": True},
                         text("text", label, [0, 150], [360, 50], 26, "#ffffff", "center", "middle", bold=True)]}

def write(pkg, items):
    d = os.path.join(ROOT, pkg); os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "package.json"), "w") as f:
        json.dump({"name": pkg, "items": items}, f, ensure_ascii=False, indent=1)
        f.write("\n")

common_parts = {
    "Button": button_item(),
    "SmallButton": button_item(size=(180, 64), fs=24),
    "CloseButton": close_button_item(),
    "EyeButton": eye_item(),
    "新通用提示": tip_item(),
}

# ---------------- Common ----------------
common = dict(common_parts)
common["请求中提示"] = spinner_item("Please wait...")
common["Spinner"] = {"type": "Component", "size": [96, 96], "children": [
    {"type": "movieclip", "name": "spinner", "frames": ["ui_spinner"], "spin": 300, "xy": [48, 48], "size": [96, 96], "pivot": [0.5, 0.5], "anchor": True}]}
common["ModalLayer"] = {"type": "Component", "size": [1280, 720], "children": [graph("bg", [0, 0], [1280, 720], "#000000b3")], "relations": full("bg")}
common["Frame"] = {"type": "Component", "size": [640, 420], "children": frame_children(640, 420, "", close="closeButton"),
                   "relations": full("bg") + [{"child": "titleText", "type": "width"}, {"child": "closeButton", "type": "right"}]}
common["DialogFrame"] = {"type": "Component", "size": [640, 420], "children": [
    use("frame", "Frame", [0, 0], [640, 420]),
    text("message", "", [60, 110], [520, 180], 26, "#3a2410", "center", "middle"),
    use("ok", "Button", [200, 310], title="OK")]}
write("Common", common)

# ---------------- UserLogin ----------------
ul = dict(common_parts)
ul["EmailField"] = field_item("E-mail address")
ul["PwdField"] = field_item("Password (6 or more)", password=True, view=True)
ul["PwdConfirmField"] = field_item("Repeat the password", password=True, view=True)
ul["FirstNameField"] = field_item("First name")
ul["LastNameField"] = field_item("Last name")
ul["ZipCodeField"] = field_item("Zip code", maxLength=5, restrict="0123456789")
ul["SecureCodeField"] = field_item("Secure code from the e-mail", maxLength=8)
ul["AgreeBtn"] = {"type": "Button", "size": [48, 48],
                  "controllers": [{"name": "button", "pages": ["up", "down"]}, {"name": "switch", "pages": ["on", "off"]}],
                  "children": [img("box", "ui_check_box", [0, 0], [48, 48]),
                               img("mark", "ui_check_mark", [0, 0], [48, 48], gearDisplay={"controller": "switch", "pages": ["on"]})],
                  "transitions": [{"name": "shake", "tracks": [{"target": "box", "prop": "XY", "keys": [
                      {"time": 0, "value": [0, 0]}, {"time": 0.05, "value": [-8, 0]}, {"time": 0.1, "value": [8, 0]},
                      {"time": 0.15, "value": [-6, 0]}, {"time": 0.2, "value": [6, 0]}, {"time": 0.25, "value": [0, 0]}]},
                      {"target": "mark", "prop": "XY", "keys": [
                      {"time": 0, "value": [0, 0]}, {"time": 0.05, "value": [-8, 0]}, {"time": 0.1, "value": [8, 0]},
                      {"time": 0.15, "value": [-6, 0]}, {"time": 0.2, "value": [6, 0]}, {"time": 0.25, "value": [0, 0]}]}]}]}
# The question ends and the link begins at the button's middle-left; the link has room for
# its longest translation on one line.
ul["LinkButton"] = {"type": "Button", "size": [500, 44], "controllers": [{"name": "button", "pages": ["up", "down"]}],
                    "children": [text("n41", "", [0, 0], [310, 44], 22, "#5a4a3a", "right", "middle"),
                                 text("title", "Log in", [318, 0], [180, 44], 22, "#2a7a1a", "left", "middle", bold=True)]}
ul["TextButton"] = {"type": "Button", "size": [260, 40], "controllers": [{"name": "button", "pages": ["up", "down"]}],
                    "children": [text("title", "", [0, 0], [260, 40], 22, "#2a7a1a", "center", "middle", bold=True)], "relations": full("title")}

def err(name, t, xy, w=420):
    return text(name, t, xy, [w, 28], 19, "#c8321e", "left", "middle", visible=False)

ul["登录界面"] = {"type": "Component", "size": [700, 560], "children": frame_children(700, 560, "Sign in") + [
    use("emailInput", "EmailField", [140, 120]), err("emailErrorTips", "Invalid email address.", [150, 182]),
    use("pwdInput", "PwdField", [140, 220]), err("pwdErrorTips", "At least 6 characters.", [150, 282]),
    use("forgotBtn", "TextButton", [300, 316], title="Forgot password?"),
    use("loginBtn", "Button", [230, 366], title="Sign in"),
    use("createBtn", "TextButton", [220, 460], [260, 40], title="Create an account")]}
ul["注册界面"] = {"type": "Component", "size": [1280, 720], "controllers": [{"name": "agree", "pages": ["yes", "no"]}],
    "children": [graph("dim", [0, 0], [1280, 720], "#00000000"),
                 img("bg", "panel", [190, 20], [900, 680], PANEL_GRID),
                 text("titleText", "Create your account", [190, 50], [900, 50], 34, "#5a3410", "center", "middle", bold=True),
                 use("closeBtn", "CloseButton", [1016, 30]),
                 use("emailInput", "EmailField", [230, 130]),
                 err("emailErrorTips", "Invalid email address.", [240, 192], 800),
                 use("pwdInput", "PwdField", [230, 230], [400, 60]),
                 use("pwdConfirmInput", "PwdConfirmField", [650, 230], [400, 60]),
                 err("pwdErrorTips", "At least 6 characters.", [240, 292], 400),
                 err("pwdConfirmErrorTips", "The passwords differ.", [660, 292], 400),
                 use("zipCodeInput", "ZipCodeField", [230, 330]),
                 text("zipCodeText", "Your zip code: five digits", [670, 330], [380, 60], 22, "#5a4a3a"),
                 err("zipCodeErrorTips", "Five digits, please.", [240, 392], 400),
                 use("agreeBtn", "AgreeBtn", [230, 440]),
                 rich("privateText", "I accept the [url=l1][color=#2a7a1a]terms of use[/color][/url], the [url=l2][color=#2a7a1a]privacy policy[/color][/url] and the [url=l3][color=#2a7a1a]refund policy[/color][/url] of {name=Bramblewatch}.",
                      [290, 440], [760, 48], 21, valign="middle", templateVars=True),
                 use("signUpBtn", "Button", [520, 515], title="Sign up"),
                 use("loginBtn", "LinkButton", [330, 606]),
                 use("testBtn", "SmallButton", [850, 523], title="Test", visible=False)]}
ul["邮箱确认弹窗"] = {"type": "Component", "size": [640, 400], "children": frame_children(640, 400, "Is this right?", close=None) + [
    text("hint", "We will send the account mail to:", [60, 110], [520, 40], 24, "#5a4a3a", "center"),
    text("email", "", [60, 160], [520, 60], 28, "#2a7a1a", "center", "middle", bold=True),
    use("modify", "SmallButton", [120, 280], title="Change"),
    use("confirm", "SmallButton", [340, 280], title="Confirm")]}
ul["注册引导"] = {"type": "Component", "size": [640, 420], "children": frame_children(640, 420, "Keep your progress") + [
    text("text", "Create a free account so your gold in {name=Bramblewatch} is never lost.", [70, 120], [500, 150], 26, "#3a2410", "center", "middle", templateVars=True),
    use("signUpBtn", "Button", [200, 300], title="Sign up")]}
ul["找回密码界面"] = {"type": "Component", "size": [700, 440], "children": frame_children(700, 440, "Forgot your password?") + [
    text("hint", "We mail you a secure code.", [100, 100], [500, 40], 22, "#5a4a3a", "center"),
    use("emailInput", "EmailField", [140, 160]), err("emailErrorTips", "Invalid email address.", [150, 222]),
    use("confirmBtn", "Button", [230, 300], title="Send code")]}
ul["重置密码界面"] = {"type": "Component", "size": [700, 560], "children": frame_children(700, 560, "Set a new password") + [
    use("secureCodeInput", "SecureCodeField", [140, 110]), err("secureCodeErrorTips", "At least 4 characters.", [150, 172]),
    use("pwdInput", "PwdField", [140, 210]), err("pwdErrorTips", "At least 6 characters.", [150, 272]),
    use("pwdConfirmInput", "PwdConfirmField", [140, 310]), err("pwdConfirmErrorTips", "The passwords differ.", [150, 372]),
    use("confirmBtn", "Button", [230, 430], title="Confirm")]}
ul["无网络界面"] = {"type": "Component", "size": [640, 400], "children": frame_children(640, 400, "No connection", close="closeButton") + [
    text("message", "The network is not reachable. Check the connection and try again.", [70, 110], [500, 150], 26, "#3a2410", "center", "middle"),
    use("ok", "Button", [200, 290], title="OK")]}
ul["请求中提示"] = spinner_item("Connecting...")
ul["拒绝登陆"] = {"type": "Component", "size": [640, 400], "children": frame_children(640, 400, "Sign-in refused", close="closeButton") + [
    rich("message", "This account cannot sign in. See the [url=l1][color=#2a7a1a]terms of use[/color][/url].", [70, 110], [500, 160], 24, align="center", valign="middle")]}
ul["登出界面"] = {"type": "Component", "size": [700, 480], "children": frame_children(700, 480, "Account") + [
    text("text", "", [70, 100], [560, 240], 22, "#3a2410", "left", "top"),
    use("logoutBtn", "Button", [230, 360], title="Sign out")]}
ul["测试页"] = {"type": "Component", "size": [640, 400], "children": frame_children(640, 400, "Test page") + [
    text("text", "。。。。。Test。。。。。", [70, 120], [500, 160], 28, "#3a2410", "center", "middle")]}
ul["Webview弹窗"] = {"type": "Component", "size": [720, 1280], "children": [
    graph("bg", [0, 0], [720, 1280], "#f4ecd8"),
    graph("webBox", [0, 96], [720, 1184], "#ffffff"),
    graph("bar", [0, 0], [720, 96], "#3a9a2a"),
    text("titleText", "Payment", [0, 0], [720, 96], 34, "#ffffff", "center", "middle", bold=True),
    use("btnClose", "CloseButton", [640, 16])],
    "relations": full("bg") + [{"child": "webBox", "type": "size"}, {"child": "bar", "type": "width"}, {"child": "titleText", "type": "width"}, {"child": "btnClose", "type": "right"}]}
ul["GoodsLine"] = {"type": "Component", "size": [420, 72], "children": [
    {"type": "loader", "name": "icon", "xy": [0, 4], "size": [64, 64], "url": "icon_gold"},
    text("cash", "", [80, 0], [340, 72], 30, "#3a2410", "left", "middle", bold=True)]}
ul["PayMethodItem"] = {"type": "Button", "size": [180, 110], "mode": "radio",
    "controllers": [{"name": "button", "pages": ["up", "down", "over", "selectedOver"]}],
    "children": [img("bg", "ui_row", [0, 0], [180, 110], [16, 16, 16, 16], gearDisplay={"controller": "button", "pages": ["up", "over", "down"]}),
                 img("bgSel", "ui_row_selected", [0, 0], [180, 110], [16, 16, 16, 16], gearDisplay={"controller": "button", "pages": ["selectedOver"]}),
                 {"type": "loader", "name": "icon", "xy": [20, 10], "size": [140, 64]},
                 text("title", "", [0, 76], [180, 30], 20, "#3a2410", "center", "middle")]}
ul["paymentComponent"] = {"type": "Component", "size": [760, 560], "children": [
    {"type": "component", "name": "view", "xy": [0, 0], "size": [760, 560], "opaque": False, "children":
        frame_children(760, 560, "Choose how to pay") + [
        use("goods", "GoodsLine", [80, 110]), use("price", "GoodsLine", [420, 110]),
        {"type": "list", "name": "list", "xy": [70, 210], "size": [620, 300], "layout": "flow", "columnGap": 20, "lineGap": 20,
         "defaultItem": "ui://UserLogin/PayMethodItem", "opaque": True}]}]}
ul["ShopGoodsItem"] = {"type": "Button", "size": [260, 300],
    "controllers": [{"name": "button", "pages": ["up", "down"]}, {"name": "type", "pages": ["cash", "gold"]}],
    "children": [img("bg", "card_back", [0, 0], [260, 300], [30, 30, 30, 30]),
                 {"type": "loader", "name": "icon", "xy": [50, 30], "size": [160, 140]},
                 text("count", "", [0, 170], [260, 44], 30, "#fff8e0", "center", "middle", bold=True),
                 text("cashLabel", "", [0, 222], [260, 44], 28, "#ffe070", "center", "middle", bold=True, gearDisplay={"controller": "type", "pages": ["cash"]}),
                 text("goldLabel", "", [0, 222], [260, 44], 28, "#ffd040", "center", "middle", bold=True, gearDisplay={"controller": "type", "pages": ["gold"]})]}
ul["商店页面"] = {"type": "Component", "size": [960, 560], "children": frame_children(960, 560, "Gold shop", close="closeBtn") + [
    {"type": "list", "name": "itemList", "xy": [60, 110], "size": [840, 320], "layout": "row", "columnGap": 20,
     "defaultItem": "ui://UserLogin/ShopGoodsItem"}]}
ul["内购奖励"] = {"type": "Component", "size": [640, 460], "controllers": [{"name": "icon", "pages": ["gold", "hf"]}],
    "children": frame_children(640, 460, "Reward", close=None) + [
    {"type": "loader", "name": "icon", "xy": [240, 100], "size": [160, 140], "url": "icon_gold"},
    text("reward1", "", [0, 250], [640, 50], 34, "#a06a08", "center", "middle", bold=True),
    text("reward2", "", [0, 300], [640, 40], 24, "#5a4a3a", "center", "middle"),
    use("btnClaim", "Button", [200, 360], title="Claim")]}
ul["NetLoading"] = {"type": "Component", "size": [240, 240], "children": [
    graph("bg", [0, 0], [240, 240], "#1a2410d8", shape="roundRect", cornerRadius=36),
    img("ring", "ui_spinner", [72, 62], [96, 96], pivot=[0.5, 0.5]),
    text("text", "Loading", [0, 170], [240, 50], 24, "#ffffff", "center", "middle")],
    "transitions": [{"name": "t0", "tracks": [{"target": "ring", "prop": "Rotation", "keys": [{"time": 0, "value": [0]}, {"time": 1, "value": [360]}]}]}]}
# The gold packs' pictures (goods ids 1 to 11): the item shop's coin piles, bigger packs
# bigger piles.
for gid in range(1, 12):
    pile = "gold_0" if gid <= 2 else "gold_1" if gid <= 4 else "gold_2" if gid <= 7 else "gold_3"
    ul["内购商品_c_%d" % gid] = {"type": "image", "sprite": pile, "size": [160, 160]}
write("UserLogin", ul)

# ---------------- SRedeemUI ----------------
apps = [("PayPal", "blue"), ("MoMo", "purple"), ("GCASH", "blue"), ("DANA", "blue"), ("OVO", "purple"), ("Paytm", "blue"),
        ("PIX", "green"), ("Boleto", "gold"), ("TrueMoney", "red"), ("PromptPay", "blue"), ("Alipay", "blue"),
        ("GRABPAY", "green"), ("Shopeepay", "red"), ("YooMoney", "purple"), ("QIWI", "gold"), ("Coinbase", "blue")]
sr = {}
for a, c in apps:
    sr["logo_" + a] = {"type": "image", "sprite": "pay_wallet_" + c, "size": [120, 72]}
    sr["icon_" + a] = {"type": "image", "sprite": "pay_wallet_" + c, "size": [120, 72]}
write("SRedeemUI", sr)

# ---------------- UiGallery ----------------
g = dict(common_parts)
g["Row"] = {"type": "Button", "size": [400, 48], "mode": "radio",
            "controllers": [{"name": "button", "pages": ["up", "down", "over", "selectedOver"]}],
            "children": [img("bg", "ui_row", [0, 0], [400, 48], [12, 12, 12, 12], gearDisplay={"controller": "button", "pages": ["up", "over", "down"]}),
                         img("bgSel", "ui_row_selected", [0, 0], [400, 48], [12, 12, 12, 12], gearDisplay={"controller": "button", "pages": ["selectedOver"]}),
                         {"type": "loader", "name": "icon", "xy": [8, 6], "size": [36, 36], "url": "icon_sun"},
                         text("title", "", [52, 0], [340, 48], 22, "#3a2410", "left", "middle")]}
g["Check"] = {"type": "Button", "size": [220, 48], "mode": "check",
              "controllers": [{"name": "button", "pages": ["up", "down", "over", "selectedOver"]}],
              "children": [img("box", "ui_check_box", [0, 0], [48, 48]),
                           img("mark", "ui_check_mark", [0, 0], [48, 48], gearDisplay={"controller": "button", "pages": ["selectedOver", "down"]}),
                           text("title", "", [58, 0], [162, 48], 22, "#3a2410", "left", "middle")]}
g["Tab"] = {"type": "Button", "size": [150, 48], "mode": "radio",
            "controllers": [{"name": "button", "pages": ["up", "down", "over", "selectedOver"]}],
            "children": [img("bg", "button", [0, 0], [150, 48], [30, 20, 30, 20], color="#c8c0b0", gearDisplay={"controller": "button", "pages": ["up", "over"]}),
                         img("bgOn", "button", [0, 0], [150, 48], [30, 20, 30, 20], gearDisplay={"controller": "button", "pages": ["selectedOver", "down"]}),
                         text("title", "", [0, 0], [150, 44], 22, "#ffffff", "center", "middle", bold=True)]}
g["Progress"] = {"type": "ProgressBar", "size": [300, 36], "children": [
    img("back", "bar_back", [0, 0], [300, 36], [16, 12, 16, 12]),
    img("bar", "bar_fill", [4, 4], [292, 28], [12, 10, 12, 10]),
    text("title", "", [0, 0], [300, 36], 20, "#ffffff", "center", "middle", bold=True)]}
g["Slider"] = {"type": "Slider", "size": [300, 40], "children": [
    img("back", "bar_back", [0, 6], [300, 28], [16, 12, 16, 12]),
    img("bar", "bar_fill", [4, 10], [292, 20], [12, 8, 12, 8]),
    img("grip", "ui_grip", [130, 0], [40, 40])]}
g["Combo"] = {"type": "ComboBox", "size": [220, 52], "children": [
    img("bg", "ui_input", [0, 0], [220, 52], [20, 20, 20, 20]),
    text("title", "", [14, 0], [170, 52], 22, "#3a2410", "left", "middle"),
    text("arrow", "▼", [180, 0], [36, 52], 18, "#8a5a2a", "center", "middle")],
    "relations": full("bg") + [{"child": "title", "type": "width"}, {"child": "arrow", "type": "right"}]}
g["SampleDialog"] = {"type": "Component", "size": [640, 440], "children": [
    use("frame", "GalleryFrame", [0, 0], [640, 440]),
    text("message", "A sample dialog over the dimming layer. Type a name:", [60, 100], [520, 70], 24, "#3a2410", "center", "middle"),
    {"type": "input", "name": "nameInput", "xy": [120, 190], "size": [400, 56], "fontSize": 24, "color": "#4C4F53", "promptText": "Your name", "maxLength": 16},
    graph("inputLine", [120, 246], [400, 3], "#8a5a2a"),
    text("echo", "", [60, 260], [520, 40], 22, "#2a7a1a", "center", "middle"),
    use("okBtn", "Button", [200, 320], title="OK")]}
g["GalleryFrame"] = {"type": "Component", "size": [640, 440], "children": frame_children(640, 440, "Sample dialog", close="closeButton"),
                     "relations": full("bg") + [{"child": "titleText", "type": "width"}, {"child": "closeButton", "type": "right"}]}
g["Card"] = {"type": "Component", "size": [200, 120], "children": [
    img("bg", "ui_row", [0, 0], [200, 120], [12, 12, 12, 12]),
    {"type": "loader", "name": "icon", "xy": [70, 10], "size": [60, 60], "url": "icon_gold"},
    text("title", "A component in a loader", [0, 74], [200, 40], 17, "#3a2410", "center", "middle")]}

def label(t, xy, w=300):
    return text("cap_" + t.split()[0].lower(), t, xy, [w, 28], 19, "#8a5a2a", "left", "middle", bold=True)

g["Main"] = {"type": "Component", "size": [1280, 720], "opaque": False,
    "controllers": [{"name": "page", "pages": ["basics", "more"]}],
    "children": [
        graph("backdrop", [0, 0], [1280, 720], "#2d4a24"),
        img("panel", "panel", [16, 70], [1248, 640], PANEL_GRID),
        text("heading", "UI kit gallery", [0, 8], [1280, 56], 38, "#ffffff", "center", "middle", bold=True),
        use("tabBasics", "Tab", [40, 14], title="Basics", controller="page", page="basics", selected=True),
        use("tabMore", "Tab", [200, 14], title="More", controller="page", page="more"),
        # column 1: shapes and images
        label("Graphs and images", [60, 110]),
        graph("rect", [60, 145], [90, 60], "#3a9a2a", lineSize=3, lineColor="#163a10"),
        graph("ellipse", [165, 145], [90, 60], "#f0b020", shape="ellipse", lineSize=3, lineColor="#7a4a00"),
        graph("round", [270, 145], [90, 60], "#2a6ad8", shape="roundRect", cornerRadius=16),
        img("nine", "panel", [60, 220], [300, 90], PANEL_GRID),
        text("nineText", "nine-slice", [60, 220], [300, 90], 20, "#5a3410", "center", "middle"),
        img("fillH", "bar_fill", [60, 325], [140, 30], [12, 10, 12, 10], fillMethod="Horizontal", fillAmount=0.65),
        img("fillR", "icon_gold", [220, 318], [48, 48], fillMethod="Radial360", fillAmount=0.7),
        {"type": "movieclip", "name": "spinner", "frames": ["ui_spinner"], "spin": 240, "xy": [320, 342], "size": [56, 56], "pivot": [0.5, 0.5], "anchor": True},
        label("Texts", [60, 380]),
        text("plain", "Plain text, wrapped in its box when it runs long.", [60, 410], [300, 56], 20, "#3a2410", "left", "top"),
        rich("rich", "[b]Rich[/b] [color=#c8321e]text[/color] with [size=28]sizes[/size] and a [url=demo][color=#2a6ad8]link[/color][/url].", [60, 470], [320, 60], 20),
        text("cjk", "中文文本：新通用提示 · 日本語 · 한국어", [60, 535], [320, 34], 20, "#3a2410", "left", "middle"),
        text("vi", "Tiếng Việt: Chào mừng bạn!", [60, 570], [320, 34], 20, "#3a2410", "left", "middle"),
        # column 2: inputs and buttons
        label("Text inputs", [420, 110]),
        img("inputBg", "ui_input", [420, 140], [360, 56], [20, 20, 20, 20]),
        {"type": "input", "name": "nameInput", "xy": [434, 140], "size": [332, 56], "fontSize": 22, "color": "#4C4F53", "promptText": "Type here", "maxLength": 24},
        img("pwdBg", "ui_input", [420, 206], [360, 56], [20, 20, 20, 20]),
        {"type": "input", "name": "pwdInput", "xy": [434, 206], "size": [332, 56], "fontSize": 22, "color": "#4C4F53", "promptText": "Password", "password": True, "maxLength": 16},
        text("echo", "", [420, 266], [360, 30], 19, "#2a7a1a", "left", "middle"),
        label("Buttons", [420, 300]),
        use("dialogBtn", "Button", [420, 330], [230, 70], title="Open dialog"),
        use("tipBtn", "SmallButton", [660, 333], [140, 64], title="Tip"),
        use("check", "Check", [420, 412], title="Check me"),
        use("disabledBtn", "SmallButton", [650, 410], [150, 56], title="Disabled", grayed=True, touchable=False),
        label("Controllers and transitions", [420, 480], 360),
        text("basicsPage", "Page \"basics\" of the controller \"page\"", [420, 510], [380, 80], 20, "#3a2410", "center", "middle",
             gearDisplay={"controller": "page", "pages": ["basics"]}),
        text("morePage", "Page \"more\": another set of children", [420, 510], [380, 80], 20, "#2a6ad8", "center", "middle",
             gearDisplay={"controller": "page", "pages": ["more"]}),
        use("bounceBtn", "SmallButton", [420, 600], [180, 60], title="Play"),
        img("bouncer", "icon_sun", [640, 604], [52, 52], pivot=[0.5, 0.5]),
        # column 3: list, progress, loader
        label("Virtual list, 1,000 entries", [840, 110], 400),
        {"type": "list", "name": "list", "xy": [840, 140], "size": [400, 250], "defaultItem": "ui://UiGallery/Row", "virtual": True, "lineGap": 4},
        label("Progress, slider, combo box", [840, 400], 400),
        use("progress", "Progress", [840, 430], max=100, value=65),
        use("slider", "Slider", [840, 476], max=100, value=40),
        use("combo", "Combo", [1160, 400], [100, 52], items=["EN", "VI"], values=["en", "vi"]),
        label("Loaders", [840, 530]),
        {"type": "loader", "name": "comLoader", "xy": [840, 560], "size": [200, 120], "url": "ui://UiGallery/Card"},
        {"type": "loader", "name": "fileLoader", "xy": [1050, 560], "size": [80, 80], "url": "icon_gold"},
        {"type": "loader", "name": "pkgLoader", "xy": [1140, 566], "size": [110, 66], "url": "ui://SRedeemUI/logo_PayPal"},
        use("langBtn", "SmallButton", [1050, 646], [100, 52], title="Lang"),
        use("rotateBtn", "SmallButton", [1160, 646], [100, 52], title="Turn")],
    "transitions": [{"name": "bounce", "tracks": [
        {"target": "bouncer", "prop": "XY", "keys": [{"time": 0, "value": [640, 604]}, {"time": 0.4, "value": [760, 604], "ease": "OutQuad"}, {"time": 0.8, "value": [640, 604], "ease": "OutBounce"}]},
        {"target": "bouncer", "prop": "Rotation", "keys": [{"time": 0, "value": [0]}, {"time": 0.8, "value": [360]}]}]}]}
write("UiGallery", g)
