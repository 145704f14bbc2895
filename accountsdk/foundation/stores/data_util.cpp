#include "accountsdk/foundation/stores/data_util.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "accountsdk/foundation/stores/area_list.h"
#include "base/logging.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/settings.h"

namespace accountsdk {
namespace {

// The built-in bases of the two alternative login hosts, when the settings name none.
constexpr const char* kDefaultLoginUrlAli = "https://login-alt1.svc.test/";
constexpr const char* kDefaultLoginUrlBrux = "https://login-alt2.svc.test/";

std::atomic<const LoginDomainSource*> g_source{nullptr};

bool Present(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

DataUtil& DataUtil::ShareInstance() {
  static DataUtil* instance = new DataUtil();
  return *instance;
}

void DataUtil::SetLoginDomainSource(const LoginDomainSource* source) { g_source = source; }

void DataUtil::ResetForTesting() {
  sdkLoginUrlType_ = 0;
  sdkGuestLoginUrlType_ = 0;
  captchaLoginUrlType_ = 0;
  checkLoginUrlType_ = 0;
  checkGuestLoginUrlType_ = 0;
}

std::string DataUtil::GetLoginDomainByType(int32_t type) {
  const LoginDomainSource* source = g_source.load();
  const auto& settings = platform::phone::Settings::Get();
  if (type == 1) {
    if (source) {
      if (auto url = source->LoginUrlAli(); Present(url)) return *url;
    }
    return settings.String("sdk.builtin_login_url_ali", kDefaultLoginUrlAli);
  }
  if (type == 2) {
    if (source) {
      if (auto url = source->LoginUrlBRUX(); Present(url)) return *url;
    }
    return settings.String("sdk.builtin_login_url_brux", kDefaultLoginUrlBrux);
  }
  if (!source) return {};
  const auto url = source->IsCHN() ? source->LoginUrl() : source->FLoginUrl();
  return url.value_or(std::string());
}

AreaAndPhone DataUtil::GetAreaAndPhone(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t close = text.find(')', start);
    parts.push_back(
        text.substr(start, close == std::string_view::npos ? text.npos : close - start));
    if (close == std::string_view::npos) break;
    start = close + 1;
  }
  if (parts.size() != 2) return {};
  std::string area;
  for (const char c : parts[0]) {
    if (c != '(') area.push_back(c);
  }
  return {std::move(area), std::string(parts[1])};
}

std::string DataUtil::GetAreaName(std::string_view code) {
  std::string wanted;
  for (const char c : code) {
    if (c != '+') wanted.push_back(c);
  }
  if (wanted.empty()) return {};
  std::string name;
  for (const auto& entry : *AreaList::Entries()) {
    if (entry.area == wanted) name = entry.name;
  }
  return name;
}

}  // namespace accountsdk
