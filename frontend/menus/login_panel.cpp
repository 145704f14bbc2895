/*
 * Logs the player in with the typed name and password and starts a cloud profile comparison once
 * the attempt has settled, whether it succeeded or not. Success hides the panel, opens the
 * follow-up object and then tells the listeners; failure puts the reason in the status text. The
 * sync prompt starts the same comparison from its first button.
 */
#include "frontend/menus/login_panel.h"

#include "frontend/app/cloud_profile_service.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/application.h"
#include "platform/engine/ui/button.h"

namespace frontend {

using platform::engine::Ref;

namespace {

void Synchronise() { CloudProfileService::Instance().Compare(false).ThenOrReport(); }

}  // namespace

void LoginPanel::Start() {
  if (!LoginButton) return;
  if (const auto button = LoginButton->GetComponent<platform::engine::Button>()) {
    const Ref<LoginPanel> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnLoginClicked();
    });
  }
}

void LoginPanel::OnLoginClicked() {
  const std::string name = NameInput ? NameInput->text() : std::string();
  const std::string password = PasswordInput ? PasswordInput->text() : std::string();
  const Ref<LoginPanel> self(this);
  OnlineService::Instance()
      ->LoginWithPassword(name, password)
      .Then(
          [self](const SessionReply&) {
            // The reply arrives later, and the panel may be gone by then.
            if (!self) return;
            if (self->StatusText) self->StatusText->SetText(std::string(kLoggedInText));
            self->gameObject()->SetActive(false);
            if (self->ShowAfterLogin) {
              self->ShowAfterLogin->SetActive(true);
              // The follow-up object serves one login only; clearing it keeps a later login from
              // opening it again.
              self->ShowAfterLogin = nullptr;
            }
            // Comes last, so listeners find the panel already hidden and the follow-up object
            // shown.
            self->LoggedIn.Invoke();
          },
          [self](const std::exception_ptr& error) {
            std::string reason;
            // An exception_ptr gives no access to its message, so it is rethrown here to read
            // what().
            try {
              std::rethrow_exception(error);
            } catch (const std::exception& e) {
              reason = e.what();
            }
            if (self && self->StatusText) {
              self->StatusText->SetText(std::string(kFailedPrefix) + reason);
            }
          })
      .Finally([] { Synchronise(); })
      .ThenOrReport();
}

void LoginPanel::ShowSyncPrompt() {
  GlobalPopupArgs args;
  args.Title = Localization::Get(kSyncTitleKey);
  args.Message = Localization::Get(kSyncMessageKey);
  args.FirstButtonText = Localization::Get(kSyncYesKey);
  args.SecondButtonText = Localization::Get(kSyncNoKey);
  args.ShowFirstButton = args.ShowSecondButton = true;
  // Only the first button gets a handler, so the second one starts no comparison.
  args.OnFirst = [](const std::string&) { Synchronise(); };
  GlobalPopup::Show(std::move(args));
}

void AccountLinks::OpenAccountPage() {
  platform::engine::Application::OpenURL(std::string(kAccountPageAddress));
}

}  // namespace frontend
