/*
 * Turns figure JSON into immutable, shared Figure objects and answers the questions playback and
 * drawing ask of them. Load goes through two caches, first by name and then by the parsed JSON's
 * identity, and only a miss in both runs FigureReader, which checks every field and resolves names
 * to indexes. The timeline samplers rely on what the reader enforces: at least one key per
 * timeline and strictly increasing times. Sprite look-ups are filled in lazily on the shared
 * figure, and BeginSpriteLookups has to run before they are read.
 */
#include "engine/figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

#include "engine/content.h"
#include "engine/content_reader.h"
#include "engine/reflect.h"
#include "engine/sprite.h"

namespace engine {

using nlohmann::json;

// ---- sampling ---------------------------------------------------------------------------

namespace {
// Index of the last key at or before `time`, or -1 when time is before the first key.
template <class Key>
int32_t KeyIndexAt(const std::vector<Key>& keys, float time) {
  // upper_bound finds the first key later than `time`, so the one before it is in force. With keys
  // at 0, 0.5 and 1, time 0.5 lands on index 2 and gives 1, while a time below 0 lands on index 0
  // and gives -1.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  return static_cast<int32_t>(it - keys.begin()) - 1;
}

// KeyIndexAt, answered from `hint` when the hint is still the last key at or before `time`
// (the same index, since key times never decrease), else searched and stored in it.
template <class Key>
int32_t HintedKeyIndexAt(const std::vector<Key>& keys, float time, int32_t& hint) {
  const auto n = static_cast<int32_t>(keys.size());
  const int32_t h = hint;
  // A hint is only a guess, so it is fully checked: in range, its key not after `time`, and the
  // following key still ahead. -1 is a valid answer before the first key. A hint left by a longer
  // timeline, or a time that jumped back when a loop restarted, fails here and falls through to
  // the search.
  if (h >= -1 && h < n && (h < 0 || keys[static_cast<size_t>(h)].time <= time) &&
      (h + 1 >= n || time < keys[static_cast<size_t>(h) + 1].time)) {
    return h;
  }
  hint = KeyIndexAt(keys, time);
  return hint;
}
}  // namespace

Vec2 BoneTimeline::Sample(float time) const {
  // -2 lies outside the range a hint may have, so this overload always searches.
  int32_t hint = -2;
  return Sample(time, hint);
}

int32_t BoneTimeline::KeyIndexAt(float time) const {
  return engine::KeyIndexAt(keys, time);
}

const AttachmentKey* AttachmentTimeline::KeyAt(float time) const {
  int32_t hint = -2;
  return KeyAt(time, hint);
}

const AttachmentKey* AttachmentTimeline::KeyAt(float time, int32_t& hint) const {
  const int32_t i = HintedKeyIndexAt(keys, time, hint);
  // The pointer leads into `keys`, so it is good only while the timeline lives and its keys stay
  // unchanged.
  return i < 0 ? nullptr : &keys[static_cast<size_t>(i)];
}

Color ColorTimeline::Sample(float time) const {
  int32_t hint = -2;
  return Sample(time, hint);
}

Color ColorTimeline::Sample(float time, int32_t& hint) const {
  const int32_t i = HintedKeyIndexAt(keys, time, hint);
  // front() needs a non-empty timeline; the reader refuses one without keys.
  if (i < 0) return keys.front().color;
  const ColorKey& k = keys[static_cast<size_t>(i)];
  // The last key has no segment after it and holds its colour for the rest of the animation, just
  // as a stepped key holds until the next one.
  if (static_cast<size_t>(i) + 1 >= keys.size() || k.curve == CurveType::Stepped) return k.color;
  const ColorKey& n = keys[static_cast<size_t>(i) + 1];
  // The divisor cannot be zero, because the reader demands that each key be later than the one
  // before. Between keys at 0.2 and 0.6, time 0.3 gives t = 0.25, a quarter of the way to the next
  // colour.
  const float t = (time - k.time) / (n.time - k.time);
  return {Lerp(k.color.r, n.color.r, t), Lerp(k.color.g, n.color.g, t),
          Lerp(k.color.b, n.color.b, t), Lerp(k.color.a, n.color.a, t)};
}

// ---- lookups ----------------------------------------------------------------------------

int32_t SlotData::FindAttachment(std::string_view attachmentName) const {
  for (size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == attachmentName) return static_cast<int32_t>(i);
  return -1;
}

const FigureAnimation* Figure::FindAnimation(std::string_view animationName) const {
  // Returns a pointer into `animations`, so the caller must keep the figure alive while using it.
  for (auto& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

int32_t Figure::FindBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int32_t>(i);
  return -1;
}

int32_t Figure::FindSlot(std::string_view slotName) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return static_cast<int32_t>(i);
  return -1;
}

void Figure::BeginSpriteLookups() const {
  const uint64_t stamp = Sprite::CacheStamp();
  // While the stamp is unchanged this returns at once, so calling it in each draw costs one
  // comparison.
  if (stamp == spriteStamp_) return;
  spriteStamp_ = stamp;
  spriteSlotStart_.resize(slots.size());
  uint32_t count = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    // All slots share one flat array, and each slot stores where its part begins. Slots with 2, 0
    // and 3 attachments start at 0, 2 and 2 with 5 entries in all, so attachment 1 of the third
    // slot sits at 3.
    spriteSlotStart_[i] = count;
    count += static_cast<uint32_t>(slots[i].attachments.size());
  }
  // assign overwrites the old entries as well as resizing, so no sprite pointer found under the
  // earlier stamp survives.
  attachmentSprites_.assign(count, nullptr);
  spriteLooked_.assign(count, 0);
}

const Sprite* Figure::LookUpSprite(size_t slotIndex, int32_t attachment, size_t at) const {
  // The flag is kept apart from the pointer because nullptr is a valid result: a sprite that does
  // not load is remembered as such and not tried again until the stamp changes.
  spriteLooked_[at] = 1;
  attachmentSprites_[at] =
      Sprite::TryLoad(slots[slotIndex].attachments[static_cast<size_t>(attachment)].sprite);
  return attachmentSprites_[at];
}

std::shared_ptr<const Figure> Figure::Empty() {
  // Built once on first use; every caller shares the same empty figure.
  static const std::shared_ptr<const Figure> empty = std::make_shared<const Figure>();
  return empty;
}

// ---- reading ----------------------------------------------------------------------------

namespace {

// Walks one figure file; every error carries the file and the dotted path of the field.
class FigureReader : public ContentReader {
 public:
  using ContentReader::ContentReader;

  float RequiredNumber(const json& obj, const std::string& at, std::string_view key) const {
    // Presence is tested first because Number would otherwise stand in its default of 0 for a
    // field the author forgot.
    if (!obj.contains(key)) Fail(Key(at, key), "missing");
    return Number(obj, at, key, 0);
  }
  int32_t Integer(const json& obj, const std::string& at, std::string_view key) const {
    auto it = obj.find(key);
    if (it == obj.end()) return 0;
    // A number written with a fraction, even 1.0, is parsed as floating point and is refused here.
    if (!it->is_number_integer())
      Fail(Key(at, key), "expected an integer, got " + JsonKindName(*it));
    // Read as 64 bits so that the range can be checked before narrowing: 3000000000 is reported as
    // out of range instead of wrapping to a negative number.
    const int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail(Key(at, key), "integer out of range");
    return static_cast<int32_t>(v);
  }
  Color ColorValue(const json& j, const std::string& at) const {
    Color c;
    IdResolver refs;
    // The colour codec knows nothing of the file or path, so its error is caught and raised again
    // through Fail with the location added.
    try {
      FieldCodec<Color>::Decode(j, c, refs);
    } catch (const FieldError& e) {
      Fail(at, e.what());
    }
    return c;
  }
  CurveType Curve(const json& obj, const std::string& at) const {
    const std::string s = String(obj, at, "curve", false);
    // A key without a curve arrives here as an empty string and becomes Linear.
    if (s.empty() || s == "Linear") return CurveType::Linear;
    if (s == "Stepped") return CurveType::Stepped;
    Fail(Key(at, "curve"), "unknown curve \"" + s + "\" (expected Linear or Stepped)");
  }
  // A key's time: within the animation and later than the previous key's.
  float KeyTime(const json& key, const std::string& at, float duration, float previous,
                bool first) const {
    const float t = RequiredNumber(key, at, "time");
    if (t < 0) Fail(Key(at, "time"), "must not be negative");
    if (t > duration) Fail(Key(at, "time"), "lies past the animation's duration");
    // Equal times are refused too, since interpolation divides by the gap between keys. `first`
    // exempts the opening key, which is compared with a placeholder of 0 and may itself lie at 0.
    if (!first && t <= previous) Fail(Key(at, "time"), "keys must be in increasing time order");
    return t;
  }

  void Read(const json& root, Figure& f) const {
    Object(root, "");
    OnlyKeys(root, "", {"bones", "slots", "animations"});
    // The order matters: slots look up bones by name, and animations look up both bones and slots,
    // so each step needs the earlier ones complete in `f`.
    ReadBones(root, f);
    ReadSlots(root, f);
    ReadAnimations(root, f);
  }

 private:
  void ReadBones(const json& root, Figure& f) const {
    if (!root.contains("bones")) Fail("bones", "missing");
    const json& bones = root["bones"];
    Array(bones, "bones");
    if (bones.empty()) Fail("bones", "a figure needs at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
      const std::string at = Index("bones", i);
      const json& b = bones[i];
      Object(b, at);
      OnlyKeys(b, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
      BoneData bone;
      bone.name = Name(b, at);
      if (f.FindBone(bone.name) >= 0) Fail(Key(at, "name"), "duplicate bone \"" + bone.name + "\"");
      if (b.contains("parent") && !b["parent"].is_null()) {
        const std::string parent = String(b, at, "parent", true);
        // Only bones already added can be found, and this one is not added until the end of the
        // loop. A parent's index is therefore always lower than its child's, which rules out
        // cycles and lets a single forward pass meet every parent first.
        bone.parent = f.FindBone(parent);
        if (bone.parent < 0)
          Fail(Key(at, "parent"), "no bone \"" + parent + "\" listed before this one");
      }
      bone.x = Number(b, at, "x", 0);
      bone.y = Number(b, at, "y", 0);
      bone.rotation = Number(b, at, "rotation", 0);
      bone.scaleX = Number(b, at, "scaleX", 1);
      bone.scaleY = Number(b, at, "scaleY", 1);
      f.bones.push_back(std::move(bone));
    }
  }

  void ReadSlots(const json& root, Figure& f) const {
    if (!root.contains("slots")) return;
    const json& slots = root["slots"];
    Array(slots, "slots");
    for (size_t i = 0; i < slots.size(); ++i) {
      const std::string at = Index("slots", i);
      const json& s = slots[i];
      Object(s, at);
      OnlyKeys(s, at, {"name", "bone", "attachment", "color", "attachments"});
      SlotData slot;
      slot.name = Name(s, at);
      if (f.FindSlot(slot.name) >= 0) Fail(Key(at, "name"), "duplicate slot \"" + slot.name + "\"");
      const std::string bone = String(s, at, "bone", true);
      slot.bone = f.FindBone(bone);
      if (slot.bone < 0) Fail(Key(at, "bone"), "no bone \"" + bone + "\"");
      if (s.contains("color")) slot.color = ColorValue(s["color"], Key(at, "color"));
      if (s.contains("attachments")) {
        const std::string aat = Key(at, "attachments");
        const json& atts = s["attachments"];
        Object(atts, aat);
        // nlohmann::json keeps object members sorted by key, so attachment indexes follow the
        // names' order, not the order in the file. Attachments "b" and "a" get the indexes 1 and
        // 0.
        for (auto& [attName, a] : atts.items()) {
          const std::string one = Key(aat, attName);
          if (attName.empty()) Fail(one, "an attachment needs a name");
          Object(a, one);
          OnlyKeys(a, one, {"sprite", "x", "y", "rotation", "scaleX", "scaleY"});
          AttachmentData att;
          att.name = attName;
          att.sprite = a.contains("sprite") ? String(a, one, "sprite", true) : attName;
          if (att.sprite.empty()) Fail(Key(one, "sprite"), "must not be empty");
          // Position, rotation and scale are folded into one matrix here, so the separate values
          // are not kept.
          att.offset = Affine2::TRS({Number(a, one, "x", 0), Number(a, one, "y", 0)},
                                    Number(a, one, "rotation", 0),
                                    {Number(a, one, "scaleX", 1), Number(a, one, "scaleY", 1)});
          slot.attachments.push_back(std::move(att));
        }
      }
      // Resolved after the attachments are read, because the name is looked up among them. Absent
      // or null leaves the index at -1, an empty slot at setup.
      if (s.contains("attachment") && !s["attachment"].is_null()) {
        const std::string name = String(s, at, "attachment", true);
        slot.attachment = slot.FindAttachment(name);
        if (slot.attachment < 0)
          Fail(Key(at, "attachment"),
               "slot \"" + slot.name + "\" has no attachment \"" + name + "\"");
      }
      f.slots.push_back(std::move(slot));
    }
  }

  void ReadAnimations(const json& root, Figure& f) const {
    if (!root.contains("animations")) return;
    const json& anims = root["animations"];
    Object(anims, "animations");
    for (auto& [animName, a] : anims.items()) {
      const std::string at = Key("animations", animName);
      if (animName.empty()) Fail(at, "an animation needs a name");
      Object(a, at);
      OnlyKeys(a, at, {"duration", "bones", "slots", "events"});
      FigureAnimation anim;
      anim.name = animName;
      // The duration is read before the timelines and events because their times are checked
      // against it. Zero is allowed, and then every key must lie at time 0.
      anim.duration = RequiredNumber(a, at, "duration");
      if (anim.duration < 0) Fail(Key(at, "duration"), "must not be negative");
      if (a.contains("bones")) ReadBoneTimelines(a["bones"], Key(at, "bones"), f, anim);
      if (a.contains("slots")) ReadSlotTimelines(a["slots"], Key(at, "slots"), f, anim);
      if (a.contains("events")) ReadEvents(a["events"], Key(at, "events"), anim);
      f.animations.push_back(std::move(anim));
    }
  }

  void ReadBoneTimelines(const json& bones, const std::string& at, const Figure& f,
                         FigureAnimation& anim) const {
    Object(bones, at);
    for (auto& [boneName, timelines] : bones.items()) {
      const std::string bat = Key(at, boneName);
      const int32_t bone = f.FindBone(boneName);
      if (bone < 0) Fail(bat, "no bone \"" + boneName + "\"");
      Object(timelines, bat);
      OnlyKeys(timelines, bat, {"translate", "rotate", "scale"});
      // Walking a fixed list instead of the object's own keys pairs each name with its property
      // and gives a bone's timelines a steady order: translate, rotate, scale.
      for (auto [key, property] :
           {std::pair{"translate", BoneProperty::Translate},
            std::pair{"rotate", BoneProperty::Rotate}, std::pair{"scale", BoneProperty::Scale}}) {
        if (!timelines.contains(key)) continue;
        const std::string tat = Key(bat, key);
        const json& keys = timelines[key];
        Array(keys, tat);
        if (keys.empty()) Fail(tat, "a timeline needs at least one key");
        BoneTimeline tl;
        tl.bone = bone;
        tl.property = property;
        // A coordinate left out of a key takes the value that leaves the setup pose unchanged: 0
        // where values are added, 1 where they multiply. It does not carry over from the previous
        // key, so a translate key with only y 0.1 has x 0.
        const float fallback = property == BoneProperty::Scale ? 1.0f : 0.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
          const std::string kat = Index(tat, i);
          const json& k = keys[i];
          Object(k, kat);
          BoneKey bk;
          if (property == BoneProperty::Rotate) {
            OnlyKeys(k, kat, {"time", "angle", "curve"});
            bk.x = Number(k, kat, "angle", 0);
          } else {
            OnlyKeys(k, kat, {"time", "x", "y", "curve"});
            bk.x = Number(k, kat, "x", fallback);
            bk.y = Number(k, kat, "y", fallback);
          }
          // tl.keys still ends with the previous key here, since this one is pushed only after its
          // time is accepted; for i = 0 there is no back() to read.
          bk.time = KeyTime(k, kat, anim.duration, i ? tl.keys.back().time : 0, i == 0);
          bk.curve = Curve(k, kat);
          tl.keys.push_back(bk);
        }
        anim.boneTimelines.push_back(std::move(tl));
      }
    }
  }

  void ReadSlotTimelines(const json& slots, const std::string& at, const Figure& f,
                         FigureAnimation& anim) const {
    Object(slots, at);
    for (auto& [slotName, timelines] : slots.items()) {
      const std::string sat = Key(at, slotName);
      const int32_t slot = f.FindSlot(slotName);
      if (slot < 0) Fail(sat, "no slot \"" + slotName + "\"");
      // Attachment names are looked up in this slot alone, so the same name may mean a different
      // index in another slot.
      const SlotData& sd = f.slots[static_cast<size_t>(slot)];
      Object(timelines, sat);
      OnlyKeys(timelines, sat, {"attachment", "color"});
      if (timelines.contains("attachment")) {
        const std::string tat = Key(sat, "attachment");
        const json& keys = timelines["attachment"];
        Array(keys, tat);
        if (keys.empty()) Fail(tat, "a timeline needs at least one key");
        AttachmentTimeline tl;
        tl.slot = slot;
        for (size_t i = 0; i < keys.size(); ++i) {
          const std::string kat = Index(tat, i);
          const json& k = keys[i];
          Object(k, kat);
          OnlyKeys(k, kat, {"time", "name"});
          AttachmentKey ak;
          ak.time = KeyTime(k, kat, anim.duration, i ? tl.keys.back().time : 0, i == 0);
          // The name has to be written out even when it is null, so a forgotten field is not
          // mistaken for a request to empty the slot. An explicit null keeps the key's attachment
          // at -1.
          if (!k.contains("name")) Fail(Key(kat, "name"), "missing (null empties the slot)");
          if (!k["name"].is_null()) {
            const std::string name = String(k, kat, "name", true);
            ak.attachment = sd.FindAttachment(name);
            if (ak.attachment < 0)
              Fail(Key(kat, "name"), "slot \"" + sd.name + "\" has no attachment \"" + name + "\"");
          }
          tl.keys.push_back(ak);
        }
        anim.attachmentTimelines.push_back(std::move(tl));
      }
      if (timelines.contains("color")) {
        const std::string tat = Key(sat, "color");
        const json& keys = timelines["color"];
        Array(keys, tat);
        if (keys.empty()) Fail(tat, "a timeline needs at least one key");
        ColorTimeline tl;
        tl.slot = slot;
        for (size_t i = 0; i < keys.size(); ++i) {
          const std::string kat = Index(tat, i);
          const json& k = keys[i];
          Object(k, kat);
          OnlyKeys(k, kat, {"time", "color", "curve"});
          ColorKey ck;
          ck.time = KeyTime(k, kat, anim.duration, i ? tl.keys.back().time : 0, i == 0);
          // Unlike a bone key's coordinates, a colour has no default here: each key must state
          // one.
          if (!k.contains("color")) Fail(Key(kat, "color"), "missing");
          ck.color = ColorValue(k["color"], Key(kat, "color"));
          ck.curve = Curve(k, kat);
          tl.keys.push_back(ck);
        }
        anim.colorTimelines.push_back(std::move(tl));
      }
    }
  }

  void ReadEvents(const json& events, const std::string& at, FigureAnimation& anim) const {
    Array(events, at);
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string eat = Index(at, i);
      const json& e = events[i];
      Object(e, eat);
      OnlyKeys(e, eat, {"time", "name", "int", "float", "string"});
      FigureEvent ev;
      ev.name = Name(e, eat);
      ev.time = RequiredNumber(e, eat, "time");
      // KeyTime is not used because events may share a time and be listed in any order; only the
      // bounds are checked.
      if (ev.time < 0) Fail(Key(eat, "time"), "must not be negative");
      if (ev.time > anim.duration) Fail(Key(eat, "time"), "lies past the animation's duration");
      ev.intValue = Integer(e, eat, "int");
      ev.floatValue = Number(e, eat, "float", 0);
      ev.stringValue = String(e, eat, "string", false);
      anim.events.push_back(std::move(ev));
    }
    // The sort puts events in time order, and being stable it keeps the file's order among equals:
    // "b" at 0.4, "a" at 0.4 and "c" at 0.1 become "c", "b", "a".
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const FigureEvent& x, const FigureEvent& y) { return x.time < y.time; });
  }
};

}  // namespace

std::shared_ptr<const Figure> Figure::Parse(const json& data, std::string_view file) {
  // Each call builds a new figure outside both caches, and its `name` stays empty because only
  // LoadFromContent sets it.
  auto f = std::make_shared<Figure>();
  FigureReader(std::string(file)).Read(data, *f);
  return f;
}

namespace {
// Parsed figures, shared by every skeleton of the same figure (a crowd of one monster kind
// shares one). An entry holds while the content file's parsed JSON is the same object with
// the same hash, so a reloaded or rewritten file is parsed again.
struct LoadedFigure {
  const json* source = nullptr;
  size_t hash = 0;
  std::shared_ptr<const Figure> figure;
};
// std::less<> allows look-ups by string_view without building a std::string, which the by-name map
// below uses for each repeated load.
std::map<std::string, LoadedFigure, std::less<>>& LoadedFigures() {
  static std::map<std::string, LoadedFigure, std::less<>> figures;
  return figures;
}
// The figure given for each name while the content cache stays (Content::CacheStamp): the
// same parsed file, so the same figure, without looking the file up and hashing it again
// (every monster that spawns loads its figure).
struct FiguresByName {
  uint64_t stamp = 0;
  std::map<std::string, std::shared_ptr<const Figure>, std::less<>> figures;
};
FiguresByName& FiguresThisCache() {
  static FiguresByName byName;
  return byName;
}
}  // namespace

std::shared_ptr<const Figure> Figure::Load(std::string_view figureName) {
  if (figureName.empty()) throw ContentError("figures", "", "no figure named");
  FiguresByName& byName = FiguresThisCache();
  // A changed stamp drops every name at once, before the look-up, so no figure from the earlier
  // cache can be returned. Figures still held by instances live on through their shared_ptr.
  if (const uint64_t stamp = Content::CacheStamp(); byName.stamp != stamp) {
    byName.figures.clear();
    byName.stamp = stamp;
  }
  if (auto it = byName.figures.find(figureName); it != byName.figures.end()) return it->second;
  // If loading throws, nothing has been filed under the name, so the next call tries again.
  std::shared_ptr<const Figure> f = LoadFromContent(figureName);
  byName.figures.emplace(std::string(figureName), f);
  return f;
}

std::shared_ptr<const Figure> Figure::LoadFromContent(std::string_view figureName) {
  const json& data = Content::Load("figures", figureName);
  const size_t hash = std::hash<json>{}(data);
  // The content root is part of the key, so figures of the same name under two roots do not
  // replace each other.
  const std::string key = Content::Root().string() + "|" + std::string(figureName);
  auto& loaded = LoadedFigures();
  if (auto it = loaded.find(key);
      it != loaded.end() && it->second.source == &data && it->second.hash == hash)
    return it->second.figure;
  auto f = std::make_shared<Figure>();
  FigureReader(Content::DisplayPath("figures", figureName)).Read(data, *f);
  f->name = std::string(figureName);
  // Filed only after a complete read, so a file with errors never leaves a half-built figure here.
  // An outdated entry under the same key is overwritten.
  loaded[key] = {&data, hash, f};
  return f;
}

}  // namespace engine
