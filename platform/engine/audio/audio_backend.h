#pragma once

// Where plays go: the log that tests read, and a backend that may make them heard (the default
// one plays nothing). Each entry records what played, where, when and how loud.
//
//   Audio::SetBackend(std::make_shared<MyBackend>());
//   const auto& plays = AudioLog::entries();
//   EXPECT_EQ(plays.back().clip, "click");

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

class AudioLog {
 public:
  static const std::vector<AudioLogEntry>& entries();
  static void Clear();
};

class Audio {
 public:
  static void SetBackend(std::shared_ptr<IAudioBackend> backend);
};

}  // namespace platform::engine
