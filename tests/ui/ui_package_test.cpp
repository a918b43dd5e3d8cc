/*
 * Checks how packages are loaded, how addresses are split and how items become live objects, first
 * on small fixture packages and then on the game's own content. A package has to be added before
 * its items can be created by name or by address. Failures are expected as null results plus a log
 * line that names the file and the item, so the tests capture the log and search it. The last test
 * turns this round: any captured line is a failure.
 */
#include "ui/ui_package.h"

#include <gtest/gtest.h>

#include "ui/gbutton.h"
#include "ui/gcomponent.h"
#include "ui/gimage.h"
#include "ui/gloader.h"
#include "ui/gtext_field.h"
#include "ui_test_support.h"

namespace {

using uitest::KitTest;

class UIPackageTest : public KitTest {};

TEST_F(UIPackageTest, LoadsByNameAndBuildsComponentsByAddress) {
  ui::UIPackage* pkg = ui::UIPackage::AddPackage("Kit");
  ASSERT_NE(pkg, nullptr);
  // Adding a loaded package again gives back the same pointer instead of a second copy.
  EXPECT_EQ(ui::UIPackage::AddPackage("Kit"), pkg);  // once
  EXPECT_EQ(ui::UIPackage::GetByName("Kit"), pkg);
  auto panel = std::dynamic_pointer_cast<ui::GComponent>(
      ui::UIPackage::CreateObjectFromURL("ui://Kit/Panel"));
  // The cast yields null for a missing object as well as for one of another type, so this single
  // assertion guards the dereferences below.
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->resourceURL(), "ui://Kit/Panel");
  EXPECT_EQ(panel->gameObjectName, "Panel");
  EXPECT_FLOAT_EQ(panel->width(), 400);
  auto* ok = dynamic_cast<ui::GButton*>(panel->GetChild("ok"));
  // The lookup result is a raw pointer that is dereferenced next; ASSERT ends the test here, where
  // EXPECT would carry on into a null.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->title(), "OK");
  EXPECT_EQ(ok->resourceURL(), "ui://Kit/Button");
  // A relative "src" is an item of the same package.
  EXPECT_NE(dynamic_cast<ui::GButton*>(panel->GetChildByPath("frame.closeButton")), nullptr);
  auto* icon = dynamic_cast<ui::GLoader*>(panel->GetChild("icon"));
  ASSERT_NE(icon, nullptr);
  // The loader has already resolved its address to an image by the time the panel is returned; no
  // clock step is run first.
  EXPECT_NE(icon->image(), nullptr);
  EXPECT_EQ(icon->material(), ui::GLoader::kImageMaterial);
  EXPECT_EQ(icon->designUrl, "ui://Kit/pic");
}

TEST_F(UIPackageTest, ParsesAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* pkg;
    const char* item;
  };
  for (const Case& c : {Case{"ui://Common/新通用提示", true, "Common", "新通用提示"},
                        Case{"ui://A/b", true, "A", "b"}, Case{"ui://A/", false, "", ""},
                        Case{"ui:///b", false, "", ""}, Case{"ui://A", false, "", ""},
                        Case{"ui://A/b/c", false, "", ""}, Case{"http://A/b", false, "", ""},
                        Case{"", false, "", ""}}) {
    std::string p, i;
    EXPECT_EQ(ui::UIPackage::ParseURL(c.url, p, i), c.ok) << c.url;
    // The out parameters are compared only after a success, so nothing is promised here about what
    // a refused address leaves in them.
    if (c.ok) {
      EXPECT_EQ(p, c.pkg);
      EXPECT_EQ(i, c.item);
    }
  }
}

TEST_F(UIPackageTest, BadPackagesAndAddressesAreReportedWithFileAndItem) {
  // The capture has to exist before the first bad load, as the checks below search what was logged
  // since then.
  engine::LogCapture log;
  EXPECT_EQ(ui::UIPackage::AddPackage("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("ui/Nowhere/package.json is missing"));
  EXPECT_EQ(ui::UIPackage::AddPackage("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("ui/Broken/package.json: not JSON"));
  // The folder and the name inside the file must agree; the message has to give both the path and
  // the name it found.
  EXPECT_EQ(ui::UIPackage::AddPackage("Misnamed"), nullptr);
  EXPECT_TRUE(log.Contains("ui/Misnamed/package.json"));
  EXPECT_TRUE(log.Contains("\"Other\""));

  ui::UIPackage::AddPackage("Kit");
  // Cleared so that the checks below can match only messages from the object lookups, not those
  // from loading.
  log.Clear();
  EXPECT_EQ(ui::UIPackage::CreateObject("Kit", "Nope"), nullptr);
  EXPECT_TRUE(log.Contains("ui/Kit/package.json: no item \"Nope\""));
  // One slash is missing, so this fails as an address before any package is looked up. The next
  // address is well formed and fails later, at the package.
  EXPECT_EQ(ui::UIPackage::CreateObjectFromURL("ui:/Kit/Panel"), nullptr);
  EXPECT_TRUE(log.Contains("not a ui:// address: \"ui:/Kit/Panel\""));
  EXPECT_EQ(ui::UIPackage::CreateObjectFromURL("ui://Gone/Panel"), nullptr);
  EXPECT_TRUE(log.Contains("the package \"Gone\""));
}

TEST_F(UIPackageTest, BrokenChildrenAreSkippedAndNamedTheRestIsBuilt) {
  ui::UIPackage::AddPackage("Kit");
  // Starts after the package is added, so the messages checked below come from building the
  // component rather than from loading the file.
  engine::LogCapture log;
  auto com = std::dynamic_pointer_cast<ui::GComponent>(
      ui::UIPackage::CreateObject("Kit", "WithBadChildren"));
  // One bad child does not sink its parent: the component is still returned, with good present and
  // ghost, odd and badSize left out.
  ASSERT_TRUE(com);
  EXPECT_NE(com->GetChild("good"), nullptr);
  EXPECT_EQ(com->GetChild("ghost"), nullptr);
  EXPECT_EQ(com->GetChild("odd"), nullptr);
  EXPECT_EQ(com->GetChild("badSize"), nullptr);
  ASSERT_NE(com->GetChild("lost"), nullptr);  // a loader with a broken address is empty
  EXPECT_EQ(dynamic_cast<ui::GLoader*>(com->GetChild("lost"))->content(), nullptr);
  EXPECT_TRUE(log.Contains("ui/Kit/package.json: item \"WithBadChildren\""));
  EXPECT_TRUE(log.Contains("WithBadChildren.children.ghost.src"));
  EXPECT_TRUE(log.Contains("unknown child type \"wobble\""));
  EXPECT_TRUE(log.Contains("WithBadChildren.children.badSize.size"));
  EXPECT_TRUE(log.Contains("\"Nowhere\""));
  // A missing font: named with the file and the item; the text keeps the default face.
  EXPECT_TRUE(
      log.Contains("ui/Kit/package.json: WithBadChildren.children.fancy: the font \"NoSuchFont\""));
  auto* fancy = dynamic_cast<ui::GTextField*>(com->GetChild("fancy"));
  ASSERT_NE(fancy, nullptr);
  EXPECT_TRUE(fancy->UsesDefaultFont());
}

TEST_F(UIPackageTest, TheGamesPackagesHoldTheComponentsTheScreensName) {
  // Replaces the fixture root that KitTest::SetUp chose, so it must come before any package is
  // added. The next test's SetUp puts the fixture root back.
  engine::Content::SetRoot(BW_CONTENT_DIR);
  engine::LogCapture log;
  const std::map<std::string, std::vector<std::string>> want{
      {"Common", {"新通用提示", "请求中提示", "ModalLayer", "Spinner", "Frame"}},
      {"UserLogin",
       {"新通用提示", "登录界面", "注册界面", "邮箱确认弹窗", "注册引导", "找回密码界面",
        "重置密码界面", "无网络界面", "请求中提示", "拒绝登陆", "登出界面", "测试页", "Webview弹窗",
        "paymentComponent", "商店页面", "内购奖励", "NetLoading"}},
      {"SRedeemUI", {"logo_PayPal", "icon_PayPal"}},
      {"UiGallery", {"Main", "SampleDialog"}}};
  for (auto& [pkg, items] : want) {
    // ASSERT, because GetByName is dereferenced for the same packages further down; the items
    // below use EXPECT so that one run lists all that are missing.
    ASSERT_NE(ui::UIPackage::AddPackage(pkg), nullptr) << pkg;
    for (const std::string& item : items)
      EXPECT_NE(ui::UIPackage::CreateObject(pkg, item), nullptr) << pkg << "/" << item;
  }
  // Every item of every package builds without a complaint.
  for (auto& [pkg, items] : want)
    for (const std::string& item : ui::UIPackage::GetByName(pkg)->ItemNames())
      ui::UIPackage::CreateObject(pkg, item);
  // Each captured line becomes its own failure with its text, so a single run shows all the
  // complaints. Those from the loads and the named items above count too.
  for (const auto& l : log.Lines()) ADD_FAILURE() << l.text;
  // The fields the account dialogs look for.
  auto reg = std::dynamic_pointer_cast<ui::GComponent>(
      ui::UIPackage::CreateObject("UserLogin", "注册界面"));
  // Each input is a component of its own, with a "state" controller and an inner child called
  // "input".
  for (const char* n : {"emailInput", "pwdInput", "pwdConfirmInput", "zipCodeInput"}) {
    auto* field = dynamic_cast<ui::GComponent*>(reg->GetChild(n));
    ASSERT_NE(field, nullptr) << n;
    EXPECT_NE(field->GetController("state"), nullptr) << n;
    EXPECT_NE(field->GetChild("input"), nullptr) << n;
  }
  auto* agree = dynamic_cast<ui::GComponent*>(reg->GetChild("agreeBtn"));
  ASSERT_NE(agree, nullptr);
  EXPECT_NE(agree->GetController("switch"), nullptr);
  EXPECT_NE(agree->GetTransition("shake"), nullptr);
  EXPECT_NE(reg->GetChildByPath("loginBtn.n41"), nullptr);
}

}  // namespace
