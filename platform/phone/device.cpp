#include "platform/phone/device.h"

#include <charconv>
#include <string_view>

#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

// The number at the start of `text` (0 when none), moving past it and one ".".
int TakePart(std::string_view& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [next, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc()) value = 0;
  text.remove_prefix(static_cast<std::size_t>(next - text.data()));
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return value;
}

}  // namespace

std::string Device::SystemVersion() {
  return Settings::Get().String("device.system_version", "15.0");
}

bool Device::SystemVersionAtLeast(int major, int minor) {
  const std::string version = SystemVersion();
  std::string_view rest = version;
  const int have = TakePart(rest);
  if (have != major) return have > major;
  return TakePart(rest) >= minor;
}

}  // namespace platform::phone
