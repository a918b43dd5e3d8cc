// The type descriptions: every kind of entry reached through the description alone, as
// content loading and the driver reach them.
#include <gtest/gtest.h>

#include <string>

#include "engine/component.h"
#include "engine/reflect.h"

namespace {

// Plain data a component takes in as a second base: it sits after the component's own
// parts, so reaching its fields from the component's address needs the compiler's offset.
struct TypeInfoTestStats {
  int32_t armour = 3;
  std::string title = "none";
};

class TypeInfoTestUnit : public engine::Component, public TypeInfoTestStats {
  BW_COMPONENT(TypeInfoTestUnit, ::engine::Component)
 public:
  float speed = 1.0f;
  int32_t lastRow = -1;
  int32_t pokes = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("speed", &TypeInfoTestUnit::speed);
    // The member pointer belongs to the second base, not to the component, so the builder has to
    // convert the address before using it.
    b.Field("armour", &TypeInfoTestStats::armour);
    b.Field("title", &TypeInfoTestStats::title);
    // A computed value with no setter: 6 for the default armour of 3.
    b.Property("doubled", [](const TypeInfoTestUnit& u) { return u.armour * 2; });
    b.Method("Scale", &TypeInfoTestUnit::Scale);
    b.Method("Label", &TypeInfoTestUnit::Label);
    b.Method("Poke", &TypeInfoTestUnit::Poke);
    b.Message("SetRow", &TypeInfoTestUnit::SetRow);
    b.Message("Nudge", &TypeInfoTestUnit::Nudge);
  }
  // Changes speed and returns the new value, so repeated calls build on each other.
  float Scale(float by, int32_t times) { return speed *= by * static_cast<float>(times); }
  std::string Label(const std::string& prefix) const { return prefix + title; }
  void Poke() { ++pokes; }
  void SetRow(int32_t row) { lastRow = row; }
  // Takes no argument and shares its counter with Poke.
  void Nudge() { ++pokes; }
};

class TypeInfoTestScout : public TypeInfoTestUnit {
  BW_COMPONENT(TypeInfoTestScout, TypeInfoTestUnit)
 public:
  bool hidden = false;
  template <class B>
  static void Describe(B& b) {
    TypeInfoTestUnit::Describe(b);
    b.Field("hidden", &TypeInfoTestScout::hidden);
  }
};

TEST(TypeInfo, FieldsOfASecondBaseReadAndWriteThatBase) {
  TypeInfoTestScout scout;
  const engine::TypeInfo& info = scout.GetTypeInfo();
  // The description works on untyped pointers, so the address has to come from Self of the same
  // TypeInfo; a pointer to another base could be off by that base's offset.
  void* self = info.Self(scout);
  engine::IdResolver refs;
  info.SetFrom(self, {{"armour", 7}, {"title", "ranger"}, {"speed", 2.5}, {"hidden", true}}, refs);
  EXPECT_EQ(scout.armour, 7);
  EXPECT_EQ(scout.title, "ranger");
  EXPECT_EQ(scout.speed, 2.5f);
  EXPECT_TRUE(scout.hidden);
  // The full dump includes the computed "doubled", 7 * 2 = 14, along with the inherited entries.
  // Such a dump can't be fed back to SetFrom whole, because writing "doubled" throws.
  EXPECT_EQ(info.GetAll(self),
            (engine::json{{"speed", 2.5}, {"armour", 7}, {"title", "ranger"}, {"doubled", 14}, {"hidden", true}}));
}

TEST(TypeInfo, AComputedFieldIsReadOnly) {
  TypeInfoTestUnit unit;
  const engine::TypeInfo& info = unit.GetTypeInfo();
  const engine::FieldInfo* f = info.FindField("doubled");
  ASSERT_NE(f, nullptr);
  // An empty setter is what marks an entry as read-only; SetFrom answers an attempt to write it
  // with a FieldError.
  EXPECT_FALSE(f->set);
  EXPECT_EQ(f->get(info.Self(unit)), 6);
  engine::IdResolver refs;
  EXPECT_THROW(info.SetFrom(info.Self(unit), {{"doubled", 1}}, refs), engine::FieldError);
  EXPECT_TRUE(info.FindField("speed")->set);
}

TEST(TypeInfo, OperationsDecodeTheirArgumentsAndEncodeTheirResult) {
  TypeInfoTestScout scout;
  scout.title = "pathfinder";
  const engine::TypeInfo& info = scout.GetTypeInfo();
  void* self = info.Self(scout);
  engine::IdResolver refs;
  struct Case {
    const char* method;
    engine::json args;
    engine::json result;
  };
  // Scale gives 1 * 2 * 3 = 6 from the default speed. Poke returns nothing, which is encoded as
  // null.
  for (const Case& c : {Case{"Scale", {2.0, 3}, 6.0}, Case{"Label", {"the "}, "the pathfinder"},
                        Case{"Poke", engine::json::array(), nullptr}}) {
    const engine::MethodInfo* m = info.FindMethod(c.method);
    ASSERT_NE(m, nullptr) << c.method;
    EXPECT_EQ(m->arity, c.args.size()) << c.method;
    EXPECT_EQ(m->call(self, c.args, refs), c.result) << c.method;
  }
  EXPECT_EQ(scout.pokes, 1);
  // Too few arguments, then one of the wrong type. Both must throw before the method runs, which
  // the unchanged speed of 6 confirms at the end.
  EXPECT_THROW(info.FindMethod("Scale")->call(self, {2.0}, refs), engine::FieldError);
  EXPECT_THROW(info.FindMethod("Scale")->call(self, engine::json::array({"two", 3}), refs), engine::FieldError);
  EXPECT_EQ(scout.speed, 6.0f);
}

TEST(TypeInfo, MessagesReachTheHandlerWithAndWithoutTheArgument) {
  TypeInfoTestScout scout;
  const engine::TypeInfo& info = scout.GetTypeInfo();
  info.FindMessage("SetRow")->invoke(scout, 4);
  // The sender can't know whether a handler takes an argument, so the surplus 9 is simply dropped.
  info.FindMessage("Nudge")->invoke(scout, 9);
  EXPECT_EQ(scout.lastRow, 4);
  EXPECT_EQ(scout.pokes, 1);
  EXPECT_EQ(info.FindMessage("Unknown"), nullptr);
  // IsA matches base types by name, not just the type itself.
  EXPECT_TRUE(info.IsA("TypeInfoTestUnit"));
  EXPECT_TRUE(info.IsComponent());
  // The cast shows that Create builds the derived type and not merely its described base.
  EXPECT_NE(dynamic_cast<TypeInfoTestScout*>(info.Create().get()), nullptr);
}

}  // namespace
