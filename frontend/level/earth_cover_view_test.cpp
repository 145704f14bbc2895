#include "frontend/level/earth_cover_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "simulation/model/terrain_grid.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using simulation::FixedQ16;

class EarthCoverViewTest : public WorldViewFixture {
 protected:
  static int DigPlays() {
    int n = 0;
    for (const auto& e : platform::engine::AudioLog::entries()) {
      n += std::string_view(e.clip).starts_with("Sounds/Views/earth_dig") ? 1 : 0;
    }
    return n;
  }
  simulation::TerrainGrid& Grid() { return *level->Simulation()->State().TerrainGrid; }
};

TEST_F(EarthCoverViewTest, ACellShowsOneTriangleForEachQuarterStillCovered) {
  LaunchSmall();
  EarthCoverView& earth = EarthCoverView::For(*level);
  earth.BuildMesh();
  const std::size_t full = earth.CoverMesh()->triangles().size();
  std::size_t covered = 0;
  for (int32_t c = 0; c < Grid().Width(); ++c) {
    for (int32_t r = 0; r < Grid().Height(); ++r) {
      for (const auto* layer :
           {&Grid().TopLayer(), &Grid().LeftLayer(), &Grid().RightLayer(), &Grid().BottomLayer()}) {
        covered += (*layer)(c, r) > FixedQ16::Zero ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(full, covered * 3);
  // Find a cell with all four quarters covered, then open them one by one.
  int32_t col = -1;
  int32_t row = -1;
  for (int32_t r = Grid().Height() - 1; r >= 0 && col < 0; --r) {
    for (int32_t c = 0; c < Grid().Width(); ++c) {
      if (Grid().TopLayer()(c, r) > FixedQ16::Zero && Grid().LeftLayer()(c, r) > FixedQ16::Zero &&
          Grid().RightLayer()(c, r) > FixedQ16::Zero &&
          Grid().BottomLayer()(c, r) > FixedQ16::Zero) {
        col = c;
        row = r;
        break;
      }
    }
  }
  ASSERT_GE(col, 0);
  int opened = 0;
  for (simulation::GridLayer* layer :
       {&Grid().TopLayer(), &Grid().LeftLayer(), &Grid().RightLayer(), &Grid().BottomLayer()}) {
    (*layer)(col, row) = FixedQ16::Zero;
    ++opened;
    earth.BuildMesh();
    EXPECT_EQ(earth.CoverMesh()->triangles().size(), full - 3 * static_cast<std::size_t>(opened));
  }
}

TEST_F(EarthCoverViewTest, TwoRevealsInAFrameDrawOnceAndSoundOnceAndLoudnessFades) {
  LaunchSmall();
  PauseState::SetPaused(true, false, false);
  EarthCoverView& earth = EarthCoverView::For(*level);
  ASSERT_FALSE(earth.DigSources().empty());
  StepFrames(1);
  const int builds = earth.MeshBuilds();
  const int plays = DigPlays();
  earth.OnReveal({3, 4, 1});
  earth.OnReveal({4, 4, 2});
  StepFrames(1);
  EXPECT_EQ(earth.MeshBuilds(), builds + 1);
  EXPECT_EQ(DigPlays(), plays + 1);
  const float dt = platform::engine::Time::deltaTime();
  EXPECT_NEAR(earth.Loudness(), 0.03f * std::pow(0.03f, dt), 1e-6f);
  // A second of quiet leaves 3 % of it.
  const float before = earth.Loudness();
  StepSeconds(1.0);
  EXPECT_NEAR(earth.Loudness(), before * 0.03f, before * 0.03f * 0.02f);
  EXPECT_EQ(earth.MeshBuilds(), builds + 1);

  // While the level plays no sound: no clip, Loudness only falls; the mesh is still drawn.
  level->IsRestoring = true;
  const float quiet = earth.Loudness();
  earth.OnReveal({5, 4, 3});
  StepFrames(1);
  level->IsRestoring = false;
  EXPECT_EQ(DigPlays(), plays + 1);
  EXPECT_LT(earth.Loudness(), quiet);
  EXPECT_EQ(earth.MeshBuilds(), builds + 2);
}

// A set-up builds the mesh in its frame's Update, once, with what the grid's cover is by then:
// a level resumed in the frame it starts in (its whole recording run at once, every reveal
// reported) builds it once, after the resume.
TEST_F(EarthCoverViewTest, ASetUpBuildsTheMeshOnceInItsFrameWithTheRevealsThatFollowIt) {
  LaunchSmall();
  PauseState::SetPaused(true, false, false);
  EarthCoverView& earth = EarthCoverView::For(*level);
  StepFrames(1);
  const int builds = earth.MeshBuilds();
  earth.Setup();
  EXPECT_EQ(earth.MeshBuilds(), builds);  // not yet
  // A cell opened after the set-up, as a resume's ticks open them.
  int32_t col = -1;
  int32_t row = -1;
  for (int32_t r = 0; r < Grid().Height() && col < 0; ++r) {
    for (int32_t c = 0; c < Grid().Width(); ++c) {
      if (Grid().TopLayer()(c, r) > FixedQ16::Zero) {
        col = c;
        row = r;
        break;
      }
    }
  }
  ASSERT_GE(col, 0);
  Grid().TopLayer()(col, row) = FixedQ16::Zero;
  earth.OnReveal({col, row, 1});
  StepFrames(1);
  EXPECT_EQ(earth.MeshBuilds(), builds + 1);
  std::size_t covered = 0;
  for (int32_t c = 0; c < Grid().Width(); ++c) {
    for (int32_t r = 0; r < Grid().Height(); ++r) {
      for (const auto* layer :
           {&Grid().TopLayer(), &Grid().LeftLayer(), &Grid().RightLayer(), &Grid().BottomLayer()}) {
        covered += (*layer)(c, r) > FixedQ16::Zero ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(earth.CoverMesh()->triangles().size(), covered * 3);
  StepFrames(2);
  EXPECT_EQ(earth.MeshBuilds(), builds + 1);  // nothing changed since
}

// While the level restores, the view follows silently: the grid's first reveal makes it stop
// listening (the grid then wears without reporting cells), and after the restore it listens again
// and builds the mesh once.
TEST_F(EarthCoverViewTest, ARestoresRevealsAreNotHeardAndTheViewListensAgainAfterIt) {
  LaunchSmall();
  PauseState::SetPaused(true, false, false);
  EarthCoverView& earth = EarthCoverView::For(*level);
  StepFrames(1);
  ASSERT_TRUE(Grid().AreaChanged.HasSubscribers());
  const int builds = earth.MeshBuilds();
  const int plays = DigPlays();
  simulation::GridAreaChangedEventArgs args;
  args.Cells.push_back({2, 3, simulation::CellQuarter::Left});
  level->IsRestoring = true;
  Grid().AreaChanged.Raise(nullptr, args);
  EXPECT_FALSE(Grid().AreaChanged.HasSubscribers());
  EXPECT_EQ(earth.PendingReveals(), 0u);
  level->IsRestoring = false;
  StepFrames(1);
  EXPECT_TRUE(Grid().AreaChanged.HasSubscribers());
  EXPECT_EQ(earth.MeshBuilds(), builds + 1);
  EXPECT_EQ(DigPlays(), plays);
  Grid().AreaChanged.Raise(nullptr, args);
  EXPECT_EQ(earth.PendingReveals(), 1u);
}

TEST_F(EarthCoverViewTest, TheGridsRevealsArriveOnceAndTheHiddenCameraIsReplacedOnASetUp) {
  LaunchSmall();
  EarthCoverView& earth = EarthCoverView::For(*level);
  ASSERT_TRUE(earth.CaptureCamera());
  EXPECT_FALSE(earth.CaptureCamera()->enabled());
  ASSERT_TRUE(earth.Display());
  EXPECT_EQ(earth.Display()->width(), camera->pixelWidth());
  // A second set-up subscribes again in place of the first: one reveal, one record.
  earth.Setup();
  simulation::GridAreaChangedEventArgs args;
  args.Cells.push_back({2, 3, simulation::CellQuarter::Left});
  Grid().AreaChanged.Raise(nullptr, args);
  EXPECT_EQ(earth.PendingReveals(), 1u);
  StepFrames(1);
  int cameras = 0;
  for (const auto& c :
       platform::engine::Object::FindObjectsOfType<platform::engine::Camera>(true)) {
    cameras += c->gameObject()->name() == EarthCoverView::kCameraName ? 1 : 0;
  }
  EXPECT_EQ(cameras, 1);
}

TEST_F(EarthCoverViewTest, WhereAnotherViewDrawsTheCoverRevealsSoundAndBuildNoMesh) {
  LaunchSmall();
  PauseState::SetPaused(true, false, false);
  EarthCoverView& earth = EarthCoverView::For(*level);
  earth.showsCover = false;
  const int builds = earth.MeshBuilds();
  earth.Setup();
  EXPECT_FALSE(earth.CaptureCamera());
  EXPECT_FALSE(earth.Display());
  EXPECT_FALSE(earth.Quad());
  const int plays = DigPlays();
  earth.OnReveal({3, 4, 1});
  StepFrames(1);
  EXPECT_EQ(DigPlays(), plays + 1);
  EXPECT_EQ(earth.MeshBuilds(), builds);
}

// The quarters' colours are drawn from the engine's generator before the views set up after the
// cover: a cover that is not drawn must leave it where a drawn one does, or their colours move.
TEST_F(EarthCoverViewTest, ACoverNotDrawnTakesTheDrawsOfADrawnOne) {
  LaunchSmall();
  EarthCoverView& earth = EarthCoverView::For(*level);
  platform::engine::Random::InitState(11);
  earth.Setup();
  const float afterDrawn = platform::engine::Random::value();
  earth.showsCover = false;
  platform::engine::Random::InitState(11);
  earth.Setup();
  EXPECT_EQ(platform::engine::Random::value(), afterDrawn);
}

}  // namespace
}  // namespace frontend
