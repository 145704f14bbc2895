#pragma once

// Where plays go: the log that tests read, and a backend that may make them heard (the default
// one plays nothing). Each entry records what played, where, when and how loud. A backend that
// mixes sound follows Audio::Voices(), what the sources say should sound now, once a frame.
//
//   Audio::SetBackend(std::make_shared<MyBackend>());
//   const auto& plays = AudioLog::entries();
//   EXPECT_EQ(plays.back().clip, "click");
//   for (const AudioVoice& v : Audio::Voices()) mixer.Follow(v);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

struct AudioLogEntry {
  int64_t frame = 0;
  double realTime = 0.0;
  std::string source;  // the source's object name
  std::string clip;
  float gain = 1.0f;  // volume x scale x mixer groups x listener volume; 0 when muted
  float pitch = 1.0f;
  bool oneShot = false;
  bool loop = false;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual void Play(const AudioLogEntry& entry) = 0;
  virtual void StopSource(const std::string& source) = 0;
  virtual void SetPaused(bool paused) = 0;
};

class NullAudioBackend final : public IAudioBackend {
 public:
  void Play(const AudioLogEntry&) override {}
  void StopSource(const std::string&) override {}
  void SetPaused(bool) override {}
};

// A play that should be heard now: a source's clip or one of its one-shots, while it has time
// left (or loops).
struct AudioVoice {
  uint64_t id = 0;  // one per play, never reused within an engine
  int32_t sourceId = 0;
  Ref<AudioClip> clip;
  double position = 0.0;  // seconds into the clip (wrapped when looping)
  float gain = 1.0f;      // as AudioLogEntry::gain, for the mixer groups and volumes of now
  float pitch = 1.0f;
  bool loop = false;
  bool held = false;  // paused (by the source or the listener): silent, keeping its place
};

class AudioLog {
 public:
  static const std::vector<AudioLogEntry>& entries();
  static void Clear();
};

class Audio {
 public:
  static void SetBackend(std::shared_ptr<IAudioBackend> backend);
  // The voices of the enabled sources, in the sources' enabling order, each source's clip first.
  static std::vector<AudioVoice> Voices();
};

}  // namespace platform::engine
