/*
 * Gates an action behind a player name: the action runs at once, or only after a name typed into a
 * popup has passed the local check and the service's request. Control goes from Run through the
 * popup's first button to SubmitName, whose request ends either in the action or in
 * ShowRequestError. The callbacks hold their own copies of the view, name and action, because the
 * reply comes after SubmitName has returned. The popup stays open across failed tries, and the
 * code here destroys it on success or when the user record has to be fetched again.
 */
#include "frontend/menus/confirm_before_action.h"

#include "base/utf16.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/character_ranges.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

// Stops at the first unit outside '0' to '9', so "12a" gives false at its third unit. Digits of
// other scripts give false too.
bool StringUtil::IsDigitsOnly(std::string_view text) {
  for (const char16_t unit : base::ToUtf16(text)) {
    if (unit < u'0' || unit > u'9') return false;
  }
  return true;
}

namespace {

constexpr std::string_view kBusyObjectName = "NameBusy";
// The user record's name (OnlineServiceProtocol::Json::kName).
constexpr const char* kUserNameMember = "name";

// Finds the mark by name under the popup, or creates it there switched off. Later calls thus reach
// the same object, and SetBusy(false) turns off what SetBusy(true) turned on.
Ref<GameObject> BusyObject(const Ref<GlobalPopup>& popup) {
  const auto found = popup->transform()->Find(kBusyObjectName);
  if (found) return found->gameObject();
  auto busy = GameObject::Create(std::string(kBusyObjectName));
  busy->transform()->SetParent(popup->transform(), false);
  busy->SetActive(false);
  return busy;
}

}  // namespace

void NameEntryView::Refresh(const std::string& message) const {
  const auto& input = popup->InputField;
  if (!input->text().empty()) {
    input->SetTextWithoutNotify(message);
  } else if (const auto placeholder = input->placeholder.As<platform::engine::Text>()) {
    placeholder->SetText(message);
  } else if (input->textComponent) {
    input->textComponent->SetText(message);
  }
}

void NameEntryView::SetInteractable(bool interactable) const {
  popup->InputField->SetInteractable(interactable);
  popup->FirstButton->SetInteractable(interactable);
}

void NameEntryView::SetBusy(bool busy) const { BusyObject(popup)->SetActive(busy); }

// Length is tested first and counts UTF-16 units, not characters: "ab" has 2 and breaks the length
// rule, while two characters above U+FFFF have 4, pass it and then fail as invalid.
std::string_view ConfirmBeforeAction::CheckName(std::string_view name) {
  const std::u16string units = base::ToUtf16(name);
  if (units.size() < kMinNameUnits || units.size() > kMaxNameUnits) return kNameLengthKey;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // A pair stands for one character above U+FFFF; none of those is allowed.
    if (c >= 0xD800 && c <= 0xDFFF) return kInvalidNameKey;
    if (!simulation::CharacterRanges::IsAllowed(c)) return kInvalidNameKey;
  }
  return {};
}

void ConfirmBeforeAction::Run(std::function<void()> action) {
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service->NameRequired()) {
    action();
    return;
  }
  GlobalPopupArgs args;
  args.Message = Localization::Get(kPromptMessageKey);
  args.FirstButtonText = Localization::Get(kPromptButtonKey);
  args.ThirdButtonText = Localization::Get(kPromptThirdKey);
  args.ShowFirstButton = true;
  args.ShowThirdButton = true;
  args.ShowInput = true;
  // Pressing the button must not close the popup, since a refused name shows its message there and
  // can be tried again.
  args.KeepOpenOnFirst = true;
  // The popup is known only once shown: the handler finds it through this cell.
  auto shown = std::make_shared<Ref<GlobalPopup>>();
  args.OnFirst = [shown, action](const std::string& name) {
    if (*shown) SubmitName(NameEntryView{*shown}, name, action);
  };
  *shown = GlobalPopup::Show(std::move(args)).popUp;
}

void ConfirmBeforeAction::SubmitName(const NameEntryView& view, const std::string& name,
                                     std::function<void()> action) {
  const std::string_view broken = CheckName(name);
  if (!broken.empty()) {
    view.Refresh(Localization::Get(broken));
    return;
  }
  // Locked before the request is posted, so the button cannot send a second one while the first is
  // pending.
  view.SetBusy(true);
  view.SetInteractable(false);
  const Ref<OnlineService> service = OnlineService::Instance();
  service->PostWithSdkLogin(name)
      .Then(
          [service, view, name, action](const nlohmann::json&) {
            // The new name is stored before the action runs, so the action already sees it.
            if (service) service->SetUserName(name);
            Object::Destroy(view.popup->gameObject());
            if (action) action();
          },
          [view](const std::exception_ptr& error) { ShowRequestError(error, view); })
      .Finally([view] {
        // A success or a refresh of the user destroys the popup before this step, so the ref is
        // tested before the entry is unlocked.
        if (!view.popup) return;
        view.SetBusy(false);
        view.SetInteractable(true);
      })
      .ThenOrReport();
}

// Rethrows the stored error to sort it by type; anything but an HttpRequestException leaves this
// function unhandled.
void ConfirmBeforeAction::ShowRequestError(const std::exception_ptr& error,
                                           const NameEntryView& view) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    const std::string key = e.ErrorKey();
    if (key == kRefreshUserKey) {
      const std::string text = Localization::Get(kRefreshUserKey);
      view.Refresh(text);
      const Ref<OnlineService> service = OnlineService::Instance();
      // The popup is replaced without waiting for this reply, and the action does not run on this
      // path. A reply without a string name leaves the stored name as it was.
      service->GetById(service->UserId())
          .Then([service](const nlohmann::json& user) {
            if (service && user.is_object() && user.contains(kUserNameMember) &&
                user[kUserNameMember].is_string()) {
              service->SetUserName(user[kUserNameMember].get<std::string>());
            }
          })
          .ThenOrReport();
      Object::Destroy(view.popup->gameObject());
      GlobalPopupArgs args;
      args.Message = text;
      args.FirstButtonText = Localization::Get(GlobalPopup::kAcknowledgeKey);
      args.ShowFirstButton = true;
      args.ShowThirdButton = true;
      GlobalPopup::Show(std::move(args));
      return;
    }
    for (std::string_view known :
         {kNameLengthKey, kNameTakenKey, kNameForbiddenKey, kNameUnchangedKey}) {
      if (key == known) {
        view.Refresh(Localization::Get(known));
        return;
      }
    }
    // Comes after the key tests, so an error with a known key shows its own text rather than the
    // connection message.
    if (e.IsNetworkError) {
      view.Refresh(Localization::Get(kConnectionErrorKey));
      return;
    }
    throw;
  }
}

}  // namespace frontend
