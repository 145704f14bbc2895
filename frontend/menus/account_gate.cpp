#include "frontend/menus/account_gate.h"

#include "base/event.h"
#include "frontend/app/online_service.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/core/localization.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

class PopupPromptService final : public IPromptService {
 public:
  Promise<bool> Ask(const std::string& question, const std::string& yes,
                    const std::string& no) override {
    Promise<bool> answer;
    GlobalPopupArgs args;
    args.Message = question;
    args.FirstButtonText = yes;
    args.SecondButtonText = no;
    args.ShowFirstButton = args.ShowSecondButton = true;
    args.OnFirst = [answer](const std::string&) { answer.Resolve(true); };
    args.OnSecond = [answer](const std::string&) { answer.Resolve(false); };
    GlobalPopup::Show(std::move(args));
    return answer;
  }
};

struct GateState {
  std::unique_ptr<IPromptService> promptService;
};

GateState& State() { return platform::engine::EngineLocal<GateState>::Get(); }

// Tells the player when the value is false; the value passes on.
Promise<bool> TellWhenNotSignedIn(const Promise<bool>& promise) {
  return promise.Then([](const bool& signedIn) {
    if (!signedIn) GlobalPopup::ShowMessage(Localization::Get(AccountGate::kNotSignedInKey));
    return Promise<bool>::Resolved(signedIn);
  });
}

}  // namespace

IPromptService& AccountGate::PromptService() {
  GateState& state = State();
  if (!state.promptService) {
    Debug::Log(std::string(kPromptServiceCreatedText));
    state.promptService = std::make_unique<PopupPromptService>();
  }
  return *state.promptService;
}

bool AccountGate::IsLoggedIn() {
  const Ref<OnlineService> service = OnlineService::Instance();
  return service && service->IsLoggedIn();
}

Promise<bool> AccountGate::RequireLoginPopup() {
  if (IsLoggedIn()) return Promise<bool>::Resolved(true);
  Promise<bool> result;
  GlobalPopupArgs args;
  args.ShowFirstButton = true;
  args.ShowThirdButton = true;
  args.OnAnyButton = [result](const std::string&) { result.Resolve(false); };
  GlobalPopup::Show(std::move(args));
  return result;
}

Ref<LoginPrompt> AccountGate::LoadLoginPrompt() {
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(kLoginPromptPath);
  if (!prefab) {
    Debug::LogError("AccountGate: no login prompt at " + std::string(kLoginPromptPath));
    return nullptr;
  }
  return Object::Instantiate(prefab->As<LoginPrompt>());
}

Promise<bool> AccountGate::RequireLoginPrompt() {
  if (IsLoggedIn()) return Promise<bool>::Resolved(true);
  Promise<bool> answer;
  if (const Ref<LoginPrompt> prompt = LoadLoginPrompt()) {
    prompt->Accepted.AddListener([answer] { answer.Resolve(true); });
    prompt->Declined.AddListener([answer] { answer.Resolve(false); });
  } else {
    answer.Resolve(false);
  }
  return TellWhenNotSignedIn(answer);
}

Promise<bool> AccountGate::RequireSdkLogin() {
  if (IsLoggedIn()) return Promise<bool>::Resolved(true);
  Promise<bool> answer;
  // The handler holds its own subscription and drops it once it ran.
  auto subscription = std::make_shared<base::Subscription>();
  *subscription = QuorvelSdkBase::LoginFailed().Subscribe([answer, subscription](bool value) {
    answer.Resolve(value);
    subscription->Unsubscribe();
  });
  QuorvelSdkLogin::StartLogin();
  return TellWhenNotSignedIn(answer);
}

Ref<GameObject> BuildLoginPromptPrefab() {
  const auto root = GameObject::Create("LoginPrompt");
  root->AddComponent<platform::engine::Canvas>();
  const auto prompt = root->AddComponent<LoginPrompt>();
  for (const bool accept : {true, false}) {
    const auto go = GameObject::Create(accept ? "Accept" : "Decline");
    go->EnsureRectTransform();
    go->transform()->SetParent(root->transform(), false);
    go->AddComponent<platform::engine::Image>();
    const auto button = go->AddComponent<platform::engine::Button>();
    const Ref<LoginPrompt> target = prompt;
    button->onClick.AddListener([target, accept, root = Ref<GameObject>(root)] {
      if (!target) return;
      if (accept) {
        target->Accepted.Invoke();
      } else {
        target->Declined.Invoke();
      }
      Object::Destroy(root);
    });
  }
  return root;
}

}  // namespace frontend
