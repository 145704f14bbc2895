/*
 * Turns "is the player signed in?" into a promise that a popup, a prompt or the SDK settles later.
 * The Require methods return at once; button handlers, prompt events or the login report hold a
 * copy of the promise and resolve it. On the prompt's way, LoginPrompt starts the SDK login, reads
 * the online service's state when the report comes, and raises the event that AccountGate listens
 * to. The prompt's window is also built here, in code.
 */
#include "frontend/menus/account_gate.h"

#include <functional>
#include <utility>

#include "base/event.h"
#include "frontend/app/online_service.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/core/localization.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/declared_layout.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

// The login prompt's shade over the screen below it.
constexpr platform::engine::Color kShade{0.0f, 0.0f, 0.0f, 0.6f};

class PopupPromptService final : public IPromptService {
 public:
  Promise<bool> Ask(const std::string& question, const std::string& yes,
                    const std::string& no) override {
    // Copies of a promise share one result: the handlers settle the copy they captured, and the
    // caller sees it in the returned one.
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
  // Then gives a new promise that settles with what this handler returns, so the message is
  // already requested when the caller learns of the false.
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
  // No service instance counts as signed out.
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
  // A prompt that cannot be loaded still settles the answer, so the caller is not left waiting and
  // the player gets the message. The listeners go on right after the prompt is made, before it can
  // be answered.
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
  // Started only after subscribing, so that a report raised during the call itself is not lost.
  QuorvelSdkLogin::StartLogin();
  return TellWhenNotSignedIn(answer);
}

void LoginPrompt::SignIn() {
  // asked_ is never cleared, so a prompt allows one attempt; further presses do nothing.
  if (asked_ || answered_) return;
  asked_ = true;
  // The SDK's panels and the sign-in's busy mark take the screen meanwhile.
  gameObject()->SetActive(false);
  const Ref<LoginPrompt> self(this);
  // The first report of the attempt settles it; the sign-in's record tells, not the report
  // alone (an SDK login whose online post failed leaves the player signed out).
  loginFinished_ = QuorvelSdkBase::LoginFailed().Subscribe([self](bool) {
    if (self) self->Answer(AccountGate::IsLoggedIn());
  });
  QuorvelSdkLogin::StartLogin();
}

// Ignored once a sign-in has begun: from then on the login's report alone decides. A repeated call
// is stopped in Answer.
void LoginPrompt::Decline() {
  if (asked_) return;
  Answer(false);
}

// Settles the prompt once. The flag is set and the subscription dropped before the events, so a
// listener that calls back in, or a later report, finds nothing left to do. Destroying comes last
// because the listeners run while the prompt still exists.
void LoginPrompt::Answer(bool signedIn) {
  if (answered_) return;
  answered_ = true;
  loginFinished_ = {};
  if (signedIn) {
    Accepted.Invoke();
  } else {
    Declined.Invoke();
  }
  Object::Destroy(gameObject());
}

// For a prompt destroyed without an answer; after one, the subscription is already empty.
void LoginPrompt::OnDestroy() { loginFinished_ = {}; }

Ref<GameObject> BuildLoginPromptPrefab() {
  using platform::engine::TextAnchor;
  const Ref<GameObject> root = popup_parts::OverlayCanvas("LoginPrompt", LoginPrompt::kSortingOrder,
                                                          popup_parts::CanvasFit::WholeReference);
  // Sits on the root, so destroying its object in Answer takes the shade and window along.
  const Ref<LoginPrompt> prompt = root->AddComponent<LoginPrompt>();
  // Catches every tap around the window: the prompt is answered before anything else.
  const Ref<GameObject> shade = popup_parts::Child(root, "Shade");
  popup_parts::StretchOver(shade);
  shade->AddComponent<platform::engine::Image>()->SetColor(kShade);
  // The answers share their row evenly, as a popup's buttons do, whatever their labels: no
  // width of their own, one share each of the row, and the height of the taller.
  const auto answer = [](const char* name, std::string_view key, std::function<void()> onClick) {
    // Zero preferred width and equal flexible shares divide what the row has left after its
    // spacing: (760 - 30) / 2 = 365 for each button.
    return DeclaredLayout::Button(name, std::string(key), 36, std::move(onClick))
        .Wrap()
        .PreferredSize({0.0f, -1.0f})
        .Flexible({1.0f, 1.0f})
        .MinSize({0.0f, 90.0f});
  };
  // Built after the shade, so it lies above it and its buttons still get their taps. With its
  // padding the window comes to 760 + 50 + 50 = 860 wide.
  DeclaredLayout::Column(
      "Window", {DeclaredLayout::Text("Message", std::string(LoginPrompt::kMessageKey), 38)
                     .Wrap()
                     .PreferredSize({760.0f, -1.0f}),
                 DeclaredLayout::Row("Buttons", {answer("Accept", LoginPrompt::kSignInKey,
                                                        [prompt] {
                                                          if (prompt) prompt->SignIn();
                                                        }),
                                                 answer("Decline", LoginPrompt::kDeclineKey,
                                                        [prompt] {
                                                          if (prompt) prompt->Decline();
                                                        })})
                     .Spacing(30)
                     .PreferredSize({760.0f, -1.0f})})
      .Padding({50, 50, 50, 50})
      .Spacing(40)
      .Align(TextAnchor::UpperCenter)
      .Background(UiTheme::kPanel)
      .Build(root);
  return root;
}

}  // namespace frontend
