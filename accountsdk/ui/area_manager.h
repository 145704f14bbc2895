#pragma once

// The area-code list's download: at start-up in the mainland the facade calls StartConfig,
// which fetches the small versioned configuration "area/config.json" from the static-content
// host ({"ver", "url", "open"}), downloads the list named there when its version is newer than
// the one stored under "AREA_VER" (or either is missing), and lets "open" "0" switch the
// overseas-number features off for the process.
//
//   AreaManager::SharedInstance().StartConfig();             // returns at once
//   std::string file = AreaManager::SharedInstance().GetAreaFilePath();   // "" before a download
//
// A downloaded list is stored only when it is a valid list (AreaList::Validate), written
// atomically over the old copy, and only then is its version stored: a broken or failed
// download keeps the good list (and the built-in one, which is never touched) and is tried
// again on the next start. Both addresses must be https. Completions run on a background
// queue; nothing is shown to the player.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/phone/types.h"
#include "platform/phone/url_request.h"

namespace accountsdk {

class AreaManager {
 public:
  static constexpr const char* kAreaVerKey = "AREA_VER";
  static constexpr const char* kConfigPath = "area/config.json";
  static constexpr double kTimeoutSeconds = 10;

  using Success = std::function<void(const platform::phone::Bytes&,
                                     const std::optional<platform::phone::UrlResponse>&)>;
  using Fail = std::function<void(const std::optional<platform::phone::UrlError>&,
                                  const std::optional<platform::phone::UrlResponse>&)>;

  static AreaManager& SharedInstance();

  // `done` (tests) runs on the background queue when the refresh, download included, ends.
  void StartConfig(std::function<void()> done = nullptr);
  // Downloads the list and, when it is valid and stored, records `version` under "AREA_VER".
  void DownloadFile(const std::string& url, const platform::phone::Value& version,
                    std::function<void()> done = nullptr);
  // One GET (10 s, no cache, no cookies); success only without error and with status 200.
  void StartDownload(const std::string& url, Success success, Fail fail);
  // Writes the data as "<documents>/<folder>/<file>" atomically; false when it could not.
  bool SaveData(const platform::phone::Bytes& data, const std::string& folderName,
                const std::string& fileName);
  static bool IsFileExist(const std::filesystem::path& path, bool deleteFile);
  static bool DeleteFile(const std::filesystem::path& path);
  std::string GetAreaFilePath() const;

  // The leading integer of a number or text (fraction dropped); nothing for anything else.
  static std::optional<int64_t> IntegerValue(const platform::phone::Value& v);

 private:
  AreaManager() = default;
};

}  // namespace accountsdk
