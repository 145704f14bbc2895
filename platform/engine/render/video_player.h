#pragma once

// A video player as state: the clip it is given (a resource path; nothing is decoded here) and
// whether it plays. Screens that show a clip set it and play; tests read what would be shown.
//
//   player->SetClip("Video/guide_1");
//   player->Play();

#include <string>

#include "platform/engine/core/mono_behaviour.h"

namespace platform::engine {

class VideoPlayer final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(VideoPlayer);

  const std::string& clip() const { return clip_; }
  // A new clip starts from its beginning, stopped.
  void SetClip(std::string clip) {
    clip_ = std::move(clip);
    playing_ = false;
  }
  bool isPlaying() const { return playing_; }
  void Play() { playing_ = !clip_.empty(); }
  void Stop() { playing_ = false; }

 private:
  std::string clip_;
  bool playing_ = false;
};

}  // namespace platform::engine
