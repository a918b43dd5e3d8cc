// The real web view end to end: a private X server (Xvfb), a game window made by SDL on it,
// a local HTTP server with the pages, and WebKitGTK showing them over the window.
#include "engine/webkit/webkit_view.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

extern char** environ;

namespace {

using engine::WebViewPageMessage;
using engine::webkit::WebKitView;

// Xvfb on a display number it picks itself (-displayfd), for the whole test binary.
class XvfbServer {
 public:
  bool Start(std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no pipe";
      return false;
    }
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = 0;
      why = "Xvfb cannot be started (is the xvfb package installed?)";
      return false;
    }
    // Xvfb writes the display number once it accepts clients; the cap only bounds a broken start.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      why = "Xvfb started but gave no display";
      Stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// A local HTTP server on 127.0.0.1, run on a thread of its own.
class PageServer {
 public:
  explicit PageServer(std::function<void(httplib::Server&)> routes) {
    routes(server_);
    // One request per connection: a browser's idle keep-alive connection would hold stop()
    // for the server's whole keep-alive time.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~PageServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class WebKitViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    xvfb_ = new XvfbServer;
    if (!xvfb_->Start(why)) {
      skipReason_ = new std::string(why);
      return;
    }
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("GDK_BACKEND", "x11", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus on a private display
    if (SDL_Init(SDL_INIT_VIDEO) != 0) skipReason_ = new std::string(std::string("SDL has no video: ") + SDL_GetError());
  }
  static void TearDownTestSuite() {
    SDL_Quit();
    if (xvfb_) xvfb_->Stop();
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    if (skipReason_) GTEST_SKIP() << "no display for the web view: " << *skipReason_;
    engine::Debug::SetEchoToStderr(false);
    window_ = SDL_CreateWindow("game", 100, 80, 640, 480, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    std::string error;
    view_ = WebKitView::Create(engine::webkit::SdlHostWindow(window_), error);
    if (!view_) GTEST_SKIP() << "no display for the web view: " << error;
  }
  void TearDown() override {
    view_.reset();
    if (window_) SDL_DestroyWindow(window_);
    engine::Debug::SetEchoToStderr(true);
  }

  // Runs the view's frame pump until done() holds. WebKit works in processes of its own, so
  // this waits on them; the cap only ends a test whose page never answers.
  bool PumpUntil(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      SDL_PumpEvents();
      view_->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  static inline XvfbServer* xvfb_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WebKitView> view_;
};

TEST_F(WebKitViewTest, PageMessagesArriveTheirNavigationIsCancelledAndAForeignOriginIsIgnored) {
  // The foreign site: a page of another origin (another port) forging a confirmation.
  PageServer foreign([](httplib::Server& s) {
    s.Get("/forge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<!doctype html><html><body>forge<script>"
          "window.onload = function(){ location.href = 'bramblewatch://pay?payEvent=pay_confirm&forged=1'; };"
          "</script></body></html>",
          "text/html");
    });
  });
  const std::string forgeUrl = foreign.Base() + "/forge";
  PageServer pay([forgeUrl](httplib::Server& s) {
    s.Get("/card", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<!doctype html><html><body>card</body></html>", "text/html");
    });
    s.Get("/pay", [forgeUrl](const httplib::Request&, httplib::Response& res) {
      // Sends a confirmation; the page is still there afterwards (its script goes on and sends
      // a second message), then it moves to the foreign site when the test asks for it.
      res.set_content(
          "<!doctype html><html><body>pay"
          "<a id='help' href='" + forgeUrl + "?help=1&x=$(id)'>help</a>"
          "<a id='card' href='/card'>card</a><script>"
          "window.onload = function(){"
          "  location.href = 'bramblewatch://pay?payEvent=pay_confirm&note=' + encodeURIComponent('a b&c=\\u00fc');"
          "  setTimeout(function(){ location.href = 'bramblewatch://alive/?path=' + encodeURIComponent(location.pathname); }, 50);"
          "};"
          "function leave(){ location.href = '" + forgeUrl + "'; }"
          "</script></body></html>",
          "text/html");
    });
  });

  std::vector<WebViewPageMessage> messages;
  std::vector<std::string> started, finished, errors;
  view_->OnMessageReceived = [&](const WebViewPageMessage& m) { messages.push_back(m); };
  view_->OnPageStarted = [&](const std::string& url) { started.push_back(url); };
  view_->OnPageFinished = [&](int32_t status, const std::string& url) {
    finished.push_back(std::to_string(status) + " " + url);
    view_->Show(false, 0.4f);
  };
  view_->OnPageErrorReceived = [&](int32_t code, const std::string& msg) {
    errors.push_back(std::to_string(code) + " " + msg);
  };
  view_->SetShowSpinnerWhileLoading(true);
  view_->SetSpinnerText("Loading");
  view_->SetFrame({0, 50, 360, 400});
  const std::string payUrl = pay.Base() + "/pay";
  view_->Load(payUrl);

  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 2; })) << "messages: " << messages.size();
  EXPECT_EQ(messages[0].path, "pay");
  EXPECT_EQ(messages[0].scheme, "bramblewatch");
  EXPECT_EQ(messages[0].args, (std::map<std::string, std::string>{{"payEvent", "pay_confirm"}, {"note", "a b&c=ü"}}));
  // The page lived on after its first message: the navigation to the scheme was cancelled.
  EXPECT_EQ(messages[1].path, "alive");
  EXPECT_EQ(messages[1].args.at("path"), "/pay");
  EXPECT_EQ(view_->Url(), payUrl);
  EXPECT_EQ(started, (std::vector<std::string>{payUrl}));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], "200 " + payUrl);
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_TRUE(view_->IsShown());
  EXPECT_FALSE(view_->SpinnerShown());

  // Laid over the game window at the frame, and moved with it.
  int32_t x = 0, y = 0;
  ASSERT_TRUE(view_->OverlayPosition(x, y));
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  EXPECT_EQ(x, wx);
  EXPECT_EQ(y, wy + 50);
  SDL_SetWindowPosition(window_, 220, 150);
  ASSERT_TRUE(PumpUntil([&] {
    SDL_GetWindowPosition(window_, &wx, &wy);
    return wx == 220 && wy == 150;
  }));
  view_->Pump();
  ASSERT_TRUE(view_->OverlayPosition(x, y));
  EXPECT_EQ(x, 220);
  EXPECT_EQ(y, 200);

  // A link the player follows off the payment site opens in the system browser, the page
  // stays; one within the site opens in the view.
  std::vector<std::string> opened;
  view_->SetOpenLinksInExternalBrowser(true);
  view_->SetExternalOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  view_->RunScript("document.getElementById('help').click();");
  ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened[0], forgeUrl + "?help=1&x=$(id)");
  EXPECT_EQ(view_->Url(), payUrl);
  view_->RunScript("document.getElementById('card').click();");
  ASSERT_TRUE(PumpUntil([&] { return finished.size() >= 2; }));
  EXPECT_EQ(finished[1], "200 " + pay.Base() + "/card");
  EXPECT_EQ(opened.size(), 1u);
  view_->Load(payUrl);
  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 4; }));

  // The page moves to the foreign site, whose forged confirmation is ignored and logged.
  engine::LogCapture capture;
  view_->RunScript("leave();");
  ASSERT_TRUE(PumpUntil([&] { return capture.Contains("page message ignored"); }));
  EXPECT_TRUE(capture.Contains("sent from \"" + foreign.Base() + "\""));
  EXPECT_EQ(messages.size(), 4u);
  EXPECT_EQ(view_->Url(), forgeUrl);
  EXPECT_EQ(started, (std::vector<std::string>{payUrl, pay.Base() + "/card", payUrl, forgeUrl}));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

}  // namespace
