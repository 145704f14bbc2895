#pragma once

// The account panel's profile editor: the name other players see, checked with the online
// service while the player types and subject to the service's rename cooldown, and the profile
// picture and frame chosen from the item catalogue (ProfileItemButton), with a live preview.
// Saving asks before a rename; leaving with unsaved edits asks whether to save or discard.
//
//   editor->Open();                       // the account's name and items
//   editor->OnNameEdited("Digger");       // checked; the save button follows
//   editor->Save();                       // confirmation, rename, then the items
//
// Our rules beyond the editor's own: the saved items and the local cache change only once the
// service has taken the items (a refused save keeps the previous ones); with a rename, the items
// are posted only after the rename succeeded; names shown in rich-text templates are escaped.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/event.h"
#include "frontend/app/profile_items.h"
#include "frontend/app/profile_picture_view.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class ProfileEditorPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ProfileEditorPanel);

  static constexpr std::string_view kLockedKey = "profile.rename.locked";
  static constexpr std::string_view kRemainingKey = "profile.rename.remaining";  // {days}
  static constexpr std::string_view kSeparator = " ";
  static constexpr std::string_view kErrorKey = "profile.error";
  static constexpr std::string_view kConfirmTitleKey = "profile.rename.title";
  static constexpr std::string_view kConfirmTextKey = "profile.rename.text";  // {name}
  static constexpr std::string_view kUnsavedKey = "profile.unsaved";
  static constexpr std::string_view kYesKey = "common.yes";
  static constexpr std::string_view kNoKey = "common.no";

  // The host's close button and its picture view.
  platform::engine::Ref<platform::engine::Button> hostCloseButton;
  platform::engine::Ref<ProfilePictureView> hostPictureView;
  platform::engine::Ref<platform::engine::Text> nameLabel;
  platform::engine::Ref<ProfilePictureView> preview;
  platform::engine::Ref<ProfilePictureAsset> defaultPicture;
  platform::engine::Ref<ProfileFrameAsset> defaultFrame;
  platform::engine::Ref<platform::engine::InputField> nameInput;
  platform::engine::Ref<platform::engine::Text> statusText;
  platform::engine::Ref<platform::engine::GameObject> checkingIndicator;
  platform::engine::Ref<platform::engine::GameObject> nameChangedMarker;
  bool nameLocked = false;
  platform::engine::Ref<ProfilePictureAsset> currentPicture;
  platform::engine::Ref<ProfilePictureAsset> savedPicture;
  platform::engine::Ref<ProfileFrameAsset> currentFrame;
  platform::engine::Ref<ProfileFrameAsset> savedFrame;
  platform::engine::Ref<platform::engine::Button> saveButton;
  platform::engine::Ref<platform::engine::GameObject> busyIndicator;
  int32_t loadedUserId = -1;

  Promise<> Open();
  void RefreshName();
  void OnNameEdited(const std::string& text);
  void Save();
  void OnCloseClicked();
  void ChooseItem(ProfileItemKind kind, const platform::engine::Ref<ProfileItemAsset>& asset);
  void Revert();
  bool HasChanges() const;
  void UpdateButtons();
  void SetRenameAllowed(bool allowed);
  // The remaining-time value as shown: the next whole number up.
  static int64_t RemainingShown(double remaining);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Promise<> LoadProfileItems(const std::vector<int32_t>& ids);
  void CheckRenameAllowed();
  void ResetName();
  void ConfirmRename(const std::string& name);
  void SaveProfileItems();
  void Close();
  std::string AccountName() const;

  base::Subscription loginChanged_;
};

// One item of the picture and frame pickers: choosing it previews it in the editor; the selected
// button of each kind is highlighted and cannot be chosen again. The last two selections of each
// kind are kept so that the editor can undo the last change.
class ProfileItemButton final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ProfileItemButton);

  int32_t itemId = 0;
  platform::engine::Ref<ProfileEditorPanel> panel;
  platform::engine::Ref<platform::engine::Sprite> selectedSprite;
  platform::engine::Ref<platform::engine::Sprite> normalSprite;
  platform::engine::Ref<platform::engine::Image> image;
  platform::engine::Ref<platform::engine::Text> nameLabel;

  struct Slots {
    platform::engine::Ref<platform::engine::Image> currentPicture;
    platform::engine::Ref<platform::engine::Image> currentFrame;
    platform::engine::Ref<platform::engine::Image> previousPicture;
    platform::engine::Ref<platform::engine::Image> previousFrame;
  };
  // Shared by every button (of the running engine).
  static Slots& Selection();

  ProfileItemKind Kind() const;
  void UpdateLabel();
  void OnClick();
  // Throws std::out_of_range for an item that is neither a picture nor a frame.
  void Select();
  static void RevertSelection();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  base::Subscription languageChanged_;
};

}  // namespace frontend
