/*
 * Decides whether the user counts as mainland or overseas, stores the answer and tells the
 * delegate. StartLocation and IsCHN look for a stored flag first and otherwise fall to the SIM
 * check, which may start the web probe. SIM, probe, IP and language results all end in
 * FinishLocateUser, which keeps a flag that is already there and posts the notification to the
 * main queue. Network completions hold no pointer to the finder and reach it through
 * ShareInstance.
 */
#include "accountsdk/foundation/config/user_location_manger.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/sdk_exchange.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto UserLocationMangerLog() { return base::GetLogger("UserLocationManger"); }

// Callers test whether a value is present, not what it is: a stored false is a finished decision
// for overseas.
std::optional<Value> StoredFlag() {
  return UserDefaultManage::ShareInstance().GetValueForKey(UserLocationManger::kIsChnKey);
}

bool NetworkReachable() {
  const auto reachability = QVReachability::ReachabilityForInternetConnection();
  return reachability && reachability->CurrentReachabilityStatus() != QVReachability::kNotReachable;
}

// The code points of a UTF-8 text; nothing when it is not UTF-8.
template <typename Visit>
bool ForEachCodePoint(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one. For 中 (E4 B8
    // AD), E4 >> 4 is 14, so n is 3, and the bits add up as 0x4, 0x138, 0x4E2D.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c >> 6) != 2) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // A visitor that stops early also yields true, so the rest of the text has not been checked
    // for UTF-8 then.
    if (!visit(cp)) return true;
    i += n;
  }
  return true;
}

}  // namespace

UserLocationManger& UserLocationManger::ShareInstance() {
  // Never deleted, so a completion or queued block that runs late still finds a valid object.
  static UserLocationManger* manager = new UserLocationManger();
  return *manager;
}

void UserLocationManger::StartLocation() {
  if (StoredFlag()) {
    UserLocationMangerLog()->info("已经存在定位信息");
    // The pointer is loaded once into a local, so the null test and the call see the same value
    // even if another thread changes the delegate.
    if (QuorvelCallBackDelegate* delegate = delegate_.load()) delegate->DidLocateUserCallBack();
    return;
  }
  JudgeCHNOrForeignWithSimCard();
}

// While nothing is stored, false can mean either overseas or not yet known, and each call runs the
// SIM check again.
bool UserLocationManger::IsCHN() {
  const auto stored = StoredFlag();
  if (!stored) {
    UserLocationMangerLog()->info("QV_ISCHN : nil");
    return JudgeCHNOrForeignWithSimCard();
  }
  const bool chn = platform::phone::UserDefaults::AsBool(stored);
  UserLocationMangerLog()->debug("QV_ISCHN : {}", chn ? "YES" : "NO");
  return chn;
}

bool UserLocationManger::JudgeCHNOrForeignWithSimCard() {
  if (QVCheckSIMUtil::IsHasSimCard()) {
    const bool chn = QVCheckSIMUtil::IsChinaWithHasSimCard();
    FinishLocateUser(chn);
    return chn;
  }
  // Offline, nothing is stored or notified and no retry is scheduled; a later call has to start
  // again.
  if (NetworkReachable()) GetLocationFromGoogle();
  return false;
}

void UserLocationManger::GetLocationFromGoogle() {
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::Get(SdkEndpoints::kRegionProbeUrl);
  request.timeout = kProbeTimeoutSeconds;
  SdkExchange::Send(
      std::move(request),
      [](const SdkExchange::Outcome& outcome) {
        // Only a page that answers 200 places the player outside the mainland.
        const bool chn = outcome.error.has_value() || outcome.status != 200;
        ShareInstance().FinishLocateUser(chn);
      },
      /*parseJson=*/false);
}

void UserLocationManger::FinishLocateUser(bool chn) {
  // Storing comes before notifying, so a delegate that calls IsCHN in its callback finds the flag.
  // The first stored answer stays; later results only notify.
  if (!StoredFlag()) SetUserCHN(chn);
  platform::phone::DispatchQueue::Main().Async([] {
    // The delegate is read when the block runs, not when it is queued, so clearing it in between
    // drops the notification.
    if (QuorvelCallBackDelegate* delegate = ShareInstance().delegate_.load()) {
      delegate->DidLocateUserCallBack();
    }
  });
}

// Has no check of its own for a stored flag; the rule that the first answer stays is kept by
// FinishLocateUser.
void UserLocationManger::SetUserCHN(bool chn) {
  UserLocationMangerLog()->info("setUserCHN : {}", chn ? "YES" : "NO");
  UserDefaultManage::ShareInstance().SetValue(chn, kIsChnKey);
}

std::optional<bool> UserLocationManger::DecideFromCityJson(std::string_view body) {
  constexpr std::string_view kPrefix = "var returnCitySN = ";
  // Requiring more than the prefix also keeps the length computed below, which subtracts one more,
  // from wrapping around.
  if (!body.starts_with(kPrefix) || body.size() <= kPrefix.size()) return std::nullopt;
  // Cuts the prefix and the final character, the semicolon of the script statement: "var
  // returnCitySN = {...};" leaves "{...}".
  const std::string_view inner = body.substr(kPrefix.size(), body.size() - kPrefix.size() - 1);
  const auto json = platform::phone::ParseJsonBounded(inner, 1 << 16);
  if (!json || !json->is_object()) return std::nullopt;
  // A missing member comes back as null and fails the string test just as a wrongly typed one
  // does.
  const auto cip = json->value("cip", Value());
  if (!cip.is_string() || cip.get<std::string>().empty()) return std::nullopt;
  const auto nameValue = json->value("cname", Value());
  const std::string cname = nameValue.is_string() ? nameValue.get<std::string>() : "";
  if (HasChinese(cname)) {
    // This label for an unrecognised place is itself Chinese text, so it has to be caught before
    // the general answer of true below.
    if (cname == "国内未能识别的地区") return std::nullopt;
    // Matches anywhere in the name, so "香港特别行政区" gives false while "广东省深圳市" passes all three and
    // gives true.
    for (const char* outside : {"香港", "澳门", "台湾"}) {
      if (cname.find(outside) != std::string::npos) return false;
    }
    return true;
  }
  if (cname == "CHINA") return std::nullopt;
  // Any other name without Chinese characters ends here, including an empty or missing cname.
  return false;
}

void UserLocationManger::GetLocationFromIP() {
  if (!NetworkReachable()) {
    UserLocationMangerLog()->info("当前设备无网络");
    return;
  }
  UserLocationMangerLog()->info("根据ip定位用户");
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::Get(SdkEndpoints::kIpLocatorHost) + "/cityjson?ie=utf-8";
  request.timeout = kIpLocatorTimeoutSeconds;
  SdkExchange::Send(
      std::move(request),
      [](const SdkExchange::Outcome& outcome) {
        auto& finder = ShareInstance();
        const std::string_view body =
            outcome.body ? std::string_view(reinterpret_cast<const char*>(outcome.body->data()),
                                            outcome.body->size())
                         : std::string_view();
        const auto decision = DecideFromCityJson(body);
        // A transport error leaves no body and therefore no decision, so failures fall back to the
        // probe as well. The probe then stores and notifies in place of this locator.
        if (!decision) return finder.GetLocationFromGoogle();
        finder.FinishLocateUser(*decision);
        const bool reached = !outcome.error || outcome.error->code !=
                                                   platform::phone::kUrlErrorNotConnectedToInternet;
        UserDefaultManage::ShareInstance().SetValue(reached, kHasNetworkKey);
      },
      /*parseJson=*/false);
}

// "zh-Hans-CN" gives true; "zh-Hant-TW" and "en-US" give false. The return value is the language's
// answer even when FinishLocateUser keeps a different stored flag.
bool UserLocationManger::GetLocationFromLanguage() {
  UserLocationMangerLog()->info("根据本地语言定位用户");
  const std::string language = LanguageManage::ShareInstance().GetPreferredLanguage();
  UserLocationMangerLog()->info("当前语言:{}", language);
  const bool chn = language.starts_with("zh-Hans");
  FinishLocateUser(chn);
  return chn;
}

bool UserLocationManger::HasNetWorkWhenLuanching() const {
  return platform::phone::UserDefaults::AsBool(
      UserDefaultManage::ShareInstance().GetValueForKey(kHasNetworkKey));
}

bool UserLocationManger::HasChinese(std::string_view text) {
  bool found = false;
  ForEachCodePoint(text, [&](char32_t cp) {
    found = cp > 0x4E00 && cp < 0x9FFF;
    // Stopping at the first hit is needed for the result: found is overwritten for every code
    // point, so in "中a" the letter would otherwise reset it.
    return !found;
  });
  return found;
}

bool UserLocationManger::IsChinese(std::string_view text) {
  if (text.empty()) return false;
  bool all = true;
  const bool utf8 = ForEachCodePoint(text, [&](char32_t cp) {
    all = cp >= 0x4E00 && cp <= 0x9FA5;
    return all;
  });
  // Both parts are needed. Broken bytes after valid characters leave all true, while a character
  // out of range ends the walk with utf8 true.
  return utf8 && all;
}

// Works byte by byte, which is enough because every byte of a multi-byte UTF-8 character lies
// outside both letter ranges.
bool UserLocationManger::IsLetters(std::string_view text) {
  for (char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace accountsdk
