// Dates, trimming, the password check and the format checks.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/pwd_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "platform/phone/secure_random.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk {
namespace {

namespace testing_support = platform::phone::testing_support;
using namespace std::chrono;

TEST(DateUtilTest, FormatsNowInThePublishersTimeZone) {
  testing_support::PhoneTestEnvironment env;
  // 2024-12-31 23:30:05.042 UTC: already 2025-01-01 in UTC+8.
  env.Clock().SetWall(sys_days(year(2024) / 12 / 31) + hours(23) + minutes(30) + seconds(5) +
                      milliseconds(42));
  EXPECT_EQ(DateUtil::GetyyyyMMddDate(), "20250101");
  EXPECT_EQ(DateUtil::GetyyyyMMddHHmmssDate(), "20250101073005");
  EXPECT_EQ(DateUtil::GetyyyyMMddHHmmssDate2(), "2025-01-01 07:30:05:042");
  EXPECT_EQ(DateUtil::GetyyyyMMddHHmmssDate3(), "2025-01-01 07:30:05.042");
  EXPECT_EQ(DateUtil::GetNowTimestamp(), "1735687805");
  EXPECT_EQ(DateUtil::DateByString("20250101", "yyyyMMdd"),
            platform::phone::WallTime(sys_days(year(2024) / 12 / 31) + hours(16)));
  EXPECT_FALSE(DateUtil::DateByString("2025-01-01", "yyyyMMdd"));
  // The week-based year would say 2025 here; the calendar year is 2024.
  env.Clock().SetWall(sys_days(year(2024) / 12 / 30) + hours(1));
  EXPECT_EQ(DateUtil::GetyyyyMMddHHmmssDate2().substr(0, 4), "2024");
}

TEST(DateUtilTest, CodeIdIsTheTimeStampAndSevenDigits) {
  testing_support::PhoneTestEnvironment env;
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    platform::phone::SeedRandomForTesting(seed);
    const std::string id = DateUtil::GetCodeID();
    const std::string stamp = DateUtil::GetNowTimestamp();
    ASSERT_EQ(id.size(), stamp.size() + 7);
    EXPECT_EQ(id.substr(0, stamp.size()), stamp);
    const long number = std::stol(id.substr(stamp.size()));
    EXPECT_GE(number, 1'000'000);
    EXPECT_LE(number, 9'999'998);
  }
  platform::phone::SeedRandomForTesting(std::nullopt);
}

TEST(StringUtilTest, TrimsBlanksAndTabsOnly) {
  EXPECT_EQ(StringUtil::StringTrim(" \t a b \t"), "a b");
  EXPECT_EQ(StringUtil::StringTrim("\na\n"), "\na\n");
  EXPECT_EQ(StringUtil::StringTrim("  "), "");
}

TEST(PwdUtilTest, RefusesWithTheReasonAsAToast) {
  accountsdk::testing_support::RecordingSdkNotice notice;
  struct Case {
    std::string password;
    const char* message;  // nullptr: accepted
  };
  const std::vector<Case> cases = {
      {"abcdef", "密码至少包含数字、字母及标点符号中的2种"},
      {"123456", "密码至少包含数字、字母及标点符号中的2种"},
      {"~!?@#$", "密码至少包含数字、字母及标点符号中的2种"},
      {"abc12", "密码长度至少6位,请重新输入"},
      {"abc 123", "密码不能包含特殊字符"},
      {"abc123中", "密码不能包含特殊字符"},
      {"abc12~abc12~abc12~", "密码长度超过16位,请重新输入"},
      {"中文中文中", "密码长度至少6位,请重新输入"},
      {"abc123", nullptr},
      {"a~b~c~", nullptr},
      {"1.2.3.", nullptr},
      {"Abcdefgh12345678", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    notice.log.Clear();
    EXPECT_EQ(PwdUtil::CheckPwd(c.password), c.message == nullptr);
    const auto toasts = notice.Toasts();
    if (c.message) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0].first, c.message);
      EXPECT_DOUBLE_EQ(toasts[0].second, 1.5);
    } else {
      EXPECT_TRUE(toasts.empty());
    }
  }
}

TEST(MobileUtilTest, ChecksEmailAndPhoneNumbers) {
  struct Case {
    const char* text;
    bool email;
    bool mobile;
    bool international;
  };
  const std::vector<Case> cases = {
      {"13800000000", false, true, true},
      {"+8613800000000", false, false, true},
      {"1380000000", false, false, true},
      {"23800000000", false, false, true},
      {"1380000000a", false, false, false},
      {"+1 (415) 555-0100", false, false, true},
      {"(86) 138-0000-0000", false, false, true},
      {"  + 44 20 7946 0958  ", false, false, true},
      {"123456", false, false, false},
      {"1234567", false, false, true},
      {"12--34567", false, false, false},
      {"1234567-", false, false, false},
      {"-1234567", false, false, false},
      {"(12345)", false, false, true},
      {"(123 45)", false, false, false},
      {"a.b_c%d+e-f@mail.example.com", true, false, false},
      {"user@host.co", true, false, false},
      {"user@host.museum", false, false, false},
      {"user@host.c", false, false, false},
      {"user@.com", false, false, false},
      {"@host.com", false, false, false},
      {"us er@host.com", false, false, false},
      {"user@host", false, false, false},
      {"user@ho@st.com", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MobileUtil::CheckEmail(c.text), c.email);
    EXPECT_EQ(MobileUtil::CheckMobile(c.text), c.mobile);
    EXPECT_EQ(MobileUtil::IsMobileGuoJi(c.text), c.international);
  }
  // Linear on long hostile input: a nested-quantifier regex would take ages here.
  EXPECT_FALSE(MobileUtil::IsMobileGuoJi(std::string(100'000, '1') + "a"));
}

TEST(MobileUtilTest, ChecksIdentityCards) {
  struct Case {
    const char* id;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"11010519491231002X", true},    {"11010519491231002x", true},  // lower-case x compared as X
      {" 11010519491231002X\n", true},                                // trimmed
      {"110105194912310021", false},                                  // wrong check character
      {"11010519491231002", false},                                   // 17 characters
      {"99010519491231002X", false},                                  // no such area
      {"110105199902290013", false},                                  // 1999-02-29 is no day
      {"110105190002290017", false},                                  // 1900 was no leap year
      {"110105200002290013", true},                                   // 2000-02-29
      {"110105199602290011", true},                                   // a leap year
      {"110105194913310021", false},                                  // month 13
      {"11010519490431002X", false},                                  // April 31
      {"110105180001010010", false},                                  // 1800s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MobileUtil::CheckIdentityCard(c.id), c.valid);
  }
}

TEST(MobileUtilTest, MasksUserNames) {
  struct Case {
    std::optional<std::string> name;
    std::string masked;
  };
  const std::vector<Case> cases = {
      {"13800001234", "138****1234"},
      {"abcdef", "a****f"},
      {"abcdefg", "a****fg"},
      {"abcde", "a****"},
      {"ab", "a*"},
      {"a", "a"},
      {"", ""},
      {std::nullopt, ""},
      {"张三", "张*"},
      {"😀bc", "😀**"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.value_or("(absent)"));
    EXPECT_EQ(MobileUtil::GetMaskUserName(c.name), c.masked);
  }
}

}  // namespace
}  // namespace accountsdk
