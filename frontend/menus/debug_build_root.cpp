/*
 * Keeps one debug-only object tree alive across scenes and shows the online service's state in a
 * panel opened by a key chord. The tree is assembled inactive and switched on last; Awake then
 * decides whether it stays. From there the overlay's Update does the work: the panel's active
 * state decides whether the overlay is registered with DebugTools, and the text is rebuilt each
 * frame while the panel is open.
 */
#include "frontend/menus/debug_build_root.h"

#include "base/date_time.h"
#include "frontend/core/debug_tools.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Input;
using platform::engine::KeyCode;
using platform::engine::Ref;

void DebugBuildRoot::HideDeveloperConsole() { Debug::SetDeveloperConsoleVisible(false); }

void DebugBuildRoot::Awake() {
  // The search counts this object too, so more than 1 means another root was there first. The
  // newcomer removes itself and the older one stays.
  if (platform::engine::Object::FindObjectsOfType<DebugBuildRoot>().size() > 1 ||
      !Debug::isDebugBuild()) {
    platform::engine::Object::Destroy(gameObject());
    return;
  }
  platform::engine::Object::DontDestroyOnLoad(gameObject());
  HideDeveloperConsole();
}

void DebugInfoOverlay::Start() {
  if (panel) panel->SetActive(false);
  builder_.clear();
}

// An overlay destroyed while its panel is open would otherwise stay registered and keep the menu
// from counting as idle.
void DebugInfoOverlay::OnDestroy() { DebugTools::Unregister(this); }

std::string DebugInfoOverlay::Describe(const OnlineService& service) {
  const OnlineLoginRecord& user = service.User();
  // Credentials are shown only as present or not, never their values.
  const auto masked = [](const std::string& secret) {
    // The mask has a fixed length, so a short and a long secret look the same; an empty one leaves
    // nothing after its label.
    return secret.empty() ? std::string() : std::string(kMask);
  };
  std::string out;
  out += "Server: " + service.GetBaseUrl() + "\n";
  out += std::string("Signed in: ") + (service.IsLoggedIn() ? "yes" : "no") + "\n";
  out += "Pending requests: " + std::to_string(service.RequestCount()) + "\n";
  out += std::string("Service flag: ") + (service.ServiceFlag ? "on" : "off") + "\n";
  out += "User: {\n";
  out += "  Token: " + masked(user.Token) + "\n";
  out += "  Name: " + user.Name + "\n";
  out += "  TokenExpiry: " + base::FormatDateTime(user.TokenExpiry, "yyyy-MM-dd HH:mm:ss") + "\n";
  out += "  UserId: " + std::to_string(user.UserId) + "\n";
  out += "  PasswordDigest: " + masked(user.PasswordDigest) + "\n";
  out += std::string("  ReplyFlag: ") + (user.ReplyFlag ? "true" : "false") + "\n";
  out += "  Entries: " + std::to_string(user.Entries.size()) + "\n";
  out += "  Extra: " + std::to_string(user.Extra) + "\n";
  out += "}";
  return out;
}

void DebugInfoOverlay::Update() {
  if (!Debug::isDebugBuild() || !panel) return;
  if (Input::GetKey(KeyCode::LeftControl) && Input::GetKey(KeyCode::LeftAlt) &&
      Input::GetKey(KeyCode::U)) {
    panel->SetActive(true);
  }
  // Looks at the whole hierarchy, so a hidden parent counts as closed too. Register and Unregister
  // are repeated every frame, and repeats must therefore stay harmless.
  if (!panel->activeInHierarchy()) {
    DebugTools::Unregister(this);
    return;
  }
  DebugTools::Register(this);
  const platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  builder_ = service ? Describe(*service) : std::string("Server: (none)");
  if (text) text->SetText(builder_);
}

Ref<GameObject> BuildDebugBuildRoot() {
  const Ref<GameObject> root =
      popup_parts::OverlayCanvas(std::string(kDebugRootName), kDebugRootSortingOrder);
  // Inactive while it is put together, so the components do not wake before the panel and text are
  // assigned.
  root->SetActive(false);
  root->AddComponent<DebugBuildRoot>();
  const Ref<GameObject> info = popup_parts::Child(root, "DebugInfo");
  const Ref<DebugInfoOverlay> overlay = info->AddComponent<DebugInfoOverlay>();
  const Ref<GameObject> panel = popup_parts::Child(info, "Panel");
  popup_parts::PlaceCentred(panel, {-560.0f, 160.0f}, {760.0f, 620.0f});
  // Lets clicks pass through the panel to the interface beneath it.
  popup_parts::Panel(panel)->raycastTarget = false;
  overlay->panel = panel;
  overlay->text = popup_parts::CentredText(panel, "Text", {0.0f, 0.0f}, {720.0f, 580.0f}, 22);
  overlay->text->SetAlignment(platform::engine::TextAnchor::UpperLeft);
  // Wakes the root, which may mark itself for destruction here; a caller can hold the result but
  // must expect it to become null after the frame.
  root->SetActive(true);
  return root;
}

}  // namespace frontend
