// The payment page's dialog on a headless web view: opening in portrait, the page events and
// their log lines, the page messages, every way out back to landscape, and the layout.
#include "payment/web_pay_view_dialog.h"

#include "payment_dialogs_fixture.h"
#include "ui/gcomponent.h"

namespace paydialogs_test {
namespace {

using payment::PayOrientation;
using payment::WebPayViewDialog;

constexpr const char* kPayPage = "http://127.0.0.1:8480/pay/index.html?order=o1&ks=k1";
// The same address as the log shows it: the page key hidden.
constexpr const char* kPayPageLogged = "http://127.0.0.1:8480/pay/index.html?order=o1&ks=***";

class WebPayViewDialogTest : public PaymentDialogsFixture {
 protected:
  void SetUp() override {
    PaymentDialogsFixture::SetUp();
    WebPayViewDialog::requestRewards = [this] { ++rewardRequests; };
  }
  void TearDown() override {
    WebPayViewDialog::requestRewards = nullptr;
    PaymentDialogsFixture::TearDown();
  }
  WebPayViewDialog* Open() {
    WebPayViewDialog* d = WebPayViewDialog::OpenDialog({std::any(std::string(kPayPage))});
    Step(2);
    return d;
  }
  bool Showing() { return M().HasDialog<WebPayViewDialog>(); }
  // The page navigates to the message address.
  void PageSays(const std::string& url) {
    ASSERT_NE(View(), nullptr);
    View()->Navigate(url);
  }
  int rewardRequests = 0;
};

TEST_F(WebPayViewDialogTest, OpensThePageInPortraitBelowTheBox) {
  WebPayViewDialog* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(orientations, std::vector<PayOrientation>{PayOrientation::Portrait});
  EXPECT_EQ(d->_openUrl, kPayPage);
  ASSERT_NE(d->_webBox, nullptr);
  ASSERT_EQ(Carriers().size(), 1u);
  EXPECT_EQ(Carriers()[0]->gameObject()->name, "WebpaneDialog");
  engine::HeadlessWebView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(d->webView, view);
  EXPECT_EQ(view->loads(), std::vector<std::string>{kPayPage});
  EXPECT_TRUE(view->acceptThirdPartyCookies());
  EXPECT_TRUE(view->allowInlinePlay());
  EXPECT_TRUE(view->showSpinner());
  EXPECT_EQ(view->spinnerText(), "Loading");
  EXPECT_TRUE(view->allowJavaScriptOpenWindow());
  EXPECT_TRUE(view->openLinksExternally());
  // Shown without fade over 0.4 s once the page has finished.
  EXPECT_TRUE(view->IsShown());
  EXPECT_FLOAT_EQ(view->lastShowDuration(), 0.4f);
  EXPECT_TRUE(Logged(std::string("WebViewDialog--- 视图开始加载 => url:") + kPayPageLogged));
  EXPECT_TRUE(Logged("WebViewDialog--- 加载进度值回调 => progress:0.5"));
  EXPECT_TRUE(Logged("WebViewDialog--- 加载进度值回调 => progress:1"));
  EXPECT_TRUE(Logged(std::string("WebViewDialog--- 加载完成 => statusCode:200，urlStr:") + kPayPageLogged));
  // The frame: from the box's top (scaled from UI units to the screen) to the bottom.
  const float top = engine::Screen::width() / d->_webBox->width() * d->_webBox->y();
  EXPECT_EQ(view->frame().y, static_cast<int32_t>(std::lround(top)));
  EXPECT_EQ(view->frame().x, 0);
  EXPECT_EQ(view->frame().width, static_cast<int32_t>(engine::Screen::width()));
  EXPECT_EQ(view->frame().height, static_cast<int32_t>(engine::Screen::height()) - view->frame().y);
  EXPECT_FALSE(d->code().has_value());
}

TEST_F(WebPayViewDialogTest, APageErrorIsOnlyLogged) {
  Open();
  View()->FailLoad(-1004, "Could not connect");
  Step(2);
  EXPECT_TRUE(Logged("WebViewDialog--- 网络加载出错 => errorCode:-1004，errorMessage:Could not connect"));
  EXPECT_TRUE(Showing());
}

struct PageMessageCase {
  const char* url;
  bool closes;
  int rewardRequests;
  const char* callbackValue;  // nullptr: the finish callback is not called
};

class WebPayViewDialogMessages : public WebPayViewDialogTest,
                                 public ::testing::WithParamInterface<PageMessageCase> {};

TEST_P(WebPayViewDialogMessages, ActsAsThePageAsks) {
  const PageMessageCase& c = GetParam();
  WebPayViewDialog* d = Open();
  std::vector<std::string> told;
  d->_finishCallback = [&](const std::string& v) { told.push_back(v); };
  PageSays(c.url);
  EXPECT_EQ(rewardRequests, c.rewardRequests) << c.url;
  EXPECT_EQ(!Showing(), c.closes) << c.url;
  if (c.callbackValue)
    EXPECT_EQ(told, std::vector<std::string>{c.callbackValue}) << c.url;
  else
    EXPECT_TRUE(told.empty()) << c.url;
  EXPECT_EQ(orientations.back(), c.closes ? PayOrientation::LandscapeLeft : PayOrientation::Portrait) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebPayViewDialogMessages,
    ::testing::Values(
        PageMessageCase{"bramblewatch://pay?payEvent=pay_confirm&orderId=o1", true, 1, "pay_confirm"},
        PageMessageCase{"bramblewatch://pay?payEvent=PAY_CONFIRM&orderId=o1", false, 0, "PAY_CONFIRM"},
        PageMessageCase{"bramblewatch://pay?payEvent=pay_success", false, 0, "pay_success"},
        PageMessageCase{"bramblewatch://pay?orderId=o1", false, 0, ""},
        PageMessageCase{"bramblewatch://close?payoutEvent=close_binding_page", true, 0, nullptr},
        PageMessageCase{"bramblewatch://close?payoutEvent=Close_Binding_PAGE", true, 0, nullptr},
        PageMessageCase{"bramblewatch://close?payoutEvent=BINDING_confirm", true, 0, nullptr},
        PageMessageCase{"bramblewatch://close?payoutEvent=later&payEvent=pay_confirm", false, 0, nullptr},
        PageMessageCase{"bramblewatch://MailTo?payEvent=pay_confirm", false, 0, nullptr},
        PageMessageCase{"bramblewatch://mailto?payoutEvent=close_binding_page", false, 0, nullptr},
        PageMessageCase{"bramblewatch://PRIVACY?payEvent=pay_confirm", false, 0, nullptr}));

TEST_F(WebPayViewDialogTest, EveryMessageIsLoggedWithItsArguments) {
  Open();
  PageSays("bramblewatch://pay?payEvent=pay_confirm&orderId=o1");
  EXPECT_TRUE(Logged("WebViewDialog--- OnMessageReceived=> path:pay，Scheme:bramblewatch，args:"
                     "{\"orderId\":\"o1\",\"payEvent\":\"pay_confirm\"}"));
}

TEST_F(WebPayViewDialogTest, AMessageFromAnotherSiteIsIgnored) {
  Open();
  View()->Navigate("http://elsewhere.example/forged.html");
  Step(2);
  PageSays("bramblewatch://pay?payEvent=pay_confirm&orderId=o1");
  EXPECT_EQ(rewardRequests, 0);
  EXPECT_TRUE(Showing());
}

TEST_F(WebPayViewDialogTest, CloseButtonRestoresLandscapeAndTheViewGoes) {
  Open();
  Run(0.6f);  // the show animation makes the dialog touchable
  Click("WebPayViewDialog/WebPayViewDialog/btnClose");
  EXPECT_FALSE(Showing());
  EXPECT_EQ(orientations.back(), PayOrientation::LandscapeLeft);
  Run(0.5f);
  EXPECT_TRUE(Carriers().empty());
}

TEST_F(WebPayViewDialogTest, APageThatAsksToCloseClosesOnTheNextFrame) {
  WebPayViewDialog* d = Open();
  View()->RequestClose();
  EXPECT_TRUE(d->_needClose);
  EXPECT_TRUE(View()->IsShown());  // the view never closes itself
  EXPECT_TRUE(Showing());
  Step(2);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(d->_needClose);
  EXPECT_EQ(orientations.back(), PayOrientation::LandscapeLeft);
  Run(0.5f);
  EXPECT_TRUE(Carriers().empty());
  EXPECT_EQ(d->webView, nullptr);
}

TEST_F(WebPayViewDialogTest, OpensAgainWithAFreshView) {
  Open();
  PageSays("bramblewatch://close?payoutEvent=close_binding_page");
  Run(0.5f);
  WebPayViewDialog* d = Open();
  ASSERT_TRUE(Showing());
  ASSERT_EQ(Carriers().size(), 1u);
  EXPECT_EQ(d->webView, View());
  PageSays("bramblewatch://pay?payEvent=pay_confirm");
  EXPECT_EQ(rewardRequests, 1);
}

TEST(WebPayLayout, ABoxAHundredUnitsDownInA750UnitLayoutOnA1080PixelScreenIs144PixelsDown) {
  const engine::WebViewFrame f = payment::LayoutBelowBox(750, 100, {0, 0, 1080, 1920});
  EXPECT_EQ(f, (engine::WebViewFrame{0, 144, 1080, 1776}));
  // The area's own offset (the letterboxed picture in a wider window) carries over.
  EXPECT_EQ(payment::LayoutBelowBox(750, 100, {440, 0, 1080, 1920}), (engine::WebViewFrame{440, 144, 1080, 1776}));
  // A box without width puts the view at the top instead of dividing by zero.
  EXPECT_EQ(payment::LayoutBelowBox(0, 100, {0, 0, 1080, 1920}), (engine::WebViewFrame{0, 0, 1080, 1920}));
}

TEST_F(WebPayViewDialogTest, TheDialogLaysItsViewOutOnTheScreenArea) {
  engine::WebViewHost::SetScreenArea([] { return engine::WebViewFrame{0, 0, 1080, 1920}; });
  WebPayViewDialog* d = Open();
  ASSERT_NE(d->_webBox, nullptr);
  d->_webBox->SetSize(750, d->_webBox->height());
  d->_webBox->SetXY(0, 100);
  d->LayoutWebView();
  EXPECT_EQ(View()->frame(), (engine::WebViewFrame{0, 144, 1080, 1776}));
}

}  // namespace
}  // namespace paydialogs_test

namespace paydialogs_test {
namespace {

TEST_F(WebPayViewDialogTest, FollowsTheWindowWhenItsPictureMoves) {
  engine::WebViewFrame area{0, 0, 1080, 1920};
  engine::WebViewHost::SetScreenArea([&] { return area; });
  WebPayViewDialog* d = Open();
  const int32_t top = View()->frame().y;
  area = {437, 0, 540, 960};  // the window resized: a smaller, centred picture
  Step();
  EXPECT_EQ(View()->frame().x, 437);
  EXPECT_EQ(View()->frame().width, 540);
  EXPECT_EQ(View()->frame().y, (top + 1) / 2);
  EXPECT_NE(d->webView, nullptr);
}

}  // namespace
}  // namespace paydialogs_test
