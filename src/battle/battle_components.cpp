/*
 * Hands the battle's component classes to the engine's type registry, one Register call per class.
 * Register is a template working on the class itself, so the header of every class named in the
 * function is included here. The function takes no input and keeps no state of its own; what
 * matters is timing, as it has to run before anything looks these classes up by name. A new
 * component needs both its include and its Register line, because nothing here discovers classes
 * by itself.
 */
#include "battle/battle_components.h"

#include "battle/archer_flower.h"
#include "battle/base_oder.h"
#include "battle/base_plant.h"
#include "battle/bazoka_sprout.h"
#include "battle/bell_dual_gunner.h"
#include "battle/bell_flower.h"
#include "battle/blade_leaf.h"
#include "battle/blue_rose_gunner.h"
#include "battle/body.h"
#include "battle/boss.h"
#include "battle/boss_bo_cap.h"
#include "battle/boss_giao.h"
#include "battle/boss_luoi_hai.h"
#include "battle/boss_mot_mat.h"
#include "battle/boss_phap_su.h"
#include "battle/bow_gun_flower.h"
#include "battle/bullet.h"
#include "battle/bullet_auto_destroy.h"
#include "battle/bullet_base.h"
#include "battle/bullet_move.h"
#include "battle/cannon_soul.h"
#include "battle/cell.h"
#include "battle/crow_skill.h"
#include "battle/def_flower.h"
#include "battle/effect_dame.h"
#include "battle/end_game.h"
#include "battle/finish.h"
#include "battle/game_load_manager.h"
#include "battle/game_manager.h"
#include "battle/game_plant_item.h"
#include "battle/gate_telepot.h"
#include "battle/gift_box.h"
#include "battle/gold_drop.h"
#include "battle/heal_plants.h"
#include "battle/hub_manager.h"
#include "battle/item_drag.h"
#include "battle/item_plant_seleted.h"
#include "battle/magic_item.h"
#include "battle/magic_item_selected.h"
#include "battle/monsters_bar.h"
#include "battle/monter_attack.h"
#include "battle/monter_base.h"
#include "battle/monter_health.h"
#include "battle/movement.h"
#include "battle/plant_item.h"
#include "battle/posion_def_flower.h"
#include "battle/rose_gunner.h"
#include "battle/seld.h"
#include "battle/skill_item.h"
#include "battle/skill_item_drag.h"
#include "battle/sun.h"
#include "battle/sun_shine.h"
#include "battle/weapon.h"
#include "engine/reflect.h"

namespace battle {

void RegisterBattleComponents() {
  // Bosses reach the manager through the static GameManager::instance, not through a lookup on
  // their own object.
  engine::TypeRegistry::Register<GameManager>();
  engine::TypeRegistry::Register<GameLoadManager>();
  engine::TypeRegistry::Register<Cell>();
  engine::TypeRegistry::Register<BaseOder>();
  engine::TypeRegistry::Register<GamePlantItem>();
  engine::TypeRegistry::Register<ItemDrag>();
  engine::TypeRegistry::Register<PlantItem>();
  engine::TypeRegistry::Register<ItemPlantSeleted>();
  engine::TypeRegistry::Register<CrowSkill>();
  engine::TypeRegistry::Register<SkillItem>();
  engine::TypeRegistry::Register<SkillItemDrag>();
  engine::TypeRegistry::Register<MagicItem>();
  engine::TypeRegistry::Register<MagicItemSelected>();
  engine::TypeRegistry::Register<Sun>();
  engine::TypeRegistry::Register<GoldDrop>();
  engine::TypeRegistry::Register<HubManager>();
  engine::TypeRegistry::Register<MonstersBar>();
  engine::TypeRegistry::Register<EndGame>();
  engine::TypeRegistry::Register<Finish>();
  engine::TypeRegistry::Register<GiftBox>();
  // Registering the base does not cover the plants built on it. A plant such as BazokaSprout has
  // its own name and field list, and its Describe calls BasePlant::Describe first to take in the
  // shared fields.
  engine::TypeRegistry::Register<BasePlant>();
  engine::TypeRegistry::Register<ArcherFlower>();
  engine::TypeRegistry::Register<BazokaSprout>();
  engine::TypeRegistry::Register<BellDualGunner>();
  engine::TypeRegistry::Register<BellFlower>();
  engine::TypeRegistry::Register<BladeLeaf>();
  engine::TypeRegistry::Register<BlueRoseGunner>();
  engine::TypeRegistry::Register<BowGunFlower>();
  engine::TypeRegistry::Register<DefFlower>();
  engine::TypeRegistry::Register<RoseGunner>();
  engine::TypeRegistry::Register<PosionDefFlower>();
  engine::TypeRegistry::Register<CannonSoul>();
  engine::TypeRegistry::Register<SunShine>();
  // BladeLeaf asks for this base type on the slash it spawns and writes the damage into it.
  engine::TypeRegistry::Register<BulletBase>();
  engine::TypeRegistry::Register<BulletMove>();
  engine::TypeRegistry::Register<BulletAutoDestroy>();
  engine::TypeRegistry::Register<MonterAttack>();
  engine::TypeRegistry::Register<Bullet>();
  engine::TypeRegistry::Register<EffectDame>();
  engine::TypeRegistry::Register<MonterBase>();
  // Movement and MonterHealth are components in their own right: a boss looks for them on its own
  // object to pass on speed and health, and skips one that is absent.
  engine::TypeRegistry::Register<Movement>();
  engine::TypeRegistry::Register<MonterHealth>();
  engine::TypeRegistry::Register<Body>();
  engine::TypeRegistry::Register<Seld>();
  engine::TypeRegistry::Register<Weapon>();
  // Boss stands ahead of the classes that derive from it, and BossBoCap ahead of BossGiao; keep a
  // base before its subclasses when adding one.
  engine::TypeRegistry::Register<Boss>();
  engine::TypeRegistry::Register<BossMotMat>();
  engine::TypeRegistry::Register<BossBoCap>();
  // BossGiao adds no members to BossBoCap, yet it needs its own entry to be found under its own
  // name.
  engine::TypeRegistry::Register<BossGiao>();
  engine::TypeRegistry::Register<BossPhapSu>();
  engine::TypeRegistry::Register<BossLuoiHai>();
  engine::TypeRegistry::Register<GateTelepot>();
  engine::TypeRegistry::Register<HealPlants>();
}

}  // namespace battle
