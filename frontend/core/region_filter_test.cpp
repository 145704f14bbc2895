/*
 * Runs the filter over a table of region codes and settings, and checks after one frame whether
 * its object is still active.
 */
#include "frontend/core/region_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Ref;

using RegionFilterTest = EngineFixture;

TEST_F(RegionFilterTest, AnObjectStaysOnlyWhereItsListOrFlagsAllowIt) {
  struct Case {
    const char* code;
    bool domestic, groupA, groupB;
    std::vector<std::string> codes;
    bool active;
  };
  // With ShowDomestic alone, 1002 stays and 2002 is hidden; with no flag and an empty list, a
  // known code such as 1001 hides the object.
  const Case cases[] = {
      {"", false, false, false, {}, true},  // not located yet: nothing is hidden
      {"1001", false, false, false, {}, false}, {"2001", false, false, false, {"2001"}, true},
      {"1002", true, false, false, {}, true},   {"2002", true, false, false, {}, false},
      {"2001", false, true, false, {}, true},  // region code 3 is in group A, not domestic
      {"2001", true, false, false, {}, false},  {"2003", false, true, false, {}, false},
      {"2003", false, false, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("code '") + c.code + "'");
    // A restart per row keeps the objects and the manager of one row out of the next.
    RestartEngine();
    QuorvelSdkBase::Instance().SetRegionCode(c.code);
    Ref<GameObject> go = GameObject::Create("Badge");
    Ref<RegionFilter> filter = go->AddComponent<RegionFilter>();
    // The settings must be in place before the first frame, because Start applies them then and
    // the filter does not look at them again.
    filter->ShowDomestic = c.domestic;
    filter->ShowGroupA = c.groupA;
    filter->ShowGroupB = c.groupB;
    filter->RegionCodes = c.codes;
    StepFrames(1);  // it applies when it starts
    EXPECT_EQ(go->activeSelf(), c.active);
  }
}

}  // namespace
}  // namespace frontend
