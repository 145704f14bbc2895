// The reporting services' readers of outside bytes: a CAID reply kept and read back as the four
// CAID values, and the online switch file applied to the stored text versions. Neither throws
// or reads outside its bytes; the CAID values are always four texts, and the stored versions
// (user defaults) stay texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "platform/phone/json_reader.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace phone_support = platform::phone::testing_support;
  // One phone for the whole run: a fresh one per input would cost more than the readers.
  static auto* env = new phone_support::PhoneTestEnvironment(phone_support::SdkTestSettings());
  (void)env;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto reply = platform::phone::ParseJsonBounded(text, 1 << 20)) {
    accountsdk::KeychainUtil::Delete(accountsdk::MobileUtil::kCaidKey);
    (void)accountsdk::LogmonitorManager::KeepCaidReply(*reply);
    if (accountsdk::MobileUtil::CaidValues().size() != 4) __builtin_trap();
  }

  // The game code is one the seeds name; the version one of their version lists.
  accountsdk::CHNGDPRManage::ApplySwitchFile(text, "kestrom", "1.0.4");
  for (const char* key :
       {accountsdk::CHNGDPRManage::kPrivacyVersion, accountsdk::CHNGDPRManage::kLicenseVersion}) {
    const auto stored = accountsdk::UserDefaultManage::ShareInstance().GetValueForKey(key);
    if (stored && !stored->is_string()) __builtin_trap();
  }
  return 0;
}
