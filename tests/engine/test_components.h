/*
 * Test doubles that report what the engine did to them. The life-cycle overrides append a
 * "label:callback" line to one process-wide journal, so the order of calls across several
 * components can be compared as plain strings. Describe exposes fields, a method and a message to
 * the reflection layer. RegisterTestComponents has to run before a test looks these types up by
 * name.
 */
#pragma once
// Small component types the engine tests build worlds from.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"

namespace enginetest {

// Records every life-cycle callback into a shared journal.
class Probe : public engine::Component {
  BW_COMPONENT(Probe, ::engine::Component)
 public:
  // Static, so entries outlive the components and carry over between tests; a test that compares
  // the whole journal must clear it first.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  std::string label = "probe";
  int32_t hits = 0;
  float speed = 1.5f;
  std::vector<int32_t> numbers;
  engine::Handle<engine::GameObject> friendObject;
  engine::TemplateRef spawn;
  // Stays -1 until SetRowOder runs, so a delivered row of 0 can be told from no delivery.
  int32_t lastMessage = -1;

  template <class B>
  static void Describe(B& b) {
    b.Field("label", &Probe::label);
    b.Field("hits", &Probe::hits);
    b.Field("speed", &Probe::speed);
    b.Field("numbers", &Probe::numbers);
    b.Field("friendObject", &Probe::friendObject);
    b.Field("spawn", &Probe::spawn);
    b.Method("Add", &Probe::Add);
    b.Message("SetRowOder", &Probe::SetRowOder);
  }
  int32_t Add(int32_t a, int32_t b) { return a + b; }
  void SetRowOder(int32_t row) { lastMessage = row; }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Counted instead of journalled, so frames don't flood the journal.
  void Update() override { ++updates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0;

 private:
  void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

// A subclass, to check that lookups by base type and inherited fields work.
class ProbeChild : public Probe {
  BW_COMPONENT(ProbeChild, Probe)
 public:
  int32_t extra = 0;
  template <class B>
  static void Describe(B& b) {
    // The base's entries have to be added by hand; without this call the child would describe only
    // "extra".
    Probe::Describe(b);
    b.Field("extra", &ProbeChild::extra);
  }
};

inline void RegisterTestComponents() {
  engine::TypeRegistry::Register<Probe>();
  engine::TypeRegistry::Register<ProbeChild>();
}

}  // namespace enginetest
