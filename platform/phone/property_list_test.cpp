#include "platform/phone/property_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(PropertyListTest, WritesXmlThatReadsBackTheSameValue) {
  testing_support::PhoneTestEnvironment env;
  const Value config = {{"loginUrl", "https://login.svc.test/"},
                        {"catchAllRequest", ""},
                        {"retry", 3},
                        {"negative", -2},
                        {"ratio", 0.25},
                        {"open", true},
                        {"list", Value::array({"a", Value{{"b", false}}})}};
  const auto path = Sandbox::Documents() / "SDKCONFIG" / "config.json";
  ASSERT_TRUE(CreateDirectories(path.parent_path()));
  ASSERT_TRUE(WritePropertyList(path, config));
  auto bytes = ReadFile(path, 1 << 20);
  ASSERT_TRUE(bytes);
  const std::string text(bytes->begin(), bytes->end());
  // The cache is a property list despite its name, not JSON.
  EXPECT_NE(text.find("<plist"), std::string::npos);
  EXPECT_FALSE(ParseJsonBounded(text, 1 << 20));
  EXPECT_EQ(ReadPropertyList(path, 1 << 20), config);
}

TEST(PropertyListTest, ReadsDatesAndDataAsTextsAndRefusesOtherBytes) {
  const std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
      R"(<key>when</key><date>2001-01-02T00:00:00Z</date><key>blob</key><data>AAEC</data>)"
      R"(</dict></plist>)";
  const auto v = ParsePropertyList(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()), 4096);
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["when"], "2001-01-02T00:00:00Z");
  EXPECT_EQ((*v)["blob"], "AAEC");
  std::string deep = "<plist><array>";
  for (int i = 0; i < 100; ++i) deep += "<array>";
  for (const std::string& bad :
       {std::string("{\"a\": 1}"), std::string("<plist><dict><key>"), std::string(), deep}) {
    SCOPED_TRACE(bad.substr(0, 40));
    EXPECT_FALSE(ParsePropertyList(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()),
        1 << 20));
  }
  EXPECT_FALSE(ParsePropertyList(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()), 10));
}

}  // namespace
}  // namespace platform::phone
