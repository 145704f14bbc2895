/*
 * Loads the shared test settings from the source tree on first use and hands out the same parsed
 * object from then on.
 */
#include "testing/phone_fixture/sdk_test_settings.h"

#include <filesystem>
#include <stdexcept>

#include "platform/phone/file_util.h"
#include "platform/phone/settings.h"
#include "testing/source_tree/source_tree.h"

namespace platform::phone::testing_support {

const Value& SdkTestSettings() {
  // A local static is initialized once even when threads race to it; if the lambda throws, nothing
  // is kept and the next call tries again.
  static const Value settings = [] {
    const auto path = ::testing_support::SourcePath("testing/phone_fixture/sdk_test_settings.json");
    auto bytes = ReadFile(path, 1 << 16);
    if (!bytes) throw std::runtime_error("cannot read " + path.string() + ": " + bytes.error());
    auto value = ParseSettingsText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!value) throw std::runtime_error(path.string() + " is not a settings object");
    return *value;
  }();
  return settings;
}

}  // namespace platform::phone::testing_support
