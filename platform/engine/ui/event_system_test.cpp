/*
 * Drives the event system through the engine fixture and compares the outcome as text: the names
 * of the hits in order, or the journal of "Object:Event" entries. Pointer events are sent while a
 * frame is stepped, so each input is followed by a step before the journal is read. Raycast tests
 * call RaycastAll directly and need no step, except to let a destruction go through. Table tests
 * either restart the engine for each case or deliberately build each step on the one before.
 */
#include "platform/engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/engine_local.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/sorting_layer.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/mask.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/journal.h"

namespace platform::engine {
namespace {

// Writes every pointer event it gets.
class PointerProbe : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  // Handles no drags, so by itself it never makes a pointer start one; moving far while pressed
  // then leaves the press in place.
  ENGINE_COMPONENT(PointerProbe);
  void OnPointerEnter(PointerEventData&) override { Note(*this, "Enter"); }
  void OnPointerExit(PointerEventData&) override { Note(*this, "Exit"); }
  void OnPointerDown(PointerEventData&) override { Note(*this, "Down"); }
  void OnPointerUp(PointerEventData&) override { Note(*this, "Up"); }
  void OnPointerClick(PointerEventData&) override { Note(*this, "Click"); }
};

// Takes drags (a scroll view's part).
class DragProbe : public MonoBehaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IDropHandler {
 public:
  // Handles no downs or clicks, so a button inside it stays the pressed object while this one
  // becomes the dragged one. It takes drops too and can therefore receive its own.
  ENGINE_COMPONENT(DragProbe);
  void OnBeginDrag(PointerEventData&) override { Note(*this, "BeginDrag"); }
  void OnDrag(PointerEventData&) override { Note(*this, "Drag"); }
  void OnEndDrag(PointerEventData&) override { Note(*this, "EndDrag"); }
  void OnDrop(PointerEventData&) override { Note(*this, "Drop"); }
};

// `events_` belongs to the running engine, so a test that restarts the engine must fetch a new one
// before using HitsAt.
class EventSystemTest : public EngineFixture {
 protected:
  void SetUp() override { events_ = CanvasFixture::MakeEventSystem(); }
  // Reading also empties the journal, so each expectation covers only what happened since the last
  // call.
  std::string Take() { return EngineLocal<Journal>::Get().Take(); }
  // The names of what lies under the point, top-most first.
  std::string HitsAt(Vector2 p) const {
    // Uses data of its own, so the raycast leaves the event system's pointers and their hover
    // untouched.
    PointerEventData data(events_);
    data.position = p;
    std::vector<RaycastResult> hits;
    events_->RaycastAll(data, hits);
    std::string s;
    // Two hits B and A give "B A", no hit gives an empty string.
    for (const RaycastResult& h : hits) s += (s.empty() ? "" : " ") + h.gameObject->name();
    return s;
  }
  void MoveMouse(Vector2 p) {
    engine().input().MouseMove(p);
    // Without the step the move would only be stored as input and no enter or exit would be sent.
    StepFrames(1);
  }
  EventSystem* events_ = nullptr;
};

Ref<Camera> MakeCamera(const char* name, float depth) {
  auto go = GameObject::Create(name);
  // Ten units back from the plane z = 0, which is why the collider case below asks for the world
  // point at distance 10.
  go->transform()->SetPosition({0, 0, -10});
  auto cam = go->AddComponent<Camera>();
  cam->SetDepth(depth);
  return cam;
}

TEST_F(EventSystemTest, RaycastOrder) {
  struct Case {
    const char* name;
    std::function<void()> build;
    const char* hits;  // at (50, 50), top-most first
  };
  // Each case pits the rule it names against a weaker one or a plausible slip, so that a wrong
  // order of comparison shows in the names.
  const Case cases[] = {
      {"later sibling on top",
       [] {
         auto c = CanvasFixture::MakeCanvas();
         CanvasFixture::AddBox(c, "A", {0, 0, 100, 100});
         CanvasFixture::AddBox(c, "B", {0, 0, 100, 100});
       },
       "B A"},
      {"child above parent",
       [] {
         auto c = CanvasFixture::MakeCanvas();
         auto p = CanvasFixture::AddBox(c, "Parent", {0, 0, 100, 100});
         CanvasFixture::AddBox(p, "Child", {0, 0, 100, 100});
       },
       "Child Parent"},
      {"higher sorting order first, whatever the creation order",
       [] {
         CanvasFixture::AddBox(CanvasFixture::MakeCanvas("High", 5), "B", {0, 0, 100, 100});
         CanvasFixture::AddBox(CanvasFixture::MakeCanvas("Low", 0), "A", {0, 0, 100, 100});
       },
       "B A"},
      {"sorting layer before sorting order",
       [] {
         SortingLayer::Define({"Back", "Default", "Front"});
         auto front = CanvasFixture::MakeCanvas("Front", 0);
         front->SetSortingLayerName("Front");
         // Its sorting order of 99 would win if the order were compared before the layer.
         auto back = CanvasFixture::MakeCanvas("Back", 99);
         CanvasFixture::AddBox(back, "Behind", {0, 0, 100, 100});
         CanvasFixture::AddBox(front, "Before", {0, 0, 100, 100});
       },
       "Before Behind"},
      {"overlay above camera canvases",
       [] {
         auto cam = MakeCamera("Cam", 0);
         // Order 100 against the overlay's 0: being an overlay has to count first.
         auto world =
             CanvasFixture::MakeCanvas("CamCanvas", 100, RenderMode::ScreenSpaceCamera, cam);
         CanvasFixture::AddBox(world, "C", {0, 0, 100, 100});
         CanvasFixture::AddBox(CanvasFixture::MakeCanvas("Overlay", 0), "O", {0, 0, 100, 100});
       },
       "O C"},
      {"the deeper camera first",
       [] {
         auto near = MakeCamera("Near", 1);
         auto far = MakeCamera("Far", 0);
         // Order 9 sits on the camera of depth 0 and order 0 on the camera of depth 1, so the
         // camera's depth must outweigh the sorting order.
         CanvasFixture::AddBox(
             CanvasFixture::MakeCanvas("F", 9, RenderMode::ScreenSpaceCamera, far), "Low",
             {0, 0, 100, 100});
         CanvasFixture::AddBox(
             CanvasFixture::MakeCanvas("N", 0, RenderMode::ScreenSpaceCamera, near), "High",
             {0, 0, 100, 100});
       },
       "High Low"},
      {"a group that blocks no raycasts hides its subtree",
       [] {
         auto c = CanvasFixture::MakeCanvas();
         CanvasFixture::AddBox(c, "A", {0, 0, 100, 100});
         auto b = CanvasFixture::AddBox(c, "B", {0, 0, 100, 100});
         b->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         // Has no group of its own; it is hidden only through its parent's.
         CanvasFixture::AddBox(b, "BChild", {0, 0, 100, 100});
       },
       "A"},
      {"a group ignoring its parents lets raycasts in again",
       [] {
         auto c = CanvasFixture::MakeCanvas();
         auto outer = CanvasFixture::AddBox(c, "Outer", {0, 0, 100, 100});
         outer->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         auto inner = CanvasFixture::AddBox(outer, "Inner", {0, 0, 100, 100});
         // Only Inner returns. Outer still belongs to the group that blocks nothing, so it stays
         // out of the hits.
         inner->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       "Inner"},
      {"a mask clips what lies outside it",
       [] {
         auto c = CanvasFixture::MakeCanvas();
         auto view = CanvasFixture::AddBox(c, "View", {60, 60, 100, 100});
         view->gameObject()->AddComponent<Mask>();
         // Placed relative to View, so it starts at 60 - 60 = 0 and covers (50, 50). View itself
         // starts at 60, which leaves the mask as the only reason for no hit.
         CanvasFixture::AddBox(view, "Row", {-60, -60, 200, 200});  // reaches (0, 0)
       },
       ""},
      {"colliders through a camera's raycaster, under the overlay, by sorting order",
       [] {
         auto cam = MakeCamera("Cam", 0);
         cam->gameObject()->AddComponent<Physics2DRaycaster>();
         // The screen point (50, 50) is world (-6.45, -4.67) for a 2048 x 1536 view at size 5.
         const Vector3 at = cam->ScreenToWorldPoint({50, 50, 10});
         for (const char* name : {"Rock", "Gem"}) {
           auto go = GameObject::Create(name);
           // Both colliders share one point, so neither is nearer and the sprites' sorting order
           // has to put Gem above Rock.
           go->transform()->SetPosition(at);
           go->AddComponent<BoxCollider2D>();
           go->AddComponent<SpriteRenderer>()->SetSortingOrder(name[0] == 'G' ? 1 : 0);
         }
         CanvasFixture::AddBox(CanvasFixture::MakeCanvas(), "O", {0, 0, 100, 100});
       },
       "O Gem Rock"},
      {"not a raycast target, inactive or disabled: no hit",
       [] {
         auto c = CanvasFixture::MakeCanvas();
         CanvasFixture::AddBox(c, "Target", {0, 0, 100, 100});
         // This box and the two after it are later siblings of Target, so each would be listed
         // before it if it were hit.
         CanvasFixture::AddBox(c, "Decor", {0, 0, 100, 100})->raycastTarget = false;
         CanvasFixture::AddBox(c, "Hidden", {0, 0, 100, 100})->gameObject()->SetActive(false);
         CanvasFixture::AddBox(c, "Off", {0, 0, 100, 100})->SetEnabled(false);
       },
       "Target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Canvases, cameras and sorting layers of the previous case would otherwise add to the hits or
    // change their order.
    RestartEngine();
    events_ = CanvasFixture::MakeEventSystem();
    c.build();
    EXPECT_EQ(HitsAt({50, 50}), c.hits);
  }
}

// The raycaster keeps its walk over the canvas between raycasts; each change below must show in
// the next one.
TEST_F(EventSystemTest, RaycastsFollowChangesToTheCanvas) {
  auto c = CanvasFixture::MakeCanvas();
  auto a = CanvasFixture::AddBox(c, "A", {0, 0, 100, 100});
  auto b = CanvasFixture::AddBox(c, "B", {0, 0, 100, 100});
  // Declared outside the table because one step fills them and later steps change them.
  Ref<Image> child;
  Ref<CanvasGroup> group;
  // Also makes the raycaster walk the canvas once, so the first step already has a kept walk that
  // could be out of date.
  EXPECT_EQ(HitsAt({50, 50}), "B A");
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* hits;
  };
  // The steps build on each other, so their order matters: each expectation includes the effect of
  // all the steps above it.
  const Step steps[] = {
      {"sibling order", [&] { b->transform()->SetAsFirstSibling(); }, "A B"},
      {"deactivated", [&] { a->gameObject()->SetActive(false); }, "B"},
      {"activated", [&] { a->gameObject()->SetActive(true); }, "A B"},
      {"child added",
       [&] {
         // C is drawn after its parent B but before B's later sibling A, hence "A C B".
         child = CanvasFixture::AddBox(b, "C", {0, 0, 100, 100});
       },
       "A C B"},
      {"graphic disabled", [&] { a->SetEnabled(false); }, "C B"},
      {"graphic enabled", [&] { a->SetEnabled(true); }, "A C B"},
      {"not a target", [&] { child->raycastTarget = false; }, "A B"},
      {"moved away",
       [&] {
         // A now spans x from 200 to 300 and misses the point. C stopped being a target one step
         // earlier, which leaves B alone.
         a->rectTransform()->SetAnchoredPosition({200, 0});
       },
       "B"},
      {"moved back",
       [&] {
         a->rectTransform()->SetAnchoredPosition({0, 0});
       },
       "A B"},
      {"reparented", [&] { b->transform()->SetParent(a->transform(), false); }, "B A"},
      {"group added", [&] { group = a->gameObject()->AddComponent<CanvasGroup>(); }, "B A"},
      {"group blocks", [&] { group->SetBlocksRaycasts(false); }, ""},
      {"group destroyed",
       [&] {
         Object::Destroy(group);
         // The step lets the destruction take effect before the next raycast; the same goes for
         // the object below.
         StepFrames(1);
       },
       "B A"},
      {"nested canvas", [&] { b->gameObject()->AddComponent<Canvas>(); }, "A"},
      {"object destroyed",
       [&] {
         // B was made a child of A earlier and goes with it, so nothing is left to hit.
         Object::Destroy(a->gameObject());
         StepFrames(1);
       },
       ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.change);
    s.apply();
    EXPECT_EQ(HitsAt({50, 50}), s.hits);
  }
}

TEST_F(EventSystemTest, AMaskLetsThroughWhatLiesInside) {
  auto c = CanvasFixture::MakeCanvas();
  auto view = CanvasFixture::AddBox(c, "View", {60, 60, 100, 100});
  view->gameObject()->AddComponent<Mask>();
  CanvasFixture::AddBox(view, "Row", {-60, -60, 200, 200});
  // The point lies inside View, which spans 60 to 160, so the mask lets Row through. View is a hit
  // as well, below its child.
  EXPECT_EQ(HitsAt({70, 70}), "Row View");
}

TEST_F(EventSystemTest, EnterDownUpClickAndExitInOrder) {
  auto c = CanvasFixture::MakeCanvas();
  auto panel = CanvasFixture::AddBox(c, "Panel", {0, 0, 400, 400});
  panel->gameObject()->AddComponent<PointerProbe>();
  auto button = CanvasFixture::AddBox(panel, "Button", {100, 100, 100, 100});
  button->gameObject()->AddComponent<PointerProbe>();

  // Button spans 100 to 200 inside a Panel of 0 to 400, so one move enters both.
  MoveMouse({150, 150});
  EXPECT_EQ(Take(), "Panel:Enter Button:Enter");  // outermost first
  engine().input().MouseDown(0);
  StepFrames(1);
  EXPECT_EQ(Take(), "Button:Down");  // the first handler up from the hit
  engine().input().MouseUp(0);
  StepFrames(1);
  EXPECT_EQ(Take(), "Button:Up Button:Click");
  // Outside Button but within Panel: Panel is the common object of both chains and gets neither an
  // exit nor a second enter.
  MoveMouse({300, 300});
  EXPECT_EQ(Take(), "Button:Exit");  // still inside the panel
  MoveMouse({1000, 1000});
  EXPECT_EQ(Take(), "Panel:Exit");

  // Released over another object: no click.
  MoveMouse({150, 150});
  // Throws the enter events away so that the next expectation starts at the press.
  Take();
  engine().input().MouseDown(0);
  StepFrames(1);
  // The press stays with Button, which therefore still gets its up. The click handler under the
  // pointer is now Panel, not the pressed object, so neither of them is clicked. Nothing here
  // handles drags, so the distance moved plays no part.
  MoveMouse({300, 300});
  engine().input().MouseUp(0);
  StepFrames(1);
  EXPECT_EQ(Take(), "Button:Down Button:Exit Button:Up");
}

TEST_F(EventSystemTest, ATapClicksThroughTheTouchPath) {
  auto c = CanvasFixture::MakeCanvas();
  auto button = CanvasFixture::AddBox(c, "Button", {100, 100, 100, 100});
  auto b = button->gameObject()->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // The finger's data is erased at the end of its last frame, so the lookup finds no pointer 0.
  EXPECT_FALSE(events_->IsPointerOverGameObject(0));  // a lifted finger hovers nowhere
  // The tap lands on the same spot, so only the button's own state can keep the count at 1.
  b->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // Well outside the button, which ends at 200; the button is also still switched off here.
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventTriggersForwardByType) {
  auto c = CanvasFixture::MakeCanvas();
  auto icon = CanvasFixture::AddBox(c, "Icon", {0, 0, 100, 100});
  auto trigger = icon->gameObject()->AddComponent<EventTrigger>();
  std::string log;
  trigger->AddEntry(EventTriggerType::PointerEnter, [&](BaseEventData&) { log += "enter "; });
  trigger->AddEntry(EventTriggerType::PointerDown, [&](BaseEventData&) { log += "down "; });
  auto& exit =
      trigger->AddEntry(EventTriggerType::PointerExit, [&](BaseEventData&) { log += "x "; });
  // The returned entry is the one the trigger calls, so clearing its listeners must keep "x " out
  // of the log.
  exit.callback.RemoveAllListeners();  // re-wired, as a legend entry is
  exit.callback.AddListener([&](BaseEventData&) { log += "exit "; });
  Tap({50, 50});
  // The enter precedes the down because a press settles the hover first, and the exit comes from
  // lifting the finger. The up and the click leave no trace, as no entry was added for them.
  EXPECT_EQ(log, "enter down exit ");
}

TEST_F(EventSystemTest, ADragPastTheThresholdCancelsTheClick) {
  struct Case {
    const char* name;
    float move;  // pixels to the right between press and release
    const char* log;
  };
  // The finger lands at x = 110 on a Button spanning 100 to 150. Moving 9 ends at 119, short of
  // the default threshold of 10; moving 10 ends at 120, just enough to drag while still on Button;
  // moving 60 ends at 170, off Button but still on List.
  const Case cases[] = {
      {"below the threshold", 9, "Button:Enter Button:Down Button:Up Button:Click Button:Exit"},
      {"at the threshold", 10,
       "Button:Enter Button:Down List:BeginDrag Button:Up List:Drag List:Drop List:EndDrag "
       "Button:Exit"},
      {"off the button", 60,
       "Button:Enter Button:Down Button:Exit List:BeginDrag Button:Up List:Drag List:Drop "
       "List:EndDrag"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RestartEngine();
    events_ = CanvasFixture::MakeEventSystem();
    auto c = CanvasFixture::MakeCanvas();
    auto list = CanvasFixture::AddBox(c, "List", {0, 0, 400, 400});
    // With the drag handler on the parent, the pressed and the dragged object differ, so starting
    // the drag must send Button its up and cancel the click.
    list->gameObject()->AddComponent<DragProbe>();
    auto button = CanvasFixture::AddBox(list, "Button", {100, 100, 50, 50});
    button->gameObject()->AddComponent<PointerProbe>();
    engine().input().TouchBegin(0, {110, 110});
    // Press, move and release each get a frame of their own, because no drag is looked at in the
    // frame of a press alone.
    StepFrames(1);
    engine().input().TouchMove(0, {110 + k.move, 110});
    StepFrames(1);
    // Lifted where it last was: the release adds no movement, so List:Drag appears once. List lies
    // under the finger and is itself a drop handler, so it receives the drop of its own drag
    // before the end.
    engine().input().TouchEnd(0);
    StepFrames(1);
    // The place of Button:Exit tells the cases apart. Off the button it comes before
    // List:BeginDrag, since the hover is updated before the drag; otherwise it is last, when the
    // finger is lifted. List logs no enter or exit because its probe handles neither.
    EXPECT_EQ(Take(), k.log);
  }
}

}  // namespace
}  // namespace platform::engine
