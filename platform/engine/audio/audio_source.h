#pragma once

// A sound source as state, on real time. Play starts the clip (from the start), PlayOneShot
// adds a clip over what plays, Stop ends both. isPlaying is true while the clip (or a one-shot)
// has time left, or always while looping. While the listener is paused every source that does
// not ignore the pause is held: its time stops, and isPlaying stays true.
//
//   auto src = go->AddComponent<AudioSource>();
//   src->clip = music;
//   src->loop = true;
//   src->Play();
//   click->ignoreListenerPause = true;             // heard while the pause menu is open
//   click->PlayOneShot(clickClip, 0.5f);

#include <cstdint>
#include <vector>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"

namespace platform::engine {

class AudioSource final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(AudioSource);

  Ref<AudioClip> clip;
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  float spatialBlend = 0.0f;
  int32_t priority = 128;

  void Play();
  void PlayOneShot(const Ref<AudioClip>& shot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  // What the source plays at now: volume x mixer groups x listener volume (0 when muted).
  float EffectiveGain(float volumeScale = 1.0f) const;

  // The listener's pause began or ended (the audio system calls this).
  void ListenerPauseChanged(bool paused, double now);
  // Appends what this source sounds now (Audio::Voices calls this).
  void CollectVoices(std::vector<AudioVoice>& out, double now) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    uint64_t id = 0;
    Ref<AudioClip> clip;
    float scale = 1.0f;  // a one-shot's volume scale
    double start = 0.0;
    double heldTotal = 0.0;
    double heldSince = -1.0;  // >= 0 while held
    float length = 0.0f;      // seconds of clip at pitch 1
    bool loop = false;
  };
  double Elapsed(const Voice& v, double now) const;
  bool Audible(const Voice& v, double now) const;
  Voice MakeVoice(const Ref<AudioClip>& played, float scale, bool looping, double now) const;
  AudioVoice Mirror(const Voice& v, bool pausedBySource, double now) const;
  void Log(const Ref<AudioClip>& played, float scale, bool oneShot);

  bool playing_ = false;
  bool paused_ = false;  // Pause(), not the listener's
  Voice main_;
  std::vector<Voice> shots_;
};

class AudioListener final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(AudioListener);
  // Holds every source that does not ignore the pause.
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace platform::engine
