/*
 * Checks the JSON text that SdkTrack builds for an event and the call it makes on the proxy. The
 * commit functions build and send in one step, while Track512 and the Put methods only change the
 * event, which ToJsonText then shows.
 */
#include "sdk/sdk_track.h"

#include <gtest/gtest.h>

#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using sdk::KeyValues;
using sdk::SdkTrack;

using SdkTrackTest = SdkFixture;

TEST_F(SdkTrackTest, CommitSendsTrackWithTheSourceAndTheEventText) {
  RecordingProxy& proxy = UseRecordingProxy();
  SdkTrack::Track512Commit("level_start", 3, nullptr);
  EXPECT_EQ(proxy.Last(), R"(Do|track|512|0|{"eventName":"level_start","eb_key1":"3"})");
  // The extra pairs follow the numbered keys in the order given here.
  const KeyValues more = {{"a", "1"}, {"b", "2"}};
  SdkTrack::Track513Commit("shop", "gold", 7, &more);
  EXPECT_EQ(proxy.Last(),
            R"(Do|track|513|0|{"eventName":"shop","eb_key1":"gold","eb_key2":"7","a":"1","b":"2"})");
  // A null first value leaves out eb_key1 without renumbering, so "y" stays eb_key2. Nothing is
  // sent, hence still two calls below.
  const SdkTrack notSent = SdkTrack::Track512("x", nullptr, "y");
  EXPECT_EQ(notSent.ToJsonText(), R"({"eventName":"x","eb_key2":"y"})");
  EXPECT_EQ(proxy.calls.size(), 2u);
}

TEST_F(SdkTrackTest, PutFollowsItsRules) {
  struct Case {
    std::function<void(SdkTrack&)> put;
    const char* text;
  };
  // Null removes a key, and an empty key is ignored. Writing a key again keeps its place, and
  // numbers become text: 1 << 40 gives "1099511627776".
  const std::vector<Case> cases = {
      {[](SdkTrack& e) { e.Put("k", "a").Put("k", nullptr); }, R"({"eventName":"n"})"},
      {[](SdkTrack& e) { e.Put("", "a"); }, R"({"eventName":"n"})"},
      {[](SdkTrack& e) { e.Put("k", int64_t{1} << 40).Put("b", true).Put("i", -5); },
       R"({"eventName":"n","k":"1099511627776","b":"True","i":"-5"})"},
      {[](SdkTrack& e) { e.Put("k", "a").Put("j", "b").Put("k", "c"); },
       R"({"eventName":"n","k":"c","j":"b"})"},
      {[](SdkTrack& e) { e.Put("eventName", "renamed"); }, R"({"eventName":"renamed"})"},
      {[](SdkTrack& e) { e.Put(static_cast<const KeyValues*>(nullptr)); }, R"({"eventName":"n"})"},
      {[](SdkTrack& e) { e.Put12(1, "x").Put1("y"); }, R"({"eventName":"n","eb_key1":"y","eb_key2":"x"})"},
  };
  for (const Case& c : cases) {
    SdkTrack e(512, "n");
    c.put(e);
    EXPECT_EQ(e.ToJsonText(), c.text);
  }
}

}  // namespace
}  // namespace sdk_test
