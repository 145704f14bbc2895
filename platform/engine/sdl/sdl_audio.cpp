/*
 * Opens an SDL output device and fills its buffers with the sum of the current voices. Two threads
 * meet here: Follow edits voices_ under the device lock, while SDL calls Callback on its own audio
 * thread, which clears the buffer, lets MixVoices add to it and clips the sum. Follow sets a
 * voice's place in its clip once, when the voice starts; from then on MixVoices moves it.
 */
#include "platform/engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::engine::sdl {

void MixVoices(std::span<float> out, int32_t deviceRate, std::vector<MixVoice>& voices) {
  const std::size_t frames = out.size() / 2;
  if (deviceRate <= 0) return;
  for (MixVoice& v : voices) {
    // A skipped voice keeps its place, so a held one goes on from where it stopped. A gain that is
    // not finite would spoil the whole sum.
    if (v.held || v.done || !v.samples || !std::isfinite(v.gain) || !std::isfinite(v.frame)) {
      continue;
    }
    const AudioSamples& s = *v.samples;
    const int64_t total = s.frames();
    // Clip frames per device frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves 0.91875
    // each time.
    const double step = static_cast<double>(s.frequency) * v.pitch / deviceRate;
    // Written as !(step > 0.0) so that NaN is refused along with zero and negative pitch.
    if (total <= 0 || !(step > 0.0) || !std::isfinite(step)) continue;
    const auto ch = static_cast<std::size_t>(s.channels);
    const float* data = s.data.data();
    if (v.frame < 0.0) v.frame = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
      if (v.frame >= static_cast<double>(total)) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        // Keeps the part that ran past the end, so a loop stays in time: place 4.5 in a clip of 4
        // frames becomes 0.5.
        v.frame = std::fmod(v.frame, static_cast<double>(total));
      }
      const auto at = static_cast<int64_t>(v.frame);
      const auto frac = static_cast<float>(v.frame - static_cast<double>(at));
      // The last frame blends into the first when looping and with itself otherwise, so nothing is
      // read past the data.
      const int64_t next = at + 1 < total ? at + 1 : (v.loop ? 0 : at);
      const float* a = data + static_cast<std::size_t>(at) * ch;
      const float* b = data + static_cast<std::size_t>(next) * ch;
      const float left = a[0] + (b[0] - a[0]) * frac;
      const float right = ch > 1 ? a[1] + (b[1] - a[1]) * frac : left;
      out[2 * i] += left * v.gain;
      out[2 * i + 1] += right * v.gain;
      v.frame += step;
    }
    // Catches a voice that reached its end on the buffer's last frame, after the check at the top
    // of the loop had run.
    if (!v.loop && v.frame >= static_cast<double>(total)) v.done = true;
  }
}

std::shared_ptr<SdlAudio> SdlAudio::Open(const SdlSettings& settings, std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why != nullptr) *why = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::shared_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec want{};
  want.freq = settings.audioFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(settings.audioBufferFrames, 128, 16384));
  want.callback = &SdlAudio::Callback;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  // Only the rate may differ from the request. SDL converts format and channels itself, so
  // Callback can count on stereo floats.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio->device_ == 0) {
    if (why != nullptr) *why = std::string("no sound: ") + SDL_GetError();
    return nullptr;  // its destructor ends the audio subsystem
  }
  audio->rate_ = have.freq;
  // A device opens paused, so Callback first runs once rate_ holds the real rate.
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Closing first ends the callbacks, which use voices_ and this object.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  const std::span<float> out(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(bytes) / sizeof(float));
  MixVoices(out, audio->rate_, audio->voices_);
  for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
}

void SdlAudio::Follow(const std::vector<AudioVoice>& voices) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  // A voice the state no longer lists has ended or stopped. One the mixer finished stays
  // (silent) while the state still lists it, so that it does not start again.
  std::erase_if(voices_, [&](const MixVoice& mine) {
    return std::none_of(voices.begin(), voices.end(),
                        [&](const AudioVoice& v) { return v.id == mine.id; });
  });
  for (const AudioVoice& v : voices) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const MixVoice& mine) { return mine.id == v.id; });
    if (it == voices_.end()) {
      const AudioClip* clip = v.clip.get();
      if (clip == nullptr || !clip->sampleData() || clip->sampleData()->frames() == 0) continue;
      MixVoice fresh;
      fresh.id = v.id;
      fresh.samples = clip->sampleData();
      // Seconds to clip frames: 0.5 s at 44100 Hz starts at frame 22050.
      fresh.frame = v.position * fresh.samples->frequency;
      voices_.push_back(std::move(fresh));
      // push_back may have moved the vector's storage, so the iterator is taken anew.
      it = voices_.end() - 1;
    }
    it->gain = v.gain;
    it->pitch = v.pitch;
    it->loop = v.loop;
    it->held = v.held;
  }
  SDL_UnlockAudioDevice(device_);
}

std::size_t SdlAudio::voiceCount() const {
  SDL_LockAudioDevice(device_);
  const std::size_t n = voices_.size();
  SDL_UnlockAudioDevice(device_);
  return n;
}

}  // namespace platform::engine::sdl
