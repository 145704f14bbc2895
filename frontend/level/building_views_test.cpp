/*
 * Drives the views of tanks, depots and joins in a small running level and checks them against the
 * simulation. The tests place buildings through real commands, then click buttons, raise model
 * events or write model values directly, and step a frame where a view has to catch up. What a
 * button did is read from the command recorder and the audio log, both of which only grow during a
 * test, so refusals are checked by comparing counts from before and after. The fixture's helpers
 * return null or a short list on failure, and the tests assert on that before going on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/level/connectable_object_registry.h"
#include "frontend/level/connectable_object_view.h"
#include "frontend/level/connectable_upgrade_button.h"
#include "frontend/level/join_offer_view.h"
#include "frontend/level/join_view.h"
#include "frontend/level/object_unlock_button.h"
#include "frontend/level/object_upgrade_button.h"
#include "frontend/level/spring_wobble.h"
#include "frontend/level/upgradable_object_view.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "simulation/model/depot.h"
#include "simulation/model/depot_join.h"
#include "simulation/model/storage_attachment.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedQ32;

// A name used only by this test, so that the refusal click can be told from other sounds in the
// log.
constexpr const char* kClick = "Sounds/Test/click";

class BuildingViewsTest : public WorldViewFixture {
 protected:
  // Starts the small level, with the config changed first if a tweak is given. It is then paused:
  // the tests write contents and timers straight into the model and expect them to stand after a
  // frame.
  LevelScript& Launch(const std::function<void(simulation::LevelConfig&)>& tweak = nullptr) {
    LevelScript& script = LaunchSmall(tweak);
    script.ClickClip = platform::engine::AudioClip::Create(kClick, 0, 1, 44100);
    PauseState::SetPaused(true, false, false);
    return script;
  }
  int Commands() const {
    return static_cast<int>(level->Simulation()->Recorder()->Commands.size());
  }
  // Needs at least one recorded command, as back() of an empty list is undefined.
  int32_t LastCode() const { return level->Simulation()->Recorder()->Commands.back().Code; }
  // Counts over the whole log, so a test takes the number before an action and compares it
  // afterwards.
  static int Clicks() {
    int n = 0;
    for (const auto& e : platform::engine::AudioLog::entries()) n += e.clip == kClick ? 1 : 0;
    return n;
  }
  // The true includes inactive objects, so the placer is found while its tooltip is hidden too.
  Ref<TooltipPlacer> Placer() const {
    return platform::engine::Object::FindObjectOfType<TooltipPlacer>(true);
  }
  // Returns the view added last, or null if there is none.
  Ref<UpgradableObjectView> Tank() const {
    const auto& views = LevelViews::For(*level).StorageViews;
    return views.empty() ? nullptr : views.back()->GetComponent<UpgradableObjectView>();
  }
  // A storage attachment placed with money to spare, and its view.
  Ref<UpgradableObjectView> PlaceTank() {
    SetMoney(5000.0f);
    if (PlaceAttachment() == nullptr) return nullptr;
    StepFrames(1);
    return Tank();
  }
  // Depots placed on the first free columns from x, `gap` apart.
  std::vector<simulation::Depot*> PlaceDepots(int count, float from, float gap) {
    // Tries columns one unit apart up to 190 and may return fewer depots than asked for, so
    // callers check the size.
    std::vector<simulation::Depot*> placed;
    for (float x = from; x <= 190.0f && static_cast<int>(placed.size()) < count; x += 1.0f) {
      const FixedQ16 at = FixedQ16::FromFloat(x);
      if (!level->Query().CanPlaceDepotAt(at)) continue;
      if (!Issue(CommandType::PlaceDepot, LevelCommandEntry::kNoTarget, {at.raw})) continue;
      placed.push_back(level->Simulation()->State().Depots.back().get());
      // The loop adds the missing 1, so the next try is exactly `gap` further on: after a depot at
      // -150 with a gap of 40 it is at -110. A refused column moves on by 1 only.
      x += gap - 1.0f;
    }
    return placed;
  }
  // Null means that no registered view shows this depot; the join test relies on that once two
  // depots have become one.
  Ref<ConnectableObjectView> ViewOf(const simulation::Depot* depot) const {
    for (const auto& v : ConnectableObjectRegistry::For(*level).Views()) {
      if (v && v->depot == depot) return v;
    }
    return nullptr;
  }
  std::vector<Ref<JoinOfferView>> LiveOffers() const {
    std::vector<Ref<JoinOfferView>> live;
    for (const auto& offer : platform::engine::Object::FindObjectsOfType<JoinOfferView>(false)) {
      if (offer->gameObject()->activeInHierarchy()) live.push_back(offer);
    }
    return live;
  }
};

TEST_F(BuildingViewsTest, TheTankUpgradesOnlyAfterItsPriceCheckAndDropsItsButtonAtTheTop) {
  Launch();
  const Ref<UpgradableObjectView> tank = PlaceTank();
  ASSERT_TRUE(tank);
  simulation::StorageAttachment& attachment = *tank->attachment;
  const Ref<ObjectUpgradeButton> upgrade = tank->upgradeButton;
  ASSERT_TRUE(upgrade->gameObject()->activeSelf());
  // Whether an unlock is offered depends on the config, so the button is compared with the query
  // and not with a fixed value.
  EXPECT_EQ(
      tank->unlockButton->gameObject()->activeSelf(),
      level->Query().IsAttachmentUnlockOffered() && level->Query().CanUnlockAttachment(attachment));

  // A click opens the cost tooltip at the tank; its button acts.
  upgrade->onClick.Invoke();
  ASSERT_TRUE(Placer()->gameObject()->activeSelf());
  EXPECT_EQ(Placer()->Content().label, Localization::Get(ObjectUpgradeButton::kTitleKey));
  EXPECT_EQ(Placer()->Content().anchor.get(), tank->transform().get());
  // The cost is a function that is called here, so it gives the price at the time of asking.
  EXPECT_FLOAT_EQ(Placer()->Content().costSource(),
                  level->Query().GetAttachmentUpgradePrice(attachment).ToFloat());

  // Short of money: the refusal sound, no command.
  SetMoney(1.0f);
  const int before = Commands();
  const int clicks = Clicks();
  Placer()->Content().onClick();
  StepFrames(1);
  EXPECT_EQ(Commands(), before);
  EXPECT_EQ(Clicks(), clicks + 1);

  SetMoney(5000.0f);
  int upgrades = 0;
  // The limit of 10 ends the loop if the top level is never reached, so a failure cannot hang the
  // test.
  while (!level->Query().IsAttachmentAtMaxLevel(attachment) && upgrades < 10) {
    ASSERT_TRUE(upgrade->gameObject()->activeSelf());
    upgrade->Act();
    ASSERT_EQ(LastCode(), static_cast<int32_t>(CommandType::UpgradeStorageAttachment));
    ++upgrades;
  }
  EXPECT_GT(upgrades, 0);
  // No frame is stepped after the last upgrade: the button and the open tooltip must go with the
  // command itself.
  EXPECT_FALSE(upgrade->gameObject()->activeSelf());
  EXPECT_FALSE(Placer()->gameObject()->activeSelf());
}

TEST_F(BuildingViewsTest, UnlockingHidesTheUnlockButtonAndShowsTheDrill) {
  Launch([](simulation::LevelConfig& c) { c.AttachmentUnlockPrice = FixedQ16::FromInt(100); });
  const Ref<UpgradableObjectView> tank = PlaceTank();
  ASSERT_TRUE(tank);
  ASSERT_TRUE(tank->unlockButton->gameObject()->activeSelf());
  EXPECT_FALSE(tank->unlockedVisual->activeSelf());
  // Act is called directly, past the tooltip, and the checks below follow without a frame in
  // between.
  tank->unlockButton->Act();
  EXPECT_EQ(LastCode(), static_cast<int32_t>(CommandType::UnlockStorageAttachment));
  EXPECT_FALSE(tank->unlockButton->gameObject()->activeSelf());
  EXPECT_TRUE(tank->unlockedVisual->activeSelf());
}

TEST_F(BuildingViewsTest, TheFillLineStopsAtTheTopAndTheMarkerNeedsACharge) {
  Launch();
  const Ref<UpgradableObjectView> tank = PlaceTank();
  ASSERT_TRUE(tank);
  simulation::StorageAttachment& attachment = *tank->attachment;
  // 720 is three times what fills the tank at this level, so the line must stop at 2.2. The 120
  // further down is half of 240 and puts it at 1.2.
  attachment.Contents.First = FixedQ32::FromInt(240 * 3);
  StepFrames(1);
  EXPECT_FLOAT_EQ(tank->fillLine->GetPosition(1).y, 2.2f);
  attachment.Contents.First = FixedQ32::FromInt(120);
  StepFrames(1);
  EXPECT_NEAR(tank->fillLine->GetPosition(1).y, 0.2f + 0.5f * 2.0f, 1e-4f);

  // The camera far below the tank, the tank in its width: no charge, no marker. (The camera's
  // controller, which keeps it near the surface, is off.)
  camera->GetComponent<LevelCameraController>()->SetEnabled(false);
  camera->transform()->SetPosition(
      platform::engine::Vector3(tank->transform()->position().x, -200.0f, -10.0f));
  attachment.OverflowTimer = FixedQ16::Zero;
  StepFrames(1);
  // The marker does not exist until it is first needed; at the end of the test it still exists but
  // is inactive.
  EXPECT_FALSE(tank->Marker());
  attachment.OverflowTimer = FixedQ16::FromInt(2);
  StepFrames(1);
  ASSERT_TRUE(tank->Marker());
  EXPECT_TRUE(tank->Marker()->gameObject()->activeInHierarchy());
  const Ref<platform::engine::Image> fill =
      tank->Marker()->GetChild(0)->gameObject()->GetComponent<platform::engine::Image>();
  // A timer of 2 shows as a quarter of the image.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 2.0f / 8.0f);
  // Back on the surface the marker hides.
  camera->transform()->SetPosition(
      platform::engine::Vector3(tank->transform()->position().x, 0.0f, -10.0f));
  StepFrames(1);
  EXPECT_FALSE(tank->Marker()->gameObject()->activeSelf());
}

TEST_F(BuildingViewsTest, ARestoreMakesNoSpillParticlesButTheBodyStillFeelsThem) {
  Launch();
  const Ref<UpgradableObjectView> tank = PlaceTank();
  ASSERT_TRUE(tank);
  simulation::StorageAttachment& attachment = *tank->attachment;
  const auto spill = [&](int amount) {
    attachment.Spilled.Raise(
        nullptr, simulation::StorageAttachmentIntEventArgs{&attachment, FixedQ16::FromInt(amount)});
  };
  // 20 spilled makes 5 particles, one per 4. The same spill during a restore adds none, yet the
  // accumulator still goes from 20 to 40.
  spill(20);
  EXPECT_EQ(tank->producedParticles->particleCount(), 5);
  level->IsRestoring = true;
  spill(20);
  EXPECT_EQ(tank->producedParticles->particleCount(), 5);
  EXPECT_FLOAT_EQ(tank->ProducedAccumulator(), 40.0f);
  level->IsRestoring = false;
  // The second content's particles carry their remainder over.
  for (int i = 0; i < 3; ++i) {
    // Three times 2 makes 6 and exactly one particle. If the remainder were dropped after each
    // event, three equal amounts would give three particles or none.
    attachment.SecondDiscarded.Raise(
        nullptr, simulation::StorageAttachmentValueEventArgs{&attachment, FixedQ32::FromInt(2)});
  }
  EXPECT_EQ(tank->secondParticles->particleCount(), 1);
}

TEST_F(BuildingViewsTest, ASpringSettlesBackByDefaultAndNeverRunsAwayOrTipsOver) {
  Launch();
  struct Case {
    float rate;
    bool settles;
  };
  // The negative rate damps the spring and the positive one drives it. Both run 2000 steps of
  // 0.02, which is 40 seconds.
  for (const Case c : {Case{-10.0f, true}, Case{10.0f, false}}) {
    SCOPED_TRACE(c.rate);
    const Ref<SpringWobble> spring = GameObject::Create("Spring")->AddComponent<SpringWobble>();
    spring->growthRate = c.rate;
    spring->angularVelocity = platform::engine::Vector3(0, 0, 5.0f);
    float widest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
      // A steady push (an inflow every step) tilts it, never over.
      if (!c.settles) spring->angularVelocity.z += 1.0f;
      spring->Step(0.02f);
      // The widest angle is taken at each step, so a brief tip past the limit is caught even if
      // the spring comes back.
      widest = std::max(widest, std::abs(spring->Angle().z));
    }
    EXPECT_LE(std::abs(spring->angularVelocity.z), SpringWobble::kMaxSpeed);
    EXPECT_LE(widest, SpringWobble::kMaxAngle);
    if (c.settles) {
      // Shows that the spring did swing; one that never moved would pass the settling checks
      // below.
      EXPECT_GT(widest, 1.0f);
      EXPECT_LT(std::abs(spring->angularVelocity.z), 1e-3f);
      EXPECT_LT(std::abs(spring->Angle().z), 1e-2f);
    }
  }
}

TEST_F(BuildingViewsTest, ADepotAtItsTopLevelOffersJoinsAndEitherOfferJoinsBoth) {
  // Three prices and three capacities give three levels, so two upgrades take a depot to the top.
  Launch([](simulation::LevelConfig& c) {
    c.DepotPrices = {FixedQ16::FromInt(150), FixedQ16::FromInt(200), FixedQ16::FromInt(250)};
    c.DepotCapacityByLevel = {FixedQ16::FromInt(400), FixedQ16::FromInt(700),
                              FixedQ16::FromInt(900)};
    c.DepotJoinPrice = FixedQ16::FromInt(100);
  });
  SetMoney(50000.0f);
  std::vector<simulation::Depot*> depots = PlaceDepots(2, -150.0f, 40.0f);
  ASSERT_EQ(depots.size(), 2u);
  // The search starts 70 beyond the second depot, which leaves the third out of reach of both
  // others.
  const std::vector<simulation::Depot*> distant =
      PlaceDepots(1, depots[1]->X.ToFloat() + 70.0f, 40.0f);
  ASSERT_EQ(distant.size(), 1u);
  depots.push_back(distant[0]);
  StepFrames(1);
  ASSERT_EQ(ConnectableObjectRegistry::For(*level).Views().size(), 3u);
  simulation::Depot& a = *depots[0];
  simulation::Depot& b = *depots[1];
  simulation::Depot& far = *depots[2];
  // An ASSERT in a lambda leaves only the lambda, so the test goes on after a failed upgrade.
  const auto upgrade = [&](simulation::Depot& d) {
    const Ref<ConnectableObjectView> view = ViewOf(&d);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->upgradeButton->gameObject()->activeSelf());
    view->upgradeButton->Act();
    ASSERT_EQ(LastCode(), static_cast<int32_t>(CommandType::UpgradeDepot));
    StepFrames(1);
  };
  // Below the top level nothing is offered; at it, one offer per partner at the join level
  // within reach (the third depot is too far from both).
  upgrade(a);
  upgrade(b);
  EXPECT_TRUE(LiveOffers().empty());
  // The first depot reaches the top while the second is one level below it, and that is enough for
  // the second to be a partner.
  upgrade(a);
  ASSERT_EQ(LiveOffers().size(), 1u);
  EXPECT_FALSE(ViewOf(&a)->upgradeButton->gameObject()->activeSelf());
  // Two upgrades bring the distant depot to the top as well, so distance alone keeps the count at
  // one.
  upgrade(far);
  upgrade(far);
  EXPECT_EQ(LiveOffers().size(), 1u);
  upgrade(b);
  const std::vector<Ref<JoinOfferView>> offers = LiveOffers();
  ASSERT_EQ(offers.size(), 2u);
  // These checks rely on the order in which LiveOffers returns the offers: the first depot's, then
  // the second's.
  EXPECT_EQ(offers[0]->First()->depot, &a);
  EXPECT_EQ(offers[1]->First()->depot, &b);
  EXPECT_EQ(offers[1]->Second()->depot, &a);

  // Short of money the offer refuses; then the later offer joins, and both go back.
  SetMoney(50.0f);
  const int before = Commands();
  // 50 is below the join price of 100, so no command may be recorded.
  offers[0]->Connect();
  EXPECT_EQ(Commands(), before);
  SetMoney(50000.0f);
  offers[1]->OnClick();
  ASSERT_TRUE(Placer()->gameObject()->activeSelf());
  EXPECT_EQ(Placer()->Content().label, Localization::Get(JoinOfferView::kTitleKey));
  Placer()->Content().onClick();
  EXPECT_EQ(LastCode(), static_cast<int32_t>(CommandType::JoinDepots));
  // Both offers are gone at once, while the depots' views are checked only after the next frame.
  EXPECT_TRUE(LiveOffers().empty());
  StepFrames(1);
  EXPECT_FALSE(ViewOf(&a));
  EXPECT_FALSE(ViewOf(&b));
  EXPECT_TRUE(ViewOf(&far));
  const auto joins = platform::engine::Object::FindObjectsOfType<JoinView>(false);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0]->Join(), level->Query().State().DepotJoins.back().get());
}

TEST_F(BuildingViewsTest, NewerDepotsAndJoinsLiftTheOlderOnesOrders) {
  Launch();
  SetMoney(50000.0f);
  const std::vector<simulation::Depot*> first = PlaceDepots(1, -150.0f, 40.0f);
  ASSERT_EQ(first.size(), 1u);
  StepFrames(1);
  const Ref<ConnectableObjectView> older = ViewOf(first[0]);
  const int32_t order = older->mainRenderer->sortingOrder();
  // Placed in a second call, after a frame, so that the older view already has its order when the
  // new one arrives.
  const std::vector<simulation::Depot*> second = PlaceDepots(1, -100.0f, 40.0f);
  ASSERT_EQ(second.size(), 1u);
  StepFrames(1);
  // The new depot takes the order the older one had, and the older one moves up by a step.
  EXPECT_EQ(older->mainRenderer->sortingOrder(), order + ConnectableObjectView::kOrderStep);
  EXPECT_EQ(ViewOf(second[0])->mainRenderer->sortingOrder(), order);
  // At the top of the range the orders stay.
  older->mainRenderer->SetSortingOrder(std::numeric_limits<int32_t>::max() - 1);
  older->RaiseSortingOrders();
  EXPECT_EQ(older->mainRenderer->sortingOrder(), std::numeric_limits<int32_t>::max());
}

TEST_F(BuildingViewsTest, AJoinsBarFollowsItsContentsPastFull) {
  Launch();
  // Built by hand, not from the prefab, with just the level and the bar that Refresh needs here,
  // so fullHeight has the component's own default.
  const Ref<JoinView> view = GameObject::Create("Join")->AddComponent<JoinView>();
  view->levelScript = Ref<LevelScript>(level);
  view->fillBar = GameObject::Create("Bar")->AddComponent<platform::engine::SpriteRenderer>();
  simulation::DepotJoin join(FixedQ16::FromInt(10), 0);
  view->SetJoin(&join);
  const float capacity = level->Query().Config().DepotJoinCapacity.ToFloat();
  struct Case {
    float share;
  };
  for (const Case c : {Case{0.0f}, Case{0.5f}, Case{1.5f}}) {
    join.Contents.First = FixedQ32::FromFloat(capacity * c.share);
    view->Refresh();
    // The share is not capped: contents of 1.5 times the capacity must give a bar of 1.5 times the
    // full height.
    EXPECT_NEAR(view->fillBar->transform()->localScale().y, c.share * view->fullHeight, 1e-3f);
  }
}

}  // namespace
}  // namespace frontend
