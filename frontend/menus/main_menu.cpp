// The main menu's start-up, per-frame work, online status check and notice panel.
#include "frontend/menus/main_menu.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/online_service.h"
#include "frontend/app/play_time_limit.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/menus/confirm_before_action.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/small_views.h"
#include "frontend/util/camera_events.h"
#include "frontend/util/game_object_extensions.h"
#include "frontend/util/screen_box.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/level_json.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Input;
using platform::engine::KeyCode;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Resources;

namespace {

// Control held and the key pressed this frame, or Control pressed this frame and the key held.
bool ControlChord(KeyCode key) {
  // Either key may go down last. GetKeyDown is true only in the frame of the press, so a chord
  // that stays held acts once and does not repeat in every frame.
  return (Input::GetKey(KeyCode::LeftControl) && Input::GetKeyDown(key)) ||
         (Input::GetKeyDown(KeyCode::LeftControl) && Input::GetKey(key));
}

// Whether a screen opened over the menu's content hides the graphic: an active later sibling of
// the content whose own graphic is opaque and spans the graphic's box. A hidden glow that went on
// pulsing would change every frame, and the window would draw the whole screen anew each time.
bool HiddenByAScreen(const platform::engine::Graphic& graphic, const Ref<GameObject>& content) {
  const Ref<platform::engine::RectTransform> rect = graphic.rectTransform();
  // Without a content object, a parent or a box there is nothing to compare, and the answer is
  // false: the glow counts as visible and goes on pulsing.
  if (!content || !rect) return false;
  const Ref<platform::engine::Transform> parent = content->transform()->parent();
  if (!parent) return false;
  const ScreenBox hidden = WorldBox(*rect);
  // Later siblings are drawn over earlier ones, so the search starts one past the content; a
  // screen before it lies behind the glow and cannot hide it.
  for (int32_t i = content->transform()->GetSiblingIndex() + 1; i < parent->childCount(); ++i) {
    const Ref<platform::engine::Transform> screen = parent->GetChild(i);
    if (!screen->gameObject()->activeSelf()) continue;
    const Ref<platform::engine::Graphic> cover = screen->GetComponent<platform::engine::Graphic>();
    const Ref<platform::engine::RectTransform> coverRect =
        screen.As<platform::engine::RectTransform>();
    // A cover must really paint over the glow: a disabled graphic draws nothing, and an alpha of
    // 0.9 would still let the pulse shine through.
    if (!cover || !cover->enabled() || cover->color().a < 1.0f || !coverRect) continue;
    const ScreenBox box = WorldBox(*coverRect);
    // One screen has to contain the whole box by itself. A glow from x 100 to 200 is not hidden by
    // a screen from 0 to 150, nor by two screens that each cover half of it.
    if (box.left <= hidden.left && box.bottom <= hidden.bottom && box.right >= hidden.right &&
        box.top >= hidden.top) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The sine's -1..1 is brought to 0..1 and then to 0..0.6. At time 0 the alpha is 0.3, it peaks at
// 0.6 after about 1.12 seconds, and a full pulse takes about 4.5 seconds.
float MainMenu::PulseAlpha(float time) {
  return (std::sin(time * kPulseRate) * 0.5f + 0.5f) * kPulseMaxAlpha;
}

void MainMenu::Awake() {
  Analytics::Instance().OnMainMenuShown();
  // The glow is only for a player with neither FlagA nor a save of either campaign. Once the
  // object is inactive here, Update leaves it alone.
  if (PulsingGraphic && (SaveProfile::Current().FlagA || CampaignSaveExists(kFirstCampaignName) ||
                         CampaignSaveExists(kSecondCampaignName))) {
    PulsingGraphic->gameObject()->SetActive(false);
  }
  const Ref<platform::engine::Prefab>& prefab =
      PlatformHelpers::IsOverseas() ? OverseasInfoPrefab : DomesticInfoPrefab;
  if (prefab && InfoParent) {
    infoPanel_ =
        Object::Instantiate(prefab->As<platform::engine::Transform>(), InfoParent->transform())
            ->gameObject();
    // The copy is made at once but stays hidden until InfoButton is clicked. The listener holds
    // its own reference and tests it, since the panel may be destroyed before a click.
    infoPanel_->SetActive(false);
    if (InfoButton) {
      InfoButton->onClick.AddListener([panel = infoPanel_] {
        if (panel) panel->SetActive(true);
      });
    }
  }
}

void MainMenu::Start() {
  // The argument true includes inactive children, so the content is found even while it is still
  // hidden. Without a MenuContent child the reference set in the scene stays.
  if (const Ref<MenuContent> content = gameObject()->GetComponentInChildren<MenuContent>(true)) {
    ContentObject = content->gameObject();
  }
  CameraEvents::EnsureRegistered(this);
  if (MenuCanvas) MenuCanvas->worldCamera = platform::engine::Camera::main();
  DisplayOptions::ApplyFrameRate(DisplayOptions::StoredFrameRate());
  SetActive(StartShownObject, true);
  if (!BannerSpritePathA.empty())
    LoadedSpriteA = Resources::Load<platform::engine::Sprite>(BannerSpritePathA);
  if (!BannerSpritePathB.empty())
    LoadedSpriteB = Resources::Load<platform::engine::Sprite>(BannerSpritePathB);
  if (BannerImageA) BannerImageA->SetSprite(LoadedSpriteA);
  if (BannerImageB) BannerImageB->SetSprite(LoadedSpriteB);
  SetActive(StartPanel, true);
  RefreshContinueButton();
  if (SceneLoader::HasRecordedCommands()) SetActive(ReplayHiddenObject, false);
  // The callback holds a bare this, so the subscription is kept in a member and ended in
  // OnDestroy; otherwise a later login event would call into a destroyed menu.
  loginFinished_ =
      QuorvelSdkBase::LoginFailed().Subscribe([this](bool value) { OnSdkLoginFinished(value); });
  SetActive(StartHiddenPanelC, false);
  if (PlatformHelpers::IsOverseas()) SetActive(OverseasOnlyObject, true);
  SetActive(StartHiddenPanelB, false);
  if (LevelCatalogue) {
    // The list is built aside and replaces the shared one whole, so entering the menu again does
    // not add the presets twice. Without a catalogue the earlier list stays.
    std::vector<ReplayPreset> presets;
    for (const auto& entry : LevelCatalogue->Entries) presets.push_back(entry.Record);
    SceneLoader::State().Presets = std::move(presets);
  }
  SetActive(StartShownPanel, true);
  SetActive(StartHiddenPanel, false);
  SetActive(StartHiddenOverlay, false);
  // The launch state says where the menu opens: the online page goes straight to the status check,
  // the panel page opens PageThreePanel, and another value leaves the menu as set up above.
  const int32_t page = SceneLoader::State().MenuPage;
  if (page == SceneLoader::kMenuPageOnline) {
    RefreshRemoteStatus(ContentObject);
  } else if (page == SceneLoader::kMenuPagePanel) {
    SetActive(PageThreePanel, true);
  }
  // A limit reached while away from the menu shows at once.
  if (const Ref<PlayTimeLimit> timer = PlayTimeLimit::Instance()) timer->CheckLimits();
  PlatformService::Instance().OnMainMenuEntered();
  PlatformService::Instance().OnMainMenuReady();
}

// The value is not needed: the button's state is worked out anew from the saves on disk.
void MainMenu::OnSdkLoginFinished(bool) { RefreshContinueButton(); }

void MainMenu::Update() {
  if (PulsingGraphic && PulsingGraphic->gameObject()->activeInHierarchy() &&
      !HiddenByAScreen(*PulsingGraphic, ContentObject)) {
    platform::engine::Color c = PulsingGraphic->color();
    // The alpha comes from the clock and not from the previous frame, so after frames skipped
    // behind a screen the pulse goes on at the phase the time gives.
    c.a = PulseAlpha(platform::engine::Time::time());
    PulsingGraphic->SetColor(c);
  }
  HandleTesterShortcuts();
}

void MainMenu::HandleTesterShortcuts() {
  const bool open = ControlChord(KeyCode::O);
  const bool flag = ControlChord(KeyCode::A);
  // The keys are tested first, so the build and the user are looked up only in a frame with a
  // chord.
  if (!open && !flag) return;
  // A token's claim alone must not open files or switch the service: developer builds only.
  if (!BuildConfig::IsDeveloperBuild()) return;
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service || !service->User().IsFlagged) return;
  if (open) {
    GlobalPopupArgs args;
    args.Message = Localization::Get(kOpenFileMessageKey);
    args.FirstButtonText = Localization::Get(kOpenFileButtonKey);
    args.ShowFirstButton = true;
    args.ShowThirdButton = true;
    args.ShowInput = true;
    // OpenChallengeFile is static and the callback captures nothing, so it stays valid even if the
    // menu is destroyed while the popup is open.
    args.OnAnyButton = [](const std::string& path) { OpenChallengeFile(path); };
    GlobalPopup::Show(std::move(args));
  }
  if (flag) {
    // The flag changes before the event is raised, so a listener that reads it sees the new value.
    service->ServiceFlag = !service->ServiceFlag;
    service->ServiceFlagChanged().Raise();
  }
}

// Each failure in here is thrown to the one handler at the end, which writes it to the exception
// log. The launch is the last step, so a file that cannot be read or parsed starts nothing.
void MainMenu::OpenChallengeFile(const std::string& path) {
  try {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot read " + path);
    // The size is checked before the buffer is allocated: 1,048,576 bytes are accepted, one more
    // is refused.
    if (size > kMaxChallengeFileBytes) throw std::runtime_error(path + " is too large");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A read that delivers fewer bytes than the size measured above sets the stream's fail state,
    // so a file that shrank in between is refused and not parsed with zero bytes at its end.
    if (!in) throw std::runtime_error("cannot read " + path);
    const simulation::LevelJson json = simulation::LevelJson::parse(text);
    SavedChallengeRecord record;
    // Missing keys are allowed: the level id falls back to -1, the texts to empty ones, and
    // without "Setup" the record keeps its default set-up.
    record.LevelId = json.value("LevelId", -1);
    record.CommandLog = json.value("CommandLog", std::string());
    record.UpgradeIds = json.value("UpgradeIds", std::string());
    record.ConfigJson = json.value("ConfigJson", std::string());
    if (json.contains("Setup")) record.Setup = simulation::LevelSetupFromJson(json.at("Setup"));
    SceneLoader::LaunchSavedChallenge(record);
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

void MainMenu::OnDestroy() {
  if (LoadedSpriteA) Resources::UnloadAsset(LoadedSpriteA);
  if (LoadedSpriteB) Resources::UnloadAsset(LoadedSpriteB);
  loginFinished_.Unsubscribe();
}

void MainMenu::RefreshRemoteStatus(Ref<GameObject> content) {
  // A positive stored version skips the request; otherwise the server is asked first and the check
  // goes on when the reply arrives.
  if (BuildConfig::StoredDataVersion() <= 0) {
    const Ref<GameObject> overlay = TimedOverlay::SpawnDefault();
    // The reply can come after the menu is gone, so the callback keeps a reference and tests it.
    // The version is stored in either case.
    const Ref<MainMenu> self(this);
    OnlineService::Instance()
        ->GetJson()
        .Then(
            [self, content](const ServerInfo& info) {
              BuildConfig::SetStoredDataVersion(info.dataVersion);
              // On with the version just stored: a reply without a positive data version would
              // otherwise ask again, and again, for ever.
              if (self) self->RefreshWithStoredVersion(content);
            },
            [](const std::exception_ptr& error) {
              try {
                // An exception_ptr cannot be read directly; rethrowing it is the way to its
                // message for the log. The player sees a general text, and the content is not
                // shown.
                std::rethrow_exception(error);
              } catch (const std::exception& e) {
                base::GetLogger("MainMenu")->error("the online status check failed: {}", e.what());
              }
              GlobalPopup::ShowMessage(Localization::Get(kStatusFailedKey));
            })
        .Finally([overlay] { Object::Destroy(overlay); })
        .ThenOrReport();
    return;
  }
  RefreshWithStoredVersion(content);
}

void MainMenu::RefreshWithStoredVersion(Ref<GameObject> content) {
  if (!BuildConfig::CheckDataVersion()) return;
  const Ref<OnlineService> service = OnlineService::Instance();
  // The content is captured by value because the confirmation may run this after the method has
  // returned.
  const auto show = [content] { SetActive(content, true); };
  if (service->IsLoggedIn()) {
    const std::string& name = service->UserName();
    // An empty name or one of digits only, such as "12345", has to pass the confirmation before
    // the content shows; "Anna7" goes straight on.
    if (!name.empty() && !StringUtil::IsDigitsOnly(name)) {
      show();
    } else {
      ConfirmBeforeAction::Run(show);
    }
    return;
  }
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  // Without an online session, an SDK result with a user id is enough to show the content.
  // Otherwise the login starts, and this call does not show the content itself.
  if (!login || login->userId.empty()) {
    QuorvelSdkLogin::StartLogin();
  } else {
    show();
  }
}

void MainMenu::OpenOnlineArea() {
  SaveProfile& profile = SaveProfile::Current();
  const std::string id(kOnlineNoticeId);
  if (profile.FlagE ||
      std::find(profile.IdsC.begin(), profile.IdsC.end(), id) != profile.IdsC.end()) {
    RefreshRemoteStatus(ContentObject);
    return;
  }
  // The id is recorded and saved before the notice opens, so the notice comes once per profile
  // even if the player quits without answering it.
  profile.IdsC.push_back(id);
  SaveManager::SaveProfileRecord(profile);
  const Ref<MainMenu> self(this);
  ShowNotice(kOnlineNoticeTitleKey, kOnlineNoticeBodyKey, [self] {
    if (self) self->RefreshRemoteStatus(self->ContentObject);
  });
}

namespace {

// A notice button's label key and its place in the notice's row.
void PlaceNoticeButton(const Ref<platform::engine::Button>& button, std::string_view key, float x) {
  if (!button) return;
  // Inactive children are searched too, since the button may still be hidden when its label is
  // set.
  if (const auto label = button->gameObject()->GetComponentInChildren<KeyedText>(true)) {
    label->key = std::string(key);
    label->Refresh();
  }
  if (const auto rect = button->transform().As<platform::engine::RectTransform>()) {
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
  }
}

}  // namespace

void MainMenu::ShowNotice(std::string_view titleKey, std::string_view bodyKey,
                          std::function<void()> action) {
  // The panel is shared with AskNotice, which may have left two buttons side by side; each notice
  // therefore starts again from a single centred OK.
  PlaceNoticeButton(NoticeButton, kNoticeOkKey, 0.0f);
  if (NoticeCancelButton) NoticeCancelButton->gameObject()->SetActive(false);
  SetActive(NoticePanel, true);
  if (NoticeTitle) NoticeTitle->SetText(Localization::Get(titleKey));
  if (NoticeBody) NoticeBody->SetText(Localization::Get(bodyKey));
  if (!NoticeButton) return;
  // Without this, the actions of earlier notices would run again on the next click.
  NoticeButton->onClick.RemoveAllListeners();
  const Ref<MainMenu> self(this);
  // Closing is added ahead of the action because the action may open another notice, as the second
  // campaign's does when a save would be overwritten. In the other order the new notice would be
  // closed at once.
  NoticeButton->onClick.AddListener([self] {
    if (self) self->HideNotice();
  });
  if (action) NoticeButton->onClick.AddListener(std::move(action));
}

void MainMenu::AskNotice(std::string_view titleKey, std::string_view bodyKey,
                         std::function<void()> action) {
  ShowNotice(titleKey, bodyKey, std::move(action));
  // ShowNotice has already set up a complete notice, so without a second button it stays an OK
  // that runs the action.
  if (!NoticeCancelButton) return;
  PlaceNoticeButton(NoticeButton, kNoticeYesKey, kNoticeAnswerX);
  PlaceNoticeButton(NoticeCancelButton, kNoticeNoKey, -kNoticeAnswerX);
  // The cancel button only closes the panel; the old listeners go first, so they do not pile up
  // with each question.
  NoticeCancelButton->onClick.RemoveAllListeners();
  const Ref<MainMenu> self(this);
  NoticeCancelButton->onClick.AddListener([self] {
    if (self) self->HideNotice();
  });
  NoticeCancelButton->gameObject()->SetActive(true);
}

void MainMenu::HideNotice() { SetActive(NoticePanel, false); }

}  // namespace frontend
