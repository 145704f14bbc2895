// The one-file downloader against the local server, and the patch-version records.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "accountsdk/foundation/exchange/qv_download_manager.h"
#include "platform/phone/semaphore.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;
using platform::phone::UrlError;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::ServiceServer;
namespace phone_support = platform::phone::testing_support;

struct Outcome {
  std::mutex mutex;
  std::vector<int64_t> progress;
  std::optional<Bytes> body;
  std::optional<UrlError> error;
  int endings = 0;
  platform::phone::Semaphore done;
};

void Download(QVDownloadManager& manager, const std::string& url, Outcome& out) {
  manager.DownloadURL(
      url,
      [&](int64_t n) {
        std::lock_guard lock(out.mutex);
        out.progress.push_back(n);
      },
      [&](const Bytes& body) {
        {
          std::lock_guard lock(out.mutex);
          out.body = body;
          ++out.endings;
        }
        out.done.Signal();
      },
      [&](const auto&, const UrlError& error) {
        {
          std::lock_guard lock(out.mutex);
          out.error = error;
          ++out.endings;
        }
        out.done.Signal();
      });
  ASSERT_TRUE(out.done.Wait(10));
}

TEST(QVDownloadManagerTest, Only2xxBodiesArriveWithCumulativeProgress) {
  phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
  ServiceServer server;
  server.ApplySettings();
  const std::string big(300'000, 'p');
  server.On("misc", "patch.bin", Reply{.body = big});
  server.On("misc", "empty.bin", Reply{.body = ""});
  server.On("misc", "missing.bin", Reply{.status = 404, .body = "not here"});

  QVDownloadManager manager;
  Outcome full;
  Download(manager, server.BaseUrl("misc") + "patch.bin", full);
  ASSERT_TRUE(full.body);
  EXPECT_EQ(full.body->size(), big.size());
  ASSERT_FALSE(full.progress.empty());
  EXPECT_EQ(full.progress.back(), static_cast<int64_t>(big.size()));
  EXPECT_TRUE(std::is_sorted(full.progress.begin(), full.progress.end()));
  EXPECT_EQ(full.endings, 1);

  Outcome empty;
  Download(manager, server.BaseUrl("misc") + "empty.bin", empty);
  EXPECT_EQ(empty.body, Bytes());
  EXPECT_TRUE(empty.progress.empty());

  // An error page is no file.
  server.On("misc", "moved.bin", Reply{.status = 302, .body = "elsewhere"});
  for (const auto& [path, status] : std::vector<std::pair<std::string, std::string>>{
           {"missing.bin", "HTTP 404"}, {"moved.bin", "HTTP 302"}}) {
    SCOPED_TRACE(path);
    Outcome page;
    Download(manager, server.BaseUrl("misc") + path, page);
    EXPECT_FALSE(page.body);
    ASSERT_TRUE(page.error);
    EXPECT_EQ(page.error->code, platform::phone::kUrlErrorBadServerResponse);
    EXPECT_EQ(page.error->description, status);
    EXPECT_EQ(page.endings, 1);
  }

  Outcome refused;
  Download(manager, "https://127.0.0.1:1/patch.bin", refused);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, platform::phone::kUrlErrorCannotConnectToHost);
  EXPECT_FALSE(refused.body);
}

TEST(QVWaxConfigModelTest, PatchListsMapByName) {
  const auto model = QVWaxConfigModel::FromJson(
      {{"baseUrl", "https://patch.svc.test/"},
       {"patchVersions",
        {{{"patchVersion", "2"}, {"isCover", "1"}, {"size", 1024}, {"md5", "abc"}}, "skip"}}});
  ASSERT_TRUE(model);
  EXPECT_EQ(model->baseUrl, "https://patch.svc.test/");
  ASSERT_EQ(model->patchVersions.size(), 1u);
  EXPECT_EQ(model->patchVersions[0].size, "1024");
  EXPECT_FALSE(model->patchVersions[0].downloadUrl);
  EXPECT_FALSE(QVWaxConfigModel::FromJson(Value::array()));
}

}  // namespace
}  // namespace accountsdk
