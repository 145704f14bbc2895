// The small helpers of the menus and panels: the radial spinner, the composite label, the
// self-removing object, the component cache and the prefab that makes itself from resources.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/ui/widgets/component_cache.h"
#include "frontend/ui/widgets/localized_composite_text.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/radial_spinner.h"
#include "frontend/ui/widgets/resource_prefab.h"
#include "frontend/ui/widgets/self_destroying_object.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::LogType;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::Text;

using SmallUiHelpersTest = CanvasTest;

TEST(RadialSpinnerStepTest, TheFillGrowsAndStartsAgainFromTheRemainder) {
  struct Case {
    float fill, delta, next;
  };
  for (const Case& c : {Case{0.0f, 0.25f, 0.25f}, Case{0.9f, 0.15f, 0.05f}, Case{0.5f, 0.5f, 0.0f},
                        Case{0.5f, 1.75f, 0.25f}}) {
    SCOPED_TRACE(std::to_string(c.fill) + " + " + std::to_string(c.delta));
    EXPECT_NEAR(RadialSpinner::Advance(c.fill, c.delta), c.next, 1e-5f);
  }
}

TEST_F(SmallUiHelpersTest, TheSpinnerFillsItsImageRoundAtItsSpeed) {
  const Ref<Image> image = CanvasFixture::AddBox(canvas, "Spinner", Rect(0, 0, 40, 40));
  // A left-over fill that the spinner must drop: after one second at a quarter turn the check
  // expects 0.25, where going on from 0.7 would give 0.95.
  image->SetFillAmount(0.7f);
  const Ref<RadialSpinner> spinner = image->gameObject()->AddComponent<RadialSpinner>();
  spinner->image = image;
  spinner->degreesPerSecond = 90.0f;
  StepSeconds(1.0);
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
  EXPECT_NEAR(image->fillAmount(), 0.25f, 0.01f) << "a quarter turn a second, from 0";
  // 4.5 seconds at 90 degrees make 405 degrees, 45 past a whole turn, hence 45 / 360 = 0.125.
  StepSeconds(3.5);
  EXPECT_NEAR(image->fillAmount(), 0.125f, 0.01f) << "past a whole turn it goes round again";
}

// A keyed part with an empty list is the plain lookup; with no list the lookup with parameters.
TEST_F(SmallUiHelpersTest, TheCompositeTextJoinsPlainAndKeyedParts) {
  UseTestLanguage({{"test.year", "Year {value}"},
                   {"test.players", "{count} players"},
                   {"test.round", "Round"}});
  struct Case {
    const char* name;
    std::vector<TextPart> parts;
    std::string separator;
    std::string text;
  };
  // The flag in a part marks plain text: the last case uses a key that exists in the language, and
  // it must still come out as written. The separator stands only between parts, so an empty list
  // gives an empty text.
  const Case cases[] = {
      {"nothing", {}, " · ", ""},
      {"a plain part, then a key with an empty list",
       {{"A", true, std::nullopt}, {"test.round", false, std::vector<std::string>{}}},
       " · ",
       "A · Round"},
      {"a key with parameters",
       {{"test.year", false, std::vector<std::string>{"value", "1902"}},
        {"test.players", false, std::vector<std::string>{"count", "4"}}},
       " / ",
       "Year 1902 / 4 players"},
      {"a key without a list goes through the parameter lookup",
       {{"test.round", false, std::nullopt}},
       " ",
       "Round"},
      {"a plain part is never looked up", {{"test.round", true, std::nullopt}}, " ", "test.round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<GameObject> go = prefab_parts::UiObject("Label");
    // Inactive until the target, parts and separator are set, because the label writes its text on
    // activation.
    go->SetActive(false);
    const Ref<LocalizedCompositeText> label = go->AddComponent<LocalizedCompositeText>();
    label->target = go->AddComponent<Text>();
    label->parts = c.parts;
    label->separator = c.separator;
    go->SetActive(true);
    EXPECT_EQ(label->target->text(), c.text);
  }
}

TEST_F(SmallUiHelpersTest, TheCompositeTextFollowsTheLanguageAndNamesAMissingTarget) {
  UseTestLanguage({{"test.round", "Round"}});
  const Ref<GameObject> go = prefab_parts::UiObject("Label");
  go->SetActive(false);
  const Ref<LocalizedCompositeText> label = go->AddComponent<LocalizedCompositeText>();
  label->target = go->AddComponent<Text>();
  label->parts = {{"test.round", false, std::vector<std::string>{}}};
  label->followLanguage = true;
  go->SetActive(true);
  EXPECT_EQ(label->target->text(), "Round");
  // No Refresh is called here: a label with followLanguage set must rewrite itself on the change.
  UseTestLanguage({{"test.round", "Manche"}});
  EXPECT_EQ(label->target->text(), "Manche");
  go->SetActive(false);
  UseTestLanguage({{"test.round", "Runde"}});
  EXPECT_EQ(label->target->text(), "Manche") << "a disabled label no longer listens";

  // Refresh is called by hand on the disabled label; without a target it must throw an error that
  // names the object, "Label".
  label->target = nullptr;
  try {
    label->Refresh();
    FAIL() << "a label without its target must say so";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Label"), std::string::npos) << e.what();
  }
}

// Covers both ways through Start: an object with a graphic and a bare one without.
TEST_F(SmallUiHelpersTest, ASelfDestroyingObjectIsGoneAfterItsFirstFrame) {
  const Ref<Image> image = CanvasFixture::AddBox(canvas, "Placeholder", Rect(0, 0, 40, 40));
  image->gameObject()->AddComponent<SelfDestroyingObject>();
  const Ref<GameObject> bare = GameObject::Create("Bare");
  bare->AddComponent<SelfDestroyingObject>();
  StepFrames(2);
  // A Ref to a destroyed object tests false, so these checks show that the objects are gone
  // although the test still holds references to them.
  EXPECT_FALSE(image);
  EXPECT_FALSE(bare);
}

TEST_F(SmallUiHelpersTest, TheComponentCacheHoldsItsRectFromTheStart) {
  const Ref<GameObject> ui = prefab_parts::UiObject("Ui");
  const Ref<ComponentCache> cache = ui->AddComponent<ComponentCache>();
  // No frame is stepped before this check, so the cache must already be filled when AddComponent
  // returns.
  EXPECT_EQ(cache->cached, ui->GetComponent<platform::engine::RectTransform>());
  const Ref<ComponentCache> plain = GameObject::Create("Plain")->AddComponent<ComponentCache>();
  // A plain object has no RectTransform, and the cache then stays empty.
  EXPECT_FALSE(plain->cached);
}

// Passes itself to its base as the template argument, which lets the base use kResourcePath and
// hand back references of this type.
class TestBadge final : public ResourcePrefab<TestBadge> {
 public:
  ENGINE_COMPONENT(TestBadge);
  static constexpr const char* kResourcePath = "Test/Badge";
  int32_t value = 0;
};

TEST_F(SmallUiHelpersTest, AResourcePrefabMakesItselfFromItsPath) {
  // With nothing registered, Create returns an empty reference and logs an error that holds the
  // path; it doesn't throw. This has to run before the registration below.
  EXPECT_FALSE(TestBadge::Create()) << "nothing registered yet";
  EXPECT_TRUE(logs().Contains(LogType::Error, "Test/Badge"));
  platform::engine::PrefabRegistry::Register(TestBadge::kResourcePath, [] {
    const Ref<GameObject> go = GameObject::Create("Badge");
    // The value 7 differs from the field's default of 0, so finding it on the badge shows that it
    // came from this factory.
    go->AddComponent<TestBadge>()->value = 7;
    return go;
  });
  const Ref<TestBadge> a = TestBadge::Create(canvas->transform());
  const Ref<TestBadge> b = TestBadge::Spawn();
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  // Create and Spawn must each make a new badge, not share one.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->value, 7);
  EXPECT_EQ(a->transform()->parent(), canvas->transform());
}

}  // namespace
}  // namespace frontend
