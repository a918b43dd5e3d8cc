/*
 * Checks how a page's navigation to a custom scheme becomes a message for the view's owner, and
 * when it must not. The first tests call the static parsers with tables; the rest drive a headless
 * view, where Load holds back its page events until Pump and Navigate answers at once with Allow
 * or Cancel. A message gets through only when it parses and the current page's origin equals the
 * trusted origin, which Load sets unless it has been pinned. The last test starts a real child
 * process to see what the system browser would be given.
 */
#include "engine/web_view.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/web_view_headless.h"

namespace {

using engine::HeadlessWebView;
using engine::WebNavigationDecision;
using engine::WebNavigationType;
using engine::WebView;
using engine::WebViewPageMessage;
using WebViewArgs = std::map<std::string, std::string>;

struct WebViewMessageRow {
  const char* url;
  const char* path;
  WebViewArgs args;
};

TEST(WebViewTest, ParseMessageTable) {
  // The scheme matches in any case, while the path keeps its case and loses the slashes around it.
  // A repeated key keeps its last value (a=1, then a=3 gives 3), an entry with an empty key is
  // skipped, and only the first = splits, so k=a=b gives k the value a=b. Escapes are decoded
  // after splitting: the %26 in the url row stays inside its value. A # ends the message, even
  // before a ?.
  const WebViewMessageRow rows[] = {
      {"bramblewatch://pay?payEvent=pay_confirm", "pay", {{"payEvent", "pay_confirm"}}},
      {"BrambleWatch://Pay?payEvent=pay_confirm", "Pay", {{"payEvent", "pay_confirm"}}},
      {"bramblewatch:privacy", "privacy", {}},
      {"bramblewatch://mailto/", "mailto", {}},
      {"bramblewatch:///a/b/?x=1", "a/b", {{"x", "1"}}},
      {"bramblewatch://", "", {}},
      {"bramblewatch://pay?", "pay", {}},
      {"bramblewatch://pay?a=1&b=2&a=3", "pay", {{"a", "3"}, {"b", "2"}}},
      {"bramblewatch://pay?flag&=skipped&&x=", "pay", {{"flag", ""}, {"x", ""}}},
      {"bramblewatch://pay?k=a=b", "pay", {{"k", "a=b"}}},
      {"bramblewatch://pay?msg=hello+world%21&to=a%40b.c", "pay", {{"msg", "hello world!"}, {"to", "a@b.c"}}},
      {"bramblewatch://p%20q?n%61me=%E2%82%BD%2B", "p q", {{"name", "₽+"}}},
      {"bramblewatch://pay?x=1#frag=2", "pay", {{"x", "1"}}},
      {"bramblewatch://pay#x?y=1", "pay", {}},
      {"bramblewatch://pay?url=http%3A%2F%2Fa.b%2Fc%3Fd%3D1%26e%3D2", "pay", {{"url", "http://a.b/c?d=1&e=2"}}},
  };
  for (const WebViewMessageRow& row : rows) {
    SCOPED_TRACE(row.url);
    std::string error;
    std::optional<WebViewPageMessage> m = WebView::ParseMessage(row.url, "bramblewatch", &error);
    ASSERT_TRUE(m.has_value()) << error;
    EXPECT_EQ(m->path, row.path);
    EXPECT_EQ(m->scheme, "bramblewatch");
    EXPECT_EQ(m->args, row.args);
    EXPECT_EQ(m->rawMessage, row.url);
  }
}

TEST(WebViewTest, ParseMessageRefusesBadMessages) {
  // Besides broken escapes, these hold escapes that decode to bytes a message may not contain: a
  // NUL, and invalid UTF-8 such as the overlong C0 AF, the surrogate ED A0 80 and the cut-off
  // sequence E2 82. An address of the right scheme that fails must also say why in error.
  const char* bad[] = {
      "bramblewatch://pay?x=%",         "bramblewatch://pay?x=%4",     "bramblewatch://pay?x=%zz",
      "bramblewatch://pa%g0y",          "bramblewatch://pay?%=1",      "bramblewatch://pay?x=%00",
      "bramblewatch://pay?x=%FF%FE",    "bramblewatch://pay?x=%C0%AF", "bramblewatch://pay?x=%ED%A0%80",
      "bramblewatch://pay?x=%E2%82",
  };
  for (const char* url : bad) {
    std::string error;
    EXPECT_FALSE(WebView::ParseMessage(url, "bramblewatch", &error).has_value()) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
  // The prefix adds 21 characters to a value that alone fills the limit, so the whole address is
  // over it.
  std::string huge = "bramblewatch://pay?x=" + std::string(WebView::kMaxMessageLength, 'a');
  std::string error;
  EXPECT_FALSE(WebView::ParseMessage(huge, "bramblewatch", &error).has_value());
  EXPECT_NE(error.find("longer"), std::string::npos);
}

// An empty error with no result means the address isn't a message at all, unlike a bad message,
// which sets it. The scheme must match whole and from the first character: a longer or shorter
// name, a leading space or a missing colon is no match.
TEST(WebViewTest, ParseMessageIgnoresOtherSchemes) {
  for (const char* url : {"https://pay.example/?payEvent=pay_confirm", "bramblewatchx://pay", "bramble://pay",
                          "bramblewatch", "", "xbramblewatch://pay", " bramblewatch://pay"}) {
    std::string error;
    EXPECT_FALSE(WebView::ParseMessage(url, "bramblewatch", &error).has_value()) << url;
    EXPECT_TRUE(error.empty()) << url;
  }
}

TEST(WebViewTest, OriginOfTable) {
  const std::pair<const char*, const char*> rows[] = {
      {"http://127.0.0.1:8080/pay?x=1", "http://127.0.0.1:8080"},
      {"HTTPS://Pay.Example.com/a", "https://pay.example.com"},
      {"https://pay.example.com:443/a", "https://pay.example.com"},
      {"http://pay.example.com:80", "http://pay.example.com"},
      {"http://pay.example.com:8080#x", "http://pay.example.com:8080"},
      {"https://user:pw@evil.example/x", "https://evil.example"},
      {"https://pay.example.com@evil.example/x", "https://evil.example"},
      {"http://[::1]:80/x", "http://[::1]"},
      {"about:blank", ""},
      {"data:text/html,hi", ""},
      {"file:///etc/passwd", ""},
      {"http:/nohost", ""},
      {"", ""},
  };
  for (const auto& [url, origin] : rows) EXPECT_EQ(WebView::OriginOf(url), origin) << url;
}

TEST(WebViewTest, UrlDecode) {
  EXPECT_EQ(WebView::UrlDecode("a+b%2Bc%7e"), "a b+c~");
  EXPECT_EQ(WebView::UrlDecode(""), "");
  EXPECT_FALSE(WebView::UrlDecode("%2").has_value());
  EXPECT_FALSE(WebView::UrlDecode("%x1").has_value());
}

// ---- the headless view ----

class HeadlessWebViewTest : public ::testing::Test {
 protected:
  // The opener only records the address and reports success, so the fixture's tests start no real
  // browser. Opening links outside is switched on for the whole fixture; a test that needs it off
  // switches it itself.
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    view.OnMessageReceived = [this](const WebViewPageMessage& m) { messages.push_back(m); };
    view.SetExternalOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    view.SetOpenLinksInExternalBrowser(true);
  }
  // The echo setting is global, so it is put back for the tests that follow.
  void TearDown() override { engine::Debug::SetEchoToStderr(true); }

  HeadlessWebView view;
  std::vector<WebViewPageMessage> messages;
  std::vector<std::string> opened;
};

TEST_F(HeadlessWebViewTest, LoadReportsStartProgressAndFinishOnPump) {
  std::vector<std::string> events;
  view.OnPageStarted = [&](const std::string& url) { events.push_back("start " + url); };
  view.OnLoadingProgressChanged = [&](float p) { events.push_back("progress " + std::to_string(p)); };
  view.OnPageFinished = [&](int32_t code, const std::string& url) {
    events.push_back("finish " + std::to_string(code) + " " + url);
  };
  view.OnPageErrorReceived = [&](int32_t code, const std::string& msg) {
    events.push_back("error " + std::to_string(code) + " " + msg);
  };
  view.Load("http://127.0.0.1:9/pay");
  EXPECT_TRUE(events.empty());
  view.Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"start http://127.0.0.1:9/pay", "progress 0.500000",
                                              "progress 1.000000", "finish 200 http://127.0.0.1:9/pay"}));
  EXPECT_EQ(view.TrustedOrigin(), "http://127.0.0.1:9");
  events.clear();
  // A failed load reports just the error: neither a further progress step nor a finish follows.
  view.FailLoad(-1004, "could not connect");
  view.Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"error -1004 could not connect"}));
}

TEST_F(HeadlessWebViewTest, MessageNavigationIsDeliveredAndCancelled) {
  view.Load("http://127.0.0.1:9/pay");
  view.Pump();
  // Cancel here means the view consumed the address as a message, so the page isn't replaced and
  // no load is counted.
  EXPECT_EQ(view.Navigate("bramblewatch://pay?payEvent=pay_confirm"), WebNavigationDecision::Cancel);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].path, "pay");
  EXPECT_EQ(messages[0].args, (WebViewArgs{{"payEvent", "pay_confirm"}}));
  EXPECT_EQ(view.Url(), "http://127.0.0.1:9/pay");  // the page stays
  EXPECT_EQ(view.loads().size(), 1u);
  // A clicked link of the scheme is a message too, never a browser address.
  EXPECT_EQ(view.Navigate("bramblewatch://close", WebNavigationType::LinkClicked), WebNavigationDecision::Cancel);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_TRUE(opened.empty());
}

TEST_F(HeadlessWebViewTest, MessageFromAnotherOriginIsIgnoredAndLogged) {
  engine::LogCapture capture;
  view.Load("http://127.0.0.1:9/pay");
  view.Pump();
  // The page moves (by script) to another site, which then forges a confirmation.
  EXPECT_EQ(view.Navigate("http://evil.example/forge"), WebNavigationDecision::Allow);
  EXPECT_EQ(view.Navigate("bramblewatch://pay?payEvent=pay_confirm"), WebNavigationDecision::Cancel);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(capture.Contains("page message ignored, sent from \"http://evil.example\""));
}

TEST_F(HeadlessWebViewTest, UnreadableMessageIsIgnoredAndLogged) {
  engine::LogCapture capture;
  view.Load("http://127.0.0.1:9/pay");
  // The origin is right here, so only the broken escape can stop the message.
  EXPECT_EQ(view.Navigate("bramblewatch://pay?payEvent=%zz"), WebNavigationDecision::Cancel);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(capture.Contains("unreadable page message ignored"));
}

TEST_F(HeadlessWebViewTest, NoMessageBeforeAnyTrustedPage) {
  // With nothing loaded there is no trusted origin, and about:blank has an empty one. Two empty
  // origins must not count as a match.
  EXPECT_EQ(view.Navigate("bramblewatch://pay?payEvent=pay_confirm"), WebNavigationDecision::Cancel);
  view.Load("about:blank");
  EXPECT_EQ(view.Navigate("bramblewatch://pay?payEvent=pay_confirm"), WebNavigationDecision::Cancel);
  EXPECT_TRUE(messages.empty());
}

TEST_F(HeadlessWebViewTest, PinnedOriginAndOwnScheme) {
  // Origin and scheme are normalised to lower case, so both are given here in mixed case. Setting
  // the origin pins it: the second Load would otherwise move the trust to 127.0.0.1.
  view.SetTrustedOrigin("HTTPS://Pay.Example");
  view.SetMessageScheme("PayApp");
  view.Load("https://pay.example/methods");
  view.Load("http://127.0.0.1:9/other");  // pinned: the origin stays
  EXPECT_EQ(view.TrustedOrigin(), "https://pay.example");
  // Setting a scheme replaces the default one, so this address is now an ordinary navigation.
  EXPECT_EQ(view.Navigate("bramblewatch://pay?payEvent=x"), WebNavigationDecision::Allow);
  EXPECT_EQ(view.Navigate("payapp://pay?payEvent=x"), WebNavigationDecision::Cancel);
  EXPECT_TRUE(messages.empty());  // sent from 127.0.0.1, not the pinned origin
  view.Navigate("https://pay.example/methods");
  view.Navigate("payapp://pay?payEvent=x");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].scheme, "payapp");
}

TEST_F(HeadlessWebViewTest, ClickedLinksLeavingTheSiteOpenInTheBrowser) {
  view.Load("http://127.0.0.1:9/pay");
  struct Row {
    const char* url;
    WebNavigationType type;
    WebNavigationDecision decision;
    bool external;
  };
  const Row rows[] = {
      {"https://help.example/privacy", WebNavigationType::LinkClicked, WebNavigationDecision::Cancel, true},
      {"mailto:help@example.com", WebNavigationType::LinkClicked, WebNavigationDecision::Cancel, true},
      {"http://127.0.0.1:9/card", WebNavigationType::LinkClicked, WebNavigationDecision::Allow, false},
      {"http://127.0.0.1:9/methods", WebNavigationType::Other, WebNavigationDecision::Allow, false},
  };
  for (const Row& row : rows) {
    opened.clear();
    EXPECT_EQ(view.Navigate(row.url, row.type), row.decision) << row.url;
    EXPECT_EQ(opened.size(), row.external ? 1u : 0u) << row.url;
    // An allowed row moves the page, so each row starts again from the same one; what counts as
    // leaving the site is measured from it.
    view.Load("http://127.0.0.1:9/pay");
  }
  view.SetOpenLinksInExternalBrowser(false);
  opened.clear();
  EXPECT_EQ(view.Navigate("https://help.example/privacy", WebNavigationType::LinkClicked), WebNavigationDecision::Allow);
  EXPECT_TRUE(opened.empty());
}

TEST_F(HeadlessWebViewTest, ShouldCloseAsksTheOwner) {
  int asked = 0;
  view.Show(false, 0.4f);
  // The owner's answer decides: false keeps the view shown, true lets RequestClose hide it.
  view.OnShouldClose = [&] {
    ++asked;
    return false;
  };
  view.RequestClose();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(view.IsShown());
  EXPECT_FLOAT_EQ(view.lastShowDuration(), 0.4f);
  view.OnShouldClose = [] { return true; };
  view.RequestClose();
  EXPECT_FALSE(view.IsShown());
}

TEST_F(HeadlessWebViewTest, SettingsAndFrameAreKept) {
  view.SetAcceptThirdPartyCookies(true);
  view.SetAllowInlinePlay(true);
  view.SetShowSpinnerWhileLoading(true);
  view.SetSpinnerText("Loading");
  view.SetFrame({0, 144, 1080, 1776});
  EXPECT_TRUE(view.acceptThirdPartyCookies());
  EXPECT_TRUE(view.allowInlinePlay());
  EXPECT_FALSE(view.allowJavaScriptOpenWindow());
  EXPECT_EQ(view.spinnerText(), "Loading");
  EXPECT_EQ(view.frame(), (engine::WebViewFrame{0, 144, 1080, 1776}));
}

// The system browser is started without a shell: an address full of shell characters reaches
// xdg-open as one argument, exactly. A stand-in xdg-open on PATH records what it was given.
TEST(WebViewOpenerTest, AddressReachesXdgOpenAsOneArgument) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / ("xdg_stand_in_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path record = dir / "args.txt";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
           << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  const std::string url = "https://help.example/a?b=1&c=$(touch /tmp/x);`id`|';\"";
  bool started = WebView::OpenInSystemBrowser(url);
  // Restored before the ASSERT, which would leave the test at once on failure and keep the changed
  // PATH.
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);
  // Wait for the stand-in to finish (a child process, not the clock).
  int status = 0;
  while (waitpid(-1, &status, 0) > 0) {
  }
  std::ifstream in(record);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  // Refused addresses return false: a local file, text that xdg-open would take for an option, and
  // a script.
  EXPECT_FALSE(WebView::OpenInSystemBrowser("file:///etc/passwd"));
  EXPECT_FALSE(WebView::OpenInSystemBrowser("-h"));
  EXPECT_FALSE(WebView::OpenInSystemBrowser("javascript:alert(1)"));
  fs::remove_all(dir);
}

}  // namespace
