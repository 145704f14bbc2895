#include "accountsdk/foundation/stores/date_util.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "base/logging.h"
#include "platform/phone/calendar.h"
#include "platform/phone/secure_random.h"

namespace accountsdk {
namespace {

std::string Now(std::string_view pattern) {
  return platform::phone::FormatDate(platform::phone::CurrentClock().WallNow(), pattern,
                                     platform::phone::kShanghaiUtcOffset);
}

}  // namespace

std::string DateUtil::GetyyyyMMddDate() { return Now("yyyyMMdd"); }
std::string DateUtil::GetyyyyMMddHHmmssDate() { return Now("yyyyMMddHHmmss"); }
std::string DateUtil::GetyyyyMMddHHmmssDate2() { return Now("yyyy-MM-dd HH:mm:ss:SSS"); }
std::string DateUtil::GetyyyyMMddHHmmssDate3() { return Now("yyyy-MM-dd HH:mm:ss.SSS"); }

std::optional<platform::phone::WallTime> DateUtil::DateByString(std::string_view text,
                                                                std::string_view format) {
  return platform::phone::ParseDate(text, format, platform::phone::kShanghaiUtcOffset);
}

std::string DateUtil::GetNowTimestamp() {
  const auto now = platform::phone::CurrentClock().WallNow();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
  std::string text = std::to_string(seconds);
  base::GetLogger("DateUtil")->debug("getNowTimestamp {}", text);
  return text;
}

std::string DateUtil::GetCodeID() {
  return GetNowTimestamp() + std::to_string(1'000'000 + platform::phone::UniformInt(0, 8'999'998));
}

}  // namespace accountsdk
