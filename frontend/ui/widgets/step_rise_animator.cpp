/*
 * Plays a step's sound and eases the object up to that step's height. Play checks the index, then
 * starts Rise as a coroutine that advances once per frame.
 */
#include "frontend/ui/widgets/step_rise_animator.h"

#include <stdexcept>
#include <string>

#include "platform/engine/core/mathf.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::IEnumerator;
using platform::engine::Mathf;
using platform::engine::Time;

void StepRiseAnimator::ResetPosition() { transform()->SetLocalPosition({0.0f, 0.0f, 0.0f}); }

void StepRiseAnimator::Play(int32_t index) {
  // Rise indexes the arrays unchecked, so the range has to be settled here.
  if (index < 0 || index >= kStepCount) {
    throw std::out_of_range("StepRiseAnimator: no step " + std::to_string(index));
  }
  StartCoroutine(Rise(index));
}

IEnumerator StepRiseAnimator::Rise(int32_t index) {
  const auto step = static_cast<std::size_t>(index);
  const float target = heights[step];
  const float duration = durations[step];
  if (audioSource && clips[step]) audioSource->PlayOneShot(clips[step], 1.0f);
  float elapsed = 0.0f;
  co_yield nullptr;
  while (elapsed < duration) {
    // Capping at the duration makes the last write land exactly on the target: at 0.9 of 1 second,
    // a 0.2 second frame gives 1.0, not 1.1.
    elapsed = Mathf::Min(elapsed + Time::deltaTime(), duration);
    transform()->SetLocalPosition(
        {0.0f, Mathf::SmoothStep(0.0f, target, elapsed / duration), 0.0f});
    co_yield nullptr;
  }
}

}  // namespace frontend
