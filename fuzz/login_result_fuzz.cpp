// The texts the account SDK and the online service hand the front end: a login message read as a
// LoginResult, and a count of seconds read as a time. Any bytes give a value or the documented
// refusal (std::invalid_argument, std::out_of_range), never a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "frontend/core/login_result.h"
#include "frontend/core/platform_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)frontend::LoginResult::FromJson(text);
  } catch (const std::invalid_argument&) {
  }
  try {
    (void)frontend::PlatformHelpers::FromUnixSecondsText(text);
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}
