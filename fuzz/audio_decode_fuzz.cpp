// The sound file reader (clips of the resources folder): any bytes give samples within the
// limits, in -1 .. 1, or a clean refusal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/audio/audio_clip.h"

using namespace platform::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto sound = DecodeAudio(std::span<const uint8_t>(data, size), &why);
  if (!sound) return 0;
  if (sound->channels < 1 || sound->channels > kMaxClipChannels) __builtin_trap();
  if (sound->data.size() % static_cast<std::size_t>(sound->channels) != 0) __builtin_trap();
  if (static_cast<int64_t>(sound->data.size()) > kMaxClipValues) __builtin_trap();
  for (float v : sound->data) {
    if (!(v >= -1.0f && v <= 1.0f)) __builtin_trap();
  }
  return 0;
}
