/*
 * Holds the cache's parts that do not depend on the result type: listing a folder, checking names,
 * and building the requests for the two sources. The constructor lists both folders once, and the
 * header's Get works on those lists afterwards. For a name that passes the check, Get hands the
 * list, the fetch function and ReplyText to FileBackedFetch.
 */
#include "frontend/app/versioned_file_cache.h"

#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::Ref;

// Can be made without arguments, unlike the cache itself, which needs its folder; the pointer
// stays null until Shared fills it.
struct SharedCache {
  std::unique_ptr<VersionedFileCache> cache;
};

}  // namespace

// The lists are built from baseFolder_, so that member must stay declared before them; otherwise
// the folders would be computed from a path not yet constructed.
VersionedFileCache::VersionedFileCache(std::filesystem::path baseFolder)
    : baseFolder_(std::move(baseFolder)),
      serviceVersions_(ListCached(ServiceFolder())),
      campaignVersions_(ListCached(CampaignFolder())) {}

std::unique_ptr<VersionedFileCache> VersionedFileCache::Create(std::filesystem::path baseFolder) {
  return std::make_unique<VersionedFileCache>(std::move(baseFolder));
}

VersionedFileCache& VersionedFileCache::Shared() {
  SharedCache& shared = platform::engine::EngineLocal<SharedCache>::Get();
  // This check takes no lock, which the main-thread rule permits.
  if (!shared.cache) {
    shared.cache =
        Create(std::filesystem::path(platform::engine::Application::persistentDataPath()) /
               kSharedFolderName);
  }
  return *shared.cache;
}

std::vector<PairRecord> VersionedFileCache::ListCached(const std::filesystem::path& folder) {
  // Report what the index left out: files of the cache's kind whose name does not parse.
  return FileBackedFetch::BuildIndex(folder, [](const std::filesystem::path& p) {
    Debug::LogWarning(std::string(kBadNameLine) + ": " + p.filename().string());
  });
}

// Any ".." is refused, even inside a name such as "a..b", not only as a whole path part.
bool VersionedFileCache::IsSafeName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string VersionedFileCache::ReplyText(const nlohmann::json& reply) {
  if (reply.is_object()) {
    const auto it = reply.find(OnlineServiceProtocol::Json::kText);
    if (it != reply.end() && it->is_string()) return it->get<std::string>();
  }
  throw std::runtime_error("VersionedFileCache: the reply holds no text");
}

// Nothing is requested until the returned function is called. It owns a copy of the name, so it
// may outlive the caller's string, and it looks the service up at that moment; without one the
// promise rejects instead of the call throwing.
VersionedFileCache::Fetch VersionedFileCache::ServiceFetch(const std::string& name,
                                                           int32_t version) {
  return [name, version]() -> Promise<nlohmann::json> {
    const Ref<OnlineService> service = OnlineService::Instance();
    if (!service) {
      return Promise<nlohmann::json>::Rejected(
          std::make_exception_ptr(std::runtime_error("VersionedFileCache: no online service")));
    }
    return service->GetByTextAndId(name, version);
  };
}

VersionedFileCache::Fetch VersionedFileCache::CampaignFetch(const std::string& name,
                                                            int32_t version) {
  return [name, version]() -> Promise<nlohmann::json> {
    return CampaignManager::FetchByTextAndId(name, version);
  };
}

}  // namespace frontend
