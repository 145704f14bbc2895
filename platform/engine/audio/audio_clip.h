#pragma once

// A sound: its length and format, and the decoded samples of a clip loaded from a file. Clips
// of the resources folder are WAV or Ogg Vorbis files (`Resources::Load<AudioClip>("Sounds/click")`
// reads data/Sounds/click.wav or .ogg once and decodes it whole); a clip made in code has a
// length but no samples, and plays silent.
//
//   Ref<AudioClip> click = AudioClip::Create("click", 4410, 1, 44100);   // 0.1 s, no samples
//   Ref<AudioClip> music = Resources::Load<AudioClip>("Sounds/theme");
//   float seconds = music->length();
//   std::shared_ptr<const AudioSamples> pcm = music->sampleData();       // what a backend plays

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

// Interleaved samples in -1 .. 1: frames x channels values.
struct AudioSamples {
  int32_t channels = 1;
  int32_t frequency = 44100;
  std::vector<float> data;
  int64_t frames() const { return static_cast<int64_t>(data.size()) / channels; }
};

// Limits of a decoded file: channels, rate, and the values it may decode to (128 MiB of floats,
// some six minutes of 48 kHz stereo).
inline constexpr int32_t kMaxClipChannels = 8;
inline constexpr int32_t kMaxClipFrequency = 384000;
inline constexpr int64_t kMaxClipValues = int64_t{1} << 25;

// Decodes a WAV or Ogg Vorbis file (whatever libsndfile reads from its bytes); nothing (and why)
// for damaged or unsupported bytes, or beyond the limits.
std::optional<AudioSamples> DecodeAudio(std::span<const uint8_t> bytes, std::string* why);

class AudioClip final : public Object {
 public:
  static Ref<AudioClip> Create(std::string name, int32_t lengthSamples, int32_t channels,
                               int32_t frequency);
  // Resources::Load<AudioClip>: <path>.wav or <path>.ogg under the resources folder, decoded once.
  static Ref<AudioClip> LoadResource(const std::string& path);

  std::string_view GetTypeName() const override { return "AudioClip"; }
  int32_t samples() const { return samples_; }
  int32_t channels() const { return channels_; }
  int32_t frequency() const { return frequency_; }
  float length() const {
    return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f;
  }
  // The decoded samples; empty for a clip made in code. Shared, so that a sound still playing
  // keeps them after the clip is gone.
  const std::shared_ptr<const AudioSamples>& sampleData() const { return data_; }

 private:
  AudioClip(std::string name, int32_t samples, int32_t channels, int32_t frequency)
      : Object(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency) {}
  int32_t samples_;
  int32_t channels_;
  int32_t frequency_;
  std::shared_ptr<const AudioSamples> data_;
};

}  // namespace platform::engine
