#include "accountsdk/foundation/faces/account_util.h"

#include <charconv>
#include <limits>
#include <mutex>
#include <string_view>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

std::mutex g_countersMutex;

// A stored count or time: a number or a text of digits, saturated into 64 bits; 0 otherwise.
int64_t StoredInteger(const Value& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    return n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!(d == d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    int64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
  }
  return 0;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) {
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return r;
}

std::optional<std::string> StoredUserId(const LoginBean& record) {
  if (!record.userid || record.userid->empty()) return std::nullopt;
  return record.userid;
}

}  // namespace

bool AccountUtil::IsGuestAccount(const std::optional<std::string>& name) {
  if (!name) return false;
  const auto stored = UserDefaultManage::ShareInstance().GetValueForKey(kTempUserName);
  if (stored && stored->is_string() && stored->get<std::string>() == *name) return true;
  const auto kept = SqlUtil::GetTempUserName();
  return kept && *kept == *name;
}

PhoneBean AccountUtil::HasBindPhone() { return QuorvelSDK::GetInstance().HasBindPhone(); }

int32_t AccountUtil::GetLoginCount() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  if (IsGuestAccount(record.username)) return 0;
  if (record.userpwd && !record.userpwd->empty()) return 0;
  // The account store keeps the counts by account id; a record without one has none to count.
  const auto id = StoredUserId(record);
  if (!id) return 0;
  std::lock_guard lock(g_countersMutex);
  auto& defaults = UserDefaultManage::ShareInstance();
  auto stored = defaults.GetValueForKey(kLoginCount);
  Value counts = stored && stored->is_object() ? *stored : Value::object();
  int32_t n = 1;
  if (const auto it = counts.find(*id); it != counts.end()) {
    const int64_t previous = StoredInteger(*it);
    n = previous < 0 || previous >= 5 ? 1 : static_cast<int32_t>(previous) + 1;
  }
  counts[*id] = n == 5 ? 0 : n;
  defaults.SetValue(counts, kLoginCount);
  return n;
}

bool AccountUtil::IsCommonDevice() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  if (IsGuestAccount(record.username)) return true;
  const auto id = StoredUserId(record);
  if (!id) return false;
  std::lock_guard lock(g_countersMutex);
  auto& defaults = UserDefaultManage::ShareInstance();
  auto stored = defaults.GetValueForKey(kCommonDevice);
  Value devices = stored && stored->is_array() ? *stored : Value::array();
  const std::string now = DateUtil::GetNowTimestamp();
  bool common = false;
  bool found = false;
  for (auto& entry : devices) {
    if (!entry.is_object() || entry.value("sid", Value()) != Value(*id)) continue;
    found = true;
    const int64_t count = StoredInteger(entry.value("count", Value(0)));
    const int64_t n = count >= std::numeric_limits<int64_t>::max() ? count : count + 1;
    if (n < 4) {
      entry["count"] = n;
    } else {
      const int64_t elapsed =
          SaturatingSub(StoredInteger(Value(now)), StoredInteger(entry.value("time", Value(0))));
      entry["time"] = now;
      if (elapsed > kCommonDeviceWindowSeconds) {
        entry["count"] = 1;
      } else {
        common = true;
      }
    }
    break;
  }
  if (!found) devices.push_back({{"sid", *id}, {"count", 1}, {"time", now}});
  defaults.SetValue(devices, kCommonDevice);
  return common;
}

}  // namespace accountsdk
