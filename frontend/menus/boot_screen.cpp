/*
 * Takes the player from application start to the menu. Start launches two coroutines that both
 * wait until the SDK is located: Run plays the intro and waits for the version request,
 * WaitForRegion sets the region code and the server. Request callbacks report through a shared
 * VersionCheck, whose flags Run polls frame by frame. The start button then enters the menu for a
 * signed-in player and otherwise goes through the SDK login. The menu scene loads in the
 * background and is held, so ActivateMenu normally just releases it. The last methods choose a
 * server in developer builds.
 */
#include "frontend/menus/boot_screen.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <string>

#include "base/date_time.h"
#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/cloud_profile_service.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/play_time_limit.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace frontend {
namespace {

using namespace platform::engine;

// The game object of the play-time countdown.
constexpr std::string_view kSessionTimerName = "PlayTimeLimit";

base::LoggerPtr BootScreenLog() { return base::GetLogger("BootScreen"); }

// Takes a string it ignores so that it can serve directly as a popup callback.
void Quit(const std::string&) { Application::Quit(); }

// The button label is looked up on the call, so the language must be known by then. The string
// passed to onOk is the popup's input text, which matters for popups with ShowInput set.
GlobalPopupArgs OkPopup(std::string title, std::string message, PopupCallback onOk) {
  GlobalPopupArgs args;
  args.Title = std::move(title);
  args.Message = std::move(message);
  args.FirstButtonText = Localization::Get(GlobalPopup::kAcknowledgeKey);
  args.ShowFirstButton = true;
  args.OnFirst = std::move(onOk);
  return args;
}

// A short date and time in the device's local time.
std::string LocalText(base::DateTime time) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Called for the zone offset alone: tm_gmtoff is in seconds east of UTC, 7200 at UTC+2, and the
  // other fields go unused.
  localtime_r(&now, &local);
  return base::FormatDateTime(time, "yyyy-MM-dd HH:mm", local.tm_gmtoff);
}

// Strips the given characters from both ends and keeps them inside: "* My server " with blanks and
// stars gives "My server". A text that is empty or made of those characters alone gives an empty
// string.
std::string Trimmed(std::string_view text, std::string_view characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(characters);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void BootScreen::Start() {
  // The SDK's quit request asks first on the games that want it; set before the SDK can send one.
  QuitFlow::RegisterQuitHandler();
  SceneManager::LoadSceneAsync(SceneLoader::kLoadingScene, LoadSceneMode::Additive);
  if (statusText) statusText->SetText("");
  // The intro fades the logos in with CrossFadeAlpha, which needs them transparent beforehand;
  // otherwise they would stand there from the first frame.
  for (const Ref<Graphic>& logo : {logoImage, secondLogo, overseasLogo}) {
    if (logo) logo->canvasRenderer()->SetAlpha(0.0f);
  }
  StartCoroutine(Run(), "BootScreen.Run");
  if (statusText) SetActive(statusText->gameObject(), false);
  StartCoroutine(WaitForRegion(), "BootScreen.WaitForRegion");
}

// The login subscription's callback holds a raw this, so it has to end before the object does.
void BootScreen::OnDestroy() { loginOutcome_.Reset(); }

void BootScreen::Update() {
  if (!agreementText || !agreementText->activeInHierarchy() || !agreementLabel) return;
  if (!Input::GetMouseButtonDown(0)) return;
  // An overlay canvas sees the screen itself; a camera canvas through its camera.
  const Ref<Canvas> canvas = agreementLabel->gameObject()->GetComponentInParent<Canvas>();
  const Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  // The lookup yields -1 when the click hits no link, and OnAgreementLink ignores any index but 0
  // and 1.
  OnAgreementLink(
      TMP_TextUtilities::FindIntersectingLink(*agreementLabel, Input::mousePosition(), camera));
}

// Needs the SDK to be located, since the region decides everything here. Run calls it on both of
// its paths, and at home it hides all three parts.
void BootScreen::ShowOverseasParts() {
  const bool overseas = !QuorvelSdkRegion::IsDomestic(QuorvelSdkBase::Instance());
  // The language is known by now: the text is set as it shows.
  if (agreementLabel && overseas) agreementLabel->SetText(Localization::Get(kAgreementKey));
  SetActive(agreementText, overseas);
  SetActive(overseasPartA, overseas);
  SetActive(overseasPartB, overseas);
}

IEnumerator BootScreen::Run() {
  co_yield nullptr;
  menuSceneLoad_ = SceneManager::LoadSceneAsync(SceneLoader::kMenuScene, LoadSceneMode::Single);
  // Held at the edge of activation: Single mode would replace this scene as soon as the load is
  // done, in the middle of the intro. ActivateMenu lifts the hold.
  if (menuSceneLoad_) menuSceneLoad_->SetAllowSceneActivation(false);
  while (!QuorvelSdkReceiver::IsLocated()) co_yield nullptr;

  const bool overseas = PlatformHelpers::IsOverseas();
  SetActive(overseasObject, overseas);
  // This path makes no VersionCheck and sends no version request, so nothing on it may use check_.
  if (!SceneLoader::State().IsFirstBoot) {
    // Back from an SDK flow: straight to the start button.
    SetActive(preIntroObject, false);
    SetActive(afterIntroObject, true);
    SetActive(shortPathObject, true);
    SetActive(checkingObject, false);
    if (statusText) SetActive(statusText->gameObject(), false);
    SetActive(loginButton, true);
    ShowOverseasParts();
    sequenceEnded_ = true;
    co_return;
  }

  check_ = std::make_shared<VersionCheck>();
  // The callbacks below take their own share of the check, so a late answer still has somewhere to
  // write after the screen is destroyed. The screen itself is reached through a Ref that is tested
  // first.
  const std::shared_ptr<VersionCheck> check = check_;
  BootScreenLog()->info("start-up checks begin");
  // At home the cover goes at once; abroad it stays up until overseasDelay has passed, further
  // down.
  if (!overseas) SetActive(preIntroObject, false);
  if (const Ref<Image> logo =
          logoImage ? logoImage->gameObject()->GetComponent<Image>() : nullptr) {
    logo->SetSprite(overseas ? overseasLogoSprite : domesticLogoSprite);
  }
  OnlineService& online = *OnlineService::Instance();
  if (overseas) {
    // Nothing waits for this request. A false result leads to a second one, GetRaw, and errors of
    // either are dropped, so the start goes on regardless.
    online.GetStartupData()
        .Then([](bool ok) {
          if (!ok) OnlineService::Instance()->GetRaw().Catch([](const std::exception_ptr&) {});
        })
        .Catch([](const std::exception_ptr&) {});
  }
  if (secondLogo) SetActive(secondLogo->gameObject(), false);
  SetActive(afterIntroObject, false);
  SetActive(loginButton, false);

  check->appMajorVersion = ParseAppMajorVersion(Application::version());
  check->Clear();
  // The play-time countdown lives across scenes from the first start on.
  if (!PlayTimeLimit::Instance() && !Object::FindObjectOfType<PlayTimeLimit>()) {
    BootScreenLog()->info("starting the play-time countdown");
    GameObject::Create(std::string(kSessionTimerName))->AddComponent<PlayTimeLimit>();
  }

  BootScreenLog()->info("requesting the version information");
  const Ref<BootScreen> self(this);
  // Finally runs after either handler, so versionInfoReceived is settled by the time Run sees
  // versionRequestFinished. It also runs on failure; without that, Run would wait at its loop for
  // good. The closing Catch drops the error that Finally passes on.
  online.GetJson()
      .Then(
          [self, check](const ServerInfo& info) {
            if (self) self->OnVersionInfo(check, info.number, info.dataVersion);
          },
          [self, check](const std::exception_ptr& error) {
            if (self) self->OnVersionError(check, error);
          })
      .Finally([check] {
        BootScreenLog()->info("the version request has settled");
        check->versionRequestFinished = true;
      })
      .Catch([](const std::exception_ptr&) {});

  if (overseas) {
    co_await WaitForSeconds{overseasDelay};
    SetActive(preIntroObject, false);
  }

  // The intro: two slides, the intro elements fade out, the logo fades in and out.
  if (audioSource && firstSound) audioSource->PlayOneShot(firstSound);
  // The first element slides to the local origin without turning, the second to badgeTarget while
  // it turns upright.
  co_await Slide(introElementA, Vector3(), false);
  co_await Slide(introElementB, badgeTarget, true);
  co_await WaitForSeconds{fadeDuration + badgeHold};
  for (const Ref<Graphic>& element : {introElementA, introElementB}) {
    if (element) element->CrossFadeAlpha(0.0f, fadeDuration, false);
  }
  co_await WaitForSeconds{fadeDuration};
  if (logoImage) logoImage->CrossFadeAlpha(1.0f, fadeDuration, false);
  if (overseas && overseasLogo) overseasLogo->CrossFadeAlpha(1.0f, fadeDuration, false);
  // CrossFadeAlpha just starts a fade and returns, so each wait has to include the fade's own
  // time. With a fade of 0.5 s and a hold of 1 s, say, the fade-out starts 1.5 s after the fade-in
  // began.
  co_await WaitForSeconds{fadeDuration + logoHold};
  if (logoImage) logoImage->CrossFadeAlpha(0.0f, fadeDuration, false);
  if (overseas && overseasLogo) overseasLogo->CrossFadeAlpha(0.0f, fadeDuration, false);
  co_await WaitForSeconds{fadeDuration};

  SetActive(afterIntroObject, true);
  SetActive(preIntroObject, false);
  if (statusText) statusText->SetText(Localization::Get(kCheckingKey));
  while (!check->versionRequestFinished) co_yield nullptr;

  SetActive(checkingObject, false);
  ShowOverseasParts();
  // Abroad a required update keeps the start button hidden, leaving the popup whose OK quits.
  // Outdated data alone brings the same popup, but the button still appears. At home neither flag
  // is acted on here.
  const bool stayOnScreen = overseas && check->updateRequired;
  if (check->versionInfoReceived) {
    BootScreenLog()->info("the version information arrived");
    if (overseas) {
      if (check->updateRequired || check->dataOutdated) {
        BootScreenLog()->info("update required: {}, data outdated: {}", check->updateRequired,
                              check->dataOutdated);
        GlobalPopup::Show(OkPopup("", Localization::Get(kUpdateKey), [](const std::string& text) {
          Quit(text);
          BootScreenLog()->info("quitting for the update");
        }));
      } else if (!PlayerPrefs::HasKey(std::string(kNoticeShownKey))) {
        // Shown once per installation: the key is stored as soon as the popup is requested, not
        // when it is acknowledged. A start that asks for an update skips the notice and leaves the
        // key unset, so it comes on a later start.
        ShowNotice();
        PlayerPrefs::SetInt(std::string(kNoticeShownKey), 1);
      }
    }
    // The version answer alone does not end the wait below. For a signed-out player OnVersionInfo
    // sets done at once; for a signed-in one it is set when the cloud profile comparison settles.
    if (statusText) statusText->SetText(Localization::Get(kComparingKey));
    while (!check->done) co_yield nullptr;
  } else {
    BootScreenLog()->info("no version information");
    // Abroad too the game goes on offline: a window without its services reachable (the SDK's
    // start abroad) quit at this notice and could not be played at all.
    SetActive(loginButton, false);
    const std::string_view key = online.IsLoggedIn() ? kNoConnectionKey : kOfflineKey;
    const Ref<BootScreen> self(this);
    // Run does not wait for the answer: it goes on and shows the start button as well. The Ref is
    // tested because the popup's callback may run after the screen is gone.
    GlobalPopup::Show(OkPopup("", Localization::Get(key), [self](const std::string&) {
      if (self) self->ActivateMenu();
    }));
    check->done = true;
  }

  if (statusText) statusText->SetText("");
  if (!stayOnScreen) {
    BootScreenLog()->info("showing the start button");
    SetActive(loginButton, true);
  }
  sequenceEnded_ = true;
}

// Moves the element in a straight line from where it stands to target and, with turn, rotates it
// from badgeStartAngle to 0. With a duration of 0.5 s and a start angle of 90, after 0.1 s f is
// 0.2 and the angle 72. A missing element ends the slide at once, without using up its time.
IEnumerator BootScreen::Slide(Ref<Graphic> element, Vector3 target, bool turn) {
  if (!element) co_return;
  const Ref<Transform> t = element->transform();
  const Vector3 start = t->localPosition();
  // A slide without a turn counts the sound as already played. With one, it plays a single time,
  // in the first frame past secondSoundTime, and not at all if the slide is over before that.
  bool secondPlayed = !turn;
  for (float elapsed = 0.0f; elapsed < slideDuration;) {
    elapsed += Time::deltaTime();
    const float f = Mathf::Clamp01(slideDuration > 0.0f ? elapsed / slideDuration : 1.0f);
    t->SetLocalPosition(Vector3::Lerp(start, target, f));
    if (turn) t->SetLocalEulerAngles({0.0f, 0.0f, badgeStartAngle * (1.0f - f)});
    if (!secondPlayed && elapsed > secondSoundTime) {
      secondPlayed = true;
      if (audioSource && secondSound) audioSource->PlayOneShot(secondSound);
    }
    co_yield nullptr;
  }
  // Sets the exact end state; with a slideDuration of 0 the loop never runs and this alone places
  // the element.
  t->SetLocalPosition(target);
  if (turn) t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void BootScreen::OnVersionInfo(const std::shared_ptr<VersionCheck>& check, int32_t serverMajor,
                               int32_t serverData) {
  BuildConfig::SetStoredDataVersion(serverData);
  // Stays 0 when the build's data version cannot be read; the check is then applied with 0 instead
  // of being skipped.
  int32_t buildData = 0;
  try {
    buildData = BuildConfig::DataVersion();
  } catch (const BuildConfigException& e) {
    BootScreenLog()->error("{}", e.what());
  }
  check->Apply(serverMajor, serverData, buildData);
  check->versionInfoReceived = true;
  // Without a session there is no cloud profile to compare, so the check ends here.
  if (!OnlineService::Instance()->IsLoggedIn()) {
    check->done = true;
    return;
  }
  if (statusText) statusText->SetText(Localization::Get(kComparingKey));
  // Finally sets done whether the comparison succeeds, fails or outlives the screen. Run polls
  // that flag, so a failed comparison cannot keep the start button away.
  CloudProfileService::Instance()
      .Compare(false)
      .Then([self = Ref<BootScreen>(this), check](const ProfileApplyResult& result) {
        if (self) self->OnProfileCompared(check, result);
      })
      .Finally([check] { check->done = true; })
      .Catch([](const std::exception_ptr&) {});
}

void BootScreen::OnVersionError(const std::shared_ptr<VersionCheck>& check,
                                const std::exception_ptr& error) {
  BootScreenLog()->info("the version request failed");
  try {
    // An exception_ptr reveals its type only by being thrown again. Errors other than a network
    // failure fall through with networkError unset; in each case versionInfoReceived stays false,
    // which sends Run down its offline branch.
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    if (e.IsNetworkError) {
      check->networkError = true;
      BootScreenLog()->info("the version request found no network");
    }
  } catch (...) {
  }
  // No popup of its own: the sequence waits for this request and then says, once, how the
  // player goes on (offline into the menu, or why the game cannot start).
  check->done = true;
}

// Sorts the result into three cases: the comparison failed, the profiles agree, or they differ and
// the player picks one in a popup.
void BootScreen::OnProfileCompared(const std::shared_ptr<VersionCheck>& check,
                                   const ProfileApplyResult& result) {
  if (result.SecondFlag) {
    // The comparison failed: the local profile goes up as it is.
    CloudProfileService::Instance().Upload().Catch([](const std::exception_ptr&) {});
    check->done = true;
    return;
  }
  if (!result.Conflict) {
    BootScreenLog()->info("the cloud profile is in step");
    check->done = true;
    return;
  }
  BootScreenLog()->info("the cloud profile differs from the local one");
  const std::string title = Localization::Get(kConflictTitleKey);
  // Built once and copied into both button callbacks. Its OK quits the application.
  const GlobalPopupArgs failure = OkPopup(title, Localization::Get(kConflictFailedKey), Quit);
  // Decides the age word on both buttons. Local 10:00 against cloud 09:30 labels the local one
  // newer and the cloud one older; equal times count as the cloud being newer.
  const bool localNewer = result.LocalTime > result.RemoteTime;
  GlobalPopupArgs args;
  args.Title = title;
  // The parameters alternate between a placeholder's name and its value.
  args.Message = Localization::GetWithParams(
      kConflictMessageKey,
      {"local", LocalText(result.LocalTime), "cloud", LocalText(result.RemoteTime)});
  args.FirstButtonText = Localization::GetWithParams(
      kKeepLocalKey, {"age", Localization::Get(localNewer ? kNewerKey : kOlderKey)});
  args.SecondButtonText = Localization::GetWithParams(
      kKeepCloudKey, {"age", Localization::Get(localNewer ? kOlderKey : kNewerKey)});
  args.ShowFirstButton = args.ShowSecondButton = true;
  // Neither button callback captures the screen, just the check and the failure popup, so they
  // work after the scene has changed.
  args.OnFirst = [check, failure](const std::string&) {
    CloudProfileService::Instance().Upload().Then(
        [check](const HttpResponse&) { check->done = true; },
        [failure](const std::exception_ptr&) { GlobalPopup::Show(failure); });
  };
  args.OnSecond = [check, failure](const std::string&) {
    // Repeats the comparison with true, this time on the player's decision for the cloud profile;
    // SecondFlag again means that it failed.
    CloudProfileService::Instance().Compare(true).Then(
        [check, failure](const ProfileApplyResult& forced) {
          if (forced.SecondFlag) {
            GlobalPopup::Show(failure);
          } else {
            check->done = true;
          }
        });
  };
  GlobalPopup::Show(args);
}

IEnumerator BootScreen::WaitForRegion() {
  while (!QuorvelSdkReceiver::IsLocated()) co_yield nullptr;
  co_yield nullptr;
  // Two attempts at most: if the region code is empty the first time, it is read again a second
  // later, and the coroutine then ends whatever it finds. The wait runs in real time, so a changed
  // time scale does not stretch it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
    sdk.SetRegionCode(sdk.GetDeviceValue(SdkDeviceKey::channelType));
    BootScreenLog()->info("region code: {}", sdk.RegionCode());
    // A server set before (by a developer's choice or a driver) is kept.
    OnlineService& online = *OnlineService::Instance();
    if (online.BaseUrl.empty()) online.SelectServerForRegion();
    if (!sdk.RegionCode().empty()) co_return;
    if (attempt == 0) co_await WaitForSecondsRealtime{1.0f};
  }
}

void BootScreen::OnStartClicked() {
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  // The SDK login and the game's online session are separate, and both must exist. If either is
  // missing or the account id is empty, the click starts a login.
  if (!login || login->AccountId().empty() || !OnlineService::Instance()->IsLoggedIn()) {
    StartLogin();
    return;
  }
  BootScreenLog()->info("signed in: entering the menu");
  ActivateMenuLogged();
}

void BootScreen::StartLogin() {
  BootScreenLog()->info("starting the SDK login");
  // Subscribed before the login starts, so an outcome reported at once is not missed. Despite its
  // name, LoginFailed carries both outcomes, with true for success.
  loginOutcome_ = QuorvelSdkBase::LoginFailed().Subscribe([this](bool ok) { OnLoginResult(ok); });
  QuorvelSdkLogin::StartLogin();
}

void BootScreen::OnLoginResult(bool ok) {
  BootScreenLog()->info("SDK login outcome: {}", ok);
  // One outcome is taken per login attempt; the next StartLogin subscribes anew.
  loginOutcome_.Reset();
  const Ref<BootScreen> self(this);
  // Popups and scene changes are handed to the main thread. The screen is tested when the job
  // runs, not when it is queued, because it may be destroyed in between.
  MainThreadDispatcher::Enqueue([self, ok] {
    if (!self) return;
    if (ok) {
      self->ContinueAfterLogin();
    } else {
      self->ActivateMenuOrShowLogin();
    }
  });
}

void BootScreen::ContinueAfterLogin() {
  BootScreenLog()->info("signed in after the login");
  // A user with ReplyFlag set does not enter the menu: the message appears and the start button
  // stays for another try.
  if (OnlineService::Instance()->User().ReplyFlag) {
    SetActive(loginButton, true);
    GlobalPopup::ShowMessage(Localization::Get(kBlockedKey));
    return;
  }
  SetActive(loginButton, false);
  ActivateMenu();
}

// Follows a failed login. At home an online session that still exists is enough to enter the menu;
// abroad it is not, and the message is shown either way.
void BootScreen::ActivateMenuOrShowLogin() {
  if (!PlatformHelpers::IsOverseas() && OnlineService::Instance()->IsLoggedIn()) {
    ActivateMenu();
    return;
  }
  SetActive(loginButton, true);
  // A failed sign-in never leaves the player at a start button that does nothing: at home the
  // game goes on offline, abroad it says why and Start tries again.
  if (PlatformHelpers::IsOverseas()) {
    GlobalPopup::ShowMessage(Localization::Get(kLoginFailedKey));
    return;
  }
  const Ref<BootScreen> self(this);
  GlobalPopup::Show(OkPopup("", Localization::Get(kOfflineKey), [self](const std::string&) {
    if (self) self->ActivateMenu();
  }));
}

void BootScreen::ActivateMenuIfDomestic() {
  if (QuorvelSdkRegion::IsDomestic(QuorvelSdkBase::Instance())) ActivateMenu();
}

void BootScreen::ActivateMenu() {
  // No held load exists if Run has not come that far or the load request returned nothing; the
  // menu is then loaded directly.
  if (menuSceneLoad_) {
    menuSceneLoad_->SetAllowSceneActivation(true);
  } else {
    SceneManager::LoadScene(SceneLoader::kMenuScene);
  }
}

void BootScreen::ActivateMenuLogged() {
  BootScreenLog()->info("entering the menu");
  ActivateMenu();
}

void BootScreen::OpenSdkPanelA() { QuorvelSdkBase::Instance().AccountCenter(); }
void BootScreen::OpenSdkPanelB() { QuorvelSdkBase::Instance().ShowHelpPage(); }

void BootScreen::OnAgreementLink(int index) {
  // The index goes straight into kAgreementActions, so anything else, such as -1 for a click
  // beside the links, must stop here.
  if (index != 0 && index != 1) return;
  if (!agreementText || !agreementText->activeInHierarchy()) return;
  QuorvelSdkBase::Instance().Start(std::string(kAgreementActions[index]), "", "");
}

void BootScreen::ShowNotice() { GlobalPopup::ShowMessage(Localization::Get(kNoticeKey)); }

// An option reads "name|address". "Beta* | host" gives kSchemePrefix followed by "host"; an
// address that already has the prefix is kept. An index out of range or an option without a bar
// gives an empty string.
std::string BootScreen::GetServerAddress(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= serverOptions.size()) return {};
  const std::string& option = serverOptions[static_cast<std::size_t>(index)];
  const std::size_t bar = option.find('|');
  if (bar == std::string::npos) return {};
  std::string address = Trimmed(std::string_view(option).substr(bar + 1), " \t");
  if (!address.starts_with(kSchemePrefix)) address = std::string(kSchemePrefix) + address;
  return address;
}

std::string BootScreen::GetServerName(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= serverOptions.size()) return {};
  const std::string& option = serverOptions[static_cast<std::size_t>(index)];
  // Stars around the name are marks and are dropped: "Beta* | host" gives "Beta". Without a bar,
  // find returns npos and the whole option is taken as the name.
  return Trimmed(std::string_view(option).substr(0, option.find('|')), " \t*");
}

bool BootScreen::HasServerOption(std::string_view address) const {
  for (std::size_t i = 0; i < serverOptions.size(); ++i) {
    // Compares the completed address, so an option listed without the scheme still matches one
    // given with it.
    if (GetServerAddress(static_cast<int>(i)) == address) return true;
  }
  return false;
}

bool BootScreen::SelectServer(const std::string& address) {
  // A server choice sends the player's session to the chosen host: developer builds only, and
  // only https addresses.
  bool developer = false;
  // If the build's kind cannot be read, developer stays false and the choice is refused.
  try {
    developer = BuildConfig::IsDeveloperBuild();
  } catch (const BuildConfigException& e) {
    BootScreenLog()->error("{}", e.what());
  }
  if (!developer || !address.starts_with("https://") || !OnlineService::IsValidServerUrl(address)) {
    BootScreenLog()->warn("server choice refused");
    return false;
  }
  // An address not yet listed becomes an option of its own. kAddedOptionName has to contain the
  // bar, or GetServerAddress could not read the entry back and the same address would be added on
  // each choice.
  if (!HasServerOption(address)) serverOptions.push_back(std::string(kAddedOptionName) + address);
  OnlineService::Instance()->SetServerUrl(address);
  return true;
}

// An index out of range yields an empty address, which SelectServer refuses because it lacks
// https.
void BootScreen::OnServerSelected(int index) {
  const std::string address = GetServerAddress(index);
  BootScreenLog()->info("server option {}: {}", index, address);
  if (GetServerName(index) != kCustomServerName) {
    SelectServer(address);
    return;
  }
  GlobalPopupArgs args;
  args.Title = "Server";
  args.Message = "Address of the server";
  args.FirstButtonText = "OK";
  args.ShowFirstButton = true;
  args.ShowInput = true;
  const Ref<BootScreen> self(this);
  args.OnFirst = [self](const std::string& text) {
    // The scheme is put in front of the typed text, so the input is expected to start at the host
    // name. The result passes the same checks as a listed address.
    if (self) self->SelectServer(std::string(kSchemePrefix) + text);
  };
  GlobalPopup::Show(args);
}

}  // namespace frontend
