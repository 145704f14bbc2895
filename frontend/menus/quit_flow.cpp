/*
 * Routes a quit request from the SDK to either an immediate quit or a confirmation popup, and sets
 * up the menu widgets from the region, the login or the online service. RegisterQuitHandler
 * chooses the route once, at registration. The popup path shares one open flag between its guard,
 * its button callbacks and PopupOpen. The widgets read their source in Start and do not follow
 * later changes.
 */
#include "frontend/menus/quit_flow.h"

#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

using platform::engine::Application;

namespace {

struct QuitState {
  bool popupOpen = false;
};

QuitState& QuitFlowState() { return platform::engine::EngineLocal<QuitState>::Get(); }

}  // namespace

bool QuitFlow::PopupOpen() { return QuitFlowState().popupOpen; }

void QuitFlow::RegisterQuitHandler() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  if (sdk.GetDeviceValue(SdkDeviceKey::QUORVEL_GAME) == kConfirmingGame) {
    sdk.SetQuitCallback([](const std::string&) { ShowQuitPopup(); });
  } else {
    sdk.SetQuitCallback([](const std::string&) { Application::Quit(); });
  }
}

void QuitFlow::ShowQuitPopup() {
  QuitState& state = QuitFlowState();
  if (state.popupOpen) return;
  state.popupOpen = true;
  GlobalPopupArgs args;
  args.Message = Localization::Get(kQuestionKey);
  args.FirstButtonText = Localization::Get(kYesKey);
  args.SecondButtonText = Localization::Get(kNoKey);
  args.ShowFirstButton = args.ShowSecondButton = true;
  args.OnFirst = [](const std::string&) { Application::Quit(); };
  // Without this reset the guard above would turn away every quit request after a first "no".
  args.OnAnyButton = [](const std::string&) { QuitFlowState().popupOpen = false; };
  GlobalPopup::Show(std::move(args));
}

void RegionImage::Start() {
  const auto& sprite = PlatformHelpers::IsOverseas() ? overseasSprite : domesticSprite;
  if (!image) return;
  if (sprite) {
    image->SetSprite(sprite);
  } else {
    image->gameObject()->SetActive(false);
  }
}

void RegionVisibility::Start() {
  // Domestic with domesticOnly gives false != true, so shown; overseas with domesticOnly gives
  // true != true, so hidden.
  gameObject()->SetActive(PlatformHelpers::IsOverseas() != domesticOnly);
}

void LoginKeyDeviceImage::Start() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  const auto& login = sdk.LoginResult();
  if (!login) return;
  const std::string& accountKey = login->type;
  const std::string device = sdk.GetDeviceValue(SdkDeviceKey::osVer);
  const LoginKeyImageEntry* chosen = nullptr;
  for (const auto& entry : entries) {
    if (entry.accountKey == accountKey && entry.deviceValue == device) {
      chosen = &entry;
      break;
    }
  }
  // Entries without a device value get their own pass, so list order cannot let one win over an
  // exact match placed after it. With no match at all the image keeps its sprite.
  if (!chosen) {
    for (const auto& entry : entries) {
      if (entry.accountKey == accountKey && entry.deviceValue.empty()) {
        chosen = &entry;
        break;
      }
    }
  }
  if (chosen && image) image->SetSprite(chosen->sprite);
}

void ServerLabel::Start() {
  if (!label) return;
  // No service while the application quits: the label keeps its text.
  if (const platform::engine::Ref<OnlineService> service = OnlineService::Instance()) {
    label->SetText(service->ServerFlavour);
  }
}

}  // namespace frontend
