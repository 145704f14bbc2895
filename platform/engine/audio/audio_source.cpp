/*
 * Keeps playback as timestamps on the real-time clock instead of counting samples: position and
 * end are computed from a voice's start, its held time and the pitch whenever someone asks.
 * Enabled sources register in a per-engine state, which also holds the listener's pause and
 * volume, the play log and the backend. Play and PlayOneShot create a voice, log it and notify the
 * backend; Audio::Voices then rebuilds the current picture from the registered sources.
 */
#include "platform/engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/time.h"

namespace platform::engine {
namespace {

// The source pointers are not owned: OnEnable adds one and OnDisable removes it. The backend is
// never null, since SetBackend replaces null with a NullAudioBackend, so callers use it unchecked.
struct AudioState {
  std::vector<AudioSource*> sources;
  std::vector<AudioLogEntry> log;
  std::shared_ptr<IAudioBackend> backend = std::make_shared<NullAudioBackend>();
  bool paused = false;
  float volume = 1.0f;
  uint64_t lastVoice = 0;
};

AudioState& State() { return EngineLocal<AudioState>::Get(); }
double Now() { return Time::realtimeSinceStartupAsDouble(); }

}  // namespace

const std::vector<AudioLogEntry>& AudioLog::entries() { return State().log; }
void AudioLog::Clear() { State().log.clear(); }

void Audio::SetBackend(std::shared_ptr<IAudioBackend> backend) {
  State().backend = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

std::vector<AudioVoice> Audio::Voices() {
  std::vector<AudioVoice> out;
  const double now = Now();
  for (const AudioSource* src : State().sources) src->CollectVoices(out, now);
  return out;
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::SetPause(bool paused) {
  AudioState& s = State();
  if (s.paused == paused) return;
  s.paused = paused;
  const double now = Now();
  // Walks a copy, so a change to the registered list during the calls cannot invalidate the loop.
  for (AudioSource* src : std::vector<AudioSource*>(s.sources))
    src->ListenerPauseChanged(paused, now);
  s.backend->SetPaused(paused);
}

float AudioListener::volume() { return State().volume; }
void AudioListener::SetVolume(float v) { State().volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::OnEnable() {
  auto& sources = State().sources;
  if (std::find(sources.begin(), sources.end(), this) == sources.end()) sources.push_back(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Stopping first drops the voices, so enabling the source again does not resume them.
  Stop();
  auto& sources = State().sources;
  sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

AudioSource::Voice AudioSource::MakeVoice(const Ref<AudioClip>& played, float scale, bool looping,
                                          double now) const {
  Voice v;
  // Incremented before use, so ids start at 1 and differ for every voice of this engine state.
  v.id = ++State().lastVoice;
  v.clip = played;
  v.scale = scale;
  v.start = now;
  v.length = played ? played->length() : 0.0f;
  v.loop = looping;
  // A voice started during the listener's pause is held from its first moment and stays at
  // position 0 until released.
  if (State().paused && !ignoreListenerPause) v.heldSince = now;
  return v;
}

double AudioSource::Elapsed(const Voice& v, double now) const {
  // Closed holds are in heldTotal; an open one is counted up to now. Started at 10, held for 2
  // seconds, asked at 13: 1 second has elapsed at pitch 1, or 2 seconds at pitch 2.
  double held = v.heldTotal;
  if (v.heldSince >= 0.0) held += now - v.heldSince;
  return (now - v.start - held) * std::max(0.0f, pitch);
}

bool AudioSource::Audible(const Voice& v, double now) const {
  return v.loop || Elapsed(v, now) < static_cast<double>(v.length);
}

float AudioSource::EffectiveGain(float volumeScale) const {
  if (mute) return 0.0f;
  float g = volume * volumeScale * AudioListener::volume();
  if (const AudioMixerGroup* group = outputAudioMixerGroup.get()) g *= group->Gain();
  return g;
}

void AudioSource::Log(const Ref<AudioClip>& played, float scale, bool oneShot) {
  AudioLogEntry e;
  e.frame = Engine::current().timeState().frameCount;
  e.realTime = Now();
  e.source = gameObject()->name();
  e.clip = played ? played->name() : std::string();
  e.gain = EffectiveGain(scale);
  e.pitch = pitch;
  e.oneShot = oneShot;
  e.loop = !oneShot && loop;
  AudioState& s = State();
  s.log.push_back(e);
  s.backend->Play(e);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  // Replaces the previous main voice, so playing again restarts at 0 under a new id. One-shots
  // carry on.
  main_ = MakeVoice(clip, 1.0f, loop, Now());
  Log(clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& shot, float volumeScale) {
  if (!shot || !isActiveAndEnabled()) return;
  const double now = Now();
  // Ended one-shots are dropped here, which keeps the list from growing with each shot; the
  // queries merely skip them.
  std::erase_if(shots_, [&](const Voice& v) { return !Audible(v, now); });
  shots_.push_back(MakeVoice(shot, volumeScale, false, now));
  Log(shot, volumeScale, true);
}

void AudioSource::Stop() {
  // playing_ stays true after a clip runs out, because Audible is what detects the end. The
  // backend may thus be told to stop a source that has already finished.
  const bool any = playing_ || !shots_.empty();
  playing_ = false;
  paused_ = false;
  shots_.clear();
  if (any && gameObject()) State().backend->StopSource(gameObject()->name());
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  // The listener may already hold this voice. Keeping the earlier mark counts overlapping holds
  // once.
  if (main_.heldSince < 0.0) main_.heldSince = Now();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // If the listener still holds the source, the mark stays open and ListenerPauseChanged closes it
  // later.
  if (!(State().paused && !ignoreListenerPause) && main_.heldSince >= 0.0) {
    main_.heldTotal += Now() - main_.heldSince;
    main_.heldSince = -1.0;
  }
}

void AudioSource::ListenerPauseChanged(bool paused, double now) {
  if (ignoreListenerPause) return;
  auto apply = [&](Voice& v, bool alsoPausedByUser) {
    if (paused) {
      if (v.heldSince < 0.0) v.heldSince = now;
    } else if (v.heldSince >= 0.0 && !alsoPausedByUser) {
      // Reached only when no Pause() is in force on this voice; otherwise the hold continues until
      // UnPause.
      v.heldTotal += now - v.heldSince;
      v.heldSince = -1.0;
    }
  };
  if (playing_) apply(main_, paused_);
  for (Voice& v : shots_) apply(v, false);
}

AudioVoice AudioSource::Mirror(const Voice& v, bool pausedBySource, double now) const {
  AudioVoice out;
  out.id = v.id;
  out.sourceId = GetInstanceID();
  out.clip = v.clip;
  out.position = Elapsed(v, now);
  // A loop's elapsed time keeps growing, so 2.5 seconds into a 1-second clip reports 0.5. The
  // length test avoids a modulo by zero.
  if (v.loop && v.length > 0.0f) out.position = std::fmod(out.position, v.length);
  // Computed at each call, so changes to volume, mute or mixer reach voices already playing.
  out.gain = EffectiveGain(v.scale);
  out.pitch = std::max(0.0f, pitch);
  out.loop = v.loop;
  out.held = pausedBySource || v.heldSince >= 0.0;
  return out;
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out, double now) const {
  if (playing_ && Audible(main_, now)) out.push_back(Mirror(main_, paused_, now));
  for (const Voice& v : shots_) {
    if (Audible(v, now)) out.push_back(Mirror(v, false, now));
  }
}

bool AudioSource::isPlaying() const {
  const double now = Now();
  // Pause() makes the main voice report false, while a listener hold only freezes its elapsed time
  // and leaves it true.
  if (playing_ && !paused_ && Audible(main_, now)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](const Voice& v) { return Audible(v, now); });
}

float AudioSource::time() const {
  if (!playing_) return 0.0f;
  const double e = Elapsed(main_, Now());
  if (main_.loop && main_.length > 0.0f) return static_cast<float>(std::fmod(e, main_.length));
  return static_cast<float>(std::min(e, static_cast<double>(main_.length)));
}

}  // namespace platform::engine
