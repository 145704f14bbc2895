/*
 * Registers an account through OnlineService and signs it in straight away. Register compares the
 * two passwords locally, sends the registration, and from its success handler starts the sign-in;
 * the form closes when that ends, either way. A failed sign-in passes name and password on to
 * SignInForm, while a refused registration only changes the status text and leaves the form open.
 */
#include "frontend/menus/registration_form.h"

#include <algorithm>
#include <cctype>

#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"

namespace frontend {

using platform::engine::Ref;

void RegistrationForm::SetStatus(const std::string& text) {
  if (StatusText) StatusText->SetText(text);
}

void RegistrationForm::Register() {
  if (!NameInput || !PasswordInput || !RepeatInput) return;
  if (PasswordInput->text() != RepeatInput->text()) {
    SetStatus(Localization::Get(kMismatchKey));
    PasswordInput->SetText(std::string());
    RepeatInput->SetText(std::string());
    return;
  }
  const std::string name = NameInput->text();
  // The answers may come after the form is destroyed. The reference then tests false, so each
  // handler checks it before touching the form.
  const Ref<RegistrationForm> self(this);
  const Ref<OnlineService> service = OnlineService::Instance();
  // PostWithDigest: the password travels only as its salted digest.
  service
      ->Register(name, PasswordInput->text(), FurtherInput ? FurtherInput->text() : std::string())
      .Then(
          [self, service, name](const HttpResponse&) {
            if (!self) return;
            self->SetStatus(Localization::Get(kRegisteredKey));
            // Read from the field again instead of being captured, so the waiting handlers hold no
            // copy of it.
            const std::string password = self->PasswordInput ? self->PasswordInput->text() : "";
            service->LoginWithPassword(name, password)
                .Then(
                    [self](const SessionReply&) {
                      if (self) self->gameObject()->SetActive(false);
                    },
                    [self, name](const std::exception_ptr&) {
                      if (!self) return;
                      const std::string password =
                          self->PasswordInput ? self->PasswordInput->text() : "";
                      self->gameObject()->SetActive(false);
                      const Ref<LoginPanel> signIn = self->SignInForm;
                      if (!signIn) return;
                      signIn->gameObject()->SetActive(true);
                      if (signIn->NameInput) signIn->NameInput->SetText(name);
                      if (signIn->PasswordInput) signIn->PasswordInput->SetText(password);
                    })
                .ThenOrReport();
          },
          [self](const std::exception_ptr& error) {
            if (!self) return;
            std::string reason = Localization::Get(kUnknownErrorKey);
            // Rethrowing is how the type behind an exception_ptr is found. Any other exception, or
            // an empty key, keeps the unknown-error text.
            try {
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              if (!e.ErrorKey().empty()) reason = Localization::Get(e.ErrorKey());
            } catch (...) {
            }
            self->SetStatus(Localization::GetWithParams(kFailedKey, {"reason", reason}));
          })
      .ThenOrReport();
}

void UpperCaseCaption::Start() {
  if (!text) text = GetComponent<platform::engine::Text>();
  if (!text) return;
  std::string caption = Localization::Get(kCaptionKey);
  // toupper is undefined for negative values, hence the unsigned char.
  std::transform(caption.begin(), caption.end(), caption.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  text->SetText(std::move(caption));
}

}  // namespace frontend
