/*
 * Reads a heartbeat from its form fields and checks its sign against a salt. Reading only proves
 * the shape: sizes, one value per field, digits and hex where they are due. Whether the sign
 * matches is a separate step, so a caller must also ask SignedWith before relying on the contents.
 */
#include "services/heartbeat_report.h"

#include <algorithm>

#include "platform/phone/digests.h"

namespace services {
namespace {

bool Digits(std::string_view text, std::size_t maxSize) {
  return !text.empty() && text.size() <= maxSize &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Capitals are refused because the sign is later compared byte by byte with a lower-case digest.
bool LowerHex(std::string_view text, std::size_t size) {
  return text.size() == size && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::optional<HeartbeatReport> HeartbeatReport::Read(
    const std::multimap<std::string, std::string>& form) {
  if (form.size() > kMaxFields) return std::nullopt;
  for (const auto& [name, value] : form) {
    if (name.size() > kMaxValueBytes || value.size() > kMaxValueBytes) return std::nullopt;
  }
  const auto one = [&form](const char* name) -> std::optional<std::string> {
    // A field sent twice counts as absent, so there is no question of which value was signed.
    if (form.count(name) != 1) return std::nullopt;
    return form.find(name)->second;
  };
  HeartbeatReport beat;
  const auto sid = one("sid");
  const auto game = one("gameCode");
  const auto channel = one("channel");
  const auto timestamp = one("timestamp");
  const auto sign = one("sign");
  if (!sid || !game || !channel || !timestamp || !sign) return std::nullopt;
  // Account numbers and times are decimal; the sign is an MD5 digest.
  if (!Digits(*sid, 20) || !Digits(*timestamp, 20) || !LowerHex(*sign, 32)) return std::nullopt;
  beat.sid = *sid;
  beat.gameCode = *game;
  beat.channel = *channel;
  beat.timestamp = *timestamp;
  beat.sign = *sign;
  return beat;
}

bool HeartbeatReport::SignedWith(std::string_view salt) const {
  // The order of the parts is fixed, with the salt last; another order gives another digest.
  const std::string expected = platform::phone::HexLower(
      platform::phone::Md5(sid + gameCode + channel + timestamp + std::string(salt)));
  // Compared in full whatever differs first: the sign is a secret's digest.
  unsigned char diff = expected.size() == sign.size() ? 0 : 1;
  for (std::size_t i = 0; i < std::min(expected.size(), sign.size()); ++i) {
    // Differences pile up and are never cleared: 'a' against 'b' leaves 3, and later equal
    // characters keep it.
    diff |= static_cast<unsigned char>(expected[i] ^ sign[i]);
  }
  return diff == 0;
}

}  // namespace services
