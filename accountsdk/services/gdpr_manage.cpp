/*
 * Keeps the consent dates of all overseas accounts in one keychain object and decides from it
 * whether the signed-in account must be asked. Reads and changes first look up the current user
 * id; without one, reads give nothing and changes do nothing. A change loads the whole object,
 * edits one entry and writes it all back. Dates become day numbers, so an age is a plain
 * subtraction. The consent-log sender is the only state held in memory, behind a mutex.
 */
#include "accountsdk/services/gdpr_manage.h"

#include <spdlog/spdlog.h>

#include <mutex>

#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "base/date_time.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto GDPRManageLog() { return base::GetLogger("GDPRManage"); }

std::mutex g_senderMutex;
GDPRManage::ConsentLogSender g_sender;

// An empty id counts as no account, so no record is kept under an empty key.
std::optional<std::string> CurrentUserId() {
  const auto id = SqlUtil::GetForeignDataFromDb().userid;
  if (!id || id->empty()) return std::nullopt;
  return id;
}

// Anything but an object is read as an empty one, so the callers can search, insert and erase
// without a type error.
Value LoadRecords() {
  const auto stored = SqlUtil::GetSQLValueForKey(GDPRManage::kGdprKey);
  return stored && stored->is_object() ? *stored : Value::object();
}

// Days since 1970 of an eight-digit "yyyyMMdd" date, or nothing.
std::optional<int64_t> DaysOf(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  int32_t digits[8];
  for (std::size_t i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    digits[i] = text[i] - '0';
  }
  const int64_t year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int32_t month = digits[4] * 10 + digits[5];
  const int32_t day = digits[6] * 10 + digits[7];
  // The month is checked first, so DaysInMonth is asked only about months 1 to 12.
  if (month < 1 || month > 12 || day < 1 || day > base::DaysInMonth(year, month)) {
    return std::nullopt;
  }
  return base::DaysFromCivil(year, month, day);
}

void SendConsentLog(int32_t kind, const std::string& node) {
  GDPRManage::ConsentLogSender sender;
  {
    // Copied under the lock and called outside it, so a sender may itself call SetConsentLogSender
    // without a deadlock.
    std::lock_guard lock(g_senderMutex);
    sender = g_sender;
  }
  if (sender) {
    sender(kind, node);
  } else {
    GDPRManageLog()->warn("no consent-log sender is wired: the overseas consent log is not sent");
  }
}

}  // namespace

void GDPRManage::SetConsentLogSender(ConsentLogSender sender) {
  std::lock_guard lock(g_senderMutex);
  g_sender = std::move(sender);
}

std::optional<Value> GDPRManage::GetCurrentGDPR() {
  const auto id = CurrentUserId();
  if (!id) return std::nullopt;
  const Value records = LoadRecords();
  const auto it = records.find(*id);
  if (it == records.end() || !it->is_object()) return std::nullopt;
  return *it;
}

bool GDPRManage::IsOverTwoYears(const Value& record) {
  if (!record.is_object()) return true;
  const auto it = record.find(kGdprTime);
  if (it == record.end() || !it->is_string()) return true;
  const auto then = DaysOf(it->get_ref<const std::string&>());
  const auto today = DaysOf(DateUtil::GetyyyyMMddDate());
  if (!then || !today) return true;
  // A date in the future gives a negative age and counts as valid.
  return *today - *then > kValidDays;
}

void GDPRManage::AddCurrentGDPR(const std::string& node) {
  const auto id = CurrentUserId();
  if (!id) return;
  Value records = LoadRecords();
  const auto it = records.find(*id);
  // Keeps the original date, so accepting again does not extend a consent that still holds.
  if (it != records.end() && !IsOverTwoYears(*it)) return;
  records[*id] = Value{{kGdprTime, DateUtil::GetyyyyMMddDate()}};
  SqlUtil::SetSQLValue(records, kGdprKey);
  SendConsentLog(1, node);
}

void GDPRManage::DeleteCurrentGDPR() {
  const auto id = CurrentUserId();
  if (!id) return;
  Value records = LoadRecords();
  records.erase(*id);
  SqlUtil::SetSQLValue(records, kGdprKey);
}

bool GDPRManage::NeedShowPrivacyProtocolView() {
  if (UserLocationManger::ShareInstance().IsCHN()) return false;
  const auto record = GetCurrentGDPR();
  return !record || IsOverTwoYears(*record);
}

}  // namespace accountsdk
