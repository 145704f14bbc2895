/*
 * Lets the signed-in player change their name, picture and frame, and compares a current choice
 * with a saved one to decide whether there is anything to save. Opening loads the player's items
 * into both sides; a click on an item button changes just the current side and the preview. Typing
 * a name locks it until the service accepts it. Saving confirms and posts a changed name first,
 * then posts the items, and the saved side moves once the service has taken them. The item buttons
 * share one record of the highlighted picture and frame. Replies can arrive after the panel has
 * gone, so callbacks test their reference before using it.
 */
#include "frontend/menus/profile_editor_panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "frontend/app/http_response.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/menus/online_users_panel.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

using platform::engine::Ref;

namespace {

// The catalogue's entries; none before the catalogue is loaded.
const std::vector<ProfileItemEntry>& CatalogEntries() {
  // Static, so the reference returned stays valid after the call.
  static const std::vector<ProfileItemEntry> kNone;
  const auto& catalog = OnlineDataCache::Data().catalog;
  return catalog ? catalog->entries : kNone;
}

// An empty text counts as blank too, since all_of is true for an empty range. The parameter is an
// unsigned char because isspace is undefined for negative values.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// The service answers a rename-allowed check and the remaining time as a bare value or as an
// object holding it.
std::optional<double> Number(const nlohmann::json& reply) {
  // Both 3 and {"value": 3} give 3.0; a string, null or an object without a numeric "value" gives
  // nothing.
  if (reply.is_number()) return reply.get<double>();
  if (reply.is_object()) {
    const auto it = reply.find("value");
    if (it != reply.end() && it->is_number()) return it->get<double>();
  }
  return std::nullopt;
}

// A reply of any other shape reads as false, so an answer that cannot be understood keeps the name
// locked.
bool Flag(const nlohmann::json& reply) {
  if (reply.is_boolean()) return reply.get<bool>();
  if (reply.is_object()) {
    const auto it = reply.find("value");
    return it != reply.end() && it->is_boolean() && it->get<bool>();
  }
  return false;
}

}  // namespace

// ---- ProfileEditorPanel ----

std::string ProfileEditorPanel::AccountName() const {
  return OnlineService::Instance()->UserName();
}

// While enabled, the panel follows sign-ins and loads the items of a user who differs from the one
// loaded last.
void ProfileEditorPanel::OnEnable() {
  const Ref<ProfileEditorPanel> self(this);
  loginChanged_ = OnlineService::Instance()->LoginStateChanged().Subscribe([self](bool signedIn) {
    if (!self || !signedIn) return;
    const int32_t id = OnlineService::Instance()->UserId();
    // A repeated sign-in of the same user must not reload, as that would replace the player's
    // unsaved choice. The id is stored before the request, so a second event during the load is
    // ignored too.
    if (id == self->loadedUserId) return;
    self->loadedUserId = id;
    OnlineDataCache::GetById(id, false)
        .ThenChain([self](const std::vector<int32_t>& ids) {
          return self ? self->LoadProfileItems(ids) : Promise<>::Resolved();
        })
        .ThenOrReport();
  });
}

void ProfileEditorPanel::OnDisable() { loginChanged_.Unsubscribe(); }

// A changed picture or frame counts whatever the state of the name. A locked name, one refused or
// still being checked, does not count, because Save would not send it.
bool ProfileEditorPanel::HasChanges() const {
  if (savedPicture != currentPicture || savedFrame != currentFrame) return true;
  if (!nameInput || nameLocked) return false;
  return nameInput->text() != AccountName();
}

// The marker compares the text alone, so it can show for a locked name while the save button stays
// off.
void ProfileEditorPanel::UpdateButtons() {
  if (saveButton) saveButton->SetInteractable(HasChanges());
  if (nameChangedMarker && nameInput)
    nameChangedMarker->SetActive(nameInput->text() != AccountName());
}

Promise<> ProfileEditorPanel::Open() {
  if (saveButton) saveButton->SetInteractable(false);
  // Both sides start from the defaults, so HasChanges sees no difference in the items before the
  // load ends.
  currentPicture = savedPicture = defaultPicture;
  currentFrame = savedFrame = defaultFrame;
  if (nameLabel) {
    if (nameInput) nameInput->SetTextWithoutNotify(AccountName());
    nameLabel->SetText(AccountName());
  }
  // Recorded here so that a sign-in event for the same user does not start a second load.
  loadedUserId = OnlineService::Instance()->UserId();
  const Ref<ProfileEditorPanel> self(this);
  return OnlineDataCache::GetById(loadedUserId, false)
      .ThenChain([self](const std::vector<int32_t>& ids) {
        return self ? self->LoadProfileItems(ids) : Promise<>::Resolved();
      });
}

// Resolves both items side by side; the returned promise completes when both are done. Each result
// is written to the current and the saved side together, so a loaded item is not taken for a
// change by the player.
Promise<> ProfileEditorPanel::LoadProfileItems(const std::vector<int32_t>& ids) {
  const Ref<ProfileEditorPanel> self(this);
  Promise<> picture =
      OnlineDataCache::Resolve<ProfilePictureAsset>(ids, ProfileItemKind::Picture)
          .Then([self](const Ref<ProfilePictureAsset>& asset) {
            if (!self) return;
            OnlineDataCache::ApplyItem(ProfileItemKind::Picture, asset, self->preview);
            self->currentPicture = self->savedPicture = asset;
          });
  Promise<> frame = OnlineDataCache::Resolve<ProfileFrameAsset>(ids, ProfileItemKind::Frame)
                        .Then([self](const Ref<ProfileFrameAsset>& asset) {
                          if (!self) return;
                          OnlineDataCache::ApplyItem(ProfileItemKind::Frame, asset, self->preview);
                          self->currentFrame = self->savedFrame = asset;
                        });
  return Promise<>::All({picture, frame});
}

// Changes the current side and the preview but leaves the saved side alone. That difference is
// what turns the save button on and what Revert undoes.
void ProfileEditorPanel::ChooseItem(ProfileItemKind kind, const Ref<ProfileItemAsset>& asset) {
  OnlineDataCache::ApplyItem(kind, asset, preview);
  if (kind == ProfileItemKind::Picture) currentPicture = asset.As<ProfilePictureAsset>();
  if (kind == ProfileItemKind::Frame) currentFrame = asset.As<ProfileFrameAsset>();
  UpdateButtons();
}

void ProfileEditorPanel::RefreshName() {
  if (nameLabel) nameLabel->SetText(AccountName());
  CheckRenameAllowed();
}

void ProfileEditorPanel::CheckRenameAllowed() {
  // The answer is shown through the status text, so without one the service is not asked.
  if (!statusText) return;
  const Ref<ProfileEditorPanel> self(this);
  const Ref<OnlineService> service = OnlineService::Instance();
  service->GetWithIntParamA(service->UserId())
      .Then([self](const nlohmann::json& reply) {
        if (self) self->SetRenameAllowed(Flag(reply));
      })
      .ThenOrReport();
}

// Rounds up, so 0.2 shows as 1 and 2.1 as 3. The clamp keeps the value well within int64_t,
// because converting a double that does not fit is undefined.
int64_t ProfileEditorPanel::RemainingShown(double remaining) {
  return static_cast<int64_t>(std::ceil(std::clamp(remaining, -1.0e15, 1.0e15)));
}

// A refusal is shown in two steps: the plain message and the lock at once, then the message with
// the remaining time when a second request answers.
void ProfileEditorPanel::SetRenameAllowed(bool allowed) {
  if (allowed) {
    nameLocked = false;
    if (statusText) statusText->SetText(std::string());
    if (nameInput) nameInput->SetInteractable(true);
    return;
  }
  nameLocked = true;
  const std::string message = Localization::Get(kLockedKey);
  if (statusText) statusText->SetText(message);
  if (nameInput) nameInput->SetInteractable(false);
  UpdateButtons();
  const Ref<ProfileEditorPanel> self(this);
  const Ref<OnlineService> service = OnlineService::Instance();
  service->GetWithIntParamB(service->UserId())
      .Then([self, message](const nlohmann::json& reply) {
        const std::optional<double> remaining = Number(reply);
        // Without a readable number the plain message set earlier stays.
        if (!self || !remaining) return;
        const std::string text =
            message + std::string(kSeparator) +
            Localization::GetWithParams(kRemainingKey,
                                        {"days", std::to_string(RemainingShown(*remaining))});
        if (self->statusText) self->statusText->SetText(text);
        if (self->nameInput) self->nameInput->SetInteractable(false);
        self->UpdateButtons();
      })
      .ThenOrReport();
}

// Puts the account's name back and drops the lock, the status and the marker. The field is set
// without its change notification, so the reset is not handled as typing.
void ProfileEditorPanel::ResetName() {
  if (nameInput) nameInput->SetTextWithoutNotify(AccountName());
  if (nameLabel) nameLabel->SetText(AccountName());
  if (statusText) statusText->SetText(std::string());
  if (checkingIndicator) checkingIndicator->SetActive(false);
  nameLocked = false;
  if (nameChangedMarker) nameChangedMarker->SetActive(false);
  UpdateButtons();
}

void ProfileEditorPanel::OnNameEdited(const std::string& text) {
  // Neither case needs the service. Clearing the field therefore brings the account's name back
  // instead of leaving it empty.
  if (Blank(text) || text == AccountName()) {
    ResetName();
    return;
  }
  if (nameChangedMarker) nameChangedMarker->SetActive(true);
  // Locked before the check starts and unlocked by a success for the same text. After a failure it
  // stays locked, so Save leaves the name out.
  nameLocked = true;
  if (nameLabel) nameLabel->SetText(text);
  if (checkingIndicator) checkingIndicator->SetActive(true);
  if (statusText) statusText->SetText(std::string());
  UpdateButtons();
  const Ref<ProfileEditorPanel> self(this);
  // The name check; its text goes as an escaped query parameter.
  OnlineService::Instance()
      ->GetWithSdkLogin(text)
      .Then(
          [self, text](const nlohmann::json&) {
            // A check overtaken by further typing is not the current name's.
            if (self && self->nameInput && self->nameInput->text() == text)
              self->nameLocked = false;
          },
          [self](const std::exception_ptr& error) {
            if (!self) return;
            // The error arrives as an exception_ptr, and rethrowing it is how its type is found. A
            // service error shows its own message; anything else shows the general one.
            try {
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              if (self->statusText) self->statusText->SetText(Localization::Get(e.ErrorKey()));
            } catch (...) {
              if (self->statusText) self->statusText->SetText(Localization::Get(kErrorKey));
              // Thrown again so that the chain still fails and ThenOrReport gets the error.
              throw;
            }
          })
      .Finally([self] {
        if (!self) return;
        if (self->checkingIndicator) self->checkingIndicator->SetActive(false);
        self->UpdateButtons();
      })
      .ThenOrReport();
}

// Saves in one of two ways. A changed and unlocked name goes through a confirmation and
// ConfirmRename, which saves the items afterwards; otherwise the items are posted directly.
void ProfileEditorPanel::Save() {
  // Off at once, so a second click cannot start another save while this one runs.
  if (saveButton) saveButton->SetInteractable(false);
  if (nameInput && nameInput->text() != AccountName() && !nameLocked) {
    // Copied here, so the name confirmed and the name sent are the same even if the field changes
    // while the popup is open.
    const std::string name = nameInput->text();
    GlobalPopupArgs args;
    args.Title = Localization::Get(kConfirmTitleKey);
    // The player's own text goes into a message template, so its angle brackets are replaced to
    // keep it from opening a tag.
    args.Message =
        Localization::GetWithParams(kConfirmTextKey, {"name", OnlineUsersPanel::EscapeName(name)});
    args.FirstButtonText = Localization::Get(kYesKey);
    args.SecondButtonText = Localization::Get(kNoKey);
    args.ShowFirstButton = true;
    args.ShowSecondButton = true;
    const Ref<ProfileEditorPanel> self(this);
    args.OnFirst = [self, name](const std::string&) {
      if (self) self->ConfirmRename(name);
    };
    // Declining sends nothing, neither the name nor the items, and makes the save button usable
    // again.
    args.OnSecond = [self](const std::string&) {
      if (self && self->saveButton) self->saveButton->SetInteractable(true);
    };
    GlobalPopup::Show(std::move(args));
    return;
  }
  SaveProfileItems();
}

void ProfileEditorPanel::ConfirmRename(const std::string& name) {
  if (busyIndicator) busyIndicator->SetActive(true);
  const Ref<ProfileEditorPanel> self(this);
  // PostRename: the account-type record of the name.
  OnlineService::Instance()
      ->PostWithSdkLogin(name)
      .Then(
          [self, name](const nlohmann::json&) {
            if (!self) return;
            // Must come before the items are saved: HasChanges compares the field with this name,
            // and the old one would make the rename look unsaved.
            OnlineService::Instance()->SetUserName(name);
            // SaveProfileItems switches the busy indicator off on each of its paths, so it is not
            // done here.
            self->SaveProfileItems();
            if (self->statusText) self->statusText->SetText(std::string());
            self->CheckRenameAllowed();
          },
          [self](const std::exception_ptr& error) {
            if (!self) return;
            if (self->busyIndicator) self->busyIndicator->SetActive(false);
            try {
              // Service errors are handled here and allow another try. An exception of another
              // type leaves the handler and goes on to ThenOrReport.
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              if (self->statusText) self->statusText->SetText(Localization::Get(e.ErrorKey()));
              if (self->saveButton) self->saveButton->SetInteractable(true);
            }
          })
      .ThenOrReport();
}

void ProfileEditorPanel::SaveProfileItems() {
  // Copies of what is being posted. If the player picks B while A is on its way, A becomes the
  // saved item, B stays current, and the save button comes on again.
  const Ref<ProfilePictureAsset> picture = currentPicture;
  const Ref<ProfileFrameAsset> frame = currentFrame;
  // The record needs both ids, so nothing is posted when either item is absent.
  if (!picture || !frame) {
    UpdateButtons();
    if (busyIndicator) busyIndicator->SetActive(false);
    return;
  }
  // The order is fixed: picture first, then frame. The same list goes to the service and into the
  // cache.
  const std::vector<int32_t> ids = {picture->entry.id, frame->entry.id};
  const int32_t userId = OnlineService::Instance()->UserId();
  const Ref<ProfileEditorPanel> self(this);
  OnlineService::Instance()
      ->PostRecord(nlohmann::json(ids))
      .Then(
          [self, ids, userId, picture, frame](const nlohmann::json&) {
            // Taken by the service: now the saved state and the cache follow.
            OnlineDataCache::Data().chosenItems[userId] = ids;
            // The cache entry above is written even when the panel is gone, because closing with a
            // save does not wait for this reply.
            if (!self) return;
            self->savedPicture = picture;
            self->savedFrame = frame;
            if (self->saveButton) self->saveButton->SetInteractable(false);
            if (self->hostPictureView) {
              // Runs after the cache holds the new ids, so that the host's view is refreshed from
              // them.
              OnlineDataCache::GetByIdThen(self->hostPictureView, userId).ThenOrReport();
            }
          },
          [self](const std::exception_ptr&) {
            // The error ends here: it is not thrown again, so ThenOrReport has nothing to report.
            // The saved side is untouched and the choice still counts as a change.
            if (self && self->saveButton) self->saveButton->SetInteractable(true);
          })
      .Finally([self] {
        if (!self) return;
        // Has the last word on the save button after either outcome, going by what differs now.
        self->UpdateButtons();
        if (self->busyIndicator) self->busyIndicator->SetActive(false);
      })
      .ThenOrReport();
}

void ProfileEditorPanel::Close() {
  // Closing goes through the host's own button, so whatever the host has attached to that click
  // runs as well.
  if (hostCloseButton) hostCloseButton->onClick.Invoke();
}

void ProfileEditorPanel::OnCloseClicked() {
  if (!HasChanges()) {
    Close();
    return;
  }
  GlobalPopupArgs args;
  args.Message = Localization::Get(kUnsavedKey);
  args.FirstButtonText = Localization::Get(kYesKey);
  args.SecondButtonText = Localization::Get(kNoKey);
  args.ShowFirstButton = true;
  args.ShowSecondButton = true;
  const Ref<ProfileEditorPanel> self(this);
  args.OnFirst = [self](const std::string&) {
    if (!self) return;
    self->Save();
    // Follows directly, without waiting for the replies to the save.
    self->Close();
  };
  args.OnSecond = [self](const std::string&) {
    if (!self) return;
    self->Revert();
    self->Close();
  };
  GlobalPopup::Show(std::move(args));
}

// Returns the items, the name, the preview and the highlight to their earlier state without asking
// the service.
void ProfileEditorPanel::Revert() {
  currentPicture = savedPicture;
  currentFrame = savedFrame;
  // Comes after the two assignments, since it updates the buttons and would otherwise still find a
  // changed item.
  ResetName();
  if (currentPicture) OnlineDataCache::ApplyItem(ProfileItemKind::Picture, currentPicture, preview);
  if (currentFrame) OnlineDataCache::ApplyItem(ProfileItemKind::Frame, currentFrame, preview);
  ProfileItemButton::RevertSelection();
}

// ---- ProfileItemButton ----

ProfileItemButton::Slots& ProfileItemButton::Selection() {
  // One record shared by the buttons, which is how selecting one can clear another, and how the
  // static RevertSelection works without a button.
  return platform::engine::EngineLocal<Slots>::Get();
}

// The item's id is its index in the catalogue: with three entries, 2 is found, while 3 and -1 give
// None. None is also the answer before the catalogue is loaded.
ProfileItemKind ProfileItemButton::Kind() const {
  const std::vector<ProfileItemEntry>& entries = CatalogEntries();
  if (itemId < 0 || static_cast<std::size_t>(itemId) >= entries.size())
    return ProfileItemKind::None;
  return static_cast<ProfileItemKind>(entries[static_cast<std::size_t>(itemId)].kind);
}

void ProfileItemButton::OnEnable() {
  const Ref<ProfileItemButton> self(this);
  languageChanged_ = Localization::AddLanguageChangedListener([self] {
    if (self) self->UpdateLabel();
  });
}

void ProfileItemButton::OnDisable() {
  languageChanged_.Unsubscribe();
  // Clears the record for both kinds, not just this button's, so no later selection or revert
  // touches images from a list that was closed.
  Selection() = {};
}

void ProfileItemButton::UpdateLabel() {
  const std::vector<ProfileItemEntry>& entries = CatalogEntries();
  // An id outside the catalogue leaves the label as it is, which includes the time before loading.
  if (!nameLabel || itemId < 0 || static_cast<std::size_t>(itemId) >= entries.size()) return;
  nameLabel->SetText(Localization::Get(entries[static_cast<std::size_t>(itemId)].nameKey));
}

// Highlights the button whose item the editor currently holds. For an item that is neither picture
// nor frame, current stays null and Select, which would throw, is not reached.
void ProfileItemButton::Start() {
  UpdateLabel();
  if (!panel) return;
  Ref<ProfileItemAsset> current;
  if (Kind() == ProfileItemKind::Frame) current = panel->currentFrame;
  if (Kind() == ProfileItemKind::Picture) current = panel->currentPicture;
  if (current && current->entry.id == itemId) Select();
}

void ProfileItemButton::OnClick() {
  const ProfileItemKind kind = Kind();
  // The callbacks capture the editor and not the button, so a choice still arrives if the button
  // is gone by then.
  const Ref<ProfileEditorPanel> editor = panel;
  if (kind == ProfileItemKind::Frame) {
    OnlineDataCache::Resolve<ProfileFrameAsset>({itemId}, kind)
        .Then([editor](const Ref<ProfileFrameAsset>& asset) {
          if (editor) editor->ChooseItem(ProfileItemKind::Frame, asset);
        })
        .ThenOrReport();
  } else if (kind == ProfileItemKind::Picture) {
    OnlineDataCache::Resolve<ProfilePictureAsset>({itemId}, kind)
        .Then([editor](const Ref<ProfilePictureAsset>& asset) {
          if (editor) editor->ChooseItem(ProfileItemKind::Picture, asset);
        })
        .ThenOrReport();
  }
  // The highlight changes at once, ahead of the asset if that takes time to resolve. For an item
  // of neither kind nothing was resolved, and this call throws.
  Select();
}

// Moves the highlight of this item's kind to this button and remembers the one before it; the
// other kind is untouched.
void ProfileItemButton::Select() {
  Slots& slots = Selection();
  const ProfileItemKind kind = Kind();
  if (kind != ProfileItemKind::Picture && kind != ProfileItemKind::Frame) {
    throw std::out_of_range("ProfileItemButton: item " + std::to_string(itemId) +
                            " is neither a picture nor a frame");
  }
  // References, so the assignments below write into the shared record.
  Ref<platform::engine::Image>& current =
      kind == ProfileItemKind::Picture ? slots.currentPicture : slots.currentFrame;
  Ref<platform::engine::Image>& previous =
      kind == ProfileItemKind::Picture ? slots.previousPicture : slots.previousFrame;
  if (current) {
    current->SetSprite(normalSprite);
    if (const auto button = current->GetComponent<platform::engine::Button>())
      button->SetEnabled(true);
  }
  // One step is remembered: selecting A, B, then C leaves B as previous and C as current.
  previous = current;
  current = image;
  if (image) {
    image->SetSprite(selectedSprite);
    // The highlighted button is disabled, so it cannot be clicked again; a second selection would
    // make previous and current the same image.
    if (const auto button = image->GetComponent<platform::engine::Button>())
      button->SetEnabled(false);
  }
}

// Moves the highlight back one step for each kind that has a previous image.
void ProfileItemButton::RevertSelection() {
  Slots& slots = Selection();
  const auto revert = [](Ref<platform::engine::Image>& current,
                         Ref<platform::engine::Image>& previous) {
    // The first selection of a kind has nothing before it, so its highlight stays.
    if (!previous) return;
    if (current) {
      // A static method has no sprites of its own, so they come from the ProfileItemButton on the
      // same object as the image.
      if (const auto owner = current->GetComponent<ProfileItemButton>())
        current->SetSprite(owner->normalSprite);
      if (const auto button = current->GetComponent<platform::engine::Button>())
        button->SetEnabled(true);
    }
    if (const auto owner = previous->GetComponent<ProfileItemButton>())
      previous->SetSprite(owner->selectedSprite);
    if (const auto button = previous->GetComponent<platform::engine::Button>())
      button->SetEnabled(false);
    // Previous is kept, so both now name one image. A second revert switches it off and on again,
    // and since the previous image is handled last, it ends up highlighted.
    current = previous;
  };
  revert(slots.currentPicture, slots.previousPicture);
  revert(slots.currentFrame, slots.previousFrame);
}

}  // namespace frontend
