#pragma once
// CrowSkill: the battle's magic-item bar, one SkillItem slot per chosen item.

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/data_shop.h"
#include "engine/coroutine.h"
#include "engine/reflect.h"

namespace battle {

class CrowSkill : public ::engine::Component {
  BW_COMPONENT(CrowSkill, ::engine::Component)
 public:
  // One bar per battle; a later duplicate destroys itself.
  static inline engine::Handle<CrowSkill> instance;

  std::vector<engine::Handle<engine::GameObject>> SkillOj;  // the slots, each with a SkillItem
  // The bar's figure (the back panel behind the slots): shown by the reveal only when items
  // were chosen, fitted to their slots, and hidden by Hiden.
  engine::Handle<engine::GameObject> bar;
  engine::TemplateRef BombPrefab;
  engine::TemplateRef ThunderPrefab;
  DataShop* ItemsData = nullptr;  // shared with GameData (not authored)
  std::vector<int32_t> skillId;   // chosen item ids, in slot order

  template <class B>
  static void Describe(B& b) {
    b.Field("SkillOj", &CrowSkill::SkillOj);
    b.Field("bar", &CrowSkill::bar);
    b.Field("BombPrefab", &CrowSkill::BombPrefab);
    b.Field("ThunderPrefab", &CrowSkill::ThunderPrefab);
    b.Field("skillId", &CrowSkill::skillId);
    b.Property("ItemsData",
               [](const CrowSkill& c) { return c.ItemsData ? *c.ItemsData : DataShop{}; });
    b.Method("Init", &CrowSkill::Init);
    b.Method("Show", &CrowSkill::Show);
    b.Method("Hiden", &CrowSkill::Hiden);
    b.Method("DataChangle", &CrowSkill::DataChangle);
    b.Method("CreateBomb", &CrowSkill::CreateBomb);
    b.Method("CreateThunder", &CrowSkill::CreateThunder);
    b.Method("CreateBuffSeld", &CrowSkill::CreateBuffSeld);
    b.Method("CreateRingRebon", &CrowSkill::CreateRingRebon);
    b.Method("BuffAttack", &CrowSkill::BuffAttack);
    b.Method("BuffSpeek", &CrowSkill::BuffSpeek);
  }

  void Init(const std::vector<int32_t>& ids);
  // Starts the reveal: the figure, then one slot after another; nothing with no item chosen.
  void Show();
  void Hiden();
  void DataChangle();
  void CreateBomb(float x, float y, int32_t lane);
  void CreateThunder(float x, float y, int32_t lane);
  void CreateBuffSeld();
  void CreateRingRebon();
  void BuffAttack();
  void BuffSpeek();

  // Sizes and centres the figure over the slots of the chosen items, keeping the margin it was
  // authored with around all the slots. A figure or slot without a UIRect, or a figure that is
  // not the slots' sibling, is left as authored.
  void FitBar();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Reveal();

  void Awake() override;
  void OnDestroy() override;

 private:
  // The figure's authored size and position, taken on the first fit (the fit moves both).
  struct BarLayout {
    engine::Vec2 size;
    engine::Vec3 position;
  };
  std::optional<BarLayout> barAuthored_;
};

}  // namespace battle
