#include "engine/bone_follower.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render_geometry.h"

namespace engine {

SkeletonAnimation* BoneFollower::Target() const {
  if (SkeletonAnimation* s = skeleton.Get()) return s;
  GameObject* parent = gameObject()->parent();
  return parent ? parent->GetComponentInParent<SkeletonAnimation>() : nullptr;
}

void BoneFollower::WarnOnce(const std::string& text) {
  if (warned_.insert(text).second)
    Debug::LogWarning("BoneFollower on \"" + gameObject()->Path() + "\": " + text);
}

bool BoneFollower::Follow() {
  SkeletonAnimation* figure = Target();
  if (!figure) {
    WarnOnce("no figure to follow");
    return false;
  }
  GameObject* self = gameObject();
  for (const GameObject* o = figure->gameObject(); o; o = o->parent())
    if (o == self) {
      WarnOnce("the figure is on this object or below it");
      return false;
    }
  const Skeleton& rig = figure->skeleton();
  if (foundFigure_ != rig.figurePtr() || foundName_ != boneName) {
    foundFigure_ = rig.figurePtr();
    foundName_ = boneName;
    foundBone_ = rig.figure().FindBone(boneName);
  }
  if (foundBone_ < 0) {
    WarnOnce("figure \"" + figure->figure + "\" has no bone \"" + boneName + "\"");
    return false;
  }
  // The bone's frame expressed in this object's parent space, so any mirroring or scaling
  // between the figure and this object is taken into account. BoneWorld works out only this
  // bone's chain of a pose not read yet (BoneWorldMatrix's product, the same numbers).
  const Affine2 figureWorld = WorldMatrix(*figure->gameObject());
  const Affine2 world = figureWorld * rig.BoneWorld(foundBone_);
  // A weapon part is mostly a child of the figure's own object: its parent's matrix is the
  // one just made.
  GameObject* parent = self->parent();
  const Affine2 local =
      parent ? (parent == figure->gameObject() ? figureWorld : WorldMatrix(*parent)).Inverse() *
                   world
             : world;
  self->localPosition.x = local.tx;
  self->localPosition.y = local.ty;
  if (followRotation)
    self->localRotation = std::atan2(local.b, local.a) * 180.0f / std::numbers::pi_v<float>;
  return true;
}

void BoneFollower::LateUpdate() {
  Follow();
}

}  // namespace engine
