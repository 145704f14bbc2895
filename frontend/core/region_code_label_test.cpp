/*
 * Checks that the label follows the manager's region code frame by frame, and that it copes with
 * having no text to write to.
 */
#include "frontend/core/region_code_label.h"

#include <gtest/gtest.h>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Text;

using RegionCodeLabelTest = EngineFixture;

TEST_F(RegionCodeLabelTest, TheTextFollowsTheRegionCodeEveryFrameWhileItIsThere) {
  Ref<GameObject> go = GameObject::Create("Region");
  Ref<Text> text = go->AddComponent<Text>();
  // Starting from other content shows that the first frame really writes the empty code over it.
  text->SetText("placeholder");
  Ref<RegionCodeLabel> label = go->AddComponent<RegionCodeLabel>();
  label->Label = text;
  StepFrames(1);
  EXPECT_EQ(text->text(), "") << "not located yet";
  QuorvelSdkBase::Instance().SetRegionCode("2101");
  StepFrames(1);
  EXPECT_EQ(text->text(), "2101");

  // Without its text (never set, or destroyed) the label does nothing and throws nothing.
  Ref<RegionCodeLabel> bare = GameObject::Create("Bare")->AddComponent<RegionCodeLabel>();
  // The label still refers to the destroyed text. Its Ref then tests false, so Update skips it
  // just as it does for the bare label.
  Object::Destroy(text);
  StepFrames(2);
  EXPECT_FALSE(text);
  EXPECT_FALSE(logs().Contains(platform::engine::LogType::Exception, ""));
}

}  // namespace
}  // namespace frontend
