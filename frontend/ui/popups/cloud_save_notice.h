#pragma once

// The cloud-save notice: a small panel that tells how the upload of the player's progress went.
// Made from its prefab (popup_prefabs::kCloudSaveNotice) when an upload starts, it stays hidden
// until Finish gives the result; then, once the campaign screen (kShownInScene) is the active
// scene, its panel slides in from the top edge over 0.3 s, stays 0.7 s, slides out over 0.3 s,
// and the notice removes its whole prefab instance.
//
//   Ref<CloudSaveNotice> notice = Object::Instantiate(
//       Resources::Load<Prefab>(popup_prefabs::kCloudSaveNotice)->As<CloudSaveNotice>());
//   Object::DontDestroyOnLoad(notice->transform()->root());
//   upload.Then([=](auto) { notice->Finish(true, online.IsLoggedIn()); });
//
// The upload's promise and the sign-in state belong to the caller (the application's busy
// overlay, which also keeps the notice over scene loads). Main thread only.

#include <string_view>

#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CloudSaveNotice final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CloudSaveNotice);

  // The result texts: saved and failed while signed in to the online service; signed out,
  // whatever the result.
  static constexpr std::string_view kSavedKey = "popup.cloud_save.saved";
  static constexpr std::string_view kFailedKey = "popup.cloud_save.failed";
  static constexpr std::string_view kSignedOutKey = "popup.cloud_save.signed_out";
  // The progress was not even saved on this device (so nothing was uploaded).
  static constexpr std::string_view kNotSavedKey = "popup.cloud_save.not_saved";
  // The scene the notice waits for.
  static constexpr std::string_view kShownInScene = "Campaign";
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kHoldSeconds = 0.7f;
  static constexpr int kFontSize = 72;

  platform::engine::Ref<platform::engine::Text> Label;
  // Slides by its anchored y, from its height (out of sight) to 0 and back.
  platform::engine::Ref<platform::engine::RectTransform> Panel;

  static std::string_view ResultKey(bool success, bool signedIn);
  // The notice's large text (kFontSize); the notice takes it at start.
  void SetLargeFont();
  // Sets the result text and starts the show-and-dismiss routine (once; a second call only
  // changes the text).
  void Finish(bool success, bool signedIn);
  // The same with the text that the progress could not be saved on this device.
  void FinishNotSaved();

 protected:
  void Start() override;

 private:
  void Show(std::string_view key);
  platform::engine::IEnumerator ShowAndDismiss();
  platform::engine::IEnumerator Slide(float from, float to);

  bool finishing_ = false;
};

// The factory of popup_prefabs::kCloudSaveNotice: an overlay canvas above the screens, holding
// the notice with its panel (hidden) anchored at the top edge.
platform::engine::Ref<platform::engine::GameObject> BuildCloudSaveNoticePrefab();

}  // namespace frontend
