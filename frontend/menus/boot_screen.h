#pragma once

// BootScreen: the start scene's screen, the first the player sees. While it plays a short intro
// it loads the menu scene with activation held back, waits until the account SDK has located the
// player, checks the application and data versions against the online service (VersionCheck),
// compares the player's profile with its cloud copy when signed in (offering a choice on a
// conflict), shows the one-time notice (overseas only) and finally the start button. The menu
// scene is activated only by the screen's handlers: signed in to the SDK and the online service,
// or after a failed version check in the domestic region. After an SDK logout the start scene is
// reloaded with its intro off (SceneLoader::State().IsFirstBoot false) and the screen shows the
// start button at once, without any check.
//
//   Ref<BootScreen> boot = go->AddComponent<BootScreen>();
//   boot->loginButton = startButtonObject;   // ... the other references, wired by the scene
//
// Outcomes of the checks: overseas, a failed check or a required update shows a popup whose only
// action quits, and the start button stays hidden; outdated data shows that popup too but the
// start button appears. Domestic, a failed check shows one popup whose OK enters the menu
// offline; the version numbers ask nothing of a domestic player. A failed version request shows
// nothing by itself: the sequence's one popup tells the player how it goes on.
//
// A failed sign-in from the start button goes on offline at home (a popup whose OK enters the
// menu) and, abroad, says that signing in did not work while Start stays to try again.
//
// Server choice (serverOptions, "name|address") is for developer builds only
// (BuildConfig::IsDeveloperBuild): elsewhere SelectServer refuses every address.
//
// Everything runs on the main thread; the SDK's login outcome is handed on through the
// main-thread queue.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/core/profile_upload.h"
#include "frontend/menus/version_check.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/async_operation.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class BootScreen final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BootScreen);

  // ---- Fixed texts ----
  // The player preference that records that the one-time notice was shown (holds 1).
  static constexpr std::string_view kNoticeShownKey = "Boot.NoticeShown";
  static constexpr std::string_view kNoticeKey = "boot.notice";
  static constexpr std::string_view kStartKey = "menu.start";
  static constexpr std::string_view kCheckingKey = "boot.status.checking";
  static constexpr std::string_view kComparingKey = "boot.status.comparing";
  static constexpr std::string_view kUpdateKey = "boot.popup.update";
  static constexpr std::string_view kNoConnectionKey = "boot.popup.no_connection";
  static constexpr std::string_view kOfflineKey = "boot.popup.offline";
  static constexpr std::string_view kBlockedKey = "boot.popup.blocked";
  static constexpr std::string_view kLoginFailedKey = "boot.popup.login_failed";
  static constexpr std::string_view kConflictTitleKey = "boot.popup.profile.title";
  static constexpr std::string_view kConflictMessageKey = "boot.popup.profile.message";
  static constexpr std::string_view kConflictFailedKey = "boot.popup.profile.failed";
  static constexpr std::string_view kKeepLocalKey = "boot.popup.profile.local";
  static constexpr std::string_view kKeepCloudKey = "boot.popup.profile.cloud";
  static constexpr std::string_view kNewerKey = "boot.popup.profile.newer";
  static constexpr std::string_view kOlderKey = "boot.popup.profile.older";
  // Server options: the custom entry's name, the scheme an address without one gets, and the
  // name part of added options.
  static constexpr std::string_view kCustomServerName = "custom";
  static constexpr std::string_view kSchemePrefix = "https://";
  static constexpr std::string_view kAddedOptionName = "added|";
  // The SDK actions of the agreement text's two links.
  static constexpr std::string_view kAgreementActions[2] = {"showUserAgreement",
                                                            "showPrivacyPolicy"};
  // The agreement text: it must keep its two <link> tags, link 0 the agreement and link 1 the
  // privacy policy, in every language.
  static constexpr std::string_view kAgreementKey = "boot.agreement";
  static constexpr std::string_view kAccountCentreKey = "boot.account_centre";
  static constexpr std::string_view kHelpKey = "boot.help";
  // The region logos (data/UI/Boot, written by tools/menu_images).
  static constexpr std::string_view kDomesticLogoPath = "UI/Boot/logo_domestic";
  static constexpr std::string_view kOverseasLogoPath = "UI/Boot/logo_overseas";
  static constexpr std::string_view kPartnerMarkPath = "UI/Boot/partner_mark";

  // ---- Settings ----
  float slideDuration = 0.5f;
  float secondSoundTime = 0.25f;
  platform::engine::Vector3 badgeTarget;
  float badgeStartAngle = 0.0f;
  float overseasDelay = 2.0f;
  float badgeHold = 1.0f;
  float logoHold = 1.0f;
  float fadeDuration = 0.3f;

  // ---- References (each may be missing) ----
  platform::engine::Ref<platform::engine::Graphic> introElementA;
  platform::engine::Ref<platform::engine::Graphic> introElementB;
  platform::engine::Ref<platform::engine::Graphic> logoImage;
  platform::engine::Ref<platform::engine::Graphic> secondLogo;
  platform::engine::Ref<platform::engine::Graphic> overseasLogo;
  platform::engine::Ref<platform::engine::AudioClip> firstSound;
  platform::engine::Ref<platform::engine::AudioClip> secondSound;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  platform::engine::Ref<platform::engine::GameObject> afterIntroObject;
  platform::engine::Ref<platform::engine::GameObject> shortPathObject;
  platform::engine::Ref<platform::engine::GameObject> checkingObject;
  platform::engine::Ref<platform::engine::GameObject> loginButton;
  platform::engine::Ref<platform::engine::Text> statusText;
  platform::engine::Ref<platform::engine::GameObject> preIntroObject;
  platform::engine::Ref<platform::engine::GameObject> overseasPartA;
  platform::engine::Ref<platform::engine::GameObject> overseasPartB;
  platform::engine::Ref<platform::engine::GameObject> agreementText;
  // The agreement text's label, on agreementText's object: a tap on one of its links starts that
  // link's SDK action.
  platform::engine::Ref<platform::engine::TMP_Text> agreementLabel;
  platform::engine::Ref<platform::engine::Sprite> overseasLogoSprite;
  platform::engine::Ref<platform::engine::Sprite> domesticLogoSprite;
  platform::engine::Ref<platform::engine::GameObject> overseasObject;
  // The developer server list: one "name|address" text per option.
  std::vector<std::string> serverOptions;

  // ---- State ----
  const std::shared_ptr<platform::engine::AsyncOperation>& menuSceneLoad() const {
    return menuSceneLoad_;
  }
  // The check of the running sequence (none on the short path or before it starts).
  const std::shared_ptr<VersionCheck>& versionCheck() const { return check_; }
  bool sequenceEnded() const { return sequenceEnded_; }

  // ---- Handlers ----
  void OnStartClicked();
  void ShowNotice();
  // The SDK's account centre and help page.
  void OpenSdkPanelA();
  void OpenSdkPanelB();
  // A tap on link 0 or 1 of the agreement text (any other index does nothing).
  void OnAgreementLink(int index);
  void OnServerSelected(int index);
  void StartLogin();
  void OnLoginResult(bool ok);
  void ContinueAfterLogin();
  void ActivateMenu();
  void ActivateMenuIfDomestic();
  void ActivateMenuLogged();
  void ActivateMenuOrShowLogin();

  // ---- Server options ----
  std::string GetServerAddress(int index) const;
  std::string GetServerName(int index) const;
  bool HasServerOption(std::string_view address) const;
  bool SelectServer(const std::string& address);

  // ---- Coroutines ----
  platform::engine::IEnumerator Run();
  platform::engine::IEnumerator WaitForRegion();

 protected:
  void Start() override;
  // A tap in a frame while the agreement text shows: the link under the pointer, if any.
  void Update() override;
  void OnDestroy() override;

 private:
  void OnVersionInfo(const std::shared_ptr<VersionCheck>& check, int32_t serverMajor,
                     int32_t serverData);
  void OnVersionError(const std::shared_ptr<VersionCheck>& check, const std::exception_ptr& error);
  void OnProfileCompared(const std::shared_ptr<VersionCheck>& check,
                         const ProfileApplyResult& result);
  void ShowOverseasParts();
  platform::engine::IEnumerator Slide(platform::engine::Ref<platform::engine::Graphic> element,
                                      platform::engine::Vector3 target, bool turn);

  std::shared_ptr<platform::engine::AsyncOperation> menuSceneLoad_;
  std::shared_ptr<VersionCheck> check_;
  bool sequenceEnded_ = false;
  base::Subscription loginOutcome_;
};

}  // namespace frontend
