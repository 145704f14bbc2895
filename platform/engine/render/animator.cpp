#include "platform/engine/render/animator.h"

namespace platform::engine {

int32_t Animator::StringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int32_t h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool Animator::IsTriggerSet(int32_t id) const {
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

void Animator::Play(int32_t stateHash, int32_t, float normalizedTime) {
  state_.shortNameHash = stateHash;
  state_.fullPathHash = stateHash;
  state_.normalizedTime = normalizedTime >= 0.0f ? normalizedTime : 0.0f;
  ++playCount_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t) const { return state_; }

}  // namespace platform::engine
