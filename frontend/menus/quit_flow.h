#pragma once

// The application's quit handling and the menus' region-dependent widgets:
// - QuitFlow hands the SDK manager its quit callback: a confirmation popup on the game flavour
//   that asks for one (device value QUORVEL_GAME equal to kConfirmingGame), else a plain quit;
//   one quit popup at a time.
// - RegionImage shows the overseas or the domestic sprite (hidden when that one is missing).
// - RegionVisibility shows its object only in the domestic region (domesticOnly) or only
//   overseas.
// - LoginKeyDeviceImage picks a sprite by the signed-in account's type key and the device's
//   system version: the entry of both, else the key's entry without a device value.
// - ServerLabel shows the online service's server label (OnlineService::ServerFlavour, named
//   after the server address when it was applied).
//
//   QuitFlow::RegisterQuitHandler();   // before the SDK can report a quit request
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class QuitFlow {
 public:
  static constexpr std::string_view kConfirmingGame = "1";
  static constexpr std::string_view kQuestionKey = "popup.quit.question";
  static constexpr std::string_view kYesKey = "common.yes";
  static constexpr std::string_view kNoKey = "common.no";

  static void RegisterQuitHandler();
  static void ShowQuitPopup();
  static bool PopupOpen();
};

class RegionImage final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RegionImage);

  platform::engine::Ref<platform::engine::Sprite> overseasSprite;
  platform::engine::Ref<platform::engine::Sprite> domesticSprite;
  platform::engine::Ref<platform::engine::Image> image;

 protected:
  void Start() override;
};

class RegionVisibility final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RegionVisibility);

  bool domesticOnly = false;

 protected:
  void Start() override;
};

struct LoginKeyImageEntry {
  std::string accountKey;
  std::string deviceValue;
  platform::engine::Ref<platform::engine::Sprite> sprite;
};

class LoginKeyDeviceImage final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoginKeyDeviceImage);

  platform::engine::Ref<platform::engine::Image> image;
  std::vector<LoginKeyImageEntry> entries;

 protected:
  void Start() override;
};

class ServerLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ServerLabel);

  platform::engine::Ref<platform::engine::Text> label;

 protected:
  void Start() override;
};

}  // namespace frontend
