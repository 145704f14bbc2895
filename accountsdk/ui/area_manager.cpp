#include "accountsdk/ui/area_manager.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/area_list.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "base/logging.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;
using platform::phone::UserDefaults;
using platform::phone::Value;

auto Log() { return base::GetLogger("AreaManager"); }

std::string ConfigUrl() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  std::string base = config && config->staticUrl && !config->staticUrl->empty()
                         ? *config->staticUrl
                         : SdkEndpoints::Get(SdkEndpoints::kStaticUrl);
  if (!base.empty() && base.back() != '/') base += '/';
  return base + AreaManager::kConfigPath;
}

}  // namespace

AreaManager& AreaManager::SharedInstance() {
  static AreaManager instance;
  return instance;
}

std::optional<int64_t> AreaManager::IntegerValue(const Value& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    return n > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(n);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!(d > -9.2e18 && d < 9.2e18)) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    int64_t n = 0;
    const auto result = std::from_chars(s.data() + i, s.data() + s.size(), n);
    if (result.ec == std::errc::result_out_of_range) return s[i] == '-' ? INT64_MIN : INT64_MAX;
    if (result.ec != std::errc()) return 0;
    return n;
  }
  return std::nullopt;
}

void AreaManager::StartConfig(std::function<void()> done) {
  StartDownload(
      ConfigUrl(),
      [this, done](const Bytes& data, const auto&) {
        const auto config = platform::phone::ParseJsonBounded(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), 1 << 16);
        if (!config || !config->is_object()) {
          if (done) done();
          return;
        }
        const auto remote = config->find("ver");
        const auto stored = UserDefaults::Standard().Get(kAreaVerKey);
        const bool hasRemote = remote != config->end() && !remote->is_null();
        bool needed = !hasRemote || !stored;
        if (hasRemote && stored) {
          const auto r = IntegerValue(*remote);
          const auto s = IntegerValue(*stored);
          needed = r.value_or(0) > s.value_or(0);
        }
        if (config->value("open", Value()) == Value("0")) {
          QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
              [](QVSDKConfigModel& m) { m.openOversea = "0"; });
        }
        const Value version = hasRemote ? *remote : Value();
        if (!needed) {
          // Nothing newer: the version seen stays stored.
          UserDefaults::Standard().Set(kAreaVerKey, version);
          UserDefaults::Standard().Synchronize();
          if (done) done();
          return;
        }
        const auto url = config->find("url");
        DownloadFile(url != config->end() && url->is_string() ? url->get<std::string>() : "",
                     version, done);
      },
      [done](const auto&, const auto&) {
        if (done) done();
      });
}

void AreaManager::DownloadFile(const std::string& url, const Value& version,
                               std::function<void()> done) {
  StartDownload(
      url,
      [this, version, done](const Bytes& data, const auto&) {
        const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
        if (!AreaList::Validate(text)) {
          Log()->warn("the downloaded area list is no valid list; the current one stays");
        } else if (SaveData(data, AreaList::kFolderName, AreaList::kFileName) &&
                   !version.is_null()) {
          UserDefaults::Standard().Set(kAreaVerKey, version);
          UserDefaults::Standard().Synchronize();
        }
        if (done) done();
      },
      [done](const auto&, const auto&) {
        if (done) done();
      });
}

void AreaManager::StartDownload(const std::string& url, Success success, Fail fail) {
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::HttpsOnly(url);
  request.method = "GET";
  request.timeout = kTimeoutSeconds;
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  request.handleCookies = false;
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      request, [success = std::move(success), fail = std::move(fail)](
                   std::optional<Bytes> data, std::optional<platform::phone::UrlResponse> response,
                   std::optional<platform::phone::UrlError> error) {
        if (error || !response || response->status != 200) {
          Log()->info("error {}", error ? error->code : (response ? response->status : 0));
          if (fail) fail(error, response);
          return;
        }
        if (success) success(data.value_or(Bytes{}), response);
      });
  task->Resume();
}

bool AreaManager::SaveData(const Bytes& data, const std::string& folderName,
                           const std::string& fileName) {
  const auto folder = platform::phone::Sandbox::Documents() / folderName;
  if (!platform::phone::Exists(folder)) {
    if (platform::phone::CreateDirectories(folder)) {
      Log()->info("创建文件夹成功，文件路径{}", folder.string());
    } else {
      Log()->error("创建文件夹失败！{}", folder.string());
      return false;
    }
  }
  // One atomic replacement: a reader sees the old list or the new one, never none.
  const auto path = folder / fileName;
  const auto written = platform::phone::WriteAtomically(path, data, 0644);
  AreaList::Invalidate();
  if (!written) {
    Log()->error("保存失败 {}", path.string());
    return false;
  }
  Log()->info("保存成功 {}", path.string());
  return true;
}

bool AreaManager::IsFileExist(const std::filesystem::path& path, bool deleteFile) {
  if (!platform::phone::Exists(path)) return false;
  if (deleteFile) DeleteFile(path);
  return true;
}

bool AreaManager::DeleteFile(const std::filesystem::path& path) {
  const bool removed = static_cast<bool>(platform::phone::RemoveFile(path));
  if (removed) {
    Log()->info("删除成功 {}", path.string());
  } else {
    Log()->error("删除失败 {}", path.string());
  }
  AreaList::Invalidate();
  return removed;
}

std::string AreaManager::GetAreaFilePath() const { return AreaList::DownloadedFilePathIfExists(); }

}  // namespace accountsdk
