/*
 * Checks that the dictionary and its two stored lists stay in step. JSON written from a holder
 * with three key kinds is read back and compared, then the load callback is called directly on
 * hand-filled lists, and last an asset is loaded from a data file. Entries set through the map
 * reach the lists only when the object is written, and lists reach the map only through the load
 * callback, so each test runs one of these steps before it looks at the other side.
 */
#include "frontend/util/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::JsonField;
using platform::engine::JsonUtility;

struct Cell {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("x", &Cell::x), JsonField("y", &Cell::y));
  }
};
struct CellHash {
  std::size_t operator()(const Cell& c) const {
    // x is widened before the shift, since shifting a 32-bit value by 32 is undefined. {1, 2}
    // gives 4294967296 ^ 2 = 4294967298.
    return std::hash<int64_t>()((int64_t{c.x} << 32) ^ c.y);
  }
};

struct Holder {
  SerializableDictionary<int32_t, std::string> byId;
  SerializableDictionary<Cell, float, CellHash> byCell;
  SerializableDictionary<std::string, int32_t> byName;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("byId", &Holder::byId), JsonField("byCell", &Holder::byCell),
                           JsonField("byName", &Holder::byName));
  }
};

TEST(SerializableDictionaryTest, RoundTripsThroughTheCallbacksForEachKeyKind) {
  Holder h;
  const std::string empty = JsonUtility::ToJson(h);
  // The expected text has its fields in alphabetical order, not in the order of JsonFields.
  EXPECT_EQ(
      empty,
      R"({"byCell":{"keys":[],"values":[]},"byId":{"keys":[],"values":[]},"byName":{"keys":[],"values":[]}})");
  EXPECT_TRUE(JsonUtility::FromJson<Holder>(empty).byId.empty());

  h.byId = {};
  h.byId[1] = "one";
  h.byId[2] = "two";
  h.byId[3] = "three";
  h.byCell[{1, 2}] = 0.5f;
  h.byName["a"] = 7;
  const std::string text = JsonUtility::ToJson(h);
  ASSERT_EQ(h.byId.keys.size(), 3u);
  // A hash map promises no order, so the lists are checked as pairs at each index and not against
  // a fixed sequence.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(h.byId.at(h.byId.keys[i]), h.byId.values[i]);
  EXPECT_EQ(JsonUtility::ToJson(h), text) << "written twice: the lists are rebuilt, not appended";

  Holder back;
  back.byId[99] = "stale";  // loading replaces what was there
  JsonUtility::FromJsonOverwrite(text, back);
  using IdMap = SerializableDictionary<int32_t, std::string>::Map;
  // The cast picks the map's own comparison, which looks at the entries whatever their order and
  // leaves the two lists out.
  EXPECT_EQ(static_cast<const IdMap&>(back.byId), static_cast<const IdMap&>(h.byId));
  EXPECT_FLOAT_EQ(back.byCell.at({1, 2}), 0.5f);
  EXPECT_EQ(back.byName.at("a"), 7);
}

TEST(SerializableDictionaryTest, UnequalListsThrowAndLeaveItEmpty) {
  SerializableDictionary<int32_t, std::string> d;
  d[5] = "old";
  d.keys = {1, 2};
  d.values = {"a", "b", "c"};
  EXPECT_THROW(d.OnAfterDeserialize(), SerializableDictionaryException);
  // The callback clears the map before it compares the lengths, so the old entry 5 is gone
  // although the call throws.
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(d.keys.size(), 2u) << "the lists stay as they were";
  EXPECT_EQ(d.values.size(), 3u);

  // Both entries go through insert_or_assign, so the second overwrites the first; a plain insert
  // would keep "first".
  d.keys = {1, 1};
  d.values = {"first", "later"};
  d.OnAfterDeserialize();
  EXPECT_EQ(d.at(1), "later") << "a repeated key keeps its later value";
}

struct LanguageAsset final : platform::engine::ScriptableObject {
  std::string code;
  SerializableDictionary<std::string, std::string> texts;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("code", &LanguageAsset::code),
                           JsonField("texts", &LanguageAsset::texts));
  }
};

using SerializableDictionaryAssetTest = platform::engine::EngineFixture;

TEST_F(SerializableDictionaryAssetTest, ADataAssetRebuildsItsDictionaryWhenLoaded) {
  WriteData("Lang/de.asset.json",
            R"({"code":"de","texts":{"keys":["hello","bye"],"values":["Hallo","Tschuess"]}})");
  WriteData("Lang/bad.asset.json", R"({"code":"xx","texts":{"keys":["a"],"values":[]}})");
  auto de = platform::engine::Resources::Load<LanguageAsset>("Lang/de");
  ASSERT_TRUE(de);
  EXPECT_EQ(de->texts.at("bye"), "Tschuess");
  auto bad = platform::engine::Resources::Load<LanguageAsset>("Lang/bad");
  ASSERT_TRUE(bad) << "the load is reported, the asset stays";
  EXPECT_EQ(bad->code, "xx");
  EXPECT_TRUE(bad->texts.empty());
  // The mismatch of one key and no value surfaces as a logged exception, not as one thrown out of
  // Load.
  EXPECT_TRUE(logs().Contains(platform::engine::LogType::Exception, "differ in number"));
}

}  // namespace
}  // namespace frontend
