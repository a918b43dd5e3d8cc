// The payment dialogs drawn headless over the home screen and checked to be real pictures:
// the web shop, the payment component dialog, the loading and waiting indicators, the reward
// dialog. The payment page itself is an overlay of the window: the window test pictures it. With BW_WRITE_SCREENSHOTS=<dir> the pictures are kept there
// (docs/screenshots is made so).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app_test_support.h"
#include "driven_game.h"
#include "engine/render_screen.h"
#include "engine/sdl/sdl_headless.h"
#include "engine/web_view_host.h"
#include "framework/s_dialog_manager.h"
#include "payment/net_loading_dialog.h"
#include "payment/pay_records.h"
#include "payment/payment_component_dialog.h"
#include "payment/shop_dialog.h"
#include "payment/web_pay_requesting.h"
#include "payment/web_pay_reward_dialog.h"
#include "ui/groot.h"
#include "ui/gtween.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

class PaymentDialogsScreenshotTest : public drivetest::DrivenGame {
 protected:
  void SetUp() override {
    engine::ConfigureHeadless();
    apptest::FreshGame();
    engine::Screen::Reset();
    engine::WebViewHost::Reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
    Master::SDialogManager::ResetInstance();
    StartDriver(30);
  }
  void TearDown() override {
    Master::SDialogManager::ResetInstance();
    engine::Screen::Reset();
    ui::GTween::Clear();
    ui::GRoot::DestroyInstance();
  }
  void Shot(const std::string& name) {
    SCOPED_TRACE(name);
    const char* keep = std::getenv("BW_WRITE_SCREENSHOTS");
    const fs::path dir = keep && *keep ? fs::path(keep) : fs::temp_directory_path();
    fs::create_directories(dir);
    const fs::path path =
        dir / (keep && *keep ? name + ".png" : "bramblewatch_pay_" + std::to_string(::getpid()) + "_" + name + ".png");
    Ask({{"op", "screenshot"}, {"path", path.string()}});
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(apptest::DistinctColours(path.string()), 300u) << "the frame is neither blank nor one colour";
    if (!(keep && *keep)) fs::remove(path);
  }
};

TEST_F(PaymentDialogsScreenshotTest, TheWebShop) {
  payment::ShopDialog::OpenDialog();
  Step(60);
  Shot("pay_web_shop");
}

TEST_F(PaymentDialogsScreenshotTest, TheLoadingAndWaitingIndicators) {
  payment::NetLoadingDialog::OpenDialog();
  Step(40);
  Shot("pay_net_loading");
  payment::NetLoadingDialog::CloseDialog();
  Step(30);
  payment::WebPayRequesting::OpenDialog();
  Step(40);
  Shot("pay_requesting");
}

TEST_F(PaymentDialogsScreenshotTest, TheRewardDialog) {
  payment::WebPayRewardDialog::OpenDialog({std::any(int32_t{7})});
  Step(40);
  Shot("pay_reward");
}

TEST_F(PaymentDialogsScreenshotTest, TheMethodsWithoutPictures) {
  // The window test pictures it with the service's method pictures.
  payment::PaymentComponentData data;
  data.priceTxt = "9.99";
  data.goodsIcon = "ui://UserLogin/内购商品_c_3";
  data.goods = 500;
  payment::Attributions cards;
  cards.attribution = 1;
  cards.desc = "Bank card";
  cards.channel_infos.push_back({"card", 1, {}, 1});
  payment::Attributions wallets;
  wallets.attribution = 2;
  wallets.desc = "Sandbox wallet";
  wallets.channel_infos.push_back({"sandbox_wallet", 1, {}, 2});
  data.payList.attributions = {cards, wallets};
  payment::PaymentComponentDialog::OpenDialog({std::any(data)});
  Step(60);
  Shot("pay_component_headless");
}

}  // namespace
