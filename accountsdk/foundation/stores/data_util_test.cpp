#include "accountsdk/foundation/stores/data_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/stores/area_list.h"
#include "platform/phone/file_util.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

namespace testing_support = platform::phone::testing_support;

class FixedSource : public LoginDomainSource {
 public:
  std::optional<std::string> loginUrl, fLoginUrl, ali, brux;
  bool chn = true;
  std::optional<std::string> LoginUrl() const override { return loginUrl; }
  std::optional<std::string> FLoginUrl() const override { return fLoginUrl; }
  std::optional<std::string> LoginUrlAli() const override { return ali; }
  std::optional<std::string> LoginUrlBRUX() const override { return brux; }
  bool IsCHN() const override { return chn; }
};

TEST(DataUtilTest, ChoosesTheLoginDomainByKind) {
  testing_support::PhoneTestEnvironment env(
      platform::phone::Value{{"sdk",
                              {{"builtin_login_url_ali", "https://ali.svc.test/"},
                               {"builtin_login_url_brux", "https://brux.svc.test/"}}}});
  FixedSource source;
  source.loginUrl = "https://login.svc.test/";
  source.fLoginUrl = "https://flogin.svc.test/";
  DataUtil::SetLoginDomainSource(&source);
  struct Case {
    int32_t kind;
    bool chn;
    std::optional<std::string> ali;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, true, std::nullopt, "https://login.svc.test/"},
      {0, false, std::nullopt, "https://flogin.svc.test/"},
      {7, true, std::nullopt, "https://login.svc.test/"},
      {-1, false, std::nullopt, "https://flogin.svc.test/"},
      {1, true, std::nullopt, "https://ali.svc.test/"},
      {1, true, "", "https://ali.svc.test/"},
      {1, false, "https://ali.online.test/", "https://ali.online.test/"},
      {2, true, std::nullopt, "https://brux.svc.test/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    source.chn = c.chn;
    source.ali = c.ali;
    EXPECT_EQ(DataUtil::GetLoginDomainByType(c.kind), c.expected);
  }
  DataUtil::SetLoginDomainSource(nullptr);
  EXPECT_EQ(DataUtil::GetLoginDomainByType(0), "");
  EXPECT_EQ(DataUtil::GetLoginDomainByType(1), "https://ali.svc.test/");
}

TEST(DataUtilTest, KindsStartAtZeroAndAreKeptPerRequest) {
  auto& d = DataUtil::ShareInstance();
  d.ResetForTesting();
  EXPECT_EQ(d.SdkLoginUrlType() + d.SdkGuestLoginUrlType() + d.CaptchaLoginUrlType() +
                d.CheckLoginUrlType() + d.CheckGuestLoginUrlType(),
            0);
  d.SetCaptchaLoginUrlType(2);
  EXPECT_EQ(DataUtil::ShareInstance().CaptchaLoginUrlType(), 2);
  EXPECT_EQ(d.SdkLoginUrlType(), 0);
  d.ResetForTesting();
}

TEST(DataUtilTest, SplitsAreaAndPhone) {
  struct Case {
    const char* text;
    AreaAndPhone expected;
  };
  const std::vector<Case> cases = {
      {"(86)13800000000", {"86", "13800000000"}},
      {"((852)61234567", {"852", "61234567"}},
      {"(86)", {"86", ""}},
      {"13800000000", {"", ""}},
      {"(86)138)000", {"", ""}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DataUtil::GetAreaAndPhone(c.text), c.expected);
  }
}

TEST(DataUtilTest, NamesAnAreaFromTheDownloadedListElseTheBuiltInOne) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_EQ(AreaList::DownloadedFilePathIfExists(), "");
  // The built-in list of the bundle; the last entry of a code names it.
  EXPECT_EQ(DataUtil::GetAreaName("+86"), DataUtil::GetAreaName("86"));
  EXPECT_EQ(DataUtil::GetAreaName("86"), "中国大陆");
  EXPECT_EQ(DataUtil::GetAreaName("1"), "美国/加拿大");
  EXPECT_EQ(DataUtil::GetAreaName("+"), "");
  EXPECT_EQ(DataUtil::GetAreaName("999"), "");
  // A downloaded list wins, even when it lacks the code.
  const auto path = AreaList::DownloadedPath();
  ASSERT_TRUE(platform::phone::CreateDirectories(path.parent_path()));
  ASSERT_TRUE(platform::phone::WriteAtomically(
      path, R"([{"area":"852","name":"香港"},{"area":86,"name":"number"},{"area":"852"}])"));
  EXPECT_EQ(AreaList::DownloadedFilePathIfExists(), path.string());
  EXPECT_EQ(DataUtil::GetAreaName("+852"), "香港");
  EXPECT_EQ(DataUtil::GetAreaName("86"), "");
  ASSERT_TRUE(platform::phone::WriteAtomically(path, "not json"));
  EXPECT_EQ(DataUtil::GetAreaName("852"), "");
}

}  // namespace
}  // namespace accountsdk
