// The phone layer's user-defaults file (Preferences/<bundle id>.json) over arbitrary bytes, read
// as a restarted application reads it: a file that parses as a JSON object gives exactly its
// values; anything else is set aside and the defaults start empty. Never a crash.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace {

using platform::phone::UserDefaults;

// Keys a damaged file's values would be looked up by, besides those the file holds.
constexpr std::string_view kProbeKeys[] = {"", "QV_ISCHN", "ZUNID", "userNameArr"};

}  // namespace

// A damaged file is said in the log: a line for nearly every input would slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  base::GetLogger("UserDefaults")->set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace phone_support = platform::phone::testing_support;
  // One phone for the whole run: a fresh one per input would cost more than the reader.
  static auto* env = new phone_support::PhoneTestEnvironment();
  (void)env;
  UserDefaults& defaults = UserDefaults::Standard();
  const std::filesystem::path file = defaults.FilePath();
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  defaults.ReloadForTesting();

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto expected = platform::phone::ParseJsonBounded(text, 8 << 20);
  if (expected && expected->is_object()) {
    for (const auto& [key, value] : expected->items()) {
      const auto got = defaults.Get(key);
      if (value.is_null() ? got.has_value() : got != value) __builtin_trap();
    }
    // The file stays as it was.
    if (!std::filesystem::exists(file)) __builtin_trap();
  } else {
    for (const std::string_view key : kProbeKeys) {
      if (defaults.Get(key)) __builtin_trap();
    }
  }
  // The damaged copies set aside go, so that the next input starts from the same folder.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path() != file) std::filesystem::remove_all(entry.path());
  }
  return 0;
}
