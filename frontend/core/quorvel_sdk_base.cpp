/*
 * Creates and holds the engine's one SDK manager and supplies the default behaviour that variants
 * override. Instance builds the manager on first use from the registered factory, or as the editor
 * variant. The manager and the two events live in engine-local storage, whereas the factory is a
 * process-wide static. The region tests at the end compare the stored region code with the
 * constants of QuorvelSdkRegion.
 */
#include "frontend/core/quorvel_sdk_base.h"

#include <algorithm>

#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

namespace {

// The events sit beside the manager, not in it, so listeners can subscribe through the static
// accessors without creating a manager.
struct SdkStatics {
  std::unique_ptr<QuorvelSdkBase> instance;
  base::Event<bool> loginFailed;
  base::Event<> loggedOut;
};

SdkStatics& TheSdkStatics() { return platform::engine::EngineLocal<SdkStatics>::Get(); }

// A function-local static is built on first use, so a factory can be registered even during static
// initialisation.
QuorvelSdkBase::VariantFactory& Factory() {
  static QuorvelSdkBase::VariantFactory factory;
  return factory;
}

}  // namespace

const char* SdkDeviceKeyName(SdkDeviceKey key) {
  switch (key) {
    case SdkDeviceKey::channelType:
      return "channelType";
    case SdkDeviceKey::game:
      return "game";
    case SdkDeviceKey::gameName:
      return "gameName";
    case SdkDeviceKey::screenOrientation:
      return "screenOrientation";
    case SdkDeviceKey::terminInfo:
      return "terminInfo";
    case SdkDeviceKey::imei:
      return "imei";
    case SdkDeviceKey::osVer:
      return "osVer";
    case SdkDeviceKey::QUORVEL_GAME:
      return "QUORVEL_GAME";
  }
  // Reached only by a value cast from outside the enumerators; the switch has no default, which
  // lets a compiler warn when a new key lacks a name.
  return "";
}

QuorvelSdkBase& QuorvelSdkBase::Instance() {
  SdkStatics& statics = TheSdkStatics();
  if (statics.instance) return *statics.instance;
  // The instance is still empty at this point, so calling Instance from inside EnsureCreated would
  // start the creation again.
  QuorvelSdkReceiver::EnsureCreated();
  const VariantFactory& factory = Factory();
  std::unique_ptr<QuorvelSdkBase> created =
      factory ? factory() : std::make_unique<QuorvelSdkEditor>();
  // A factory may return null; the editor variant then takes its place, so the dereference below
  // holds.
  if (!created) created = std::make_unique<QuorvelSdkEditor>();
  statics.instance = std::move(created);
  return *statics.instance;
}

// Replaces the factory only. A manager that already exists stays in use, so registration must come
// before the first Instance call.
void QuorvelSdkBase::SetVariantFactory(VariantFactory factory) { Factory() = std::move(factory); }

base::Event<bool>& QuorvelSdkBase::LoginFailed() { return TheSdkStatics().loginFailed; }
base::Event<>& QuorvelSdkBase::LoggedOut() { return TheSdkStatics().loggedOut; }

// The defaults drop their callback without running it, so code that waits for a result gets none
// unless the variant overrides the operation.
void QuorvelSdkBase::Login(TextCallback) {}
void QuorvelSdkBase::Logout(TextCallback) {}
void QuorvelSdkBase::AccountCenter() {}
void QuorvelSdkBase::ShowHelpPage() {}
void QuorvelSdkBase::SubmitProfileC(const std::string&) {}
void QuorvelSdkBase::SubmitProfileB(const std::string&) {}
void QuorvelSdkBase::SubmitProfileA(const std::string&) {}
void QuorvelSdkBase::EventReport(const std::string&, const std::string&, const std::string&) {}
std::string QuorvelSdkBase::GetDeviceValue(SdkDeviceKey) { return std::string(); }
bool QuorvelSdkBase::IsCHN() { return true; }
void QuorvelSdkBase::SetTopView() {}
void QuorvelSdkBase::StartWithCallback(const std::string&, const std::string&, TextCallback) {}
void QuorvelSdkBase::Start(const std::string&, const std::string&, const std::string&) {}
std::string QuorvelSdkBase::GetMAC() { return std::string(kPlaceholderMac); }
void QuorvelSdkBase::Quit(TextCallback) {}
void QuorvelSdkBase::SwitchAccount() {}
void QuorvelSdkBase::SwitchAccountWith(const std::string&) {}
void QuorvelSdkBase::Helper() {}
std::string QuorvelSdkBase::GetPhoneBindMessage() { return std::string(); }
std::optional<DeviceInfoRecord> QuorvelSdkBase::GetDeviceInfo() { return std::nullopt; }
void QuorvelSdkBase::ShowStoreReview() {}
void QuorvelSdkBase::SetLanguageType(int32_t) {}
int32_t QuorvelSdkBase::GetLanguage() { return 0; }
void QuorvelSdkBase::Share(const std::string&, const std::string&) {}
void QuorvelSdkBase::ShowWebView(const std::string&) {}
void QuorvelSdkBase::Start2(const std::string&, const std::string&, const std::string&) {}
bool QuorvelSdkBase::IsAvailable() { return true; }
bool QuorvelSdkBase::HasView() { return false; }
void QuorvelSdkBase::LoginVariantA(TextCallback) {}
void QuorvelSdkBase::LoginVariantB(TextCallback) {}

bool QuorvelSdkBase::IsRegionCode1() const { return regionCode_ == QuorvelSdkRegion::kRegionCode1; }
bool QuorvelSdkBase::IsRegionCode2() const { return regionCode_ == QuorvelSdkRegion::kRegionCode2; }
bool QuorvelSdkBase::IsRegionCode3() const { return regionCode_ == QuorvelSdkRegion::kRegionCode3; }
bool QuorvelSdkBase::IsOverseasRegion() const { return !IsRegionCode1() && !IsRegionCode2(); }
// Code 3 belongs to group A along with the group's own code, so a user with code 3 passes both
// tests.
bool QuorvelSdkBase::IsRegionGroupA() const {
  return regionCode_ == QuorvelSdkRegion::kGroupACode || IsRegionCode3();
}
bool QuorvelSdkBase::IsRegionGroupB() const {
  const auto& codes = QuorvelSdkRegion::kGroupBCodes;
  return std::find(codes.begin(), codes.end(), regionCode_) != codes.end();
}

}  // namespace frontend
