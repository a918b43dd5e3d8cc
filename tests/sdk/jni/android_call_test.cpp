#include "sdk/android/android_call.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "jni_fixture.h"
#include "sdk/android/java_interop.h"
#include "sdk/bridge/sdk_action.h"

namespace jni_test {
namespace {

using sdk::android::AndroidJavaObject;
using sdk::android::Box;
using sdk::android::JavaException;
using sdk::android::JavaObject;
using sdk::android::JavaObjectArray;
using sdk::android::UnboxBool;
using sdk::android::UnboxDouble;
using sdk::android::UnboxFloat;
using sdk::android::UnboxInt;
using sdk::android::UnboxLong;
using sdk::android::UnboxString;
using sdk::bridge::SdkAction;
using sdk::bridge::SdkObject;

// The native side calling the game through the interface method `method`.
JavaObject CallGame(const std::string& method, const std::vector<JavaObject>& args) {
  // The arguments travel as one Java array, so their order must be that of the interface method's
  // parameters. The result is still boxed, and an exception thrown on the Java side surfaces here
  // as a JavaException.
  return StandIn().CallStatic<JavaObject>("callGame", method, JavaObjectArray::Of(args));
}

// The C++ type picks the Java box, so the type passed matters as much as the value: S("3") is a
// Java string and would not do for an int parameter.
JavaObject S(const std::string& s) { return Box(s); }
JavaObject I(int32_t v) { return Box(v); }
JavaObject B(bool v) { return Box(v); }

using AndroidCallTest = JniTest;

TEST_F(AndroidCallTest, NotificationsReachEveryListenerInOrder) {
  std::vector<std::string> heard;
  bridge->addAction(SdkAction::OnAction([&](const std::string& k, int32_t i, const std::string& s) {
    heard.push_back("1:" + k + "," + std::to_string(i) + "," + s);
  }));
  bridge->addAction(SdkAction::OnAction([&](const std::string& k, int32_t i, const std::string& s) {
    heard.push_back("2:" + k + "," + std::to_string(i) + "," + s);
  }));
  // The null text arrives as an empty std::string, which is why the expected entries end right
  // after the last comma.
  CallGame("onEvent", {S("ad_onAdShow"), I(3), JavaObject{}});
  EXPECT_EQ(heard, (std::vector<std::string>{"1:ad_onAdShow,3,", "2:ad_onAdShow,3,"}));
  // The key shows up twice in the line: once before the dashes and once as the first of the listed
  // arguments.
  EXPECT_TRUE(log.Contains("VUvuvur:Called[on]:ad_onAdShow--ad_onAdShow,3,")) << Logged();
}

TEST_F(AndroidCallTest, DoAndSetUnboxTheirArgumentsAndTheObject) {
  std::string did;
  // Filled in call order, so got[n] belongs to the nth value of the list sent below.
  std::vector<SdkObject> got;
  bridge->addAction(SdkAction::DoAction(
      [&](const std::string& k, int32_t i, bool b, const std::string& s) {
        did = k + "," + std::to_string(i) + "," + (b ? "true" : "false") + "," + s;
      }));
  bridge->addAction(SdkAction::SetAction(
      [&](const std::string&, int32_t, bool, const std::string&, const SdkObject& o) {
        // Only stored here and cast later in the test body, so a wrong type fails the test
        // directly and not inside a callback that Java is waiting on.
        got.push_back(o);
      }));
  CallGame("doEvent", {S("track"), I(512), B(true), S("{}")});
  EXPECT_EQ(did, "track,512,true,{}");
  EXPECT_TRUE(log.Contains("VUvuvur:Called[Do]:track--track,512,true,{}")) << Logged();

  const JavaObject list = AndroidJavaClass("java.util.ArrayList").New();
  // One value for each form an object argument can take. The casts below demand the exact type:
  // reading got[2] as int32_t would throw, although 7 fits.
  for (const JavaObject& o : {I(5), S("x"), Box(int64_t{7}), Box(1.5f), Box(2.5), B(false), list,
                              JavaObject{}}) {
    CallGame("setEvent", {S("obj"), I(0), B(false), S(""), o});
  }
  // Must stop the test on failure, since the lines below index up to got[7].
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(std::any_cast<int32_t>(got[0]), 5);
  EXPECT_EQ(std::any_cast<std::string>(got[1]), "x");
  EXPECT_EQ(std::any_cast<int64_t>(got[2]), 7);
  EXPECT_EQ(std::any_cast<float>(got[3]), 1.5f);
  EXPECT_EQ(std::any_cast<double>(got[4]), 2.5);
  EXPECT_EQ(std::any_cast<bool>(got[5]), false);
  // A Java object without a C++ counterpart is passed on as a JavaObject, compared here with the
  // list that was sent.
  EXPECT_TRUE(std::any_cast<JavaObject>(got[6]).SameAs(list));
  // Java null becomes an SdkObject holding no value, not a JavaObject that is null.
  EXPECT_FALSE(got[7].has_value());
}

// An empty optional means "no answer, ask the next one". The first optional with a value ends the
// search, whatever that value is.
TEST_F(AndroidCallTest, QuestionsStopAtTheFirstListenerWithAValue) {
  int asked = 0;
  bridge->addAction(SdkAction::IsAction([&](const std::string&, int32_t, const std::string&) {
    ++asked;
    return std::optional<bool>{};
  }));
  bridge->addAction(SdkAction::IsAction([&](const std::string&, int32_t, const std::string&) {
    ++asked;
    return std::optional<bool>(true);
  }));
  bridge->addAction(SdkAction::IsAction([&](const std::string&, int32_t, const std::string&) {
    ++asked;
    return std::optional<bool>(false);
  }));
  EXPECT_EQ(UnboxBool(CallGame("isAsked", {S("q"), I(1), S("")})), true);
  // The first listener passes and the second answers true, so the third, which would say false, is
  // not asked: two calls.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(log.Contains("VUvuvur:Called[Is]:q--q,1,=>True")) << Logged();

  bridge->addAction(SdkAction::GetStringAction(
      [](const std::string&, int32_t, const std::string&) { return std::optional<std::string>{}; }));
  // An empty text is still an answer. The optional has a value, so the search ends here and
  // "third" is not reached.
  bridge->addAction(SdkAction::GetStringAction(
      [](const std::string&, int32_t, const std::string&) { return std::optional<std::string>(""); }));
  bridge->addAction(SdkAction::GetStringAction(
      [](const std::string&, int32_t, const std::string&) {
        return std::optional<std::string>("third");
      }));
  EXPECT_EQ(UnboxString(CallGame("getStringAsked", {S("q"), I(0), S("")})), "");
}

TEST_F(AndroidCallTest, EveryQuestionAnswersInItsBox) {
  // The jump question takes its text before its number, the reverse of the other questions, so its
  // call below passes S, S, I.
  bridge->addAction(SdkAction::JumpAction(
      [](const std::string&, const std::string& s, int32_t i) {
        return std::optional<bool>(s == "page" && i == 2);
      }));
  bridge->addAction(SdkAction::GetIntAction(
      [](const std::string&, int32_t i, const std::string&) { return std::optional<int32_t>(i * 10); }));
  bridge->addAction(SdkAction::GetStringAction(
      [](const std::string& k, int32_t, const std::string& s) {
        // The escaped bytes are the UTF-8 form of one check mark, so the comparison also shows
        // that text outside ASCII survives the trip to a Java string and back.
        return std::optional<std::string>(k + ":" + s + ":\xE2\x9C\x93");
      }));
  // 1 << 42 needs more than 32 bits; cut down to an int anywhere on the way it would come back as
  // 0.
  bridge->addAction(SdkAction::GetLongAction(
      [](const std::string&, int32_t, const std::string&) { return std::optional<int64_t>(int64_t{1} << 42); }));
  bridge->addAction(SdkAction::GetFloatAction(
      [](const std::string&, int32_t, const std::string&) { return std::optional<float>(0.25f); }));
  // The listener for a double question answers with a float. 0.1f widened is about 0.100000001490,
  // so comparing the result with the double 0.1 would fail.
  bridge->addAction(SdkAction::GetDoubleAction(
      [](const std::string&, int32_t, const std::string&) { return std::optional<float>(0.1f); }));
  EXPECT_EQ(UnboxBool(CallGame("jumpAsked", {S("j"), S("page"), I(2)})), true);
  EXPECT_EQ(UnboxInt(CallGame("getIntAsked", {S("n"), I(4), S("")})), 40);
  EXPECT_EQ(UnboxString(CallGame("getStringAsked", {S("k"), I(0), S("v")})), "k:v:\xE2\x9C\x93");
  EXPECT_EQ(UnboxLong(CallGame("getLongAsked", {S("l"), I(0), S("")})), int64_t{1} << 42);
  EXPECT_EQ(UnboxFloat(CallGame("getFloatAsked", {S("f"), I(0), S("")})), 0.25f);
  // A single-precision answer widened to double.
  EXPECT_EQ(UnboxDouble(CallGame("getDoubleAsked", {S("d"), I(0), S("")})),
            static_cast<double>(0.1f));
  EXPECT_TRUE(log.Contains("VUvuvur:Called[getInt]:n--n,4,=>40")) << Logged();
}

TEST_F(AndroidCallTest, GetObjectAnswersBoxesTextsAndJavaObjects) {
  const JavaObject list = AndroidJavaClass("java.util.ArrayList").New();
  // The return type is spelled out because the branches yield different types, and a lambda cannot
  // deduce one from them.
  bridge->addAction(SdkAction::GetObjectAction(
      [&](const std::string& k, int32_t, const std::string&) -> SdkObject {
        if (k == "int") return int32_t{5};
        if (k == "text") return std::string("t");
        if (k == "java") return list;
        if (k == "cpp") return std::vector<int>{1};  // no Java form
        return {};
      }));
  EXPECT_EQ(CallGame("getObjectAsked", {S("int"), I(0), S("")}).ClassName(), "java.lang.Integer");
  EXPECT_EQ(UnboxString(CallGame("getObjectAsked", {S("text"), I(0), S("")})), "t");
  EXPECT_TRUE(CallGame("getObjectAsked", {S("java"), I(0), S("")}).SameAs(list));
  // A value that cannot be expressed in Java gives null, just as the empty answer does in the next
  // check, so the Java caller cannot tell the two apart.
  EXPECT_TRUE(CallGame("getObjectAsked", {S("cpp"), I(0), S("")}).IsNull());
  EXPECT_TRUE(CallGame("getObjectAsked", {S("none"), I(0), S("")}).IsNull());
}

// No listener is added, so what comes back is the fallback of each question: false, zero, empty
// text or, for an object, null.
TEST_F(AndroidCallTest, WithoutListenersEveryQuestionAnswersItsDefault) {
  EXPECT_EQ(UnboxBool(CallGame("isAsked", {S("q"), I(0), S("")})), false);
  EXPECT_EQ(UnboxBool(CallGame("jumpAsked", {S("q"), S(""), I(0)})), false);
  EXPECT_EQ(UnboxInt(CallGame("getIntAsked", {S("q"), I(0), S("")})), 0);
  EXPECT_EQ(UnboxString(CallGame("getStringAsked", {S("q"), I(0), S("")})), "");
  EXPECT_EQ(UnboxLong(CallGame("getLongAsked", {S("q"), I(0), S("")})), 0);
  EXPECT_EQ(UnboxFloat(CallGame("getFloatAsked", {S("q"), I(0), S("")})), 0.0f);
  EXPECT_EQ(UnboxDouble(CallGame("getDoubleAsked", {S("q"), I(0), S("")})), 0.0);
  EXPECT_TRUE(CallGame("getObjectAsked", {S("q"), I(0), S("")}).IsNull());
}

// Arguments are unboxed before any listener runs, so one bad argument cancels the whole call. The
// log line lists the arguments as text, followed by the reason.
TEST_F(AndroidCallTest, AnArgumentThatCannotBeUnboxedIsLoggedAndReachesNoListener) {
  int heard = 0;
  bridge->addAction(SdkAction::OnAction(
      [&](const std::string&, int32_t, const std::string&) { ++heard; }));
  CallGame("onEvent", {S("ad_onAdShow"), S("three"), S("")});
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(log.Contains("VUvuvur:AndroidCall.On(ad_onAdShow,three,) parameter is invalid :"))
      << Logged();
  EXPECT_TRUE(log.Contains("not a java.lang.Integer")) << Logged();
  // Cleared between the calls so that the next match can only come from the call after it.
  log.Clear();
  // Null is invalid for a number, whereas a null text is read as empty. The question still answers
  // its default of 0, and the log shows the null as nothing between two commas.
  EXPECT_EQ(UnboxInt(CallGame("getIntAsked", {S("n"), JavaObject{}, S("")})), 0);
  EXPECT_TRUE(log.Contains("AndroidCall.GetInt(n,,) parameter is invalid :")) << Logged();
  log.Clear();
  // Here the bool is the bad argument: "yes" is a Java string, and text is not converted to a
  // truth value.
  CallGame("doEvent", {S("d"), I(1), S("yes"), S("")});
  EXPECT_TRUE(log.Contains("AndroidCall.Do(d,1,yes,) parameter is invalid :")) << Logged();
}

TEST_F(AndroidCallTest, AnEmptyKeyAnswersTheDefaultWithoutALogLine) {
  int heard = 0;
  bridge->addAction(SdkAction::OnAction(
      [&](const std::string&, int32_t, const std::string&) { ++heard; }));
  // The final check wants no lines at all, so whatever the set-up logged has to go first.
  log.Clear();
  CallGame("onEvent", {S(""), I(1), S("")});
  // A null key is treated like an empty one.
  CallGame("onEvent", {JavaObject{}, I(1), S("")});
  EXPECT_EQ(UnboxBool(CallGame("isAsked", {S(""), I(1), S("")})), false);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(log.Lines().empty()) << Logged();
}

TEST_F(AndroidCallTest, MethodNamesMatchIgnoringCase) {
  // The description says "ONEVENT"; the interface method is onEvent: the Java call above reached
  // the handler. Calling the entry point directly with other letter cases does too.
  int heard = 0;
  bridge->addAction(SdkAction::OnAction(
      [&](const std::string&, int32_t, const std::string&) { ++heard; }));
  // Invoke reports through this flag whether it knew the method name. It is not reset between the
  // calls, so for "OnEvent" the proof is the listener count, not the flag.
  bool handled = false;
  bridge->call->Invoke("onevent", {S("k"), I(0), S("")}, handled);
  EXPECT_TRUE(handled);
  bridge->call->Invoke("OnEvent", {S("k"), I(0), S("")}, handled);
  EXPECT_EQ(heard, 2);
  bridge->call->Invoke("", {}, handled);
  EXPECT_TRUE(handled);  // an empty name answers null
  // The flag is still true from the call before, so reading false afterwards shows that Invoke
  // writes it for unknown names too.
  bridge->call->Invoke("somethingElse", {}, handled);
  EXPECT_FALSE(handled);
}

TEST_F(AndroidCallTest, MethodsTheDescriptionDoesNotNameGetTheUsualProxyHandling) {
  // The exception is raised in Java and comes back as a JavaException. ADD_FAILURE covers the
  // other outcome, where the call returns normally and the catch block would be skipped.
  try {
    CallGame("notDescribed", {});
    ADD_FAILURE() << "an undescribed method was answered";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("UnsupportedOperationException"), std::string::npos)
        << e.what();
  }
  const JavaObject proxy = bridge->call->ProxyObject();
  // rfind with start position 0 can only match at the beginning, so this is a "starts with" test.
  // What follows the @ is left open.
  EXPECT_EQ(proxy.ToString().rfind("NativeProxy<bramblewatch.standin.ILane>@", 0), 0u);
  EXPECT_TRUE(AndroidJavaObject(proxy).Call<bool>("equals", proxy));
}

// The error crosses the border twice: the C++ exception becomes a Java RuntimeException with the
// same message, and that returns to CallGame as a JavaException. A bad argument, in contrast, is
// only logged.
TEST_F(AndroidCallTest, AListenerErrorReachesTheNativeCallerAsAJavaException) {
  bridge->addAction(SdkAction::OnAction([](const std::string&, int32_t, const std::string&) {
    throw std::runtime_error("listener broke");
  }));
  try {
    CallGame("onEvent", {S("k"), I(0), S("")});
    ADD_FAILURE() << "the error was swallowed";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("java.lang.RuntimeException: listener broke"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(AndroidCallTest, RemovedListenersHearNothing) {
  int heard = 0;
  // Kept in a variable because removal looks for an entry equal to the one added. Added twice and
  // removed once, it leaves one entry, so a single event raises the count to 1.
  SdkAction::OnAction listener = [&](const std::string&, int32_t, const std::string&) { ++heard; };
  bridge->addAction(listener);
  bridge->addAction(listener);
  bridge->removeAction(listener);
  CallGame("onEvent", {S("k"), I(0), S("")});
  EXPECT_EQ(heard, 1);  // only the first equal entry went
}

}  // namespace
}  // namespace jni_test
