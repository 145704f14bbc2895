#pragma once

// The player of a headless run at the start screen with the native SDK: nobody can tap, so it
// taps for a new player, frame by frame. It agrees to the SDK's start-up privacy prompt, taps the
// start button once the start screen shows it (which starts the SDK login), on the SDK's
// mainland login panel takes the guest login, and agrees to the agreement shown after it. It prints
// each tap, and the SDK's answer as one line: "sdk login: status 1 user 800001" (the status and the
// user id only: the login text carries tokens), or "sdk login: failed" when the login ends without
// an accepted result. Other SDK panels are named once ("sdk panel: TipsView") and left as they are.
//
//   HeadlessSdkPlayer player(out);
//   player.Frame();   // each frame of the run, from GameRun::Update

#include <iosfwd>
#include <string>

#include "base/event.h"

namespace game {

class HeadlessSdkPlayer {
 public:
  explicit HeadlessSdkPlayer(std::ostream& out);
  ~HeadlessSdkPlayer();
  HeadlessSdkPlayer(const HeadlessSdkPlayer&) = delete;
  HeadlessSdkPlayer& operator=(const HeadlessSdkPlayer&) = delete;

  void Frame();
  bool LoginReported() const { return loginReported_; }

 private:
  void AnswerSdkPanel();
  void TapStart();
  void ReportLogin();

  std::ostream& out_;
  base::Subscription outcome_;
  bool startTapped_ = false;
  bool guestTapped_ = false;
  bool loginEnded_ = false;
  bool loginReported_ = false;
  std::string namedPanel_;
  const void* agreed_ = nullptr;
};

}  // namespace game
