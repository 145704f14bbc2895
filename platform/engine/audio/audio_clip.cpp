#include "platform/engine/audio/audio_clip.h"

#include <memory>

#include "platform/engine/core/engine.h"

namespace platform::engine {

Ref<AudioClip> AudioClip::Create(std::string name, int32_t lengthSamples, int32_t channels,
                                 int32_t frequency) {
  std::unique_ptr<AudioClip> c(new AudioClip(std::move(name), lengthSamples < 0 ? 0 : lengthSamples,
                                             channels < 1 ? 1 : channels,
                                             frequency < 1 ? 44100 : frequency));
  return Ref<AudioClip>(static_cast<AudioClip*>(Engine::current().AdoptAsset(std::move(c))));
}

}  // namespace platform::engine
