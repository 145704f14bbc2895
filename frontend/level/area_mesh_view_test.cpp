/*
 * Checks the marker's places by plain numbers, then the whole view inside a launched level. The
 * fixture tests raise the relay's creation event and pick up the view that appears, instead of
 * calling Build themselves. Moves of the object show only after a frame step, because the view
 * reads the position in Update.
 */
#include "frontend/level/area_mesh_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_views.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/renderer.h"
#include "simulation/model/level_state.h"
#include "simulation/model/moving_object.h"
#include "simulation/model/terrain_grid.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

TEST(AreaMeshViewPlaces, EachSideOfACellHasItsEdgeAndAngle) {
  struct Case {
    int32_t side;
    AreaMeshView::MarkerPlace expected;
  };
  // Worked from column 3, row 7: the left and right edges are at 2.5 and 3.5, the top and bottom
  // at 7 and 8. Side 0 is none of the four and takes the default place.
  const std::vector<Case> cases = {{1, {2.5f, 7.0f, 270.0f}},
                                   {2, {3.5f, 8.0f, 90.0f}},
                                   {3, {2.5f, 8.0f, 0.0f}},
                                   {4, {3.5f, 7.0f, 180.0f}},
                                   {0, {3.0f, 8.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    const AreaMeshView::MarkerPlace p = AreaMeshView::PlaceFor(c.side, 3, 7);
    // Exact comparison holds because whole numbers and halves of this size are exact in a float.
    EXPECT_EQ(p.px, c.expected.px);
    EXPECT_EQ(p.py, c.expected.py);
    EXPECT_EQ(p.degrees, c.expected.degrees);
  }
}

class AreaMeshViewTest : public WorldViewFixture {
 protected:
  // Raises the creation event and returns the first view under the level not handed out before, or
  // null if none was made. Remembering the views in seen lets a test announce several objects and
  // get the right view for each.
  Ref<AreaMeshView> Announce(simulation::MovingObject& object) {
    level->Relay().MovingObjectCreated.Raise(nullptr, simulation::MovingObjectEventArgs(&object));
    for (const Ref<AreaMeshView>& v :
         level->transform()->GetComponentsInChildren<AreaMeshView>(true)) {
      if (v != nullptr && std::find(seen.begin(), seen.end(), v) == seen.end()) {
        seen.push_back(v);
        return v;
      }
    }
    return nullptr;
  }
  std::vector<Ref<AreaMeshView>> seen;
};

TEST_F(AreaMeshViewTest, TheViewFollowsItsObjectMarksTheNearestCellEdgeAndGoesWhenDone) {
  LaunchSmall();
  const simulation::TerrainGrid& grid = *level->Query().State().TerrainGrid;
  // A cell's middle: the common corner of its quarters.
  const simulation::FixedVector2 middle =
      grid.GetQuarterTriangle(2, 1, simulation::CellQuarter::Top).C;
  simulation::MovingObject object(0);
  object.Position = middle;
  const Ref<AreaMeshView> view = Announce(object);
  ASSERT_TRUE(view);
  StepFrames(1);
  // The middle belongs to all four quarters alike, so this also pins which one the grid picks on a
  // tie: the bottom, whose angle is 90 degrees.
  EXPECT_EQ(view->Side(), 2);
  EXPECT_NEAR(view->markerObject->transform()->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_NEAR(view->transform()->localPosition().x, GridMath::GridToWorld(middle.ToPacked()).x,
              1e-4f);
  // The marker's size is the cell's in world units; the view is not scaled.
  const float c = level->Query().Config().TerrainCellSize.ToFloat() * GridMath::GetScale();
  const std::vector<Vector3>& v =
      view->markerObject->GetComponent<MeshFilter>()->sharedMesh()->vertices();
  ASSERT_EQ(v.size(), 3u);
  // The third vertex is (0, c s), so its y is the full edge length of a cell.
  EXPECT_NEAR(v[2].y, c, 1e-4f);
  EXPECT_EQ(view->transform()->localScale(), Vector3::one());

  // It follows.
  object.Position = simulation::FixedVector2(middle.X + simulation::FixedQ16::FromInt(3), middle.Y);
  StepFrames(1);
  EXPECT_NEAR(view->transform()->localPosition().x,
              GridMath::GridToWorld(object.Position.ToPacked()).x, 1e-4f);
  // Done: gone a second later.
  object.Finished.Raise(nullptr, simulation::MovingObjectEventArgs(&object));
  // Half a second is within the linger time of one second; the next step brings the total to 1.2
  // seconds, past it, and the reference then tests false.
  StepSeconds(0.5);
  EXPECT_TRUE(view);
  StepSeconds(0.7);
  EXPECT_FALSE(view);
}

TEST_F(AreaMeshViewTest, MadeWhileALevelIsRunForwardItIsHiddenButStillFollows) {
  LaunchSmall();
  simulation::MovingObject object(0);
  // Build reads the flag once, so it is set only while the view is made. Clearing it before the
  // checks shows that the extra object stays hidden afterwards.
  level->IsRestoring = true;
  const Ref<AreaMeshView> view = Announce(object);
  level->IsRestoring = false;
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->extraObject->activeSelf());
  // The object moves after the view was made hidden, so a matching position proves that Update
  // still runs.
  object.Position =
      simulation::FixedVector2(simulation::FixedQ16::FromInt(4), simulation::FixedQ16::FromInt(9));
  StepFrames(1);
  EXPECT_NEAR(view->transform()->localPosition().y,
              GridMath::GridToWorld(object.Position.ToPacked()).y, 1e-4f);
}

}  // namespace
}  // namespace frontend
