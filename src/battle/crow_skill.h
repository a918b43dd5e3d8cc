#pragma once
// CrowSkill: the battle's magic-item bar, one SkillItem slot per chosen item.

#include <cstdint>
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
  engine::Handle<engine::GameObject>
      bar;  // the bar's figure, shown by the reveal and hidden by Hiden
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
  void Show();
  void Hiden();
  void DataChangle();
  void CreateBomb(float x, float y, int32_t lane);
  void CreateThunder(float x, float y, int32_t lane);
  void CreateBuffSeld();
  void CreateRingRebon();
  void BuffAttack();
  void BuffSpeek();

  // Timed sequences, started with StartCoroutine and owned by this component.
  engine::Task Reveal();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace battle
