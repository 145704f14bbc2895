#pragma once

// A sound as its length and format; headless, there are no samples.
//
//   Ref<AudioClip> click = AudioClip::Create("click", 4410, 1, 44100);   // 0.1 s
//   float seconds = click->length();

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class AudioClip final : public Object {
 public:
  static Ref<AudioClip> Create(std::string name, int32_t lengthSamples, int32_t channels,
                               int32_t frequency);
  std::string_view GetTypeName() const override { return "AudioClip"; }
  int32_t samples() const { return samples_; }
  int32_t channels() const { return channels_; }
  int32_t frequency() const { return frequency_; }
  float length() const {
    return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f;
  }

 private:
  AudioClip(std::string name, int32_t samples, int32_t channels, int32_t frequency)
      : Object(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency) {}
  int32_t samples_;
  int32_t channels_;
  int32_t frequency_;
};

}  // namespace platform::engine
