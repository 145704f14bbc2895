/*
 * Sends a rename to the online service and, once it is accepted, updates the editor's objects and
 * the service's own user name; an HTTP error becomes a popup instead.
 */
#include "frontend/menus/name_editor.h"

#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/menus/argument_checks.h"
#include "frontend/ui/popups/global_popup.h"

namespace frontend {

using platform::engine::Ref;

OnlineLoginRecord& NameEditor::CurrentUser() { return OnlineService::Instance()->User(); }

void NameEditor::OnInputChanged() {
  if (mirror && input) mirror->SetText(input->text());
}

// The reply can come after the editor is gone, so the callbacks hold a reference to it and test
// that reference rather than use a member's this.
void NameEditor::Submit(const Ref<NameEditor>& editor, const std::string& name) {
  if (ArgumentChecks::IsBlankText(name)) return;
  const Ref<OnlineService> service = OnlineService::Instance();
  service->PostRename(name)
      .Then(
          [editor, service, name](const nlohmann::json&) {
            if (editor) {
              if (editor->input) {
                editor->input->SetInteractable(true);
                editor->input->SetText(name);
              }
              editor->gameObject()->SetActive(false);
              if (editor->doneObject) editor->doneObject->SetActive(true);
            }
            // Outside the editor check, so the accepted name is kept even when the editor no
            // longer exists.
            if (service) service->SetUserName(name);
          },
          [](const std::exception_ptr& error) {
            // Rethrowing gives the stored exception its type back; anything but
            // HttpRequestException leaves this handler uncaught and without a popup.
            try {
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              GlobalPopupArgs args;
              args.Title = Localization::Get(kErrorTitleKey);
              args.Message = Localization::Get(e.ErrorKey());
              args.ShowThirdButton = true;
              GlobalPopup::Show(std::move(args));
            }
          })
      .ThenOrReport();
}

}  // namespace frontend
