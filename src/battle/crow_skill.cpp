#include "battle/crow_skill.h"

#include <algorithm>
#include <string>

#include "battle/game_data.h"
#include "battle/prefs_keys.h"
#include "battle/skill_item.h"
#include "engine/content.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace battle {

namespace {

// Every slot rests for this long after a use, whatever the item.
constexpr float kSlotReload = 5;

// The reveal: a short beat before the bar, then one slot after another.
constexpr double kRevealDelay = 0.2;
constexpr double kBarToFirstSlot = 0.5;
constexpr double kBetweenSlots = 0.3;

SkillItem* SlotAt(const std::vector<engine::Handle<engine::GameObject>>& slots, size_t i) {
  engine::GameObject* o = slots[i].Get();
  return o ? o->GetComponent<SkillItem>() : nullptr;
}

// The box around the first `count` slots in their parent's space (x, y the bottom-left), or
// none when one of them is missing, has no UIRect or hangs under another parent.
std::optional<engine::Rect> SlotsBox(const std::vector<engine::Handle<engine::GameObject>>& slots,
                                     size_t count, const engine::GameObject* parent) {
  if (count == 0 || count > slots.size()) return std::nullopt;
  float left = 0, bottom = 0, right = 0, top = 0;
  for (size_t i = 0; i < count; ++i) {
    const engine::GameObject* o = slots[i].Get();
    if (!o || o->parent() != parent || !o->GetComponent<engine::UIRect>()) return std::nullopt;
    const engine::Rect r = engine::UIRect::RectOf(*o);
    const float x0 = o->localPosition.x + r.x, y0 = o->localPosition.y + r.y;
    if (i == 0) {
      left = x0, bottom = y0, right = x0 + r.w, top = y0 + r.h;
    } else {
      left = std::min(left, x0), bottom = std::min(bottom, y0);
      right = std::max(right, x0 + r.w), top = std::max(top, y0 + r.h);
    }
  }
  return engine::Rect{left, bottom, right - left, top - bottom};
}

}  // namespace

void CrowSkill::Init(const std::vector<int32_t>& ids) {
  skillId = ids;
  try {
    ItemsData = &GameData::Shop();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(std::string("CrowSkill: no shop table: ") + e.what());
    ItemsData = nullptr;
  }
  for (auto& slot : SkillOj)
    if (slot) slot->SetActive(false);
  if (ids.size() > SkillOj.size())
    engine::Debug::LogError("CrowSkill: " + std::to_string(ids.size()) + " items chosen but only " +
                            std::to_string(SkillOj.size()) + " slots");
  if (!ItemsData) return;

  const auto& table = ItemsData->itemsShop;
  for (size_t p = 0; p < ids.size() && p < SkillOj.size(); ++p) {
    SkillItem* item = SlotAt(SkillOj, p);
    const int32_t k = ids[p];
    if (!item) {
      engine::Debug::LogError("CrowSkill: slot " + std::to_string(p) + " has no SkillItem");
      continue;
    }
    if (k < 0 || static_cast<size_t>(k) >= table.size()) {
      engine::Debug::LogError("CrowSkill: no shop item " + std::to_string(k));
      continue;
    }
    const ItemShop& record = table[static_cast<size_t>(k)];
    item->id = record.id;
    item->sprite = record.icon;
    if (item->icon) item->icon->sprite = record.icon;
    item->txtprice = std::to_string(engine::PlayerPrefs::GetInt(prefs::PlayerItemKey(k), 0));
    if (item->price) item->price->text = item->txtprice;
    item->itemDragPrefab = record.iconDrag;
    item->timeReload = kSlotReload;
  }
  FitBar();
}

void CrowSkill::FitBar() {
  engine::GameObject* figure = bar.Get();
  if (!figure) return;
  auto* rect = figure->GetComponent<engine::UIRect>();
  if (!rect) return;
  if (!barAuthored_) barAuthored_ = BarLayout{rect->size, figure->localPosition};
  const size_t shown = std::min(skillId.size(), SkillOj.size());
  const auto all = SlotsBox(SkillOj, SkillOj.size(), figure->parent());
  const auto some = SlotsBox(SkillOj, shown, figure->parent());
  if (!all || !some) return;  // nothing chosen: the reveal keeps the figure hidden anyway
  // The authored figure frames every slot with some margin; the fitted one frames the chosen
  // slots with the same margin and the same offset from their centre.
  rect->size = {barAuthored_->size.x - all->w + some->w, barAuthored_->size.y - all->h + some->h};
  const float dx = (some->x + some->w / 2) - (all->x + all->w / 2);
  const float dy = (some->y + some->h / 2) - (all->y + all->h / 2);
  figure->localPosition = {barAuthored_->position.x + dx, barAuthored_->position.y + dy,
                           barAuthored_->position.z};
}

void CrowSkill::Show() {
  StartCoroutine(Reveal());
}

void CrowSkill::Hiden() {
  if (bar) bar->SetActive(false);
}

void CrowSkill::DataChangle() {
  for (size_t i = 0; i < SkillOj.size(); ++i) {
    SkillItem* item = SlotAt(SkillOj, i);
    if (!item) continue;
    item->txtprice = std::to_string(engine::PlayerPrefs::GetInt(prefs::PlayerItemKey(item->id), 0));
    if (item->price) item->price->text = item->txtprice;
  }
}

namespace {

// The effect is an area effect that hurts the monsters of one lane: it learns its lane
// through "SetRowOder" and may be authored inactive, so it only starts once it is placed.
void CreateAreaEffect(const engine::TemplateRef& effect, const char* what, float x, float y,
                      int32_t lane) {
  if (effect.empty()) {
    engine::Debug::LogError(std::string("CrowSkill: no ") + what + " template");
    return;
  }
  engine::GameObject* o = engine::Instantiate(effect, engine::Vec3{x, y, 0});
  if (!o) return;
  o->SendMessage("SetRowOder", lane);
  o->SetActive(true);
}

}  // namespace

void CrowSkill::CreateBomb(float x, float y, int32_t lane) {
  CreateAreaEffect(BombPrefab, "bomb", x, y, lane);
}

void CrowSkill::CreateThunder(float x, float y, int32_t lane) {
  CreateAreaEffect(ThunderPrefab, "thunder", x, y, lane);
}

// The plant items act on the plant itself (SkillItem::ApplyItem); these stay as bindable
// no-ops.
void CrowSkill::CreateBuffSeld() {}

void CrowSkill::CreateRingRebon() {}

void CrowSkill::BuffAttack() {}

void CrowSkill::BuffSpeek() {}

engine::Task CrowSkill::Reveal() {
  co_await engine::Wait(kRevealDelay);
  // With no item taken into the battle there is nothing to frame: an empty back panel would
  // only look like a missing picture.
  if (skillId.empty()) co_return;
  if (bar) bar->SetActive(true);
  co_await engine::Wait(kBarToFirstSlot);
  for (size_t i = 0; i < skillId.size(); ++i) {
    co_await engine::Wait(kBetweenSlots);
    if (i < SkillOj.size() && SkillOj[i]) SkillOj[i]->SetActive(true);
  }
}

void CrowSkill::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void CrowSkill::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

}  // namespace battle
