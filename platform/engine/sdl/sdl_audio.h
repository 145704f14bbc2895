#pragma once

// Sound through an SDL audio device: a mixer that follows the engine's audio state. Once a
// frame (and at every play, stop and pause) it takes Audio::Voices(), what the sources should
// sound now, and starts, updates or ends its own voices to match: the clip's decoded samples at
// the voice's gain (volume, mixer groups, listener volume, mute) and pitch, looping or not, held
// while paused. The device thread mixes them into stereo floats, resampling each clip to the
// device's rate with its pitch. Clips without samples (made in code) play silent.
//
//   std::string why;
//   std::shared_ptr<sdl::SdlAudio> audio = sdl::SdlAudio::Open(settings, &why);  // null: no device
//   if (audio) Audio::SetBackend(audio);
//   ... each frame after engine.Step: audio->Follow(Audio::Voices());

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/sdl/sdl_settings.h"

namespace platform::engine::sdl {

// A voice as the device thread mixes it.
struct MixVoice {
  uint64_t id = 0;
  std::shared_ptr<const AudioSamples> samples;
  double frame = 0.0;  // the place in the clip, in its own frames
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool held = false;
  bool done = false;  // ran past its end (not looping)
};

// Adds the voices into `out` (interleaved stereo, out.size() / 2 frames at `deviceRate`) and
// moves them on; a mono clip sounds on both sides, a clip of more channels gives its first two.
// Samples between a clip's frames are interpolated linearly.
void MixVoices(std::span<float> out, int32_t deviceRate, std::vector<MixVoice>& voices);

class SdlAudio final : public IAudioBackend {
 public:
  // The default output device, or null with `why` (no device, no driver).
  static std::shared_ptr<SdlAudio> Open(const SdlSettings& settings, std::string* why);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Matches the mixer's voices to the state's.
  void Follow(const std::vector<AudioVoice>& voices);
  // Plays, stops and the listener's pause take effect at once (the frame's Follow would do it
  // a frame later).
  void Play(const AudioLogEntry&) override { Follow(Audio::Voices()); }
  void StopSource(const std::string&) override { Follow(Audio::Voices()); }
  void SetPaused(bool) override { Follow(Audio::Voices()); }

  int32_t deviceRate() const { return rate_; }
  // Voices the mixer holds now (for tests).
  std::size_t voiceCount() const;

 private:
  SdlAudio() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int32_t rate_ = 48000;
  std::vector<MixVoice> voices_;  // guarded by the device's lock
};

}  // namespace platform::engine::sdl
