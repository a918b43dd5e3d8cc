#pragma once
// Skeletal figures as authored data: a tree of bones with a setup pose, slots that draw an
// attachment (a sprite with an offset) on a bone, and named animations that key the bones
// and slots over time. A figure is immutable once loaded and shared by every instance
// (SkeletonAnimation) that plays it. File: content/figures/**/<name>.json
//
//   {
//     "bones": [                         parents before children; a bone without parent is a root
//       {"name": "root"},
//       {"name": "body", "parent": "root", "x": 0, "y": 0.4, "rotation": 0,
//        "scaleX": 1, "scaleY": 1}
//     ],
//     "slots": [                         listed back to front: this is the draw order
//       {"name": "body", "bone": "body", "attachment": "ball", "color": "#ffffff",
//        "attachments": {"ball": {"sprite": "ball", "x": 0, "y": 0, "rotation": 0,
//                                 "scaleX": 1, "scaleY": 1}}}
//     ],
//     "animations": {
//       "idle": {
//         "duration": 1.2,               seconds; every key lies in [0, duration]
//         "bones": {"body": {
//           "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "y": 0.1, "curve":
//           "Stepped"}], "rotate": [{"time": 0, "angle": 0}], "scale": [{"time": 0, "x": 1, "y":
//           1}]}},
//         "slots": {"body": {
//           "attachment": [{"time": 0.3, "name": "ball"}, {"time": 0.5, "name": null}],
//           "color": [{"time": 0, "color": "#ffffffff"}]}},
//         "events": [{"time": 0.4, "name": "hit", "int": 0, "float": 0, "string": ""}]
//       }
//     }
//   }
//
// Animated values are relative to the setup pose: translate adds to the setup position,
// rotate adds degrees to the setup rotation, scale multiplies the setup scale. A key's
// "curve" shapes the segment towards the next key: "Linear" (default) or "Stepped" (hold).
// Angles interpolate as plain numbers, so 0 to 350 turns 350 degrees, not -10. An
// attachment's "sprite" defaults to the attachment's own name. Unknown keys are errors.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/render_types.h"

namespace engine {

class Sprite;

enum class CurveType { Linear, Stepped };

struct BoneData {
  std::string name;
  int32_t parent = -1;  // index of the parent bone, always lower than this bone's own
  float x = 0;
  float y = 0;
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
};

struct AttachmentData {
  std::string name;
  std::string sprite;
  Affine2 offset;  // from the bone's space to the sprite's
};

struct SlotData {
  std::string name;
  int32_t bone = 0;
  int32_t attachment = -1;  // shown at setup, index into attachments; -1 for none
  Color color;
  std::vector<AttachmentData> attachments;
  // Index of the attachment with this name, or -1.
  int32_t FindAttachment(std::string_view attachmentName) const;
};

enum class BoneProperty { Translate, Rotate, Scale };

// One key of a bone timeline: (x, y) for translate and scale, the angle in x for rotate.
struct BoneKey {
  float time = 0;
  float x = 0;
  float y = 0;
  CurveType curve = CurveType::Linear;
};

struct BoneTimeline {
  int32_t bone = 0;
  BoneProperty property = BoneProperty::Translate;
  std::vector<BoneKey> keys;  // increasing times, at least one
  // The keyed value at a time; before the first key, the first key's value.
  Vec2 Sample(float time) const;
  // The same, starting from the key found last time (`hint`, updated): frames play forward,
  // so the key in force is mostly the one of the frame before. Inline: every pose samples
  // each of its timelines.
  Vec2 Sample(float time, int32_t& hint) const {
    const auto n = static_cast<int32_t>(keys.size());
    int32_t i = hint;
    if (!(i >= -1 && i < n && (i < 0 || keys[static_cast<size_t>(i)].time <= time) &&
          (i + 1 >= n || time < keys[static_cast<size_t>(i) + 1].time)))
      i = hint = KeyIndexAt(time);
    if (i < 0) return {keys.front().x, keys.front().y};
    const BoneKey& k = keys[static_cast<size_t>(i)];
    if (i + 1 >= n || k.curve == CurveType::Stepped) return {k.x, k.y};
    const BoneKey& next = keys[static_cast<size_t>(i) + 1];
    const float t = (time - k.time) / (next.time - k.time);
    return {Lerp(k.x, next.x, t), Lerp(k.y, next.y, t)};
  }
  // Index of the last key at or before `time`, or -1 when time is before the first key.
  int32_t KeyIndexAt(float time) const;
};

struct AttachmentKey {
  float time = 0;
  int32_t attachment = -1;  // index into the slot's attachments; -1 empties the slot
};

struct AttachmentTimeline {
  int32_t slot = 0;
  std::vector<AttachmentKey> keys;
  // The key in force at a time, or nullptr before the first key (the slot is left alone).
  const AttachmentKey* KeyAt(float time) const;
  const AttachmentKey* KeyAt(float time, int32_t& hint) const;
};

struct ColorKey {
  float time = 0;
  Color color;
  CurveType curve = CurveType::Linear;
};

struct ColorTimeline {
  int32_t slot = 0;
  std::vector<ColorKey> keys;
  Color Sample(float time) const;
  Color Sample(float time, int32_t& hint) const;
};

struct FigureEvent {
  std::string name;
  float time = 0;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct FigureAnimation {
  std::string name;
  float duration = 0;  // seconds
  std::vector<BoneTimeline> boneTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;
  std::vector<ColorTimeline> colorTimelines;
  std::vector<FigureEvent> events;  // sorted by time
};

class Figure {
 public:
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // draw order, back to front
  std::vector<FigureAnimation> animations;

  // Loads content/figures/**/<name>.json; throws ContentError naming the file and field.
  static std::shared_ptr<const Figure> Load(std::string_view name);
  // Reads a figure from JSON; `file` is the name errors carry.
  static std::shared_ptr<const Figure> Parse(const nlohmann::json& data, std::string_view file);
  // A figure with nothing in it: what an instance shows while its figure is missing.
  static std::shared_ptr<const Figure> Empty();

  const FigureAnimation* FindAnimation(std::string_view animationName) const;
  int32_t FindBone(std::string_view boneName) const;
  int32_t FindSlot(std::string_view slotName) const;

  // Drawing's look-up of an attachment's loaded sprite (nullptr when it does not load), made
  // once per figure rather than per instance, so a monster that spawns looks none up; made
  // again after Sprite::CacheStamp changes. BeginSpriteLookups comes first in each draw.
  void BeginSpriteLookups() const;
  const Sprite* AttachmentSprite(size_t slotIndex, int32_t attachment) const {
    const size_t at = spriteSlotStart_[slotIndex] + static_cast<size_t>(attachment);
    return spriteLooked_[at] ? attachmentSprites_[at] : LookUpSprite(slotIndex, attachment, at);
  }

 private:
  const Sprite* LookUpSprite(size_t slotIndex, int32_t attachment, size_t at) const;
  // The look-ups above: their Sprite::CacheStamp (0: none yet), per slot where its
  // attachments start, per attachment the sprite and whether it was looked up.
  mutable uint64_t spriteStamp_ = 0;
  mutable std::vector<uint32_t> spriteSlotStart_;
  mutable std::vector<const Sprite*> attachmentSprites_;
  mutable std::vector<uint8_t> spriteLooked_;

  // Load's look-up of the content file, parsed again when the file's JSON changed.
  static std::shared_ptr<const Figure> LoadFromContent(std::string_view name);
};

}  // namespace engine
