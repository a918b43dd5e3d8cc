// Http against a real server on a loopback port (http_test_server.h), through the libcurl
// backend. Frames are driven by hand: each one starts the engine clock's frame and pumps Http,
// as World::Tick does. The pump must never hold a frame: a frame's pump is checked against a
// generous bound, and a slow request must see many frames go by before it times out.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/http.h"
#include "engine/time.h"
#include "http_test_server.h"

namespace {

using engine::Http;
using engine::HttpError;
using engine::HttpResponse;

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    Http::Reset();
  }
  void TearDown() override { Http::Reset(); }

  // Runs frames until done() or the frame budget is spent; returns the frames run. Each frame
  // yields the CPU for a moment so the server threads progress.
  int64_t RunFrames(const std::function<bool()>& done, int64_t budget = 20000) {
    const int64_t start = engine::Time::frameCount();
    while (!done() && engine::Time::frameCount() - start < budget) {
      engine::Time::BeginFrame(1.0f / 60);
      const auto t0 = std::chrono::steady_clock::now();
      Http::Update();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longestPumpMs = std::max(longestPumpMs, ms);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return engine::Time::frameCount() - start;
  }

  std::optional<HttpResponse> Fetch(engine::HttpRequest request) {
    std::optional<HttpResponse> out;
    Http::Send(std::move(request), [&](const HttpResponse& r) { out = r; });
    frames = RunFrames([&] { return out.has_value(); });
    return out;
  }
  std::optional<HttpResponse> Get(const std::string& url, float timeout = 10) {
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeout;
    return Fetch(std::move(request));
  }

  bwtest::HttpTestServer server;
  double longestPumpMs = 0;
  int64_t frames = 0;  // frames the last Fetch took
};

TEST_F(HttpTest, SuccessGivesStatusBodyAndHeaders) {
  const auto r = Get(server.Url("/ok"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->Ok()) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "hello");
  EXPECT_EQ(r->errorKind, HttpError::None);
  ASSERT_TRUE(r->Header("date"));  // names compare without case
  EXPECT_TRUE(engine::ParseHttpDate(*r->Header("Date")));
  EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/echo");
  request.headers = {{"X-Test", "abc"}, {"Content-Type", "text/plain"}};
  request.body = "payload=1";
  request.timeoutSeconds = 10;
  const auto r = Fetch(request);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "POST|abc|payload=1");
  EXPECT_EQ(r->Header("X-Reply"), "yes");
}

TEST_F(HttpTest, ServerErrorIsAResponseThatIsNotOk) {
  const auto r = Get(server.Url("/500"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, HttpError::None);
  EXPECT_EQ(r->status, 500);
  EXPECT_FALSE(r->Ok());
  EXPECT_EQ(r->body, "oops");
}

TEST_F(HttpTest, RefusedConnectionFailsAsUnreachable) {
  const auto r = Get(bwtest::HttpTestServer::RefusedUrl());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, HttpError::Unreachable) << r->error;
  EXPECT_EQ(r->status, 0);
  EXPECT_FALSE(r->error.empty());
}

TEST_F(HttpTest, TruncatedBodyFails) {
  const auto r = Get(server.Url("/truncated"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, HttpError::Truncated) << r->error;
  EXPECT_FALSE(r->Ok());
  EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpTest, HugeBodyArrivesWhole) {
  constexpr size_t kSize = 24u << 20;
  const auto r = Get(server.Url("/huge/" + std::to_string(kSize)), 60);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->Ok()) << r->error;
  EXPECT_EQ(r->body.size(), kSize);
  EXPECT_EQ(r->body.find_first_not_of('x'), std::string::npos);
  EXPECT_GT(frames, 10);  // spread over frames, not swallowed in one pump
  EXPECT_LT(longestPumpMs, 1000.0);  // generous: a loaded machine may deschedule a pump
}

TEST_F(HttpTest, BodyOverTheLimitFailsAsTooLarge) {
  engine::HttpRequest request;
  request.url = server.Url("/huge/" + std::to_string(1u << 20));
  request.maxBodyBytes = 1000;
  request.timeoutSeconds = 10;
  const auto r = Fetch(request);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, HttpError::TooLarge) << r->error;
  EXPECT_TRUE(r->body.empty());
}

// The one test that reads the wall clock: the time-out itself, within generous bounds. The frame
// count shows that the frames went on at their pace while the request waited.
TEST_F(HttpTest, TimeOutEndsTheRequestWhileFramesGoOn) {
  const auto t0 = std::chrono::steady_clock::now();
  std::optional<HttpResponse> r;
  Http::Get(server.Url("/slow"), 0.5f, [&](const HttpResponse& x) { r = x; });
  const int64_t ran = RunFrames([&] { return r.has_value(); });
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, HttpError::TimedOut) << r->error;
  EXPECT_GE(s, 0.4);
  EXPECT_LT(s, 10.0);
  EXPECT_GT(ran, 50);  // at ~0.5 ms a frame, 0.5 s is hundreds of frames
  EXPECT_LT(longestPumpMs, 1000.0);  // generous: a loaded machine may deschedule a pump
}

TEST_F(HttpTest, ManyRequestsAtOnceAllComplete) {
  int done = 0, ok = 0;
  for (int i = 0; i < 20; ++i)
    Http::Get(server.Url(i % 2 ? "/ok" : "/500"), 10, [&](const HttpResponse& r) {
      ++done;
      ok += r.Ok() ? 1 : 0;
    });
  EXPECT_EQ(Http::ActiveCount(), 20u);
  RunFrames([&] { return done == 20; });
  EXPECT_EQ(done, 20);
  EXPECT_EQ(ok, 10);
}

TEST_F(HttpTest, CompletionNeverRunsInsideSend) {
  bool called = false;
  Http::Get("not a url", 1, [&](const HttpResponse&) { called = true; });
  EXPECT_FALSE(called);
  std::optional<HttpResponse> r;
  Http::Get("ftp://127.0.0.1/", 1, [&](const HttpResponse& x) { r = x; });
  RunFrames([&] { return r.has_value(); });
  EXPECT_TRUE(called);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, HttpError::BadRequest);
}

TEST_F(HttpTest, CancelledRequestNeverCallsBack) {
  bool called = false;
  const auto id = Http::Get(server.Url("/slow"), 5, [&](const HttpResponse&) { called = true; });
  RunFrames([] { return false; }, 5);
  Http::Cancel(id);
  EXPECT_EQ(Http::ActiveCount(), 0u);
  RunFrames([] { return false; }, 20);
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
  std::optional<HttpResponse> second;
  Http::Get(server.Url("/ok"), 10, [&](const HttpResponse&) {
    Http::Get(server.Url("/500"), 10, [&](const HttpResponse& r) { second = r; });
  });
  RunFrames([&] { return second.has_value(); });
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 500);
}

TEST(HttpDate, ParsesTheHeaderForms) {
  EXPECT_EQ(engine::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  EXPECT_EQ(engine::ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777);
  EXPECT_EQ(engine::ParseHttpDate("Sun Nov  6 08:49:37 1994"), 784111777);
  EXPECT_FALSE(engine::ParseHttpDate(""));
  EXPECT_FALSE(engine::ParseHttpDate("yesterday-ish"));
}

}  // namespace
