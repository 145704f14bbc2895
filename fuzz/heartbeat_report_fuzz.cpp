// The heartbeat's form fields over arbitrary bytes (lines of "name=value", the fields the server
// parsed from the form): the reader takes only a form within its bounds with every field it
// needs once, and a beat it takes is signed only by the digest of its own fields and salt.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/phone/digests.h"
#include "services/heartbeat_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::multimap<std::string, std::string> form;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t equals = line.find('=');
    form.emplace(std::string(line.substr(0, equals)), equals == std::string_view::npos
                                                          ? std::string()
                                                          : std::string(line.substr(equals + 1)));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  const auto beat = services::HeartbeatReport::Read(form);
  if (!beat) return 0;
  if (form.size() > services::HeartbeatReport::kMaxFields || beat->sid.empty() ||
      beat->sign.size() != 32) {
    __builtin_trap();
  }
  const std::string salt = "0123456789ab";
  const bool expected =
      platform::phone::HexLower(platform::phone::Md5(beat->sid + beat->gameCode + beat->channel +
                                                     beat->timestamp + salt)) == beat->sign;
  if (beat->SignedWith(salt) != expected) __builtin_trap();
  return 0;
}
