/*
 * Runs the cache against a scripted server and a folder below the persistent data path. The number
 * of requests the server saw tells a text read from disk from one that was fetched. The tests
 * build their own caches on the base folder instead of using Shared, so a second cache on the same
 * folder acts like a restart.
 */
#include "frontend/app/versioned_file_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/application.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_campaign_script.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using platform::engine::Ref;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;
using C = OnlineServiceProtocol::Campaign;

// The script and the campaign manager must both use this slot.
constexpr int32_t kCacheSlot = 9;

// The server is declared before the campaign script, which is constructed with it and so must also
// be destroyed first.
class VersionedFileCacheTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    // The "/b" prefix shows in the recorded path which of the service's two addresses a request
    // used.
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    campaign.Install();
    manager = CampaignManager::Instance();
    manager->SetCurrentSlot(kCacheSlot);
    manager->SetBasePath(campaign.BasePath());
    base = fs::path(platform::engine::Application::persistentDataPath()) / "cache_test";
    StepFrames(1);
  }
  // Steps frames until the promise settles. A rejected promise fails the expectation and gives a
  // default value. The result is returned right after Then, so this relies on Then calling back at
  // once on a resolved promise.
  template <typename T>
  T Await(Promise<T> promise) {
    StepUntil([&] { return promise.Status() != PromiseStatus::Pending; });
    EXPECT_EQ(promise.Status(), PromiseStatus::Resolved);
    T value{};
    promise.Then([&value](const T& v) { value = v; });
    return value;
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  ::testing_support::OnlineServiceServer server;
  ::testing_support::OnlineCampaignScript campaign{server, kCacheSlot};
  Ref<OnlineService> service;
  Ref<CampaignManager> manager;
  fs::path base;
};

TEST_F(VersionedFileCacheTest, EachSourceFetchesAVersionOnceAndKeepsItInItsFolder) {
  campaign.SetCampaignFile("level_config_big", 3, R"({"a": 1})");
  campaign.SetServiceFile("definition", 2, R"({"b": 2})");
  {
    // The inner scope ends this cache, so the next one knows only what is on disk.
    VersionedFileCache cache(base);
    EXPECT_EQ(Await(cache.GetCampaignFile<nlohmann::json>("level_config_big", 3))["a"], 1);
    EXPECT_EQ(Await(cache.GetServiceFile<nlohmann::json>("definition", 2))["b"], 2);
    EXPECT_EQ(Await(cache.GetCampaignFile<nlohmann::json>("level_config_big", 3))["a"], 1);
  }
  // Two reads of the same version made one request.
  EXPECT_EQ(campaign.Requests(C::kByTextAndIdPath).size(), 1u);
  EXPECT_EQ(server.RequestsTo("/b" + P::FormatPath(P::kByTextAndIdPath, "definition", 2)).size(),
            1u);
  // A new cache lists them: a name with underscores keeps them, the version is after the last.
  VersionedFileCache again(base);
  ASSERT_EQ(again.CampaignVersions().size(), 1u);
  EXPECT_EQ(again.CampaignVersions()[0], (PairRecord{"level_config_big", 3}));
  ASSERT_EQ(again.ServiceVersions().size(), 1u);
  EXPECT_EQ(again.ServiceVersions()[0], (PairRecord{"definition", 2}));
  // The new cache answers from the file: the request count below is still one.
  EXPECT_EQ(Await(again.GetCampaignFile<nlohmann::json>("level_config_big", 3))["a"], 1);
  EXPECT_EQ(campaign.Requests(C::kByTextAndIdPath).size(), 1u);
}

TEST_F(VersionedFileCacheTest, BadNamesAreSkippedAndADamagedFileIsFetchedAgain) {
  EXPECT_TRUE(VersionedFileCache::ListCached(base / "missing").empty());
  // "new" after the last underscore is no version, so this file is left out of the index.
  Write(base / VersionedFileCache::kCampaignFolderName / "levels_new.json", "{}");
  // The index goes by names alone: this file is listed as version 4, and its damage shows only
  // when it is read.
  Write(base / VersionedFileCache::kCampaignFolderName / "levels_4.json", "{ damaged");
  VersionedFileCache cache(base);
  ASSERT_EQ(cache.CampaignVersions().size(), 1u);
  EXPECT_EQ(cache.CampaignVersions()[0], (PairRecord{"levels", 4}));
  campaign.SetCampaignFile("levels", 4, R"({"fresh": true})");
  EXPECT_EQ(Await(cache.GetCampaignFile<nlohmann::json>("levels", 4))["fresh"], true);
  EXPECT_EQ(campaign.Requests(C::kByTextAndIdPath).size(), 1u);
}

TEST_F(VersionedFileCacheTest, ServerGivenNamesThatLeaveTheFolderAreRefused) {
  VersionedFileCache cache(base);
  for (const char* name : {"../escape", "a/b", "a\\b", "..", ""}) {
    SCOPED_TRACE(name);
    Promise<nlohmann::json> file = cache.GetCampaignFile<nlohmann::json>(name, 1);
    // Checked without stepping a frame, since the refusal comes before any fetch starts.
    EXPECT_EQ(file.Status(), PromiseStatus::Rejected);
  }
  EXPECT_TRUE(server.Requests().empty() || campaign.Requests(C::kByTextAndIdPath).empty());
  // From the campaign folder, "../escape" with version 1 would lead to escape_1.json directly in
  // the base folder.
  EXPECT_FALSE(fs::exists(base / "escape_1.json"));
}

}  // namespace
}  // namespace frontend
