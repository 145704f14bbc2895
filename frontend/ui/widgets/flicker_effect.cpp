/*
 * Start records the x scale and launches an endless coroutine that sets a random alpha and a
 * random scale, then waits, so the first change comes before any interval has passed.
 */
#include "frontend/ui/widgets/flicker_effect.h"

#include "platform/engine/core/color.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::IEnumerator;
using platform::engine::Random;
using platform::engine::WaitForSeconds;

void FlickerEffect::Start() {
  baseScale = transform()->localScale().x;
  StartCoroutine(Flicker(), "Flicker");
}

IEnumerator FlickerEffect::Flicker() {
  while (true) {
    const float dim = Random::Range(0.0f, maxDim);
    if (graphic) graphic->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f - dim));
    const float jitter = Random::Range(-scaleJitter, scaleJitter);
    // Measured from baseScale rather than the current scale, so jitter does not add up over time.
    const float s = baseScale - jitter;
    transform()->SetLocalScale({s, s, s});
    co_await WaitForSeconds{interval};
  }
}

}  // namespace frontend
