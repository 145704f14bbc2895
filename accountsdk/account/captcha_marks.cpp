/*
 * Keeps one dated flag per phone in a user-defaults dictionary. Both operations read the whole
 * table, change one entry and write it back; a query may write too, when it finds an old entry.
 */
#include "accountsdk/account/captcha_marks.h"

#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "platform/phone/types.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;

Value Table(const char* table) {
  const auto stored = UserDefaults::Standard().Get(table);
  // A stored value that isn't a dictionary counts as empty and is replaced by the next write.
  return stored && stored->is_object() ? *stored : Value::object();
}

void Store(const char* table, const Value& marks) {
  auto& defaults = UserDefaults::Standard();
  defaults.Set(table, marks);
  defaults.Synchronize();
}

}  // namespace

std::string CaptchaMarks::KeyFor(std::string_view phone) {
  return StringUtil::StringTrim(std::string(phone));
}

void CaptchaMarks::MarkToday(const char* table, std::string_view phone) {
  Value marks = Table(table);
  marks[KeyFor(phone)] = "1," + DateUtil::GetyyyyMMddDate();
  Store(table, marks);
}

bool CaptchaMarks::DueToday(const char* table, std::string_view phone) {
  Value marks = Table(table);
  const auto entry = marks.find(KeyFor(phone));
  // A phone never marked needs no captcha, and nothing is written.
  if (entry == marks.end()) return false;
  if (!entry->is_string()) return true;
  const std::string text = entry->get<std::string>();
  const auto comma = text.find(',');
  if (comma == std::string::npos) return true;
  const std::string today = DateUtil::GetyyyyMMddDate();
  if (text.substr(comma + 1) == today) return text.substr(0, comma) == "1";
  // The expired mark is reset under today's date, so later queries answer no until MarkToday sets
  // it again.
  marks[KeyFor(phone)] = "0," + today;
  Store(table, marks);
  return false;
}

}  // namespace accountsdk
