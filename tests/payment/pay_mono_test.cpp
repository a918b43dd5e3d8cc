// PayMono against a real local HTTP server: pictures decoded into sprites and put into
// loaders, one download per address, the memory and disk caches, and failures logged.
#include "payment/pay_mono.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <thread>

#include "payment_dialogs_fixture.h"
#include "ui/gloader.h"

namespace paydialogs_test {
namespace {

namespace fs = std::filesystem;
using payment::PayMono;

// Two rectangles and a circle, shapes the decoder reads. There is no width or height attribute, so
// the size can come only from the viewBox, 32 by 32.
constexpr const char* kCard =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><rect x="2" y="7" width="28" height="18" rx="3" fill="#4f7a28"/>)"
    R"(<rect x="2" y="11" width="28" height="4" fill="#2d3a1f"/><circle cx="22" cy="17" r="1.5" fill="#7a5b12"/></svg>)";

// Gives each test its own local server and its own empty disk cache folder, so a request count
// starts at zero and no picture kept by another test can answer in place of the download.
class PayMonoTest : public PaymentDialogsFixture {
 protected:
  void SetUp() override {
    PaymentDialogsFixture::SetUp();
    // mkdtemp replaces the X characters in place, so the template must be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/bw-pay-mono-XXXXXX";
    cacheDir = mkdtemp(tmpl);
    PayMono::SetDiskCacheDir(cacheDir);
    server.Get("/pay/img/card.svg", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(kCard, "image/svg+xml");
    });
    // Sent with the default success status, so the failure has to come from decoding and not from
    // the HTTP check.
    server.Get("/pay/img/broken.svg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not a picture</html>", "text/html");
    });
    // The system picks a free port, so parallel runs don't collide.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // The port is bound already: connections wait in its backlog until the server reads them.
    base = "http://127.0.0.1:" + std::to_string(port);
  }
  void TearDown() override {
    engine::Http::Reset();  // closes the kept-alive connections the server would wait out
    server.stop();
    // stop makes the blocking listen call return; joining before it would hang, and destroying a
    // thread still joinable would end the process.
    thread.join();
    // The folder is a static setting that outlives the fixture, so it is dropped before the folder
    // is deleted.
    PayMono::SetDiskCacheDir(std::nullopt);
    std::error_code ec;
    fs::remove_all(cacheDir, ec);
    PaymentDialogsFixture::TearDown();
  }
  // Frames until the condition holds; HTTP completes between frames, never inside one. The
  // server answers on its own thread, so frames are spaced to give it the chance; the bound
  // only ends a broken run.
  template <class F>
  bool StepUntil(F done, int maxFrames = 5000) {
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // called again for the result and must therefore be repeatable.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool ErrorLogged(const std::string& prefix) {
    for (const std::string& l : LogLines())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string base;
  // Counts card downloads only. It is atomic because the handler raises it on a server thread
  // while the test reads it.
  std::atomic<int> hits{0};
  fs::path cacheDir;
};

TEST_F(PayMonoTest, APictureArrivesInTheLoaderAndIsFetchedOnce) {
  PayMono* mono = PayMono::Instance();
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(world->Find("PayMono"), mono->gameObject());
  auto a = std::make_shared<ui::GLoader>();
  auto b = std::make_shared<ui::GLoader>();
  const std::string url = base + "/pay/img/card.svg";
  mono->LoadPayIcon(url, a.get());
  // Asked while the first request is still open, as no frame has run in between. It must join that
  // download instead of starting another, which the count of 1 proves.
  mono->LoadPayIcon(url, b.get());
  ASSERT_TRUE(StepUntil([&] { return !a->url().empty() && !b->url().empty(); }));
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(a->url(), b->url());
  // The url put into the loader doubles as the sprite's name, so the engine can find the decoded
  // picture by it.
  const engine::Sprite* s = engine::Sprite::TryLoad(a->url());
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->size.x, 32);
  EXPECT_FALSE(s->triangles.empty());
  // From memory now, at once.
  bool got = false;
  mono->LoadPayIcon(url, [&](const engine::Sprite&) { got = true; });
  // No frame is stepped before this check, so the callback has to run inside the call itself.
  EXPECT_TRUE(got);
  EXPECT_EQ(hits.load(), 1);
}

TEST_F(PayMonoTest, AKeptPictureShowsWithoutTheNetworkAfterARestart) {
  const std::string url = base + "/pay/img/card.svg";
  bool got = false;
  PayMono::Instance()->LoadPayIcon(url, [&](const engine::Sprite&) { got = true; });
  ASSERT_TRUE(StepUntil([&] { return got; }));
  // A new process: nothing in memory, the service gone.
  PayMono::Instance()->ClearMemoryCache();
  // Sprites are cached by the engine as well, so both memory layers are emptied to leave the disk
  // as the one source.
  engine::Sprite::ClearCache();
  engine::Http::Reset();
  server.stop();
  got = false;
  PayMono::Instance()->LoadPayIcon(url, [&](const engine::Sprite&) { got = true; });
  // Again without a frame: the kept file is read and decoded during the call, and the count stays
  // at 1 from the first download.
  EXPECT_TRUE(got);
  EXPECT_EQ(hits.load(), 1);
}

TEST_F(PayMonoTest, FailuresAreLoggedAndLeaveTheLoaderAlone) {
  auto loader = std::make_shared<ui::GLoader>();
  // A known starting url, so that any write by a failed load would show at the end.
  loader->SetURL("icon_gold");
  PayMono::Instance()->LoadPayIcon(base + "/pay/img/missing.svg", loader.get());
  ASSERT_TRUE(StepUntil([&] { return ErrorLogged("Error: HTTP status 404"); }));
  PayMono::Instance()->LoadPayIcon(base + "/pay/img/broken.svg", loader.get());
  ASSERT_TRUE(StepUntil([&] { return ErrorLogged("Error: not an SVG picture"); }));
  // Nothing listens on port 1.
  PayMono::Instance()->LoadPayIcon("http://127.0.0.1:1/pay/img/card.svg", loader.get());
  // The text of a connection failure isn't pinned, so this waits for the request to end and then
  // runs one more frame before counting.
  ASSERT_TRUE(StepUntil([&] { return engine::Http::ActiveCount() == 0; }));
  Step();
  int errors = 0;
  for (const std::string& l : LogLines()) errors += l.rfind("Error: ", 0) == 0;
  // One error per failed load: the 404, the undecodable body and the refused connection.
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(loader->url(), "icon_gold");
}

// Only an address without a scheme gets https; a given http is kept, port included.
TEST(PayMonoUrl, AnAddressKeepsItsOwnSchemeOrGetsTheDefault) {
  EXPECT_EQ(PayMono::RequestUrl("pay.example.com/img/a.svg"), "https://pay.example.com/img/a.svg");
  EXPECT_EQ(PayMono::RequestUrl("http://127.0.0.1:8480/pay/img/a.svg"), "http://127.0.0.1:8480/pay/img/a.svg");
  EXPECT_EQ(PayMono::RequestUrl("https://pay.example.com/a.svg"), "https://pay.example.com/a.svg");
}

struct PictureCase {
  const char* svg;
  const char* error;  // nullptr: decodes
};

class PayMonoDecode : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PayMonoDecode, ReadsTheShapesItKnowsAndRefusesTheRest) {
  std::string error;
  auto s = PayMono::DecodePicture(GetParam().svg, "t", &error);
  if (GetParam().error) {
    EXPECT_FALSE(s.has_value());
    EXPECT_EQ(error, GetParam().error);
  } else {
    // Must stop on failure, because the next line dereferences the optional.
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_FALSE(s->triangles.empty());
  }
}

// Size may come from width and height or from the viewBox; with neither, decoding fails even if a
// shape is valid. An unsupported path, a negative or nan width, or a fill of none yields no
// triangles, and a picture left with none is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PayMonoDecode,
    ::testing::Values(
        PictureCase{kCard, nullptr},
        PictureCase{R"(<svg width="10" height="10"><ellipse cx="5" cy="5" rx="4" ry="2" fill="#abc" opacity="0.5"/></svg>)", nullptr},
        PictureCase{R"(<svg viewBox="0 0 10 10"><polygon points="0,0 10,0 5,8" fill="#ff0000"/><line x1="0" y1="0" x2="9" y2="9" stroke="#000"/></svg>)", nullptr},
        PictureCase{R"(<svg viewBox="0 0 10 10"><rect x="1" y="1" width="3" height="3" fill='#112233' stroke="#ffffff" stroke-width="0.5"/></svg>)", nullptr},
        PictureCase{"", "not an SVG picture"},
        PictureCase{"\x89PNG\r\n", "not an SVG picture"},
        PictureCase{R"(<svg><rect x="1" y="1" width="3" height="3"/></svg>)", "the picture has no size"},
        PictureCase{R"(<svg viewBox="0 0 10 10"><path d="M0 0L10 10"/></svg>)", "the picture draws nothing this reader knows"},
        PictureCase{R"(<svg viewBox="0 0 10 10"><rect width="-3" height="3"/><rect width="nan" height="1"/></svg>)",
                    "the picture draws nothing this reader knows"},
        PictureCase{R"(<svg viewBox="0 0 10 10"><rect title=">" width="3" height="3" fill="none"/></svg>)",
                    "the picture draws nothing this reader knows"}));

TEST(PayMonoDecodeLimits, AHugeOrUnendingPictureIsRefused) {
  // At 40 bytes a rectangle this takes about 7680 shapes, far beyond the shape limit too. The size
  // message therefore also shows that length is checked before shapes are counted.
  std::string huge = "<svg viewBox=\"0 0 1 1\">";
  while (huge.size() < 300 * 1024) huge += "<rect width=\"1\" height=\"1\" fill=\"#000\"/>";
  std::string error;
  EXPECT_FALSE(PayMono::DecodePicture(huge + "</svg>", "t", &error).has_value());
  EXPECT_EQ(error, "the picture is too large");
  std::string many = "<svg viewBox=\"0 0 1 1\">";
  // 600 rectangles of 28 bytes are under 17 KB, so only the shape count can trip.
  for (int i = 0; i < 600; ++i) many += "<rect width=\"1\" height=\"1\"/>";
  EXPECT_FALSE(PayMono::DecodePicture(many, "t", &error).has_value());
  EXPECT_EQ(error, "the picture has too many shapes");
  // The input ends inside a quoted attribute; the reader must give up at the end of the text
  // instead of searching on for the closing quote.
  EXPECT_FALSE(PayMono::DecodePicture("<svg viewBox=\"0 0 1 1\"><rect width=\"1", "t", &error).has_value());
}

}  // namespace
}  // namespace paydialogs_test
