// The scene-placed web view panel: one instance, Open and CloseUI, the page's close on the
// next frame, and the messages (a confirmation only closes).
#include "payment/web_view_dialog.h"

#include "engine/game_object.h"
#include "payment_dialogs_fixture.h"
#include "ui/gbutton.h"
#include "ui/gcomponent.h"

namespace paydialogs_test {
namespace {

using payment::PayOrientation;
using payment::WebViewDialog;

constexpr const char* kPanelPage = "http://127.0.0.1:8480/pay/index.html?order=o2";

class WebViewDialogTest : public PaymentDialogsFixture {
 protected:
  WebViewDialog* Place(const std::string& name = "WebPanel") {
    engine::GameObject* o = world->CreateObject(name);
    auto* d = o->AddComponent<WebViewDialog>();
    Step();
    return d;
  }
};

TEST_F(WebViewDialogTest, TheFirstPanelIsTheInstanceALaterOneGoes) {
  WebViewDialog* first = Place("First");
  ASSERT_EQ(WebViewDialog::instance.Get(), first);
  Place("Second");
  Step();
  EXPECT_EQ(world->Find("Second"), nullptr);
  EXPECT_EQ(WebViewDialog::instance.Get(), first);
  ASSERT_NE(first->webViewUI, nullptr);
  EXPECT_FALSE(first->webViewUI->visible());  // hidden until opened
  EXPECT_NE(first->webBox, nullptr);
  EXPECT_NE(first->btnClose, nullptr);
}

TEST_F(WebViewDialogTest, OpenShowsThePanelAndLoadsInPortrait) {
  WebViewDialog* d = Place();
  std::vector<std::string> told;
  d->Open(kPanelPage, [&](const std::string& v) { told.push_back(v); });
  Step(2);
  EXPECT_EQ(orientations, std::vector<PayOrientation>{PayOrientation::Portrait});
  EXPECT_TRUE(d->webViewUI->visible());
  EXPECT_FALSE(d->_onClose);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->loads(), std::vector<std::string>{kPanelPage});
  EXPECT_TRUE(View()->acceptThirdPartyCookies());
  EXPECT_TRUE(View()->allowInlinePlay());
  EXPECT_FALSE(View()->showSpinner());  // the panel sets only cookies and inline media
  EXPECT_TRUE(View()->IsShown());
  EXPECT_TRUE(Logged(std::string("WebViewDialog--- 加载完成 => statusCode:200，urlStr:") + kPanelPage));
  // A confirmation only closes the panel; it asks for nothing.
  View()->Navigate("bramblewatch://pay?payEvent=pay_confirm");
  EXPECT_EQ(told, std::vector<std::string>{"pay_confirm"});
  EXPECT_TRUE(d->_onClose);
  EXPECT_FALSE(d->webViewUI->visible());
  EXPECT_EQ(orientations.back(), PayOrientation::LandscapeLeft);
  Step(2);
  EXPECT_TRUE(Carriers().empty());
}

TEST_F(WebViewDialogTest, ThePagesCloseWaitsForTheNextFrameAndCloseUIRunsOnce) {
  WebViewDialog* d = Place();
  d->Open(kPanelPage, nullptr);
  Step(2);
  View()->RequestClose();
  EXPECT_TRUE(d->_needClose);
  EXPECT_FALSE(d->_onClose);
  Step();
  EXPECT_TRUE(d->_onClose);
  EXPECT_EQ(orientations.size(), 2u);
  d->CloseUI();  // already closed: nothing
  EXPECT_EQ(orientations.size(), 2u);
}

TEST_F(WebViewDialogTest, TheCloseButtonAndAClosingMessageClose) {
  WebViewDialog* d = Place();
  d->Open(kPanelPage, nullptr);
  Step(2);
  ASSERT_NE(d->btnClose, nullptr);
  EXPECT_EQ(ui::ClickAsPlayer(*root, *d->btnClose), "");
  EXPECT_TRUE(d->_onClose);
  EXPECT_EQ(orientations.back(), PayOrientation::LandscapeLeft);
  d->Open(kPanelPage, nullptr);
  Step(2);
  View()->Navigate("bramblewatch://close?payoutEvent=CLOSE_binding_page");
  EXPECT_TRUE(d->_onClose);
  d->Open(kPanelPage, nullptr);
  Step(2);
  View()->Navigate("bramblewatch://mailto?payEvent=pay_confirm");
  EXPECT_FALSE(d->_onClose);
}

TEST_F(WebViewDialogTest, LaysTheViewBelowTheBoxInRootSpace) {
  engine::WebViewHost::SetScreenArea([] { return engine::WebViewFrame{0, 0, 1080, 1920}; });
  WebViewDialog* d = Place();
  d->webBox->SetSize(750, 400);
  d->webBox->SetXY(0, 100);
  d->Open(kPanelPage, nullptr);
  EXPECT_EQ(View()->frame(), (engine::WebViewFrame{0, 144, 1080, 1776}));
}

}  // namespace
}  // namespace paydialogs_test
