/*
 * Passes the SDK's messages on to the callbacks that QuorvelSdkBase stores. EnsureCreated puts the
 * component on a named object, Awake ties the message names to handlers, and a handler looks up
 * its callback only when its message arrives, so a callback replaced between two messages takes
 * effect with the next one. The located flag and the start-up promise sit in statics outside the
 * component, so both can be read and set without a receiver at hand. The promise has to be set
 * before the located message is handled; one set later waits for another such message.
 */
#include "frontend/core/quorvel_sdk_receiver.h"

#include <exception>
#include <mutex>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

struct ReceiverStatics {
  bool located = false;
  // Null has to be spelled out: a default-constructed Promise<> is a pending promise, and
  // DidLocateUserCallBack tells "none set" by testing for null.
  Promise<> startup = nullptr;
};

ReceiverStatics& TheReceiverStatics() {
  return platform::engine::EngineLocal<ReceiverStatics>::Get();
}

// Recursive, so that a thread already inside EnsureCreated can enter it again without deadlocking.
std::recursive_mutex& CreationLock() {
  static std::recursive_mutex lock;
  return lock;
}

// A text the SDK sends is logged by its message's name and length only: start-up, helper and
// action results carry tokens and account fields.
void LogArrival(std::string_view name, const std::string& text) {
  // The text "second" for the start action gives "QuorvelSdkReceiver: StartActionCallBack: 6 bytes
  // (not logged)".
  Debug::Log("QuorvelSdkReceiver: " + std::string(name) + ": " + std::to_string(text.size()) +
             " bytes (not logged)");
}

// Runs the stored callback, or logs that none is set.
void Deliver(const TextCallback& callback, std::string_view message, const std::string& text) {
  if (!callback) {
    Debug::Log("QuorvelSdkReceiver: " + std::string(message) + " arrived; no callback is set");
    return;
  }
  callback(text);
}

}  // namespace

Ref<QuorvelSdkReceiver> QuorvelSdkReceiver::EnsureCreated() {
  // Held over both the search and the creation; otherwise two callers could both find nothing and
  // create two objects.
  std::lock_guard<std::recursive_mutex> lock(CreationLock());
  Ref<GameObject> go = GameObject::Find(kObjectName);
  Ref<QuorvelSdkReceiver> receiver;
  if (!go) {
    go = GameObject::Create(std::string(kObjectName));
  } else {
    receiver = go->GetComponent<QuorvelSdkReceiver>();
  }
  // Covers two cases: the object was just created, or it was found without this component.
  if (!receiver) receiver = go->AddComponent<QuorvelSdkReceiver>();
  // Done for a found object as well, so one that was placed beforehand also survives scene loads.
  Object::DontDestroyOnLoad(go);
  receiver->created_ = true;
  return receiver;
}

bool QuorvelSdkReceiver::IsLocated() { return TheReceiverStatics().located; }
void QuorvelSdkReceiver::SetLocated(bool located) { TheReceiverStatics().located = located; }
// Copies of a promise share one state: resolving the copy stored here also resolves the one the
// caller kept.
void QuorvelSdkReceiver::SetStartupPromise(Promise<> promise) {
  TheReceiverStatics().startup = std::move(promise);
}
Promise<> QuorvelSdkReceiver::StartupPromise() { return TheReceiverStatics().startup; }

void QuorvelSdkReceiver::Awake() {
  // The message names are plain strings, independent of the C++ names: renaming a handler does not
  // change the name that must be posted to reach it.
  const auto on = [this](std::string_view message,
                         void (QuorvelSdkReceiver::*handler)(const std::string&)) {
    RegisterNativeMessage(std::string(message),
                          [this, handler](const std::string& text) { (this->*handler)(text); });
  };
  on("LoginCallBack", &QuorvelSdkReceiver::LoginCallBack);
  on("LogoutCallBack", &QuorvelSdkReceiver::LogoutCallBack);
  on("QuitCallBack", &QuorvelSdkReceiver::QuitCallBack);
  on("DidLocateUserCallBack", &QuorvelSdkReceiver::DidLocateUserCallBack);
  on("AgreePrivacy", &QuorvelSdkReceiver::AgreePrivacy);
  on("PayCallBack", &QuorvelSdkReceiver::PayCallBack);
  on(kStartActionMessage, &QuorvelSdkReceiver::StartActionCallBack);
  on(kSwitchAccountMessage, &QuorvelSdkReceiver::SwitchAccountCallBack);
  on(kAccountCenterMessage, &QuorvelSdkReceiver::AccountCenterCallBack);
  on(kBindPhoneMessage, &QuorvelSdkReceiver::BindPhoneCallBack);
  on(kRealNameMessage, &QuorvelSdkReceiver::RealNameCallBack);
  on(kInitMessage, &QuorvelSdkReceiver::InitCallBack);
  on(kHelperMessage, &QuorvelSdkReceiver::HelperCallBack);
}

void QuorvelSdkReceiver::LoginCallBack(const std::string& text) {
  Deliver(QuorvelSdkBase::Instance().LoginCallback(), "a login result", text);
}

void QuorvelSdkReceiver::LogoutCallBack(const std::string& text) {
  Debug::Log("QuorvelSdkReceiver: a logout result arrived");
  // A copy is held for the run, so a callback that sets a new logout callback changes the next
  // logout and not this one.
  const TextCallback callback = QuorvelSdkBase::Instance().LogoutCallback();
  // Two lines are logged per logout either way: without a callback, Deliver writes the second.
  if (callback) Debug::Log("QuorvelSdkReceiver: running the logout callbacks");
  Deliver(callback, "the logout result", text);
}

void QuorvelSdkReceiver::QuitCallBack(const std::string& text) {
  Deliver(QuorvelSdkBase::Instance().QuitCallback(), "a quit request", text);
}

void QuorvelSdkReceiver::DidLocateUserCallBack(const std::string& text) {
  Debug::Log("QuorvelSdkReceiver: the SDK has located the user");
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  try {
    // The region comes from the device value and not from the message text. It is set before the
    // promise resolves, so that whatever waits on the start-up already sees the right region.
    sdk.SetRegionCode(sdk.GetDeviceValue(SdkDeviceKey::channelType));
    SetLocated(true);
    // Last in the block because it throws on a settled promise; by then the region code and the
    // flag are up to date.
    if (Promise<> startup = TheReceiverStatics().startup) startup.Resolve();
  } catch (const std::exception& e) {
    // A second located message finds the start-up promise settled; the callback still runs.
    Debug::LogError(std::string("QuorvelSdkReceiver: handling the located user failed: ") +
                    e.what());
  }
  Deliver(sdk.LocateCallback(), "the located user", text);
}

void QuorvelSdkReceiver::AgreePrivacy(const std::string&) {
  Debug::Log("QuorvelSdkReceiver: the player accepted the privacy terms");
}

// Runs no callback and drops the text, whatever it holds.
void QuorvelSdkReceiver::PayCallBack(const std::string&) {
  Debug::Log("QuorvelSdkReceiver: a share result arrived; the front end takes none");
}

void QuorvelSdkReceiver::StartActionCallBack(const std::string& text) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  // Once: cleared before it runs, so a second result only logs.
  const TextCallback callback = sdk.StartActionCallback();
  // Clearing first also lets the callback store the next action's callback while it runs; clearing
  // afterwards would wipe that one out.
  sdk.SetStartActionCallback(TextCallback());
  if (callback) callback(text);
  LogArrival(kStartActionMessage, text);
}

void QuorvelSdkReceiver::SwitchAccountCallBack(const std::string& text) {
  Deliver(QuorvelSdkBase::Instance().SwitchAccountCallback(), kSwitchAccountMessage, text);
}
void QuorvelSdkReceiver::AccountCenterCallBack(const std::string& text) {
  Deliver(QuorvelSdkBase::Instance().AccountCenterCallback(), kAccountCenterMessage, text);
}
void QuorvelSdkReceiver::BindPhoneCallBack(const std::string& text) {
  Deliver(QuorvelSdkBase::Instance().BindPhoneCallback(), kBindPhoneMessage, text);
}
void QuorvelSdkReceiver::RealNameCallBack(const std::string& text) {
  Deliver(QuorvelSdkBase::Instance().RealNameCallback(), kRealNameMessage, text);
}

void QuorvelSdkReceiver::InitCallBack(const std::string& text) { LogArrival(kInitMessage, text); }
void QuorvelSdkReceiver::HelperCallBack(const std::string& text) {
  LogArrival(kHelperMessage, text);
}

}  // namespace frontend
