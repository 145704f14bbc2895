/*
 * Checks the path cutting on plain strings first, then the load that builds on it, with a data
 * file written through the engine fixture. The second part also watches the error log, because a
 * path that names no resource must give an empty reference quietly.
 */
#include "frontend/util/resource_path.h"

#include <gtest/gtest.h>

#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

TEST(ResourcePathTest, TheNameBetweenTheMarkerAndTheLastDot) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"Assets/Resources/Icons/coin.png", "Icons/coin"},
      {"Assets/Resources/Maps/v1.2.asset", "Maps/v1.2"},  // only the last dot ends it
      {"Assets/Art/coin.png", ""},                        // outside the resources folder
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourcePath::GetNameAfterMarker(c.path), c.name) << c.path;
  EXPECT_THROW(ResourcePath::GetNameAfterMarker("Assets/Resources/noextension"),
               std::invalid_argument);
  // Here a dot exists, but in a folder ahead of the marker, so only the comparison with the start
  // of the name rejects it.
  EXPECT_THROW(ResourcePath::GetNameAfterMarker("Assets/v.1/Resources/noextension"),
               std::invalid_argument);
}

using ResourcePathLoadTest = EngineFixture;

TEST_F(ResourcePathLoadTest, LoadsWhatTheAssetPathNames) {
  WriteData("Text/tips.json", "[1]");
  const Ref<TextAsset> tips =
      ResourcePath::LoadFromAssetPath<TextAsset>("Assets/Resources/Text/tips.json");
  ASSERT_TRUE(tips);
  EXPECT_EQ(tips->text(), "[1]");
  EXPECT_FALSE(ResourcePath::LoadFromAssetPath<TextAsset>(""));
  EXPECT_FALSE(ResourcePath::LoadFromAssetPath<TextAsset>("Assets/Text/tips.json"));
  // This path yields the name "Text/none", so the load does run and comes back empty.
  EXPECT_FALSE(ResourcePath::LoadFromAssetPath<TextAsset>("Assets/Resources/Text/none.json"));
  EXPECT_EQ(logs().Count(LogType::Error), 0u);  // no load was tried for the first two
}

}  // namespace
}  // namespace frontend
