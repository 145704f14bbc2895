// The SDK's configuration readers over arbitrary bytes, with the test fixture's keys: the
// online file as JSON or as the cached property list (token check and deciphering), the
// deciphered record, and the application's property list. Each refuses or gives a record that
// maps back to itself; none crashes or leaks.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "accountsdk/foundation/config/qv_local_config_model.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/qv_sdk_config_model.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/property_list.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"
#include "testing/phone_fixture/sdk_test_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::phone::Settings::Get().LoadForTesting(
        platform::phone::testing_support::SdkTestSettings());
    std::string root = (std::filesystem::temp_directory_path() / "sdk-config-fuzz-XXXXXX");
    if (!::mkdtemp(root.data())) __builtin_trap();
    platform::phone::Sandbox::SetDataRootForTesting(root);
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto& manager = accountsdk::QVSDKConfigManager::ShareInstance();

  if (const auto reply = platform::phone::ParseJsonBounded(text, 1 << 20)) {
    if (manager.DecryptionConfig(*reply) && !manager.SdkOnlineConfig()) __builtin_trap();
  }
  if (const auto list = platform::phone::ParsePropertyList({data, size}, 1 << 20)) {
    manager.DecryptionConfig(*list);
    const auto local = accountsdk::QVLocalConfigModel::FromPropertyList(*list);
    if (local.checkAccountCenter != "NO") __builtin_trap();
  }
  if (const auto record = accountsdk::QVSDKConfigModel::FromJsonText(text)) {
    if (accountsdk::QVSDKConfigModel::FromJson(record->ToJson()) != record) __builtin_trap();
  }
  return 0;
}
