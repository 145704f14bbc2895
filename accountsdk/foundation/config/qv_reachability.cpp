/*
 * Reduces the platform's reachability flags to one status, and judges SIM presence and country
 * from the carriers' country codes. The factories wrap a platform reference in a monitor; each
 * status query reads the flags afresh and passes them to one of two static rules, chosen by the
 * monitor's local Wi-Fi mark. StartNotifier gives the platform a callback holding the bare monitor
 * pointer, which the destructor unschedules. The SIM checks are independent of the monitors and
 * keep no state.
 */
#include "accountsdk/foundation/config/qv_reachability.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "base/logging.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/telephony.h"

namespace accountsdk {
namespace {

using platform::phone::CarrierInfo;
using platform::phone::Telephony;

// Each bit has a fixed place and shows as a dash when clear: 0x40002 prints as "WR -------".
void LogFlags(uint32_t flags, const char* function) {
  const auto bit = [flags](uint32_t mask, char letter) { return (flags & mask) ? letter : '-'; };
  base::GetLogger("QVReachability")
      ->debug(
          "Reachability Flag Status: {}{} {}{}{}{}{}{}{} {}\n", bit(QVReachability::kIsWWAN, 'W'),
          bit(QVReachability::kReachable, 'R'), bit(QVReachability::kTransientConnection, 't'),
          bit(QVReachability::kConnectionRequired, 'c'),
          bit(QVReachability::kConnectionOnTraffic, 'C'),
          bit(QVReachability::kInterventionRequired, 'i'),
          bit(QVReachability::kConnectionOnDemand, 'D'), bit(QVReachability::kIsLocalAddress, 'l'),
          bit(QVReachability::kIsDirect, 'd'), function);
}

bool HasCode(const CarrierInfo& c) { return c.isoCountryCode.has_value(); }
bool HasNonEmptyCode(const CarrierInfo& c) {
  return c.isoCountryCode && !c.isoCountryCode->empty();
}
std::string Lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
// A non-empty code other than "cn".
bool ForeignCode(const CarrierInfo& c) {
  // The non-empty test comes first so the code can be dereferenced; an absent or empty code is not
  // foreign.
  return HasNonEmptyCode(c) && Lower(*c.isoCountryCode) != "cn";
}

}  // namespace

QVReachability::QVReachability(std::shared_ptr<platform::phone::Reachability> ref, bool localWiFi)
    : reachabilityRef_(std::move(ref)), alwaysReturnLocalWiFiStatus_(localWiFi) {}

// The scheduled callback captures this, so it must be withdrawn before the monitor goes.
QVReachability::~QVReachability() { StopNotifier(); }

std::unique_ptr<QVReachability> QVReachability::ReachabilityWithHostName(const std::string& host) {
  auto ref = platform::phone::Reachability::ForHost(host);
  if (!ref) return nullptr;
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<QVReachability>(new QVReachability(std::move(ref), false));
}

std::unique_ptr<QVReachability> QVReachability::ReachabilityWithAddress(
    std::span<const uint8_t> address) {
  auto ref = platform::phone::Reachability::ForAddress(address);
  if (!ref) return nullptr;
  return std::unique_ptr<QVReachability>(new QVReachability(std::move(ref), false));
}

std::unique_ptr<QVReachability> QVReachability::ReachabilityForInternetConnection() {
  // A 16-byte IPv4 socket address: length 16, family 2, every other byte 0.
  std::array<uint8_t, 16> zero{};
  zero[0] = 16;
  zero[1] = 2;
  return ReachabilityWithAddress(zero);
}

std::unique_ptr<QVReachability> QVReachability::ReachabilityForLocalWiFi() {
  std::array<uint8_t, 16> linkLocal{};
  linkLocal[0] = 16;
  linkLocal[1] = 2;
  // Bytes 4 to 7 of an IPv4 socket address hold the address; the last two stay 0.
  linkLocal[4] = 169;
  linkLocal[5] = 254;
  auto r = ReachabilityWithAddress(linkLocal);
  if (r) r->alwaysReturnLocalWiFiStatus_ = true;
  return r;
}

bool QVReachability::StartNotifier() {
  return reachabilityRef_->Schedule([this](uint32_t) {
    // The new flags are not passed on; an observer asks the posted monitor for its status.
    platform::phone::NotificationCenter::Default().Post(kChangedNotification, this);
  });
}

void QVReachability::StopNotifier() {
  if (reachabilityRef_) reachabilityRef_->Unschedule();
}

int QVReachability::CurrentReachabilityStatus() const {
  const auto flags = reachabilityRef_->Flags();
  // Flags that cannot be read count as not reachable.
  if (!flags) return kNotReachable;
  return alwaysReturnLocalWiFiStatus_ ? LocalWiFiStatusForFlags(*flags)
                                      : NetworkStatusForFlags(*flags);
}

bool QVReachability::ConnectionRequired() const {
  const auto flags = reachabilityRef_->Flags();
  return flags && (*flags & kConnectionRequired) != 0;
}

int QVReachability::NetworkStatusForFlags(uint32_t flags) {
  LogFlags(flags, "networkStatusForFlags");
  if (!(flags & kReachable)) return kNotReachable;
  // Tested before the connection bits, so a cellular link that still needs a connection, such as
  // 0x40016, is reported as cellular.
  if (flags & kIsWWAN) return kReachableViaWWAN;
  if (!(flags & kConnectionRequired)) return kReachableViaWiFi;
  // A link that must first be connected counts only if it comes up on demand or on traffic without
  // the user: 0x26 gives Wi-Fi, 0x36 gives not reachable.
  if ((flags & (kConnectionOnDemand | kConnectionOnTraffic)) && !(flags & kInterventionRequired)) {
    return kReachableViaWiFi;
  }
  return kNotReachable;
}

int QVReachability::LocalWiFiStatusForFlags(uint32_t flags) {
  LogFlags(flags, "localWiFiStatusForFlags");
  return (flags & kReachable) && (flags & kIsDirect) ? kReachableViaWiFi : kNotReachable;
}

bool QVCheckSIMUtil::IsHasSimCard() {
  // Any list returned here, even an empty one, settles the answer; the single provider is asked
  // only when there is no list.
  if (auto providers = Telephony::ServiceProviders()) {
    if (providers->empty()) return false;
    // A lone SIM counts even with an empty code, while among two or more an empty code does not
    // count.
    if (providers->size() == 1) return HasCode(providers->front().second);
    return HasNonEmptyCode(providers->front().second) || HasNonEmptyCode(providers->back().second);
  }
  const auto single = Telephony::SubscriberProvider();
  return single && HasCode(*single);
}

bool QVCheckSIMUtil::IsChinaWithHasSimCard() {
  if (auto providers = Telephony::ServiceProviders()) {
    // No SIM also gives true, so a caller that must tell the two apart needs IsHasSimCard as well.
    if (providers->empty()) return true;
    if (providers->size() == 1) return !ForeignCode(providers->front().second);
    // One foreign code at either end is enough for false: "cn" with "hk" is not the mainland.
    // Providers between the first and last are not looked at.
    return !ForeignCode(providers->front().second) && !ForeignCode(providers->back().second);
  }
  const auto single = Telephony::SubscriberProvider();
  return !single || !ForeignCode(*single);
}

}  // namespace accountsdk
