/*
 * Turns sound files held in memory into float samples and wraps them in engine-owned clips.
 * LoadResource asks the store's cache first, then resolves and reads the file, decodes it, and
 * caches the clip once its samples are attached. DecodeAudio lets libsndfile pull bytes through
 * the callbacks, which share one MemoryFile cursor. Failures come back as empty results with a
 * reason, which LoadResource logs.
 */
#include "platform/engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/atomic_file.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/resources.h"

namespace platform::engine {
namespace {

// libsndfile reads from memory through these callbacks.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  // Stays within 0 to bytes.size(): Seek refuses other targets, and Read relies on this when it
  // subtracts.
  sf_count_t at = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = f->at;
  if (whence == SEEK_END) base = size;
  // Both are at most the size or a value libsndfile computed; refuse what would overflow.
  if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset)) {
    return -1;
  }
  const sf_count_t to = base + offset;
  // The end itself is a valid target; a refused seek leaves the cursor alone. With 100 bytes,
  // SEEK_END and -10 gives 90, while +1 gives 101 and is refused.
  if (to < 0 || to > size) return -1;
  f->at = to;
  return f->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  if (count <= 0) return 0;
  // A read near the end is cut short: at 96 of 100 bytes, a request for 10 copies 4, and the next
  // returns 0.
  const sf_count_t n = std::min(count, size - f->at);
  std::memcpy(out, f->bytes.data() + f->at, static_cast<std::size_t>(n));
  f->at += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

// The reason is written only on failure, and the caller may pass null for it.
std::optional<AudioSamples> DecodeAudio(std::span<const uint8_t> bytes, std::string* why) {
  auto fail = [&](std::string text) -> std::optional<AudioSamples> {
    if (why != nullptr) *why = std::move(text);
    return std::nullopt;
  };
  MemoryFile file{bytes};
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  // Declared after io and file, so the handle closes while both still exist.
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open_virtual(&io, SFM_READ, &info, &file),
                                                    sf_close);
  // With no handle to ask, libsndfile gives the reason for a failed open through a null one.
  if (!sound)
    return fail(std::string("not a sound file libsndfile reads: ") + sf_strerror(nullptr));
  if (info.channels < 1 || info.channels > kMaxClipChannels) {
    return fail("unsupported channel count " + std::to_string(info.channels));
  }
  if (info.samplerate < 1 || info.samplerate > kMaxClipFrequency) {
    return fail("unsupported sample rate " + std::to_string(info.samplerate));
  }
  // Dividing keeps the check from overflowing, and the channel check above rules out a zero
  // divisor.
  if (info.frames < 0 || info.frames > kMaxClipValues / info.channels) {
    return fail("longer than " + std::to_string(kMaxClipValues) + " samples");
  }
  AudioSamples out;
  out.channels = info.channels;
  out.frequency = info.samplerate;
  out.data.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  // Damaged files may hold fewer frames than their header says: keep those read.
  const sf_count_t read = sf_readf_float(sound.get(), out.data.data(), info.frames);
  // A header promising 1000 stereo frames with only 600 readable shrinks the buffer from 2000
  // values to 1200.
  out.data.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) *
                  static_cast<std::size_t>(info.channels));
  // Clamping alone would let NaN through, so non-finite values become silence first.
  for (float& v : out.data) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  return out;
}

// Out-of-range arguments are replaced, not refused: a negative length becomes 0, channels below 1
// become 1, and a frequency below 1 becomes 44100.
Ref<AudioClip> AudioClip::Create(std::string name, int32_t lengthSamples, int32_t channels,
                                 int32_t frequency) {
  std::unique_ptr<AudioClip> c(new AudioClip(std::move(name), lengthSamples < 0 ? 0 : lengthSamples,
                                             channels < 1 ? 1 : channels,
                                             frequency < 1 ? 44100 : frequency));
  return Ref<AudioClip>(static_cast<AudioClip*>(Engine::current().AdoptAsset(std::move(c))));
}

Ref<AudioClip> AudioClip::LoadResource(const std::string& path) {
  ResourceStore& store = detail::Store();
  const std::string key = path + "#AudioClip";
  if (Ref<AudioClip> cached = store.Cached(key).As<AudioClip>()) return cached;
  std::string why;
  const auto file = store.Resolve(path, {".wav", ".ogg"}, &why);
  if (!file) {
    // An empty reason means a quiet null result; only a stated one is logged.
    if (!why.empty()) Debug::LogError("Resources::Load: '" + path + "': " + why);
    return nullptr;
  }
  std::string error;
  const auto bytes = base::ReadFileLimited(*file, ResourceStore::kMaxFileBytes, &error);
  if (!bytes) {
    Debug::LogError("Resources::Load: '" + path + "' cannot be read: " + error);
    return nullptr;
  }
  std::optional<AudioSamples> decoded = DecodeAudio(*bytes, &error);
  if (!decoded) {
    Debug::LogError("Resources::Load: '" + path + "': " + error);
    return nullptr;
  }
  // "sfx/ui/click" gives "click"; a path without a slash is used whole.
  const std::string name =
      path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  Ref<AudioClip> clip =
      Create(name, static_cast<int32_t>(decoded->frames()), decoded->channels, decoded->frequency);
  clip->data_ = std::make_shared<const AudioSamples>(std::move(*decoded));
  store.Cache(key, clip);
  return clip;
}

}  // namespace platform::engine
