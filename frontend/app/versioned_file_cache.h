#pragma once

// VersionedFileCache: downloaded texts kept on the device, so that a text of a given name and
// version is fetched only once. Two sources, each with its own folder: the online service's
// versioned files (OnlineService::GetByTextAndId) and the online campaign's
// (CampaignManager::FetchByTextAndId). A cached text is the file "<name>_<version>.json" of its
// source's folder (FileBackedFetch's layout: only the last underscore separates the version).
//
//   VersionedFileCache::Shared().GetCampaignFile<nlohmann::json>("levels", 3)
//       .Then([](const nlohmann::json& config) { ... });
//
// Names come from the server: a name holding '/', '\' or ".." is refused (the promise rejects),
// and every file stays directly inside its folder. A file whose name does not parse is skipped
// with a log line; a cached file that cannot be read or parsed is fetched again.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/file_backed_fetch.h"
#include "frontend/util/promise.h"

namespace frontend {

class VersionedFileCache {
 public:
  // The folders under the base folder, and the shared cache's folder under the persistent data
  // folder.
  static constexpr std::string_view kServiceFolderName = "service";
  static constexpr std::string_view kCampaignFolderName = "campaign";
  static constexpr std::string_view kSharedFolderName = "file_cache";
  static constexpr std::string_view kBadNameLine = "VersionedFileCache: skipped a cached file";

  // Created on first use, kept for the life of the process (of the engine, in tests).
  static VersionedFileCache& Shared();
  static std::unique_ptr<VersionedFileCache> Create(std::filesystem::path baseFolder);
  explicit VersionedFileCache(std::filesystem::path baseFolder);

  const std::filesystem::path& BaseFolder() const { return baseFolder_; }
  std::filesystem::path ServiceFolder() const { return baseFolder_ / kServiceFolderName; }
  std::filesystem::path CampaignFolder() const { return baseFolder_ / kCampaignFolderName; }
  const std::vector<PairRecord>& ServiceVersions() const { return serviceVersions_; }
  const std::vector<PairRecord>& CampaignVersions() const { return campaignVersions_; }

  // The files of a folder that parse, in the order the file system lists them; a missing folder
  // gives an empty list.
  static std::vector<PairRecord> ListCached(const std::filesystem::path& folder);
  // Whether a server-given name may name a cached file.
  static bool IsSafeName(std::string_view name);

  template <typename T>
  Promise<T> GetServiceFile(const std::string& name, int32_t version) {
    return Get<T>(serviceVersions_, ServiceFolder(), name, version, ServiceFetch(name, version));
  }
  template <typename T>
  Promise<T> GetCampaignFile(const std::string& name, int32_t version) {
    return Get<T>(campaignVersions_, CampaignFolder(), name, version, CampaignFetch(name, version));
  }

 private:
  using Fetch = std::function<Promise<nlohmann::json>()>;
  static Fetch ServiceFetch(const std::string& name, int32_t version);
  static Fetch CampaignFetch(const std::string& name, int32_t version);
  // The text of a versioned-file reply.
  static std::string ReplyText(const nlohmann::json& reply);

  template <typename T>
  Promise<T> Get(std::vector<PairRecord>& versions, const std::filesystem::path& folder,
                 const std::string& name, int32_t version, Fetch fetch) {
    if (!IsSafeName(name)) {
      return Promise<T>::Rejected(std::make_exception_ptr(
          std::invalid_argument("VersionedFileCache: refused the file name '" + name + "'")));
    }
    return FileBackedFetch::LoadOrFetch<T, nlohmann::json>(versions, folder, name, version, fetch,
                                                           &ReplyText);
  }

  std::filesystem::path baseFolder_;
  std::vector<PairRecord> serviceVersions_;
  std::vector<PairRecord> campaignVersions_;
};

}  // namespace frontend
