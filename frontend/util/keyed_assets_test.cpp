/*
 * Loads small JSON assets through Resources and checks what their load step leaves behind: a built
 * lookup, a converted map, or an unchanged asset with a logged error. Each test first writes the
 * files it loads.
 */
#include "frontend/util/keyed_assets.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::JsonUtility;
using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Resources;

class KeyedAssetsTest : public platform::engine::EngineFixture {};

TEST_F(KeyedAssetsTest, ALookupIsAPlainCopyOfTheAuthoredEntriesAndAbsentWithoutThem) {
  WriteData("Data/prices.asset.json", R"({"entries":{"keys":["coal","iron"],"values":[3,7]}})");
  WriteData("Data/empty.asset.json", R"({"entries":null})");
  const Ref<LookupAsset> prices = Resources::Load<LookupAsset>("Data/prices");
  ASSERT_TRUE(prices);
  ASSERT_TRUE(prices->lookup);
  EXPECT_EQ(prices->lookup->size(), 2u);
  EXPECT_EQ(prices->lookup->at("iron"), 7);
  const Ref<LookupAsset> empty = Resources::Load<LookupAsset>("Data/empty");
  ASSERT_TRUE(empty);
  // A null entries field leaves the optional empty, so Build returns before making a lookup.
  EXPECT_FALSE(empty->lookup);
}

TEST_F(KeyedAssetsTest, TheOldLayoutIsConvertedOnceAndSavedInTheNewOne) {
  WriteData("Data/old.asset.json",
            R"({"map":{"keys":["x"],"values":[1]},
                "legacyEntries":[{"key":"a","value":1},{"key":"b","value":2}]})");
  WriteData("Data/new.asset.json", R"({"map":{"keys":["x"],"values":[1]},"legacyEntries":null})");
  const Ref<MigratingAsset> old = Resources::Load<MigratingAsset>("Data/old");
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->legacyEntries);
  // The old list replaces the map instead of joining it: x is gone, leaving a and b.
  EXPECT_EQ(old->map.size(), 2u);
  EXPECT_EQ(old->map.at("b"), 2);
  // The pattern ends in an opening bracket, so a field written as null passes and only a written
  // list fails.
  EXPECT_EQ(JsonUtility::ToJson(*old).find("legacyEntries\":["), std::string::npos);

  const Ref<MigratingAsset> current = Resources::Load<MigratingAsset>("Data/new");
  ASSERT_TRUE(current);
  // With a null list Migrate returns early and the authored map stays.
  EXPECT_EQ(current->map.size(), 1u);
  EXPECT_EQ(current->map.at("x"), 1);
}

TEST_F(KeyedAssetsTest, AKeyListedTwiceRefusesTheConversionAndKeepsTheOldMap) {
  WriteData("Data/twice.asset.json",
            R"({"map":{"keys":["x"],"values":[1]},
                "legacyEntries":[{"key":"a","value":1},{"key":"a","value":2}]})");
  const Ref<MigratingAsset> twice = Resources::Load<MigratingAsset>("Data/twice");
  // The load still yields the asset although its load step threw; the error is found in the log.
  ASSERT_TRUE(twice);
  EXPECT_TRUE(logs().Contains(LogType::Exception, "'a' twice"));
  EXPECT_EQ(twice->map.size(), 1u);
  EXPECT_EQ(twice->map.at("x"), 1);
  ASSERT_TRUE(twice->legacyEntries);
  EXPECT_EQ(twice->legacyEntries->size(), 2u);
  // The list survived the refusal, so a direct call meets the same duplicate, and this time the
  // throw reaches the caller.
  EXPECT_THROW(twice->Migrate(), SerializableDictionaryException);
}

TEST_F(KeyedAssetsTest, ThePlainAssetsAndMapsLoadAsAuthored) {
  WriteData("Data/a.asset.json", "{}");
  WriteData("Data/b.asset.json", "{}");
  EXPECT_TRUE(Resources::Load<KeyedAssetA>("Data/a"));
  EXPECT_TRUE(Resources::Load<KeyedAssetB>("Data/b"));
  KeyedMapB map = JsonUtility::FromJson<KeyedMapB>(R"({"keys":["x","y"],"values":[4,5]})");
  EXPECT_EQ(map.at("y"), 5);
}

}  // namespace
}  // namespace frontend
