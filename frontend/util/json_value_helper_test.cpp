/*
 * Covers the JSON text of single values: which shapes Read and ReadWrapped accept, which they
 * refuse by throwing, and when a default comes back instead.
 */
#include "frontend/util/json_value_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/json_utility.h"

namespace frontend {
namespace {

using ::testing::ElementsAre;

TEST(JsonValueHelperTest, WrittenValuesReadBackAsWrapperOrBareValue) {
  EXPECT_EQ(JsonValueHelper::Write(0.5f), R"({"value":0.5})");
  EXPECT_EQ(JsonValueHelper::Read<float>(JsonValueHelper::Write(0.5f)), 0.5f);
  const std::vector<int32_t> list{1, -2};
  EXPECT_THAT(JsonValueHelper::Read<std::vector<int32_t>>(JsonValueHelper::Write(list)),
              ElementsAre(1, -2));
  // The embedded quote has to be escaped on writing and unescaped on reading for the text to
  // survive.
  EXPECT_EQ(JsonValueHelper::Read<std::string>(JsonValueHelper::Write(std::string("a\"b"), true)),
            "a\"b");
  EXPECT_EQ(JsonValueHelper::ReadWrapped<float>("0.5"), 0.5f);
  EXPECT_EQ(JsonValueHelper::ReadWrapped<std::string>(R"("text")"), "text");
}

TEST(JsonValueHelperTest, TextThatIsNotOneValueIsRefused) {
  using platform::engine::ArgumentException;
  // Set between {"value": and } this text would make a well-formed object with the field twice,
  // and the next one would close the object early; both have to be judged as bare text.
  EXPECT_THROW(JsonValueHelper::ReadWrapped<int32_t>("1, \"value\": 2"), ArgumentException);
  EXPECT_THROW(JsonValueHelper::ReadWrapped<int32_t>("1} {"), ArgumentException);
  EXPECT_THROW(JsonValueHelper::Read<int32_t>("[1]"), ArgumentException);
  EXPECT_THROW(JsonValueHelper::Read<int32_t>("not json"), ArgumentException);
  // A wrapper without its field, or with a value of another type, keeps the default.
  EXPECT_EQ(JsonValueHelper::Read<int32_t>("{}"), 0);
  EXPECT_EQ(JsonValueHelper::Read<int32_t>(R"({"value":"seven"})"), 0);
}

}  // namespace
}  // namespace frontend
