/*
 * Plays the user's part where no one can tap: it agrees to the SDK's prompts, picks guest login
 * and presses the start button, writing each step to the given stream. Frame is meant to be called
 * repeatedly; each call looks at the current state and does only what is possible now, so panels
 * may appear late. Flags and the last answered view, kept between calls, stop a step from being
 * repeated.
 */
#include "apps/game/headless_sdk_player.h"

#include <ostream>

#include "accountsdk/compliance/protocol_privacy_pop_view.h"
#include "accountsdk/compliance/show_protocol_view.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/view_manage.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/menus/boot_scene.h"
#include "frontend/menus/boot_screen.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"

namespace game {

HeadlessSdkPlayer::HeadlessSdkPlayer(std::ostream& out) : out_(out) {
  // A login that ends without an accepted SDK result (cancelled, refused) is reported too.
  outcome_ =
      frontend::QuorvelSdkBase::LoginFailed().Subscribe([this](bool) { loginEnded_ = true; });
}

HeadlessSdkPlayer::~HeadlessSdkPlayer() = default;

void HeadlessSdkPlayer::Frame() {
  AnswerSdkPanel();
  TapStart();
  ReportLogin();
}

void HeadlessSdkPlayer::AnswerSdkPanel() {
  platform::phone::View* top = accountsdk::ViewManage::ShareInstance().GetTopView();
  // A hidden top view counts as no panel, so nothing is tapped or named until it shows.
  if (top == nullptr || top->Hidden()) return;
  if (auto* prompt = dynamic_cast<accountsdk::ProtocolPrivacyPopView*>(top)) {
    // It stays on top until the phone's main loop has run the pop.
    if (prompt == agreed_) return;
    agreed_ = prompt;
    out_ << "sdk privacy prompt: agreed\n";
    prompt->AgreeBtnClick();
    return;
  }
  // The agreement after the login (consent mode): agreed as well.
  if (auto* agreement = dynamic_cast<accountsdk::ShowProtocolView*>(top);
      agreement != nullptr && agreement->From() == 2) {
    // Shares agreed_ with the privacy prompt: only the view answered last is remembered.
    if (agreement == agreed_) return;
    agreed_ = agreement;
    out_ << "sdk agreement: agreed\n";
    agreement->AgreeBtnClick();
    return;
  }
  if (auto* login = dynamic_cast<accountsdk::MainLoginView*>(top)) {
    // Tapped once per player, even if another login view comes up later.
    if (guestTapped_) return;
    guestTapped_ = true;
    out_ << "sdk login panel: guest login\n";
    login->GuestLoginBtnClick();
    return;
  }
  auto* panel = dynamic_cast<accountsdk::QVBaseView*>(top);
  const std::string name = panel != nullptr ? panel->ClassName() : "a view";
  // Compares with the last name only: panels A, A, B, A over four frames print A, B, A.
  if (name == namedPanel_) return;
  namedPanel_ = name;
  out_ << "sdk panel: " << name << '\n';
}

void HeadlessSdkPlayer::TapStart() {
  if (startTapped_) return;
  const auto boot = platform::engine::Object::FindObjectOfType<frontend::BootScreen>();
  // Until the boot sequence has ended and the button is active, startTapped_ stays false and the
  // next frame tries again.
  if (!boot || !boot->sequenceEnded()) return;
  const auto button = platform::engine::GameObject::Find(frontend::kStartButtonPath);
  if (!button || !button->activeInHierarchy()) return;
  startTapped_ = true;
  out_ << "start button: pressed\n";
  boot->OnStartClicked();
}

void HeadlessSdkPlayer::ReportLogin() {
  if (loginReported_) return;
  const auto& login = frontend::QuorvelSdkBase::Instance().LoginResult();
  // Checked before loginEnded_, so an available result is reported even if a failure was signalled
  // too.
  if (login) {
    loginReported_ = true;
    out_ << "sdk login: status " << login->status << " user " << login->userId << '\n';
    return;
  }
  if (loginEnded_) {
    loginReported_ = true;
    out_ << "sdk login: failed\n";
  }
}

}  // namespace game
