/*
 * Plays a figure's animations and turns them into bone matrices, slot attachments and colours
 * ready to draw. SkeletonAnimation owns a Skeleton and an AnimationState for one figure, and its
 * Step runs them in a fixed order: Update moves the track clocks and queues happenings, ApplyLater
 * notes what each track shows, DispatchEvents calls the listeners. The noted pose is worked out
 * when the skeleton is read, while BoneWorld can answer for a single bone without posing the rest.
 * A pose starts from the setup bones and the slots' base state, then tracks overwrite it in
 * ascending index, so the higher track wins where two key the same property.
 */
#include "engine/skeleton_animation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/content.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render_geometry.h"
#include "engine/sprite.h"
#include "engine/time.h"

namespace engine {

namespace {
// Frame times are sums of float steps; a time reached within this many seconds counts as
// reached, so sixty steps of 1/60 s complete a one-second animation on the sixtieth frame.
constexpr float kTimeEpsilon = 1e-4f;

// Multiplies channel by channel, so a colour of all ones leaves the other unchanged and a zero
// alpha in either makes the result transparent.
Color Modulate(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// TrackEntry::AnimationTime of an entry at trackTime playing an animation of duration d.
float AnimationTimeOf(float trackTime, float d, bool loop) {
  // A zero-length animation has one moment to show, and returning here also keeps the division
  // below from dividing by zero.
  if (d <= 0) return 0;
  if (!loop) return std::clamp(trackTime, 0.0f, d);
  // With d = 1, a track time of 2.5 gives 2.5 - 2 = 0.5. At 0.99995 the epsilon already counts the
  // pass as finished, so the result is -0.00005 and the clamp makes it 0.
  const float t = trackTime - std::floor((trackTime + kTimeEpsilon) / d) * d;
  return std::clamp(t, 0.0f, d);
}

// One track's part of a pose: the animation at time t overwrites what it keys. `hints`
// holds the key each timeline used last (bone, then attachment, then colour timelines).
void PoseFromFigureAnimation(const FigureAnimation& anim, float t, std::vector<int32_t>& hints,
                             std::vector<Bone>& bones, std::vector<Slot>& slots) {
  const size_t timelines =
      anim.boneTimelines.size() + anim.attachmentTimelines.size() + anim.colorTimelines.size();
  // A different count means the hints were not made for this animation, so they start afresh.
  // BoneWorld shares a noted track's hints with this function and has to size and order them the
  // same way.
  if (hints.size() != timelines) hints.assign(timelines, -2);
  int32_t* hint = hints.data();
  for (auto& tl : anim.boneTimelines) {
    Bone& b = bones[static_cast<size_t>(tl.bone)];
    const Vec2 v = tl.Sample(t, *hint++);
    // Values are taken relative to the setup pose, not to what the bone holds now: translation and
    // rotation add, scale multiplies. A setup rotation of 30 with a sample of 15 gives 45, even if
    // a lower track had already turned the bone.
    switch (tl.property) {
      case BoneProperty::Translate:
        b.x = b.data->x + v.x;
        b.y = b.data->y + v.y;
        break;
      case BoneProperty::Rotate:
        b.rotation = b.data->rotation + v.x;
        break;
      case BoneProperty::Scale:
        b.scaleX = b.data->scaleX * v.x;
        b.scaleY = b.data->scaleY * v.y;
        break;
    }
  }
  // When KeyAt gives no key, the slot keeps what a lower track or its base state put there.
  for (auto& tl : anim.attachmentTimelines)
    if (const AttachmentKey* k = tl.KeyAt(t, *hint++))
      slots[static_cast<size_t>(tl.slot)].attachment = k->attachment;
  for (auto& tl : anim.colorTimelines)
    slots[static_cast<size_t>(tl.slot)].color = tl.Sample(t, *hint++);
}
}  // namespace

// ---- Skeleton ---------------------------------------------------------------------------

float Bone::WorldRotation() const {
  // The angle of the bone's transformed x axis, in degrees from -180 to 180. It includes the
  // parents' turns, and a negative x scale shows up as half a turn.
  return std::atan2(world.b, world.a) * 180.0f / std::numbers::pi_v<float>;
}

// The view points into the figure's own data and copies nothing, so it must not outlive the
// figure. It is empty when the slot shows nothing.
std::string_view Slot::attachmentName() const {
  const AttachmentData* a = GetAttachment();
  return a ? std::string_view(a->name) : std::string_view();
}

// Bones and slots keep the figure's order, so an index found in the figure is valid here too.
// Their data pointers point into the figure, which figure_ keeps alive.
Skeleton::Skeleton(std::shared_ptr<const Figure> figure) : figure_(std::move(figure)) {
  bones_.reserve(figure_->bones.size());
  for (auto& b : figure_->bones) {
    Bone bone;
    bone.data = &b;
    bone.parent = b.parent;
    bones_.push_back(bone);
  }
  slots_.reserve(figure_->slots.size());
  for (auto& s : figure_->slots) {
    Slot slot;
    slot.data = &s;
    slot.bone = s.bone;
    slots_.push_back(slot);
  }
  SetToSetupPose();
}

// Callers may write through the returned pointer, so the non-const lookups go through
// SettleForChange. The const ones use Settle, which leaves a pose in place valid; prefer them for
// reading.
Bone* Skeleton::FindBone(std::string_view boneName) {
  SettleForChange();
  const int32_t i = figure_->FindBone(boneName);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}
const Bone* Skeleton::FindBone(std::string_view boneName) const {
  Settle();
  const int32_t i = figure_->FindBone(boneName);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}
Slot* Skeleton::FindSlot(std::string_view slotName) {
  SettleForChange();
  const int32_t i = figure_->FindSlot(slotName);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}
const Slot* Skeleton::FindSlot(std::string_view slotName) const {
  Settle();
  const int32_t i = figure_->FindSlot(slotName);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::WarnOnce(const std::string& text) {
  // The insert succeeds only for a text not seen before, so a call repeated every frame logs once
  // for each skeleton.
  if (warned_.insert(text).second) Debug::LogWarning("figure \"" + figure_->name + "\": " + text);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* s = FindSlot(slotName);
  if (!s) {
    WarnOnce("no slot \"" + std::string(slotName) + "\"");
    return false;
  }
  // An empty attachment name is a valid request to show nothing and stores -1. An unknown name
  // returns false and leaves the slot as it was.
  int32_t a = -1;
  if (!attachmentName.empty()) {
    a = s->data->FindAttachment(attachmentName);
    if (a < 0) {
      WarnOnce("slot \"" + s->name() + "\" has no attachment \"" + std::string(attachmentName) +
               "\"");
      return false;
    }
  }
  // The base value makes the choice outlast the next pose, since BeginPoseNow copies it back into
  // attachment. Setting attachment as well shows it at once. A playing attachment timeline can
  // still override it.
  s->baseAttachment = s->attachment = a;
  return true;
}

bool Skeleton::SetSlotColor(std::string_view slotName, Color slotColor) {
  Slot* s = FindSlot(slotName);
  if (!s) {
    WarnOnce("no slot \"" + std::string(slotName) + "\"");
    return false;
  }
  // Both are set for the same reason as in SetAttachment: the base colour is what every later pose
  // starts from.
  s->baseColor = s->color = slotColor;
  return true;
}

void Skeleton::SetToSetupPose() {
  SettleForChange();
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
  UpdateWorldTransform();
}

namespace {

// Every bone back to the place, turn and scale its figure gives it.
void BonesToTheirSetup(std::vector<Bone>& bones) {
  for (auto& b : bones) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
}

}  // namespace

// Resets local values only; the world matrices stay as they were until UpdateWorldTransform runs.
void Skeleton::SetBonesToSetupPose() {
  SettleForChange();
  BonesToTheirSetup(bones_);
}

void Skeleton::SetSlotsToSetupPose() {
  SettleForChange();
  for (auto& s : slots_) {
    // The base state is reset too, so earlier SetAttachment and SetSlotColor choices are dropped.
    // BeginPoseNow, in contrast, returns to those choices.
    s.baseAttachment = s.attachment = s.data->attachment;
    s.baseColor = s.color = s.data->color;
  }
}

void Skeleton::BeginPose() {
  SettleForChange();
  BeginPoseNow();
}

// The steps of BeginPose without the settling. PoseNoted needs this form because it is itself what
// carries out a pending pose.
void Skeleton::BeginPoseNow() {
  BonesToTheirSetup(bones_);
  for (auto& s : slots_) {
    s.attachment = s.baseAttachment;
    s.color = s.baseColor;
  }
}

void Skeleton::PoseNoted() {
  posePending_ = false;
  // Must be checked before the resize below, which would make the sizes equal whatever was posed
  // last.
  bool same = posedValid_ && posed_.size() == notedCount_;
  posed_.resize(notedCount_);
  for (size_t i = 0; i < notedCount_; ++i) {
    const NotedTrack& t = noted_[i];
    // The time shown is compared, not the track time. A one-second animation that does not loop
    // shows 1.0 at track times 1.2 and 1.3 alike, so once finished it is not posed again.
    const PosedTrack now{
        t.animation,
        std::bit_cast<uint32_t>(AnimationTimeOf(t.trackTime, t.animation->duration, t.loop))};
    // The loop runs on after a difference, because posed_ must hold the new inputs of every track
    // for the posing below and for the next comparison.
    same = same && posed_[i].animation == now.animation && posed_[i].timeBits == now.timeBits;
    posed_[i] = now;
  }
  // The pose is a function of these inputs and the skeleton's base state: the same inputs on
  // an unchanged skeleton give the pose in place, bit for bit.
  if (same) return;
  ++posesWorkedOut_;
  BeginPoseNow();
  for (size_t i = 0; i < notedCount_; ++i)
    PoseFromFigureAnimation(*noted_[i].animation, std::bit_cast<float>(posed_[i].timeBits),
                            noted_[i].keyHints, bones_, slots_);
  UpdateWorldTransformNow();
  posedValid_ = true;
}

void Skeleton::UpdateWorldTransform() {
  SettleForChange();
  UpdateWorldTransformNow();
}

void Skeleton::UpdateWorldTransformNow() {
  // Relies on parents standing before their children in bones_: a child multiplies by the world
  // matrix its parent was given earlier in this same pass.
  for (auto& b : bones_) {
    // Affine2::TRS, with the angle's cosine and sine kept from the last frame when the angle
    // is the same (the same numbers, without a sincos per bone per frame).
    if (!(b.rotation == b.trigRotation_)) {
      // With no offset and unit scale, the matrix's first column is just the cosine and sine of
      // the angle.
      const Affine2 turn = Affine2::TRS({0, 0}, b.rotation, {1, 1});
      b.trigRotation_ = b.rotation;
      b.cos_ = turn.a;
      b.sin_ = turn.b;
    }
    // Scale applies before the turn. A rotation of 90 with scaleX 2 and scaleY 3 gives columns of
    // about (0, 2) and (-3, 0), followed by the position.
    const Affine2 local{b.cos_ * b.scaleX, b.sin_ * b.scaleX, -b.sin_ * b.scaleY,
                        b.cos_ * b.scaleY, b.x,              b.y};
    b.world = b.parent >= 0 ? bones_[static_cast<size_t>(b.parent)].world * local : local;
  }
}

// Gives one bone's world matrix without working out a pending pose, at a cost that grows with its
// depth and the timelines instead of the whole skeleton. Although const, it writes chain_,
// chainPlace_, the key hints and the bones' kept cosines, so two threads must not call it on one
// skeleton at once. An index out of range gives a default Affine2.
Affine2 Skeleton::BoneWorld(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= bones_.size()) return {};
  if (aheadClaim_) [[unlikely]]
    const_cast<Skeleton*>(this)->SettleAhead();
  if (!posePending_) return bones_[static_cast<size_t>(index)].world;
  // The chain from the root down to the bone, each from its setup pose.
  chain_.clear();
  // Collected from the bone up to the root, then reversed so that parents come first when the
  // matrices are multiplied.
  for (int32_t i = index; i >= 0; i = bones_[static_cast<size_t>(i)].parent) {
    const BoneData& d = *bones_[static_cast<size_t>(i)].data;
    chain_.push_back({i, d.x, d.y, d.rotation, d.scaleX, d.scaleY});
  }
  std::reverse(chain_.begin(), chain_.end());
  // Maps a bone's index to its place in chain_, or -1 when it is not on the chain. Entries are all
  // -1 between calls, because the last loop clears the ones set here; that spares refilling the
  // whole table.
  if (chainPlace_.size() != bones_.size()) chainPlace_.assign(bones_.size(), -1);
  for (size_t k = 0; k < chain_.size(); ++k)
    chainPlace_[static_cast<size_t>(chain_[k].bone)] = static_cast<int32_t>(k);
  // The noted tracks in order, as PoseFromFigureAnimation poses them, on the chain's bones.
  for (size_t n = 0; n < notedCount_; ++n) {
    NotedTrack& t = noted_[n];
    const FigureAnimation& anim = *t.animation;
    const float time = AnimationTimeOf(t.trackTime, anim.duration, t.loop);
    const size_t timelines =
        anim.boneTimelines.size() + anim.attachmentTimelines.size() + anim.colorTimelines.size();
    if (t.keyHints.size() != timelines) t.keyHints.assign(timelines, -2);
    int32_t* hint = t.keyHints.data();
    for (auto& tl : anim.boneTimelines) {
      // The hint is taken before the bone is checked, so hints stay matched to their timelines
      // even when a timeline is skipped.
      int32_t& h = *hint++;
      const int32_t place = chainPlace_[static_cast<size_t>(tl.bone)];
      if (place < 0) continue;
      ChainBone& b = chain_[static_cast<size_t>(place)];
      const BoneData& d = *bones_[static_cast<size_t>(tl.bone)].data;
      const Vec2 v = tl.Sample(time, h);
      switch (tl.property) {
        case BoneProperty::Translate:
          b.x = d.x + v.x;
          b.y = d.y + v.y;
          break;
        case BoneProperty::Rotate:
          b.rotation = d.rotation + v.x;
          break;
        case BoneProperty::Scale:
          b.scaleX = d.scaleX * v.x;
          b.scaleY = d.scaleY * v.y;
          break;
      }
    }
  }
  // World matrices down the chain, as UpdateWorldTransformNow makes them.
  Affine2 world;
  for (size_t k = 0; k < chain_.size(); ++k) {
    const ChainBone& b = chain_[k];
    const Bone& bone = bones_[static_cast<size_t>(b.bone)];
    // The kept cosine and sine belong to the bone itself, so a full pose at the same angle reuses
    // what is worked out here, and the other way round.
    if (!(b.rotation == bone.trigRotation_)) {
      const Affine2 turn = Affine2::TRS({0, 0}, b.rotation, {1, 1});
      bone.trigRotation_ = b.rotation;
      bone.cos_ = turn.a;
      bone.sin_ = turn.b;
    }
    const float c = bone.cos_;
    const float s = bone.sin_;
    const Affine2 local{c * b.scaleX, s * b.scaleX, -s * b.scaleY, c * b.scaleY, b.x, b.y};
    world = k > 0 ? world * local : local;
    chainPlace_[static_cast<size_t>(b.bone)] = -1;
  }
  return world;
}

// ---- TrackEntry -------------------------------------------------------------------------

float TrackEntry::AnimationTime() const {
  // trackTime_ itself runs on across passes; only the value returned here is wrapped or clamped to
  // the animation's length.
  return AnimationTimeOf(trackTime_, animation_->duration, loop);
}

// ---- AnimationState ---------------------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const Figure> figure) : figure_(std::move(figure)) {}

namespace {
// Shared by the const and non-const FindTrack. The binary search depends on tracks_ being sorted
// by index, and a missing track gives end().
template <class Slots>
auto FindTrackIn(Slots& slots, int32_t trackIndex) {
  auto it = std::lower_bound(slots.begin(), slots.end(), trackIndex,
                             [](const auto& slot, int32_t i) { return slot.first < i; });
  return it != slots.end() && it->first == trackIndex ? it : slots.end();
}
}  // namespace

AnimationState::TrackSlots::iterator AnimationState::FindTrack(int32_t trackIndex) {
  return FindTrackIn(tracks_, trackIndex);
}

AnimationState::TrackSlots::const_iterator AnimationState::FindTrack(int32_t trackIndex) const {
  return FindTrackIn(tracks_, trackIndex);
}

AnimationState::Track& AnimationState::TrackAt(int32_t trackIndex) {
  auto it = std::lower_bound(tracks_.begin(), tracks_.end(), trackIndex,
                             [](const auto& slot, int32_t i) { return slot.first < i; });
  // Inserting at the place the search found keeps tracks_ sorted: with tracks 0 and 2, asking for
  // 1 puts it between them.
  if (it == tracks_.end() || it->first != trackIndex) it = tracks_.insert(it, {trackIndex, Track{}});
  return it->second;
}

// Returns null, after a warning, for a negative track or an unknown animation. The animation
// pointer points into the figure, so the entry holds the figure as well and stays usable after the
// state is gone.
std::shared_ptr<TrackEntry> AnimationState::NewEntry(int32_t trackIndex,
                                                     std::string_view animationName, bool loop) {
  if (trackIndex < 0) {
    Debug::LogWarning("figure \"" + figure_->name + "\": no track " + std::to_string(trackIndex));
    return nullptr;
  }
  const FigureAnimation* anim = figure_->FindAnimation(animationName);
  if (!anim) {
    const std::string text =
        "figure \"" + figure_->name + "\" has no animation \"" + std::string(animationName) + "\"";
    if (warned_.insert(text).second) Debug::LogWarning(text);
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->figure_ = figure_;
  e->animation_ = anim;
  e->trackIndex_ = trackIndex;
  e->loop = loop;
  return e;
}

// fresh_ makes the next Update include events keyed at time 0. The caller queues the Start
// happening itself.
void AnimationState::Begin(TrackEntry& entry) {
  entry.started_ = true;
  entry.fresh_ = true;
  entry.trackTime_ = 0;
}

void AnimationState::End(const std::shared_ptr<TrackEntry>& entry) {
  entry->ended_ = true;
  // An entry still waiting out its delay had no Start, so it gets no End either.
  if (entry->started_) pending_.push_back({Happening::End, entry});
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int32_t trackIndex,
                                                         std::string_view animationName,
                                                         bool loop) {
  // Made before the track is touched, so a failed call leaves the current animation playing and
  // its queue intact.
  auto entry = NewEntry(trackIndex, animationName, loop);
  if (!entry) return nullptr;
  Track& t = TrackAt(trackIndex);
  // Queued entries have not begun, so they are marked as ended without any happening.
  for (auto& q : t.queue) q->ended_ = true;
  t.queue.clear();
  if (t.current) End(t.current);
  t.current = entry;
  Begin(*entry);
  pending_.push_back({Happening::Start, entry});
  // Listeners may change the tracks, so t is not used after this call. When called from inside a
  // listener, the happenings wait for the outer dispatch.
  DispatchEvents();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int32_t trackIndex,
                                                         std::string_view animationName, bool loop,
                                                         float delay) {
  auto entry = NewEntry(trackIndex, animationName, loop);
  if (!entry) return nullptr;
  delay = std::max(delay, 0.0f);
  Track& t = TrackAt(trackIndex);
  // On an empty track the entry becomes current but not started; Update counts its delay down
  // first.
  if (!t.current) {
    t.current = entry;
    entry->delay = delay;
    return entry;
  }
  // The handover point, measured on the clock of the entry this one follows.
  const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
  const float d = last.duration();
  float boundary = d;
  if (last.started_) {
    const float now = last.trackTime_;
    // The end of the pass now playing: with d = 1 and now = 2.3 the boundary is 3, and a delay of
    // 0.5 sets the start at 3.5. At now = 1.99997 the second pass counts as done, so the boundary
    // is 3 as well.
    if (last.loop && d > 0)
      boundary = (std::floor((now + kTimeEpsilon) / d) + 1) * d;
    else
      boundary = std::max(d, now);
  }
  entry->startAt_ = boundary + delay;
  t.queue.push_back(entry);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int32_t trackIndex) const {
  auto it = FindTrack(trackIndex);
  return it == tracks_.end() ? nullptr : it->second.current;
}

void AnimationState::ClearTrack(int32_t trackIndex) {
  auto it = FindTrack(trackIndex);
  if (it == tracks_.end()) return;
  for (auto& q : it->second.queue) q->ended_ = true;
  if (it->second.current) End(it->second.current);
  // Erased before dispatching, so a listener for End finds the track already gone and can start a
  // new one on it.
  tracks_.erase(it);
  DispatchEvents();
}

void AnimationState::ClearTracks() {
  // End only queues here, so no listener can change tracks_ while this loop walks it.
  for (auto& [index, t] : tracks_) {
    for (auto& q : t.queue) q->ended_ = true;
    if (t.current) End(t.current);
  }
  tracks_.clear();
  DispatchEvents();
}

void AnimationState::QueueEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to,
                                 bool includeFrom) {
  const FigureAnimation& anim = *entry->animation_;
  const float d = anim.duration;
  // Events fire for times in (lo, hi]; shifting both ends by the epsilon keeps spans of
  // consecutive frames seamless, so every event fires exactly once per pass.
  auto fire = [&](float lo, float hi) {
    for (auto& ev : anim.events)
      if (ev.time > lo && ev.time <= hi) pending_.push_back({Happening::Event, entry, &ev});
  };
  // Most animations (an idle, a stand) have no events: only their completions are due.
  const bool anyEvents = !anim.events.empty();
  // A looping animation of zero length is handled here too: it has no passes to count, so it
  // completes once.
  if (!entry->loop || d <= 0) {
    // The lower bound is exclusive, so -1 lets an event keyed at 0 fire on an entry's first
    // update.
    if (anyEvents) fire(includeFrom ? -1.0f : from + kTimeEpsilon, to + kTimeEpsilon);
    if (entry->completions_ == 0 && to + kTimeEpsilon >= d) {
      entry->completions_ = 1;
      pending_.push_back({Happening::Complete, entry});
    }
    return;
  }
  const float loopFrom = std::floor((from + kTimeEpsilon) / d);
  const float loopTo = std::floor((to + kTimeEpsilon) / d);
  // With d = 1, from = 0.9 and to = 2.3, loopFrom is 0 and loopTo is 2, giving lo = 0.9001 and hi
  // = 0.3001. Events in (0.9001, 1] and (-1, 0.3001] fire, with a single completion.
  const float lo = includeFrom ? -1.0f : from + kTimeEpsilon - loopFrom * d;
  const float hi = to + kTimeEpsilon - loopTo * d;
  if (loopFrom == loopTo) {
    if (anyEvents) fire(lo, hi);
    return;
  }
  // Wrapped: the rest of the pass being left, then the start of the pass being entered.
  // Whole passes skipped by one very long frame fire nothing, and complete once.
  if (anyEvents) {
    fire(lo, d);
    fire(-1.0f, hi);
  }
  ++entry->completions_;
  pending_.push_back({Happening::Complete, entry});
}

// Only moves clocks and queues happenings; the caller runs DispatchEvents afterwards. With no
// listener called in here, tracks_ cannot change under the loop.
void AnimationState::Update(float dt) {
  for (auto& [index, track] : tracks_) {
    float remaining = dt;
    // Goes round again after each handover, so one long frame can pass through several queued
    // entries.
    while (track.current) {
      // A reference, not a copy (a copy is two atomic count changes per track per frame):
      // nothing below replaces track.current before the handover, which holds its own copy.
      const std::shared_ptr<TrackEntry>& entry = track.current;
      if (!entry->started_) {
        if (entry->delay > remaining) {
          entry->delay -= remaining;
          break;
        }
        // What is left after the delay plays the entry in the same frame: a delay of 0.010 in a
        // frame of 0.016 starts it 0.006 in. The delay is not affected by the entry's timeScale.
        remaining -= entry->delay;
        entry->delay = 0;
        Begin(*entry);
        pending_.push_back({Happening::Start, entry});
      }
      const float from = entry->trackTime_;
      float to = from + remaining * entry->timeScale;
      const bool includeFrom = entry->fresh_;
      entry->fresh_ = false;
      const TrackEntry* queued = track.queue.empty() ? nullptr : track.queue.front().get();
      if (!queued || to + kTimeEpsilon < queued->startAt_) {
        QueueEvents(entry, from, to, includeFrom);
        entry->trackTime_ = to;
        break;
      }
      // Play up to the handover, then give the rest of the frame to the next entry.
      const std::shared_ptr<TrackEntry> ending = entry;
      const std::shared_ptr<TrackEntry> next = track.queue.front();
      // A handover point already passed must not move the clock back; the entry then ends where it
      // stands.
      to = std::max(from, next->startAt_);
      QueueEvents(ending, from, to, includeFrom);
      ending->trackTime_ = to;
      // Turns track time back into frame time: at timeScale 2, going from 0.9 to 1.0 uses 0.05 of
      // the frame. A scale of zero or less uses none, leaving the whole rest to the next entry.
      const float used = ending->timeScale > 0 ? (to - from) / ending->timeScale : 0.0f;
      remaining = std::max(0.0f, remaining - used);
      // End is queued before the next entry's Start, the same order SetAnimation keeps.
      End(ending);
      track.queue.erase(track.queue.begin());
      track.current = next;
      Begin(*next);
      pending_.push_back({Happening::Start, next});
    }
  }
}

// Poses at once but leaves the world matrices alone, so UpdateWorldTransform must follow. The
// figure has to be the very same object, because timelines address bones and slots by index.
void AnimationState::Apply(Skeleton& skeleton) const {
  if (skeleton.figurePtr() != figure_) {
    Debug::LogError("an animation state posed a skeleton of another figure");
    return;
  }
  skeleton.BeginPose();
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (auto& [index, track] : tracks_) {
    const TrackEntry* entry = track.current.get();
    if (!entry || !entry->started_) continue;
    PoseFromFigureAnimation(*entry->animation_, entry->AnimationTime(), entry->keyHints_, bones,
                            slots);
  }
}

void AnimationState::ApplyLater(Skeleton& skeleton) const {
  if (skeleton.figurePtr() != figure_) {
    Debug::LogError("an animation state posed a skeleton of another figure");
    return;
  }
  size_t n = 0;
  for (auto& [index, track] : tracks_) {
    const TrackEntry* entry = track.current.get();
    if (!entry || !entry->started_) continue;
    // noted_ grows but is not shrunk here; notedCount_ tells how many are in use, so a track's key
    // hints survive a while with fewer tracks.
    if (skeleton.noted_.size() <= n) skeleton.noted_.emplace_back();
    Skeleton::NotedTrack& noted = skeleton.noted_[n++];
    // A new entry can land at the address of a freed one, so the animation is compared as well as
    // the pointer.
    if (noted.entry != entry || noted.animation != entry->animation_) {
      // Another entry: its keys are searched afresh (the hints only speed the search up).
      noted.entry = entry;
      noted.animation = entry->animation_;
      noted.keyHints.clear();
    }
    // The shown time is worked out by the reader (AnimationTimeOf); these are its inputs.
    noted.trackTime = entry->trackTime_;
    noted.loop = entry->loop;
  }
  // With nothing playing the count is 0 and a pose is still due, which brings the skeleton back to
  // its setup bones and base slots.
  skeleton.notedCount_ = n;
  skeleton.posePending_ = true;
}

void AnimationState::DispatchEvents() {
  if (dispatching_) return;  // the outer call runs what listeners cause
  dispatching_ = true;
  // Runs on every way out, so a listener that throws does not leave dispatching_ set, which would
  // silence all later dispatches.
  struct Guard {
    AnimationState& s;
    ~Guard() {
      s.pending_.clear();
      s.dispatching_ = false;
    }
  } guard{*this};
  // Goes by index and reads the size anew each time, because happenings queued by listeners are
  // run in this same loop.
  for (size_t i = 0; i < pending_.size(); ++i) {
    const Pending p = pending_[i];  // listeners may append to pending_
    TrackEntry& e = *p.entry;
    auto run = [&](const std::vector<TrackEntry::Listener>& own,
                   const std::vector<TrackEntry::Listener>& all) {
      // Lists are copied so that a listener can add or remove listeners while they run. An entry's
      // own listeners come before the state's.
      for (auto& l : std::vector(own))
        if (l) l(e);
      for (auto& l : std::vector(all))
        if (l) l(e);
    };
    switch (p.what) {
      case Happening::Start:
        run(e.onStart, onStart);
        break;
      case Happening::Complete:
        run(e.onComplete, onComplete);
        break;
      case Happening::End:
        run(e.onEnd, onEnd);
        break;
      case Happening::Event:
        for (auto& l : std::vector(e.onEvent))
          if (l) l(e, *p.event);
        for (auto& l : std::vector(onEvent))
          if (l) l(e, *p.event);
        break;
    }
  }
}

// ---- SkeletonAnimation ------------------------------------------------------------------

void SkeletonAnimation::EnsureLoaded() {
  // Loads again only when the figure name changes, so a failed load is not retried and does not
  // log every frame.
  if (loadAttempted_ && loadedFigure_ == figure) return;
  loadAttempted_ = true;
  loadedFigure_ = figure;
  // The empty figure stands in when no name is given or loading raises ContentError, so a skeleton
  // and a state exist all the same.
  std::shared_ptr<const Figure> f = Figure::Empty();
  if (figure.empty()) {
    Debug::LogWarning("SkeletonAnimation on \"" + gameObject()->Path() + "\": no figure named");
  } else {
    try {
      f = Figure::Load(figure);
    } catch (const ContentError& e) {
      Debug::LogError("SkeletonAnimation on \"" + gameObject()->Path() + "\": " + e.what());
    }
  }
  skeleton_ = std::make_unique<Skeleton>(f);
  // A reload replaces both objects: references from skeleton() and animationState() end here, and
  // listeners, tint and slot choices set on the old ones are not carried over.
  state_ = std::make_unique<AnimationState>(f);
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  state_->ApplyLater(*skeleton_);
  state_->DispatchEvents();
}

Skeleton& SkeletonAnimation::skeleton() {
  EnsureLoaded();
  return *skeleton_;
}

AnimationState& SkeletonAnimation::animationState() {
  EnsureLoaded();
  return *state_;
}

bool SkeletonAnimation::valid() {
  EnsureLoaded();
  return skeleton_->figurePtr() != Figure::Empty();
}

void SkeletonAnimation::SetAnimationName(const std::string& name) {
  EnsureLoaded();
  if (name.empty()) {
    state_->ClearTrack(0);
    animationName.clear();
    return;
  }
  auto current = state_->GetCurrent(0);
  // Asking for what already plays does not restart it, so this can be called every frame. A change
  // of loop alone does restart it.
  if (current && current->animationName() == name && current->loop == loop) {
    animationName = name;
    return;
  }
  // The name is kept only if the animation was found; otherwise the old name and animation stay.
  if (state_->SetAnimation(0, name, loop)) animationName = name;
}

float SkeletonAnimation::GetAnimationLength(const std::string& name) {
  EnsureLoaded();
  if (const FigureAnimation* a = skeleton_->figure().FindAnimation(name)) return a->duration;
  Debug::LogWarning("SkeletonAnimation on \"" + gameObject()->Path() + "\": figure \"" + figure +
                    "\" has no animation \"" + name + "\"");
  return 0;
}

bool SkeletonAnimation::SetAttachment(const std::string& slotName,
                                      const std::string& attachmentName) {
  return skeleton().SetAttachment(slotName, attachmentName);
}

std::string SkeletonAnimation::CurrentAnimationName() {
  auto current = animationState().GetCurrent(0);
  return current ? current->animationName() : std::string();
}

void SkeletonAnimation::Step(float dt) {
  EnsureLoaded();
  // The component's timeScale multiplies with each entry's own, but it also stretches delays,
  // which the entry's does not.
  state_->Update(dt * timeScale);
  // Posed when something reads the skeleton (see the top of skeleton_animation.h).
  state_->ApplyLater(*skeleton_);
  // Runs after the pose is noted, so listeners that read the skeleton see this step's time. Tracks
  // they change show from the next ApplyLater.
  state_->DispatchEvents();
}

void SkeletonAnimation::Awake() {
  // A missing name is passed over quietly here, leaving time to set one before Start, which does
  // warn.
  if (!figure.empty()) EnsureLoaded();
}

void SkeletonAnimation::Start() {
  EnsureLoaded();
}

void SkeletonAnimation::Update() {
  Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonAnimation::SetTint(Color tint) {
  skeleton().color = tint;
}

Affine2 SkeletonAnimation::BoneWorldMatrix(const Bone& bone) const {
  return WorldMatrix(*gameObject()) * bone.world;
}

// Being const it does not load, so nothing is listed before the first load. Slots with zero alpha
// are listed too, unlike in CollectDraw.
void SkeletonAnimation::CollectSlotDraws(std::vector<SlotDraw>& out) const {
  if (!skeleton_) return;
  const Affine2 object = WorldMatrix(*gameObject());
  const Skeleton& rig = *skeleton_;  // read only: a pose in place stays valid
  for (auto& slot : rig.slots()) {
    const AttachmentData* a = slot.GetAttachment();
    if (!a) continue;
    const Bone& bone = rig.bones()[static_cast<size_t>(slot.bone)];
    // Applied right to left: the attachment's offset within its bone, the bone within the figure,
    // then the object in the world.
    out.push_back({slot.name(), a->sprite, object * bone.world * a->offset,
                   Modulate(skeleton_->color, slot.color)});
  }
}

std::vector<SlotDraw> SkeletonAnimation::CollectSlotDraws() const {
  std::vector<SlotDraw> out;
  CollectSlotDraws(out);
  return out;
}

// Gives the skeleton only while its noted pose is still to be worked out and no claim is on it;
// null otherwise.
Skeleton* SkeletonAnimation::PoseWaiting() {
  Skeleton* rig = skeleton_.get();
  if (!rig || !rig->posePending_ || rig->aheadClaim_) return nullptr;
  // A figure that EnsureLoaded would load again is left alone: its skeleton is replaced.
  return loadAttempted_ && loadedFigure_ == figure ? rig : nullptr;
}

void SkeletonAnimation::CollectDraw(DrawList& list) {
  EnsureLoaded();
  list.NoteFigureDrawn(*this);
  const Skeleton& rig = *skeleton_;  // read only: a pose in place stays valid
  const std::vector<Slot>& slots = rig.slots();
  const Figure& figureData = rig.figure();
  figureData.BeginSpriteLookups();
  const std::vector<Bone>& bones = rig.bones();
  const Affine2& object = list.objectMatrix();
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& slot = slots[i];
    const AttachmentData* a = slot.GetAttachment();
    if (!a) continue;
    const Color tint = Modulate(skeleton_->color, slot.color);
    // Invisible slots are dropped before their sprite is looked up.
    if (tint.a <= 0) continue;
    // The loop index serves as the figure's slot index because slots_ was built in the figure's
    // order.
    const Sprite* sprite = figureData.AttachmentSprite(i, slot.attachment);
    if (!sprite) continue;
    const Bone& bone = bones[static_cast<size_t>(slot.bone)];
    // Every slot goes in with the same sorting order and z, so the order of these calls is all
    // that tells the layers of one figure apart.
    list.AddWorldSprite(sortingOrder, list.objectZ(), *sprite, object * bone.world * a->offset,
                        tint);
  }
}

}  // namespace engine
