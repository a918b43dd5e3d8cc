/*
 * Checks the bridge that carries SDK commands over JNI into a Java object. The activity supplies a
 * JSON description naming the class, its instance field and its methods; connecting looks these up
 * and hands over a callback object, or gives a null bridge if any of it cannot be followed. The
 * Java class behind StandIn() records each call as text joined by bars and gives back answers set
 * beforehand by key, so tests compare LastCall and the converted results. The last test runs the
 * whole way from the Sdk facade through Mgr to Java.
 */
#include "sdk/android/android_bridge.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "jni_fixture.h"
#include "sdk/bridge/mgr.h"
#include "sdk/bridge/sdk_const.h"
#include "sdk/sdk.h"
#include "sdk/sdk_ab.h"

namespace jni_test {
namespace {

using sdk::android::AndroidBridge;
using sdk::android::AndroidCall;
using sdk::android::Box;
using sdk::android::JavaObject;
using sdk::bridge::SdkConst;
using sdk::bridge::SdkObject;

using AndroidBridgeTest = JniTest;

TEST_F(AndroidBridgeTest, ConnectingHandsTheCallbackObjectToTheNativeSideAsSetGame) {
  // The fixture already has a bridge of its own, so old records are cleared to make the last call
  // belong to the new connection.
  StandIn().CallStatic<void>("reset");
  auto second = AndroidBridge::Create();
  ASSERT_NE(second, nullptr);
  // The name of a dynamic proxy class depends on the JDK, so either prefix is accepted; rfind with
  // position 0 tests how the text starts.
  EXPECT_EQ(LastCall().rfind("set|game|0|false||com.sun.proxy.", 0) == 0 ||
                LastCall().rfind("set|game|0|false||jdk.proxy", 0) == 0,
            true)
      << LastCall();
  // Compares object identity: Java must hold the very proxy that belongs to this bridge, not
  // another one of the same class.
  EXPECT_TRUE(StandIn().CallStatic<JavaObject>("lane").SameAs(second->call->ProxyObject()));
  EXPECT_EQ(AndroidCall::Get(), second->call);
}

TEST_F(AndroidBridgeTest, EveryOperationReachesTheDescribedJavaMethodWithItsArguments) {
  // Answers are stored by key and not by operation, so this one true serves both Is and Jump.
  StandIn().CallStatic<void>("answer", std::string("k"), Box(true));
  bridge->On("k", 3, "s");
  EXPECT_EQ(LastCall(), "on|k|3|s");
  bridge->Do("k", 4, true, "s");
  EXPECT_EQ(LastCall(), "do|k|4|true|s");
  EXPECT_TRUE(bridge->Is("k", 5, "s"));
  EXPECT_EQ(LastCall(), "is|k|5|s");
  // Jump takes its text before its number, the other way round from the other operations.
  EXPECT_TRUE(bridge->Jump("k", "page", 6));
  EXPECT_EQ(LastCall(), "jump|k|page|6");
  // An empty SdkObject arrives in Java as null.
  bridge->Set("k", 7, false, "s", SdkObject{});
  EXPECT_EQ(LastCall(), "set|k|7|false|s|null");
}

TEST_F(AndroidBridgeTest, GettersAnswerWithEveryResultType) {
  const AndroidJavaClass& s = StandIn();
  s.CallStatic<void>("answer", std::string("i"), Box(int32_t{42}));
  // Holds a two-byte and a four-byte UTF-8 character. JNI's modified UTF-8 writes the latter as
  // two surrogates, so passing the bytes straight through would not bring it back unchanged.
  s.CallStatic<void>("answer", std::string("t"), Box(std::string("h\xC3\xA9llo \xF0\x9F\x8C\xB1")));
  // Needs more than 32 bits; cut down to an int it would become 0.
  s.CallStatic<void>("answer", std::string("l"), Box(int64_t{1} << 40));
  s.CallStatic<void>("answer", std::string("f"), Box(2.5f));
  s.CallStatic<void>("answer", std::string("d"), Box(0.1));
  s.CallStatic<void>("answer", std::string("o"), Box(int32_t{9}));
  EXPECT_EQ(bridge->GetInt("i", 1, "x"), 42);
  EXPECT_EQ(LastCall(), "getInt|i|1|x");
  EXPECT_EQ(bridge->GetString("t", 0, ""), "h\xC3\xA9llo \xF0\x9F\x8C\xB1");
  EXPECT_EQ(bridge->GetLong("l", 0, ""), int64_t{1} << 40);
  EXPECT_EQ(bridge->GetFloat("f", 0, ""), 2.5f);
  // 0.1 has no exact binary form, so a detour through float would change it and fail this
  // comparison.
  EXPECT_EQ(bridge->GetDouble("d", 0, ""), 0.1);
  SdkObject o = bridge->GetObject("o", 0, "");
  ASSERT_TRUE(o.has_value());
  // Objects come back as a JavaObject inside the any; a cast to another type would throw.
  EXPECT_EQ(std::any_cast<JavaObject>(o).ClassName(), "java.lang.Integer");
  EXPECT_EQ(std::any_cast<JavaObject>(o).ToString(), "9");
}

TEST_F(AndroidBridgeTest, GettersWithoutAValueAnswerTheNativeSidesNothing) {
  EXPECT_EQ(bridge->GetString("none", 0, ""), "");  // Java null
  EXPECT_FALSE(bridge->GetObject("none", 0, "").has_value());
  EXPECT_EQ(bridge->GetInt("none", 0, ""), -1);
}

TEST_F(AndroidBridgeTest, SetBoxesItsObjectInTheMatchingJavaClass) {
  struct Case {
    SdkObject value;
    std::string expected;
  };
  // The exact C++ type held in the any picks the Java class, so every value is built with its type
  // spelled out.
  const std::vector<Case> cases = {
      {SdkObject(int32_t{5}), "java.lang.Integer:5"},
      {SdkObject(std::string("x")), "java.lang.String:x"},
      {SdkObject(int64_t{1234567890123}), "java.lang.Long:1234567890123"},
      {SdkObject(1.5f), "java.lang.Float:1.5"},
      {SdkObject(2.25), "java.lang.Double:2.25"},
      {SdkObject(true), "java.lang.Boolean:true"},
      {SdkObject{}, "null"},
  };
  for (const Case& c : cases) {
    bridge->Set("obj", 0, false, "", c.value);
    EXPECT_EQ(StandIn().CallStatic<std::string>("lastObject"), c.expected);
  }
  // The callback object goes as itself, and so does any Java object.
  bridge->Set("obj", 0, false, "", SdkObject(bridge->call));
  EXPECT_TRUE(StandIn().CallStatic<JavaObject>("lane").SameAs(bridge->call->ProxyObject()));
  const JavaObject list = AndroidJavaClass("java.util.ArrayList").New();
  bridge->Set("obj", 0, false, "", SdkObject(list));
  EXPECT_EQ(StandIn().CallStatic<std::string>("lastObject"), "java.util.ArrayList:[]");
}

TEST_F(AndroidBridgeTest, AJavaExceptionInsideACallIsLoggedAndAnswersTheNoAnswerValue) {
  struct Case {
    const char* op;
    std::function<bool()> answersNothing;
  };
  AndroidBridge& b = *bridge;
  // Each key is throw followed by the operation's name, and the expected log lines are built from
  // op in the same way, so the two must agree. Operations without a result return true here and
  // are judged by the log alone.
  const std::vector<Case> cases = {
      {"On", [&] { b.On("throwOn", 0, ""); return true; }},
      {"Do", [&] { b.Do("throwDo", 0, false, ""); return true; }},
      {"Is", [&] { return b.Is("throwIs", 0, "") == false; }},
      {"Jump", [&] { return b.Jump("throwJump", "", 0) == false; }},
      {"Set", [&] { b.Set("throwSet", 0, false, "", {}); return true; }},
      {"GetInt", [&] { return b.GetInt("throwGetInt", 0, "") == SdkConst::DEFAULT_INT; }},
      {"GetString", [&] { return b.GetString("throwGetString", 0, "").empty(); }},
      {"GetLong", [&] { return b.GetLong("throwGetLong", 0, "") == SdkConst::DEFAULT_LONG; }},
      {"GetFloat", [&] { return b.GetFloat("throwGetFloat", 0, "") == SdkConst::DEFAULT_FLOAT; }},
      {"GetDouble",
       [&] { return b.GetDouble("throwGetDouble", 0, "") == SdkConst::DEFAULT_DOUBLE; }},
      {"GetObject", [&] { return !b.GetObject("throwGetObject", 0, "").has_value(); }},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that a line from an earlier one cannot satisfy the checks.
    log.Clear();
    EXPECT_TRUE(c.answersNothing()) << c.op;
    const std::string line = std::string("VUvuvur:AndroidBridge.") + c.op + "(throw" + c.op +
                             ") failed: ";
    EXPECT_TRUE(log.Contains(line)) << c.op << "\n" << Logged();
    EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: stand-in refuses throw" +
                             std::string(c.op)))
        << Logged();
  }
  // The JVM is left clean: the next call works.
  bridge->On("after", 1, "");
  EXPECT_EQ(LastCall(), "on|after|1|");
}

TEST_F(AndroidBridgeTest, ASelfDescriptionThatCannotBeFollowedFailsTheConnection) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"missing class", [](nlohmann::json& d) { d["bridge"]["clazz"] = "no.such.Bridge"; },
       "no.such.Bridge"},
      {"missing field", [](nlohmann::json& d) { d["bridge"]["instance"] = "NOPE"; }, "NOPE"},
      {"missing method", [](nlohmann::json& d) { d["bridge"]["getInt"] = "noSuchGetter"; },
       "noSuchGetter"},
      {"member left out", [](nlohmann::json& d) { d["bridge"].erase("getObject"); },
       "\"bridge\".\"getObject\""},
      {"no ILane", [](nlohmann::json& d) { d.erase("ILane"); }, "\"ILane\".\"clazz\""},
      {"missing interface", [](nlohmann::json& d) { d["ILane"]["clazz"] = "no.such.Lane"; },
       "no.such.Lane"},
  };
  for (const Case& c : cases) {
    // Every case changes a fresh copy, so just one part is wrong at a time.
    nlohmann::json d = Description();
    c.change(d);
    SetActivity(d.dump());
    log.Clear();
    EXPECT_EQ(AndroidBridge::Create(), nullptr) << c.what;
    EXPECT_TRUE(log.Contains("VUvuvur:AndroidBridge: cannot connect to the native SDK: "))
        << c.what;
    // The log must also name the part that could not be found, since the null bridge alone does
    // not tell the cases apart.
    EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << Logged();
  }
}

TEST_F(AndroidBridgeTest, AnActivityThatIsNotAJsonObjectFailsTheConnection) {
  for (const std::optional<std::string>& text :
       {std::optional<std::string>{}, std::optional<std::string>("not json"),
        std::optional<std::string>("[1,2]")}) {
    // Covers a Java null, text that does not parse, and valid JSON that is an array instead of an
    // object.
    SetActivity(text);
    EXPECT_EQ(AndroidBridge::Create(), nullptr);
  }
  SetActivity(std::nullopt);
  // Reading the description throws; it is Create that turns a failure into a null bridge.
  EXPECT_THROW(sdk::android::AndroidClass::build(), std::exception);
  EXPECT_EQ(sdk::android::AndroidClass::_jsonString, "null");
  log.Clear();
  sdk::android::AndroidClass::Log();
  EXPECT_TRUE(log.Contains("VUvuvur:clazz: null"));
}

TEST_F(AndroidBridgeTest, TheSelfDescriptionIsReadIntoItsFields) {
  using C = sdk::android::AndroidClass;
  // These fields are static, so they hold the description read last, whichever bridge asked for
  // it.
  EXPECT_EQ(C::_BridgeClass, "bramblewatch.standin.NativeSdk");
  EXPECT_EQ(C::_BridgeInstance, "INSTANCE");
  EXPECT_EQ(C::_BridgeDoMethod, "doCommand");
  EXPECT_EQ(C::_ILaneClass, "bramblewatch.standin.ILane");
  EXPECT_EQ(C::_ILaneOnMethod, "ONEVENT");
  EXPECT_EQ(C::_ILaneGetObjectMethod, "getObjectAsked");
  log.Clear();
  C::Log();
  // ILane comes first because sorted keys put capitals before small letters.
  EXPECT_TRUE(log.Contains("VUvuvur:clazz: {\"ILane\""));
}

TEST_F(AndroidBridgeTest, TheFacadeTalksToTheNativeSdkThroughTheDispatcher) {
  // Clears the earlier choice so that the first install can succeed; once a bridge is chosen, a
  // second install is refused.
  sdk::bridge::Mgr::ResetForTests();
  ASSERT_TRUE(sdk::android::InstallAndroidBridge());
  EXPECT_FALSE(sdk::android::InstallAndroidBridge());  // chosen once
  StandIn().CallStatic<void>("reset");
  StandIn().CallStatic<void>("answer", std::string("appName"), Box(std::string("Bramblewatch")));
  EXPECT_EQ(sdk::Sdk::GetAppName(), "Bramblewatch");
  EXPECT_TRUE(log.Contains("VUvuvur:[GetString]--appName--0--=>Bramblewatch"));
  sdk::Sdk::OnGameEnter();
  EXPECT_EQ(LastCall(), "on|gameEnter|0|");
  // Start-up over the Android bridge: the self-description is logged, GameInit sent last.
  log.Clear();
  sdk::Sdk::OnGameInit();
  EXPECT_TRUE(log.Contains("VUvuvur:clazz: {\"ILane\"")) << Logged();
  EXPECT_TRUE(log.Contains("VUvuvur:AndroidBridge--Version:SDK_18.1.0")) << Logged();
  // Being the last call, it shows that nothing else was sent to Java after it during start-up.
  EXPECT_EQ(LastCall(), "on|GameInit|0|");
  sdk::SdkAb::ResetForTests();
  sdk::Sdk::SetPlatformLog(nullptr);
  EXPECT_FALSE(sdk::Sdk::IsEmptyPackage());
  // Drops the Java-backed choice so that it does not carry over into a later test.
  sdk::bridge::Mgr::ResetForTests();
}

}  // namespace
}  // namespace jni_test
