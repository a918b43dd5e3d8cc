/*
 * Checks how SdkLog builds a line and when it writes one. A call passes a gate that opens on
 * NeedLog or on a leading bool used as the force flag; after that the parts are turned into text,
 * joined behind the tag and written at the level of the method called. The tests set the static
 * flags directly and read the result through a LogCapture that lives in the test body.
 */
#include "sdk/bridge/sdk_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "sdk/sdk_test.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using sdk::SdkTest;
using sdk::bridge::LogValue;
using sdk::bridge::SdkLog;

// The flags are static and would leak into later tests, so TearDown lowers them; it also runs when
// an ASSERT has ended the body early.
class SdkLogTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Debug::SetEchoToStderr(false); }
  void TearDown() override {
    SdkTest::NeedLog = false;
    SdkTest::TestMode = false;
    engine::Debug::SetEchoToStderr(true);
  }
};

// Counts how often its text form is built.
struct Counted {
  // A pointer, so that copies of the object made on the way all count in the same place.
  int* builds;
  std::string ToString() const {
    ++*builds;
    return "counted";
  }
};

TEST_F(SdkLogTest, LogTagIsTheDesignsPrefix) {
  EXPECT_EQ(SdkLog::LogTag, "VUvuvur:");
}

TEST_F(SdkLogTest, MakeMsgJoinsWithoutSeparatorAndPrintsNullAsNothing) {
  EXPECT_EQ(SdkLog::makeMsg("[Is]--", "networkOk", "--", 0, "--", "", "=>", true),
            "VUvuvur:[Is]--networkOk--0--=>True");
  // The parts come out as a, nothing for the null, b, False, 1.5 and -1; the float's whole value
  // prints without a decimal point.
  EXPECT_EQ(SdkLog::makeMsg("a", nullptr, "b", false, 1.5, -1.0f), "VUvuvur:abFalse1.5-1");
  EXPECT_EQ(SdkLog::makeMsg(), "VUvuvur:");
  const std::vector<LogValue> list{"x", 2};
  EXPECT_EQ(SdkLog::makeMsg(list), "VUvuvur:x2");
}

enum class Op { Log, LogWarning, LogError };

// The level is compared only for cases where written is true.
struct GateCase {
  bool needLog;
  bool force;
  Op op;
  bool written;
  LogLevel level;
};

void Call(Op op, bool force) {
  switch (op) {
    case Op::Log:
      SdkLog::Log(force, "a", 1, true);
      break;
    case Op::LogWarning:
      SdkLog::LogWarning(force, "a", 1, true);
      break;
    case Op::LogError:
      SdkLog::LogError(force, "a", 1, true);
      break;
  }
}

TEST_F(SdkLogTest, NeedLogGatesEveryLineThatIsNotForced) {
  // In each row written equals needLog || force, whichever method is called.
  const GateCase cases[] = {
      {false, false, Op::Log, false, LogLevel::Info},
      {false, true, Op::Log, true, LogLevel::Info},
      {true, false, Op::Log, true, LogLevel::Info},
      {true, true, Op::Log, true, LogLevel::Info},
      {false, false, Op::LogWarning, false, LogLevel::Warning},
      {false, true, Op::LogWarning, true, LogLevel::Warning},
      {true, false, Op::LogWarning, true, LogLevel::Warning},
      {false, false, Op::LogError, false, LogLevel::Error},
      {false, true, Op::LogError, true, LogLevel::Error},
      {true, false, Op::LogError, true, LogLevel::Error},
  };
  for (const GateCase& c : cases) {
    SdkTest::NeedLog = c.needLog;
    // Created anew for each case, so a line from an earlier case cannot be counted in this one.
    LogCapture capture;
    Call(c.op, c.force);
    const auto trace = "needLog=" + std::to_string(c.needLog) +
                       " force=" + std::to_string(c.force) +
                       " op=" + std::to_string(static_cast<int>(c.op));
    if (!c.written) {
      EXPECT_TRUE(capture.Lines().empty()) << trace;
      // Leaves before Lines()[0] is read, as there is no such element in this case.
      continue;
    }
    ASSERT_EQ(capture.Lines().size(), 1u) << trace;
    EXPECT_EQ(capture.Lines()[0].text, "VUvuvur:a1True") << trace;
    EXPECT_EQ(capture.Lines()[0].level, c.level) << trace;
  }
}

TEST_F(SdkLogTest, FormsWithoutTheFlagAreNotForced) {
  LogCapture capture;
  SdkLog::Log("x");
  SdkLog::LogWarning("x");
  SdkLog::LogError("x");
  EXPECT_TRUE(capture.Lines().empty());
  SdkTest::NeedLog = true;
  SdkLog::Log("x");
  SdkLog::LogWarning("y");
  SdkLog::LogError("z");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"VUvuvur:x", "VUvuvur:y", "VUvuvur:z"}));
}

// Only a real bool is taken as the flag. The int 1 is an ordinary part, so that call is unforced
// and writes nothing while NeedLog is off. A lone true forces a line with no parts, which leaves
// just the tag.
TEST_F(SdkLogTest, ALeadingBoolIsTheForceFlag) {
  LogCapture capture;
  SdkLog::Log(true, "forced");
  SdkLog::Log(true);
  SdkLog::Log(1, "int first is a message");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"VUvuvur:forced", "VUvuvur:"}));
}

// Parts must be turned into text after the gate is checked, not before: callers can then pass
// values that are costly to print. The forced call builds its text exactly once.
TEST_F(SdkLogTest, NothingIsBuiltWhileTheGateIsShut) {
  int builds = 0;
  SdkLog::Log(Counted{&builds});
  SdkLog::LogError(false, Counted{&builds});
  EXPECT_EQ(builds, 0);
  LogCapture capture;
  SdkLog::LogWarning(true, Counted{&builds});
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(capture.Contains("VUvuvur:counted"));
}

// A plain TEST without the fixture: it needs the flags to have been left off by whatever ran
// earlier in the process, and it has to lower NeedLog itself at the end.
TEST(SdkTestFlags, StartOffAndIsNeedLogReadsTheFlag) {
  EXPECT_FALSE(SdkTest::NeedLog);
  EXPECT_FALSE(SdkTest::TestMode);
  EXPECT_FALSE(SdkTest::IsNeedLog());
  SdkTest::NeedLog = true;
  EXPECT_TRUE(SdkTest::IsNeedLog());
  SdkTest::NeedLog = false;
}

}  // namespace
