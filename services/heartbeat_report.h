#pragma once

// One heartbeat of the SDK, as the log-monitor host receives it: the fields of its multipart
// form ("sid", "gameCode", "channel", "timestamp", "sign" and the SDK's constant others), read
// with bounds (each field at most once, short values of the kind the SDK sends) and its sign
// checked: the lower-case hex MD5 of sid, game code, channel and timestamp followed by the
// deployment's "logmonitor_salt", the salt the SDK signs its log-monitor posts with. A beat
// whose sign does not match is no beat: anyone could otherwise use up a guest's play time.
//
//   const auto beat = HeartbeatReport::Read(request.params);
//   if (!beat || !beat->SignedWith(salt)) ... refused

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct HeartbeatReport {
  static constexpr std::size_t kMaxFields = 16;
  static constexpr std::size_t kMaxValueBytes = 128;

  std::string sid;
  std::string gameCode;
  std::string channel;
  std::string timestamp;
  std::string sign;

  // The beat of a form's fields; nullopt when a field is missing, repeated or malformed, or the
  // form has too many fields.
  static std::optional<HeartbeatReport> Read(const std::multimap<std::string, std::string>& form);
  bool SignedWith(std::string_view salt) const;
};

}  // namespace services
