#pragma once

// An animator as state: its parameters (bools, floats, ints and triggers, by name or hash), the
// state it was told to play and its controller (the clips it plays). Nothing animates headless;
// game code and tests read back what was set. Names hash with FNV-1a over their UTF-8 bytes.
// An override controller plays another controller's states with some of its clips replaced by
// name (a look's own animations).
//
//   auto look = AnimatorOverrideController::Create(animator->runtimeAnimatorController);
//   look->Set("Drive", snowDrive);            // the base's "Drive" clip is replaced
//   animator->runtimeAnimatorController = look;
//
//   static const int32_t kTap = Animator::StringToHash("Tap");
//   animator->SetTrigger(kTap);
//   animator->Play("Idle");
//   bool idle = animator->GetCurrentAnimatorStateInfo(0).IsName("Idle");

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

struct AnimatorStateInfo {
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;
  float normalizedTime = 0.0f;
  bool IsName(std::string_view name) const;
};

// A named animation (state only: nothing plays it headless).
class AnimationClip final : public Object {
 public:
  static Ref<AnimationClip> Create(std::string name);
  std::string_view GetTypeName() const override { return "AnimationClip"; }

 private:
  explicit AnimationClip(std::string name) : Object(std::move(name)) {}
};

// The clips an animator plays, by their names.
class RuntimeAnimatorController : public Object {
 public:
  static Ref<RuntimeAnimatorController> Create(std::string name,
                                               std::vector<Ref<AnimationClip>> clips);
  std::string_view GetTypeName() const override { return "RuntimeAnimatorController"; }
  // The clips played, in order (an override's with its replacements); dead ones left out.
  virtual std::vector<Ref<AnimationClip>> animationClips() const;
  // The clip played for the state clip of that name (an override's replacement); null when the
  // controller has no clip of that name.
  virtual Ref<AnimationClip> ClipNamed(std::string_view name) const;

 protected:
  explicit RuntimeAnimatorController(std::string name) : Object(std::move(name)) {}
  std::vector<Ref<AnimationClip>> clips_;
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  // Over a controller (null: no clips until one is set).
  static Ref<AnimatorOverrideController> Create(Ref<RuntimeAnimatorController> controller);
  std::string_view GetTypeName() const override { return "AnimatorOverrideController"; }

  Ref<RuntimeAnimatorController> runtimeAnimatorController;
  // The base's clip of that name plays `clip` instead (null: the base's own again). A name the
  // base does not play is kept and takes effect once a base plays it.
  void Set(std::string_view originalName, Ref<AnimationClip> clip);
  // The replacement of a base clip's name; null when it has none.
  Ref<AnimationClip> Get(std::string_view originalName) const;
  std::vector<Ref<AnimationClip>> animationClips() const override;
  Ref<AnimationClip> ClipNamed(std::string_view name) const override;

 private:
  explicit AnimatorOverrideController(Ref<RuntimeAnimatorController> controller)
      : RuntimeAnimatorController("AnimatorOverrideController"),
        runtimeAnimatorController(std::move(controller)) {}
  std::map<std::string, Ref<AnimationClip>, std::less<>> overrides_;
};

class Animator final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Animator);
  static int32_t StringToHash(std::string_view name);

  void SetTrigger(int32_t id) { triggers_[id] = true; }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int32_t id) { triggers_[id] = false; }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool IsTriggerSet(int32_t id) const;
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  void SetBool(std::string_view name, bool v) { bools_[StringToHash(name)] = v; }
  void SetBool(int32_t id, bool v) { bools_[id] = v; }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int32_t id) const;
  void SetFloat(std::string_view name, float v) { floats_[StringToHash(name)] = v; }
  void SetFloat(int32_t id, float v) { floats_[id] = v; }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int32_t id) const;
  void SetInteger(std::string_view name, int32_t v) { ints_[StringToHash(name)] = v; }
  void SetInteger(int32_t id, int32_t v) { ints_[id] = v; }
  int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int32_t GetInteger(int32_t id) const;

  // Plays a state by name or hash; the layer -1 means any; a normalized time below 0 keeps it.
  void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = -1.0f);
  void Play(int32_t stateHash, int32_t layer = -1, float normalizedTime = -1.0f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
  // How often Play was called (a replayed state counts again).
  int32_t playCount() const { return playCount_; }

  float speed = 1.0f;
  Ref<RuntimeAnimatorController> runtimeAnimatorController;

 private:
  std::map<int32_t, bool> triggers_;
  std::map<int32_t, bool> bools_;
  std::map<int32_t, float> floats_;
  std::map<int32_t, int32_t> ints_;
  AnimatorStateInfo state_;
  int32_t playCount_ = 0;
};

}  // namespace platform::engine
