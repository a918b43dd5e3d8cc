#pragma once
// Playing skeletal figures. A `Skeleton` is one posed instance of a figure; an
// `AnimationState` plays the figure's animations on numbered tracks and poses the skeleton
// from them; the component `SkeletonAnimation` puts both on a scene object, advances them
// with the game clock and hands its slots to drawing.
//
// Posing, each frame: every bone starts from its setup pose and every slot from its base
// attachment and colour (the setup values, or what code set with SetAttachment and
// SetSlotColor); then the tracks apply in increasing index, each animation overwriting the
// bone properties and slots it keys. So a higher track overrides lower ones exactly where
// it has keys, and a track that is cleared leaves no trace on the next frame.
//
// A frame's pose depends only on what the tracks show that frame (the animations and their
// times) and on the skeleton's base state, never on earlier frames. So a SkeletonAnimation
// takes note of what its tracks show at each step and poses the skeleton (local poses and
// world matrices) only when something reads its bones or slots: a headless battle reads the
// bones of a few figures and draws none. Whoever reads goes through the skeleton's
// accessors (bones(), slots(), FindBone, FindSlot), which work the noted pose out first, so
// every value read is the one an eager pose at the step would have given. A Bone or Slot
// reference is for the frame it was taken in: after a step, read and change through the
// accessors again (a pose that shows what the one in place shows, on a skeleton not changed
// through them, is kept as it is). While a draw list is built, the poses of the figures it
// drew last time may be worked out on a helper thread (skeleton_pose_ahead.h); the accessors
// then claim or wait for the pose, so readers see no difference.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/figure.h"
#include "engine/reflect.h"
#include "engine/render_mesh_renderer.h"

namespace engine {

class Sprite;

struct Bone {
  const BoneData* data = nullptr;
  int32_t parent = -1;
  // This frame's local pose, relative to the parent bone.
  float x = 0;
  float y = 0;
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
  // From bone space to the skeleton's (the owning object's local space).
  Affine2 world;

  const std::string& name() const { return data->name; }
  Vec2 WorldPosition() const { return {world.tx, world.ty}; }
  // Direction of the bone's x axis in the skeleton's space, degrees.
  float WorldRotation() const;

 private:
  friend class Skeleton;
  // The rotation the cosine and sine below were taken of: most bones keep their angle from
  // one frame to the next, so UpdateWorldTransform takes them again only when it changes.
  // A cache of a pure function of the angle: Skeleton::BoneWorld fills it from const reads.
  mutable float trigRotation_ = 0;
  mutable float cos_ = 1;
  mutable float sin_ = 0;
};

struct Slot {
  const SlotData* data = nullptr;
  int32_t bone = 0;
  int32_t attachment = -1;  // shown this frame, index into data->attachments; -1 for none
  Color color;              // this frame's tint

  const std::string& name() const { return data->name; }
  const AttachmentData* GetAttachment() const {
    return attachment < 0 ? nullptr : &data->attachments[static_cast<size_t>(attachment)];
  }
  // The shown attachment's name, or "" when the slot is empty.
  std::string_view attachmentName() const;

 private:
  friend class Skeleton;
  int32_t baseAttachment = -1;
  Color baseColor;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const Figure> figure);

  const Figure& figure() const { return *figure_; }
  const std::shared_ptr<const Figure>& figurePtr() const { return figure_; }
  // Parents come before their children. Every accessor of bones and slots first works out a
  // pose noted by AnimationState::ApplyLater, so a Bone or Slot read through them holds this
  // frame's values; a reference kept from an earlier frame is read again through them.
  std::vector<Bone>& bones() {
    SettleForChange();
    return bones_;
  }
  const std::vector<Bone>& bones() const {
    Settle();
    return bones_;
  }
  // In draw order, back to front.
  std::vector<Slot>& slots() {
    SettleForChange();
    return slots_;
  }
  const std::vector<Slot>& slots() const {
    Settle();
    return slots_;
  }
  // True while a noted pose waits for its first reader.
  bool posePending() const { return posePending_; }
  // How many noted poses were worked out; one that shows the animations at the times of the
  // pose in place, on a skeleton nobody changed since, is not worked out again (a paused or
  // frozen figure that is drawn every frame).
  uint64_t posesWorkedOut() const { return posesWorkedOut_; }
  // A bone's world matrix (bone space to the skeleton's): the value bones()[index].world
  // holds once posed (identity for an index that names no bone). While a pose is noted, only
  // this bone and its parents are worked out, into scratch, and the noted pose stays for
  // the next reader of the whole.
  Affine2 BoneWorld(int32_t index) const;

  Bone* FindBone(std::string_view boneName);
  const Bone* FindBone(std::string_view boneName) const;
  Slot* FindSlot(std::string_view slotName);
  const Slot* FindSlot(std::string_view slotName) const;

  // Shows a slot's attachment from now on (an empty name empties the slot); animations that
  // key the slot still win while they play. Unknown names are refused with a warning.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
  bool SetSlotColor(std::string_view slotName, Color slotColor);

  // Back to the figure's setup: bone poses, slot attachments and colours, and code's
  // overrides of those dropped.
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Bones to setup, slots to their base state: the start of every frame's pose.
  void BeginPose();
  // Recomputes every bone's world matrix from the local poses.
  void UpdateWorldTransform();

  // Multiplies every slot's tint (a whole figure fading out).
  Color color;

 private:
  friend class AnimationState;
  friend class SkeletonPoseAhead;
  friend class SkeletonAnimation;  // PoseWaiting
  // One track of a noted pose: the animation shown and when, and the key each timeline
  // used last time this track was posed (see BoneTimeline::Sample).
  struct NotedTrack {
    const void* entry = nullptr;  // the TrackEntry it was noted from, compared only
    const FigureAnimation* animation = nullptr;
    float trackTime = 0;  // the entry's trackTime and loop at the step
    bool loop = false;
    std::vector<int32_t> keyHints;
  };

  void WarnOnce(const std::string& text);
  void Settle() const {
    // Skeletons are never made const, only read through const references, so posing one
    // from a const accessor changes no const object.
    if (aheadClaim_) [[unlikely]]
      const_cast<Skeleton*>(this)->SettleAhead();
    else if (posePending_)
      const_cast<Skeleton*>(this)->PoseNoted();
  }
  // Handed to SkeletonPoseAhead's helper: takes the pose over if the helper has not begun
  // it, or waits for the helper's pose; the skeleton is plain again afterwards.
  void SettleAhead();
  // Settle before handing out what may change the pose in place: it no longer is the pose of
  // its inputs alone.
  void SettleForChange() {
    Settle();
    posedValid_ = false;
  }
  // Works out the noted pose: BeginPose, the noted tracks in order, UpdateWorldTransform.
  void PoseNoted();
  void BeginPoseNow();
  void UpdateWorldTransformNow();

  std::shared_ptr<const Figure> figure_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::set<std::string> warned_;
  // The noted pose's tracks are the first notedCount_ (BoneWorld updates their hints).
  mutable std::vector<NotedTrack> noted_;
  size_t notedCount_ = 0;
  bool posePending_ = false;
  // What the pose in place shows: per track, the animation and the time (bits) it was posed
  // at; valid until something may have changed the skeleton through its accessors.
  struct PosedTrack {
    const FigureAnimation* animation = nullptr;
    uint32_t timeBits = 0;
  };
  std::vector<PosedTrack> posed_;
  bool posedValid_ = false;
  uint64_t posesWorkedOut_ = 0;
  // BoneWorld's scratch: per bone, its place in the chain being worked out or -1; the chain,
  // root first, with each bone's local pose.
  struct ChainBone {
    int32_t bone = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
  };
  mutable std::vector<int32_t> chainPlace_;
  mutable std::vector<ChainBone> chain_;
  // While SkeletonPoseAhead's helper may pose this skeleton: who works the pose out (see
  // skeleton_pose_ahead.cpp). Set and cleared by the thread that builds the draw list.
  std::atomic<uint8_t>* aheadClaim_ = nullptr;
};

class AnimationState;

// One animation played on a track. Kept alive by whoever holds it; once it has ended
// (replaced, cleared) it no longer plays, and reading it stays safe.
class TrackEntry {
 public:
  using Listener = std::function<void(TrackEntry&)>;
  using EventListener = std::function<void(TrackEntry&, const FigureEvent&)>;

  const FigureAnimation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  int32_t trackIndex() const { return trackIndex_; }
  // Seconds played since the entry started (loops included).
  float trackTime() const { return trackTime_; }
  // The time within the animation being shown: wraps when looping, holds at the end when not.
  float AnimationTime() const;
  float duration() const { return animation_->duration; }
  bool started() const { return started_; }
  bool isComplete() const { return completions_ > 0; }
  bool isEnded() const { return ended_; }

  bool loop = false;
  float timeScale = 1;
  // Seconds still to wait before this entry starts (AddAnimation on an empty track).
  float delay = 0;

  // Start: it begins playing. Complete: a play-through finished (once for a single play,
  // at the end of every loop for a looping one, at most once per frame). End: it was
  // replaced or cleared and plays no more. Event: an authored event's time was passed.
  std::vector<Listener> onStart;
  std::vector<Listener> onComplete;
  std::vector<Listener> onEnd;
  std::vector<EventListener> onEvent;

 private:
  friend class AnimationState;
  std::shared_ptr<const Figure> figure_;  // keeps animation_ valid
  const FigureAnimation* animation_ = nullptr;
  int32_t trackIndex_ = 0;
  float trackTime_ = 0;
  float startAt_ = 0;  // in the previous entry's trackTime, for a queued entry
  int32_t completions_ = 0;
  bool started_ = false;
  bool ended_ = false;
  bool fresh_ = true;  // no frame played yet: events at time 0 are due
  // Per timeline of the animation (bone, then attachment, then colour timelines): the key
  // the last pose used, where the next pose's search starts.
  mutable std::vector<int32_t> keyHints_;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const Figure> figure);

  // Plays an animation on a track now, replacing what it played and dropping what was
  // queued there. An unknown name is refused with a warning and returns nullptr.
  std::shared_ptr<TrackEntry> SetAnimation(int32_t trackIndex, std::string_view animationName,
                                           bool loop);
  // Queues an animation to follow the track's last entry: it starts `delay` seconds after
  // that entry's play-through in progress ends (for a looping one, the current loop). On an
  // empty track it starts after `delay` seconds.
  std::shared_ptr<TrackEntry> AddAnimation(int32_t trackIndex, std::string_view animationName,
                                           bool loop, float delay);
  // The entry playing (or waiting out its delay) on a track, or nullptr.
  std::shared_ptr<TrackEntry> GetCurrent(int32_t trackIndex) const;
  void ClearTrack(int32_t trackIndex);
  void ClearTracks();

  // Advances every track by dt seconds; listeners run in DispatchEvents.
  void Update(float dt);
  // Poses the skeleton from the tracks (see the top of this file); does not update world
  // matrices.
  void Apply(Skeleton& skeleton) const;
  // Notes what the tracks show now (animations and times) for the skeleton, which poses
  // itself from that and updates its world matrices when it is next read: the same values
  // as Apply and UpdateWorldTransform now, whatever the tracks do in between.
  void ApplyLater(Skeleton& skeleton) const;
  // Runs the listeners of what happened since the last call, in order. Listeners may set,
  // add and clear animations; what that causes runs in the same call.
  void DispatchEvents();

  // Listeners for every entry; an entry's own listeners run first.
  std::vector<TrackEntry::Listener> onStart;
  std::vector<TrackEntry::Listener> onComplete;
  std::vector<TrackEntry::Listener> onEnd;
  std::vector<TrackEntry::EventListener> onEvent;

  const Figure& figure() const { return *figure_; }

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
  };
  enum class Happening { Start, Complete, End, Event };
  struct Pending {
    Happening what;
    std::shared_ptr<TrackEntry> entry;
    const FigureEvent* event = nullptr;
  };

  std::shared_ptr<TrackEntry> NewEntry(int32_t trackIndex, std::string_view animationName,
                                       bool loop);
  void Begin(TrackEntry& entry);
  void End(const std::shared_ptr<TrackEntry>& entry);
  void Advance(const std::shared_ptr<TrackEntry>& entry, float dt);
  void QueueEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to,
                   bool includeFrom);

  std::shared_ptr<const Figure> figure_;
  // By increasing index: a figure plays one track or two, which a vector walks cheaper
  // than a tree, every frame. No reference into it is held across a listener's call.
  using TrackSlots = std::vector<std::pair<int32_t, Track>>;
  Track& TrackAt(int32_t trackIndex);  // the track, added empty when missing
  TrackSlots::iterator FindTrack(int32_t trackIndex);
  TrackSlots::const_iterator FindTrack(int32_t trackIndex) const;
  TrackSlots tracks_;
  std::set<std::string> warned_;
  std::vector<Pending> pending_;
  bool dispatching_ = false;
};

// One attachment to draw: the sprite, where (sprite space to world), and its tint. The
// sprite name stays valid while the figure is loaded.
struct SlotDraw {
  std::string_view slot;
  std::string_view sprite;
  Affine2 world;
  Color color;
};

// Draws through the mesh-renderer base, so row ordering that sorts "the first mesh
// renderer" of a figure sorts its SkeletonAnimation; `sortingOrder` comes from there.
class SkeletonAnimation : public MeshRenderer, public IColorTarget {
  BW_COMPONENT(SkeletonAnimation, MeshRenderer)
 public:
  std::string figure;
  // The animation track 0 starts with, and the last one asked for through SetAnimationName.
  std::string animationName;
  bool loop = true;
  float timeScale = 1;
  // Play on the unscaled clock, for figures on screens that stay alive while the game pauses.
  bool unscaledTime = false;

  template <class B>
  static void Describe(B& b) {
    MeshRenderer::Describe(b);
    b.Field("figure", &SkeletonAnimation::figure);
    b.Field("animationName", &SkeletonAnimation::animationName);
    b.Field("loop", &SkeletonAnimation::loop);
    b.Field("timeScale", &SkeletonAnimation::timeScale);
    b.Field("unscaledTime", &SkeletonAnimation::unscaledTime);
    b.Method("SetAnimationName", &SkeletonAnimation::SetAnimationName);
    b.Method("GetAnimationLength", &SkeletonAnimation::GetAnimationLength);
    b.Method("SetAttachment", &SkeletonAnimation::SetAttachment);
    b.Method("CurrentAnimationName", &SkeletonAnimation::CurrentAnimationName);
  }

  // The figure is loaded on first use (and again after `figure` changes). While it is
  // missing or broken the instance is an empty figure: an error is logged once, calls are
  // refused with warnings, nothing draws.
  Skeleton& skeleton();
  AnimationState& animationState();
  bool valid();

  // Plays an animation on track 0 with the current `loop`, unless that animation already
  // plays there with the same looping; "" clears track 0.
  void SetAnimationName(const std::string& name);
  // The animation's length in seconds; 0 with a warning when the figure has no such animation.
  float GetAnimationLength(const std::string& name);
  bool SetAttachment(const std::string& slotName, const std::string& attachmentName);
  // The name of track 0's animation, or "".
  std::string CurrentAnimationName();

  // Advances the state by dt scaled by `timeScale`, poses the skeleton and runs listeners.
  // Called once per frame by Update with the game clock.
  void Step(float dt);
  // The object's world matrix times a bone's: the bone's frame in the world.
  Affine2 BoneWorldMatrix(const Bone& bone) const;
  // Every slot with an attachment, back to front, in world space.
  void CollectSlotDraws(std::vector<SlotDraw>& out) const;
  std::vector<SlotDraw> CollectSlotDraws() const;
  // Adds each slot's sprite at its bone, back to front, all at this figure's sortingOrder.
  void CollectDraw(DrawList& list) override;
  // The skeleton when its figure is loaded and a noted pose waits for its first reader, for
  // SkeletonPoseAhead; nullptr otherwise. Loads nothing.
  Skeleton* PoseWaiting();

  Color GetTint() const override { return skeleton_ ? skeleton_->color : Color{}; }
  void SetTint(Color tint) override;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void EnsureLoaded();

  std::string loadedFigure_;
  bool loadAttempted_ = false;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
