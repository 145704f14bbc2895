/*
 * Builds animation assets and holds an animator's parameters and played state as plain data. The
 * Create functions hand their new object to the current engine and return a Ref to it. An override
 * controller keeps only its replacements: it asks the controller it wraps for clips on each call
 * and swaps by name, so a change of base shows at the next call. Animator reduces names to hashes,
 * so the name and hash forms of a call reach the same entry.
 */
#include "platform/engine/render/animator.h"

#include <memory>

#include "platform/engine/core/engine.h"

namespace platform::engine {

Ref<AnimationClip> AnimationClip::Create(std::string name) {
  // The constructor is private, so std::make_unique could not call it and `new` is spelled out.
  // The cast back below relies on AdoptAsset returning the object it was handed.
  std::unique_ptr<AnimationClip> clip(new AnimationClip(std::move(name)));
  return Ref<AnimationClip>(
      static_cast<AnimationClip*>(Engine::current().AdoptAsset(std::move(clip))));
}

Ref<RuntimeAnimatorController> RuntimeAnimatorController::Create(
    std::string name, std::vector<Ref<AnimationClip>> clips) {
  std::unique_ptr<RuntimeAnimatorController> controller(
      new RuntimeAnimatorController(std::move(name)));
  controller->clips_ = std::move(clips);
  return Ref<RuntimeAnimatorController>(
      static_cast<RuntimeAnimatorController*>(Engine::current().AdoptAsset(std::move(controller))));
}

std::vector<Ref<AnimationClip>> RuntimeAnimatorController::animationClips() const {
  std::vector<Ref<AnimationClip>> live;
  for (const Ref<AnimationClip>& clip : clips_) {
    // Dead refs stay in clips_ and are skipped at each read, so an index into the result need not
    // match one into clips_.
    if (clip) live.push_back(clip);
  }
  return live;
}

Ref<AnimationClip> RuntimeAnimatorController::ClipNamed(std::string_view name) const {
  // Searches live clips only, so a dead clip cannot hide a later one of the same name. Of two live
  // clips with one name, the earlier wins.
  for (const Ref<AnimationClip>& clip : animationClips()) {
    if (clip->name() == name) return clip;
  }
  return nullptr;
}

Ref<AnimatorOverrideController> AnimatorOverrideController::Create(
    Ref<RuntimeAnimatorController> controller) {
  std::unique_ptr<AnimatorOverrideController> made(
      new AnimatorOverrideController(std::move(controller)));
  return Ref<AnimatorOverrideController>(
      static_cast<AnimatorOverrideController*>(Engine::current().AdoptAsset(std::move(made))));
}

void AnimatorOverrideController::Set(std::string_view originalName, Ref<AnimationClip> clip) {
  if (!clip) {
    if (const auto it = overrides_.find(originalName); it != overrides_.end()) overrides_.erase(it);
    return;
  }
  overrides_.insert_or_assign(std::string(originalName), std::move(clip));
}

Ref<AnimationClip> AnimatorOverrideController::Get(std::string_view originalName) const {
  const auto it = overrides_.find(originalName);
  // A replacement that died after Set counts as none, which brings the base's own clip back.
  return it != overrides_.end() && it->second ? it->second : nullptr;
}

Ref<AnimationClip> AnimatorOverrideController::ClipNamed(std::string_view name) const {
  // The base must play the name before a replacement counts; otherwise an override set for "Jump"
  // would answer for a state the base lacks.
  if (!runtimeAnimatorController || !runtimeAnimatorController->ClipNamed(name)) return nullptr;
  const Ref<AnimationClip> replaced = Get(name);
  return replaced ? replaced : runtimeAnimatorController->ClipNamed(name);
}

std::vector<Ref<AnimationClip>> AnimatorOverrideController::animationClips() const {
  std::vector<Ref<AnimationClip>> clips;
  if (!runtimeAnimatorController) return clips;
  for (const Ref<AnimationClip>& clip : runtimeAnimatorController->animationClips()) {
    const Ref<AnimationClip> replaced = Get(clip->name());
    // One clip goes out for each base clip, in base order: {drive, idle} with "Drive" replaced
    // gives {snowDrive, idle}.
    clips.push_back(replaced ? replaced : clip);
  }
  return clips;
}

int32_t Animator::StringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    // The cast keeps bytes above 127 from sign-extending where char is signed, which would flip
    // the hash's upper bits. Unsigned arithmetic wraps by definition; "a" ends as 0xE40C292C,
    // returned as -468965076.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int32_t h = Animator::StringToHash(name);
  // Play stores one hash in both fields, so a name matches only if it is spelled as it was played.
  return h == shortNameHash || h == fullPathHash;
}

bool Animator::IsTriggerSet(int32_t id) const {
  // find, unlike operator[], adds no entry for an id that was never set; such an id reads as
  // false. Reading does not clear a trigger.
  const auto it = triggers_.find(id);
  return it != triggers_.end() && it->second;
}

bool Animator::GetBool(int32_t id) const {
  const auto it = bools_.find(id);
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(int32_t id) const {
  const auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

int32_t Animator::GetInteger(int32_t id) const {
  const auto it = ints_.find(id);
  return it == ints_.end() ? 0 : it->second;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

// The layer is ignored: one state serves all layers.
void Animator::Play(int32_t stateHash, int32_t, float normalizedTime) {
  state_.shortNameHash = stateHash;
  state_.fullPathHash = stateHash;
  state_.normalizedTime = normalizedTime >= 0.0f ? normalizedTime : 0.0f;
  ++playCount_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t) const { return state_; }

}  // namespace platform::engine
