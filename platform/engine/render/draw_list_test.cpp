// The draw lists behind IRenderer, renderers' materials and bounds, meshes, sprites, PNG files,
// colliders' pointer messages, and the state-only particle systems and animators.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/sorting_layer.h"
#include "platform/engine/render/sprite_renderer.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/frame_recorder.h"

namespace platform::engine {
namespace {

// Supplies one-unit sprites to the tests below. Each test sets up its own objects and, where it
// needs frames, steps the engine by hand, so the expected counts and orders depend only on what
// that test creates.
class DrawListTest : public EngineFixture {
 protected:
  // The rect covers the whole texture. At 100 pixels per unit the sprite is 1 by 1 world units
  // around its object's position, so its corners lie 0.5 from the centre.
  Ref<Sprite> Square() {
    auto tex = Texture2D::Create(100, 100);
    return Sprite::Create(tex, Rect(0, 0, 100, 100));
  }
  // Only z differs between the objects made here, so among sprites of equal layer and order the
  // distance to a camera on the z axis decides, and then the instance id.
  Ref<SpriteRenderer> MakeSprite(const char* name, const char* layer, int32_t order, float z) {
    auto go = GameObject::Create(name);
    go->transform()->SetPosition({0, 0, z});
    auto r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Square());
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
  }
};

// Joins the ids in draw order with single spaces, so an order can be compared as one string: items
// 7 and 9 give "7 9", and no items give an empty string.
std::string Names(const std::vector<DrawItem>& items) {
  std::string s;
  for (const DrawItem& i : items) {
    s += (s.empty() ? "" : " ") + std::to_string(i.instanceId);
  }
  return s;
}

// The layer outweighs the order: "back" comes first despite order 50, and "front" last despite -5.
// Within "Default" the order rises from low (1) through the pair at 2 to the ties at 3. Seen from
// z -10, farHigh is 15 away and nearHigh 9, and the farther one is drawn first so the nearer
// covers it. The ties are equal in all three, so the lower instance id goes first.
TEST_F(DrawListTest, ItemsSortByLayerOrderDistanceThenId) {
  auto recorder = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(recorder);
  SortingLayer::Define({"Back", "Default", "Front"});
  auto camGo = GameObject::Create("Cam");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  // Created in an order the sort has to undo.
  auto front = MakeSprite("front", "Front", -5, 0);
  auto nearHigh = MakeSprite("nearHigh", "Default", 2, -1);
  auto farHigh = MakeSprite("farHigh", "Default", 2, 5);
  auto low = MakeSprite("low", "Default", 1, 0);
  auto back = MakeSprite("back", "Back", 50, 0);
  auto tieA = MakeSprite("tieA", "Default", 3, 0);
  auto tieB = MakeSprite("tieB", "Default", 3, 0);
  StepFrames(1);
  ASSERT_EQ(recorder->frames, 1);
  ASSERT_EQ(recorder->last.cameras.size(), 1u);
  const auto id = [](const Ref<SpriteRenderer>& r) { return std::to_string(r->GetInstanceID()); };
  EXPECT_EQ(Names(recorder->last.cameras[0].items), id(back) + " " + id(low) + " " + id(farHigh) +
                                                        " " + id(nearHigh) + " " + id(tieA) + " " +
                                                        id(tieB) + " " + id(front));
  // Disabled renderers and culled layers draw nothing; the default renderer gets no frames.
  tieA->SetEnabled(false);
  // Bit 3 is the only one cleared in the mask below, so this sprite is dropped by its layer while
  // tieA is dropped by being disabled. Seven sprites less these two leave five.
  tieB->gameObject()->SetLayer(3);
  camGo->GetComponent<Camera>()->cullingMask = ~(1 << 3);
  StepFrames(1);
  EXPECT_EQ(recorder->last.cameras[0].items.size(), 5u);
  // Once the recorder is detached, the third step must not reach it, so its count stays at the two
  // frames stepped before.
  Rendering::SetRenderer(nullptr);
  StepFrames(1);
  EXPECT_EQ(recorder->frames, 2);
}

TEST_F(DrawListTest, SpritesLinesAndMeshesBecomeWorldVertices) {
  auto sprite = MakeSprite("s", "Default", 0, 0);
  sprite->transform()->SetPosition({2, 3, 0});
  // The flip swaps the texture coordinates and leaves the corners where they are: vertex 0 is
  // still the lower left corner, at (2 - 0.5, 3 - 0.5), but its u is 1.
  sprite->flipX = true;
  DrawItem item;
  ASSERT_TRUE(sprite->BuildDrawItem(item));
  ASSERT_EQ(item.vertices.size(), 4u);
  EXPECT_EQ(item.vertices[0].position, Vector3(1.5f, 2.5f, 0));  // 100 px at 100 px per unit
  EXPECT_EQ(item.vertices[0].uv, Vector2(1, 0));                 // flipped
  EXPECT_EQ(sprite->bounds().size(), Vector3(1, 1, 0));

  auto line = GameObject::Create("line")->AddComponent<LineRenderer>();
  // Three points make two segments, hence two quads of four vertices. At the start the half width
  // is 2 * 0.5 = 1 and the line runs along x, so vertex 0 lies one unit below the first point. The
  // box grows by the widest width in total, which is 1 on each side, in z as well.
  line->SetPositions({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  line->startWidth = 2;
  line->endWidth = 0;
  DrawItem lineItem;
  ASSERT_TRUE(line->BuildDrawItem(lineItem));
  EXPECT_EQ(lineItem.vertices.size(), 8u);  // a quad per segment
  EXPECT_EQ(lineItem.vertices[0].position, Vector3(0, -1, 0));
  EXPECT_EQ(line->bounds().min(), Vector3(-1, -1, -1));
  // Three points allow the indices 0 to 2, so this write is refused with a logged error and
  // changes no point.
  line->SetPosition(7, {});
  EXPECT_TRUE(logs().Contains(LogType::Error, "out of bounds"));

  auto mesh = Mesh::Create("tri");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  mesh->RecalculateBounds();
  auto go = GameObject::Create("m");
  go->transform()->SetPosition({10, 0, 0});
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  auto mr = go->AddComponent<MeshRenderer>();
  // The triangle's own box has its centre at (0.5, 0.5, 0). The renderer reports it in world
  // space, moved by the object's x of 10, and the vertices below are moved the same way.
  EXPECT_EQ(mr->bounds().center, Vector3(10.5f, 0.5f, 0));
  DrawItem meshItem;
  ASSERT_TRUE(mr->BuildDrawItem(meshItem));
  EXPECT_EQ(meshItem.vertices[1].position, Vector3(11, 0, 0));
}

// A mesh's world vertices are kept between frames: every change of what they come from (the
// object's place, its parent's, the mesh's data, another mesh) shows in the next item.
TEST_F(DrawListTest, AMeshItemFollowsEveryChangeOfItsMeshAndPlace) {
  auto parent = GameObject::Create("parent");
  auto go = GameObject::Create("m");
  go->transform()->SetParent(parent->transform(), false);
  auto mesh = Mesh::Create("tri");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  auto filter = go->AddComponent<MeshFilter>();
  filter->SetSharedMesh(mesh);
  auto renderer = go->AddComponent<MeshRenderer>();
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases run in this order on the same objects and are not undone, so each one builds on
  // those before it: the new vertices, for example, are placed by an object already moved, rotated
  // and scaled under a moved and scaled parent. The mesh swap has to stay last, because the cases
  // that edit the first mesh would no longer show once the filter holds another.
  const Case cases[] = {
      {"unchanged", [] {}},
      {"moved",
       [&] {
         go->transform()->SetLocalPosition({3, 0, 0});
       }},
      {"parent moved",
       [&] {
         parent->transform()->SetPosition({0, 5, 0});
       }},
      {"rotated",
       [&] {
         go->transform()->SetLocalEulerAngles({0, 0, 90});
       }},
      {"scaled",
       [&] {
         go->transform()->SetLocalScale({2, 2, 1});
       }},
      {"parent scaled",
       [&] {
         parent->transform()->SetLocalScale({1, 3, 1});
       }},
      {"vertices",
       [&] {
         mesh->SetVertices({{1, 1, 0}, {2, 1, 0}, {1, 2, 0}});
       }},
      {"colours",
       [&] {
         // One colour for each of the three vertices; a list of another length would be refused,
         // as MeshesRefuseBadData shows.
         mesh->SetColors({Color::red(), Color::green(), Color::blue()});
       }},
      {"triangles",
       [&] {
         // The same three corners in reverse order, so only the index list changes and the
         // vertices stay equal.
         mesh->SetTriangles({2, 1, 0});
       }},
      {"another mesh",
       [&] {
         auto other = Mesh::Create("quad");
         other->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         other->SetTriangles({0, 1, 2, 0, 2, 3});
         filter->SetSharedMesh(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawItem before;
    // Building once before the change makes the renderer hold vertices from the old state. Without
    // this the second build could pass simply because nothing had been kept yet.
    ASSERT_TRUE(renderer->BuildDrawItem(before));
    c.change();
    DrawItem item;
    ASSERT_TRUE(renderer->BuildDrawItem(item));
    // The mesh is read back from the filter, not taken from the local variable, so that the last
    // case is compared with the quad and its four vertices.
    const Mesh& now = *filter->sharedMesh();
    ASSERT_EQ(item.vertices.size(), now.vertices().size());
    for (std::size_t i = 0; i < item.vertices.size(); ++i) {
      EXPECT_EQ(item.vertices[i].position, go->transform()->TransformPoint(now.vertices()[i]));
      // A mesh without colours draws white, which also covers the last case, where the new mesh
      // has none. Red and green channels are enough to compare: red, green, blue and white each
      // give a different pair.
      const Color32 colour =
          now.colors().empty() ? Color32(255, 255, 255, 255) : Color32(now.colors()[i]);
      EXPECT_EQ(item.vertices[i].color.r, colour.r);
      EXPECT_EQ(item.vertices[i].color.g, colour.g);
    }
    EXPECT_EQ(item.indices, now.triangles());
  }
}

TEST_F(DrawListTest, MeshesRefuseBadData) {
  auto m = Mesh::Create("m");
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  struct Case {
    const char* name;
    std::vector<int32_t> triangles;
    bool accepted;
  };
  const Case cases[] = {
      {"valid", {0, 1, 2}, true},
      {"an index past the vertices", {0, 1, 3}, false},
      {"a negative index", {0, -1, 2}, false},
      {"not a multiple of three", {0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty list makes the comparison below mean "accepted", since none of the
    // cases is empty. The log is cleared after this call, so the error count belongs to the tested
    // call alone.
    m->SetTriangles({});
    logs().Clear();
    m->SetTriangles(c.triangles);
    EXPECT_EQ(m->triangles() == c.triangles, c.accepted);
    // A refusal is reported exactly once, however many indices are wrong, and an accepted list
    // logs no error.
    EXPECT_EQ(logs().Count(LogType::Error), c.accepted ? 0u : 1u);
  }
  m->SetTriangles({0, 1, 2});
  // Shrinking to one vertex would leave the indices 1 and 2 pointing past the end, so the whole
  // call is refused and the three old vertices stay.
  m->SetVertices({{0, 0, 0}});  // the triangles still use three
  EXPECT_EQ(m->vertexCount(), 3);
  m->SetColors({Color::red()});  // one colour for three vertices
  EXPECT_TRUE(m->colors().empty());
  // Three-component coordinates are stored as four, with w filled in as 0.
  m->SetUVs(2, std::vector<Vector3>{{1, 2, 3}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(m->GetUVs(2)[0], Vector4(1, 2, 3, 0));
  // A 16-bit index reaches 65536 vertices at most, fewer than these 70000. The refused call leaves
  // nothing behind, so after the wider format is chosen the vertices have to be set again.
  std::vector<Vector3> many(70000);
  auto big = Mesh::Create("big");
  big->SetVertices(many);  // 16-bit indices cannot reach them
  EXPECT_EQ(big->vertexCount(), 0);
  big->SetIndexFormat(IndexFormat::UInt32);
  big->SetVertices(many);
  EXPECT_EQ(big->vertexCount(), 70000);
  // All the vertices lie at the origin, so a size of 5 can only come from the box set here.
  big->SetBounds(Bounds({0, 0, 0}, {5, 5, 5}));
  EXPECT_EQ(big->bounds().size(), Vector3(5, 5, 5));
}

// A builder that swaps its lists in gets the mesh's old ones back, to fill at its next build; a
// refused swap leaves both sides as they were, and Clear keeps the room of what it hands back.
TEST_F(DrawListTest, SwappedListsTradePlacesUnlessRefused) {
  auto m = Mesh::Create("m");
  std::vector<Vector3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  std::vector<Color> colours(3, Color::red());
  std::vector<int32_t> triangles = {0, 1, 2};
  ASSERT_TRUE(m->SwapVertices(vertices));
  ASSERT_TRUE(m->SwapColors(colours));
  ASSERT_TRUE(m->SwapTriangles(triangles, 0));
  // The new mesh had empty lists, so empty lists are what the caller gets back for its full ones.
  EXPECT_TRUE(vertices.empty() && colours.empty() && triangles.empty());
  EXPECT_EQ(m->vertexCount(), 3);
  EXPECT_EQ(m->GetTriangles(0), (std::vector<int32_t>{0, 1, 2}));

  struct Case {
    const char* name;
    std::vector<int32_t> triangles;
  };
  for (const Case& c : {Case{"an index past the vertices", {0, 1, 3}},
                        Case{"a negative index", {2, -1, 0}}, Case{"not whole", {0, 1}}}) {
    SCOPED_TRACE(c.name);
    // The swap may change its argument, so it gets a copy and the case itself stays as the
    // reference for "left as it was".
    std::vector<int32_t> refused = c.triangles;
    logs().Clear();
    EXPECT_FALSE(m->SwapTriangles(refused, 0));
    EXPECT_EQ(refused, c.triangles);
    EXPECT_EQ(m->GetTriangles(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(logs().Count(LogType::Error), 1u);
  }
  // One colour cannot cover three vertices. The caller keeps its list of one, and the mesh keeps
  // the three colours it had.
  std::vector<Color> one(1, Color::blue());
  EXPECT_FALSE(m->SwapColors(one));
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(m->colors().size(), 3u);
  std::vector<Vector3> fewer = {{0, 0, 0}};  // the triangles still use three
  EXPECT_FALSE(m->SwapVertices(fewer));
  EXPECT_EQ(fewer.size(), 1u);
  EXPECT_EQ(m->vertexCount(), 3);

  // The next build: cleared first, its lists go in and the cleared ones, with their room, come
  // back.
  const uint64_t version = m->version();
  m->Clear();
  std::vector<Vector3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<int32_t> quadTriangles = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(m->SwapVertices(quad));
  ASSERT_TRUE(m->SwapTriangles(quadTriangles, 0));
  EXPECT_TRUE(quad.empty());
  // The 3 is the length of the lists from the first build. Clear emptied them without giving up
  // their storage, so what returns is empty but can take three elements without allocating.
  EXPECT_GE(quad.capacity(), 3u);
  EXPECT_TRUE(quadTriangles.empty());
  EXPECT_GE(quadTriangles.capacity(), 3u);
  EXPECT_EQ(m->vertexCount(), 4);
  // The rebuild gave no colours, and Clear dropped those of the first build, so none are left over
  // for the quad.
  EXPECT_TRUE(m->colors().empty());
  EXPECT_GT(m->version(), version);
}

TEST_F(DrawListTest, MaterialIsCopiedOnFirstAccessAndPropertyIdsAreShared) {
  const int32_t glow = Shader::PropertyToID("_GlowColor");
  EXPECT_EQ(Shader::PropertyToID("_GlowColor"), glow);
  auto shared = Material::Create(Shader::Find("Sprites/Default"));
  auto a = MakeSprite("a", "Default", 0, 0);
  auto b = MakeSprite("b", "Default", 0, 0);
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first call to material() makes the copy and installs it as this renderer's shared
  // material, so the colour goes to the copy. The source and the other renderer, which still uses
  // it, do not see the change.
  a->material()->SetColor(glow, Color::red());
  EXPECT_EQ(a->material().get(), a->material().get());  // one copy
  EXPECT_NE(a->sharedMaterial().get(), shared.get());
  EXPECT_EQ(b->sharedMaterial().get(), shared.get());
  EXPECT_EQ(shared->GetColor(glow), Color::white());  // untouched
  MaterialPropertyBlock block;
  // The value is set by name and read back by id through a second block, which shows that both
  // ways lead to the same property and that the renderer hands out what it was given.
  block.SetFloat("_Phase", 0.5f);
  b->SetPropertyBlock(block);
  MaterialPropertyBlock read;
  b->GetPropertyBlock(read);
  EXPECT_FLOAT_EQ(read.GetFloat(Shader::PropertyToID("_Phase")), 0.5f);
  // Holding this Ref does not keep the material alive: after the object is destroyed and a frame
  // has run, it tests false.
  const Ref<Material> copy = a->material();
  Object::Destroy(a->gameObject());
  StepFrames(1);
  EXPECT_FALSE(copy);  // the renderer's copy goes with it
  // The name table is a process-wide static, so a new engine continues with the same numbers, and
  // ids that game code keeps in statics stay valid.
  RestartEngine();
  EXPECT_EQ(Shader::PropertyToID("_GlowColor"), glow);  // ids outlive the engine
}

TEST_F(DrawListTest, APngThatEncodeToPngWroteDecodesBackWithLibpng) {
  auto t = Texture2D::Create(3, 2);
  // Texture rows count from the bottom, PNG rows from the top. Pixels in different rows and
  // columns, with unequal channels and alphas, would reveal a flipped row order or swapped
  // channels.
  t->SetPixel(0, 0, Color32(255, 0, 0, 255));  // bottom-left
  t->SetPixel(2, 1, Color32(0, 0, 255, 128));  // top-right
  t->SetPixel(1, 1, Color32(10, 20, 30, 40));
  const std::vector<uint8_t> file = t->EncodeToPNG();
  ASSERT_FALSE(file.empty());

  // Decoding with libpng directly keeps the check independent of LoadImage, which could share a
  // mistake with the encoder. The struct must be zeroed and carry the version before the read
  // begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  // The format has to be chosen after the header is read and before the buffer is sized, because
  // PNG_IMAGE_SIZE works it out from the format: 3 * 2 pixels of 4 bytes make 24.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // A PNG's first row is the top one.
  const auto px = [&](int x, int yFromTop) {
    // Rows are 3 pixels wide without padding and each pixel has 4 bytes: px(0, 1) starts at byte
    // (1 * 3 + 0) * 4 = 12.
    const uint8_t* p = &rgba[(static_cast<std::size_t>(yFromTop) * 3 + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(px(0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(px(2, 0), Color32(0, 0, 255, 128));
  EXPECT_EQ(px(1, 0), Color32(10, 20, 30, 40));

  // Starting at 1 by 1 shows that LoadImage takes its size from the file.
  auto back = Texture2D::Create(1, 1);
  ASSERT_TRUE(back->LoadImage(file));
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
  // The first 40 bytes hold the signature and the whole header chunk (8 + 25 = 33) but break off
  // inside the next chunk. The size is thus readable while the pixels are not, and the texture
  // must still keep its old content.
  EXPECT_FALSE(back->LoadImage(std::vector<uint8_t>(file.begin(), file.begin() + 40)));
  EXPECT_TRUE(logs().Contains(LogType::Error, "LoadImage"));
  EXPECT_EQ(back->width(), 3);  // unchanged by the failure
}

TEST_F(DrawListTest, SpritesLoadFromPngResources) {
  auto t = Texture2D::Create(8, 4);
  const auto file = t->EncodeToPNG();
  WriteData("Icons/coin.png", std::string(file.begin(), file.end()));
  WriteData("Icons/broken.png", "not a png");
  const Ref<Sprite> s = Resources::Load<Sprite>("Icons/coin");
  ASSERT_TRUE(s);
  // The sprite covers the whole picture, measured in pixels and not in world units. Its name is
  // the last part of the path, without folder or extension.
  EXPECT_EQ(s->rect().size(), Vector2(8, 4));
  EXPECT_EQ(s->name(), "coin");
  // A second load gives the same object, so callers share one sprite per path.
  EXPECT_EQ(Resources::Load<Sprite>("Icons/coin").get(), s.get());
  // Data that is not a PNG, a path that climbs out with "..", and a name with no file all end in a
  // null Ref, not in an exception.
  EXPECT_FALSE(Resources::Load<Sprite>("Icons/broken"));
  EXPECT_FALSE(Resources::Load<Sprite>("../outside"));
  EXPECT_FALSE(Resources::Load<Sprite>("Icons/missing"));
}

// Held through EngineLocal, so the component's handlers and the test body reach the same log
// without a pointer passed between them.
struct MouseLog {
  std::string lines;
};

class Clickable : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Clickable);

 protected:
  // Each entry ends in a space, including the last, which is why the expected string does too.
  void Note(const char* what) { EngineLocal<MouseLog>::Get().lines += name() + ":" + what + " "; }
  void OnMouseEnter() override { Note("Enter"); }
  void OnMouseExit() override { Note("Exit"); }
  void OnMouseDown() override { Note("Down"); }
  void OnMouseUp() override { Note("Up"); }
  void OnMouseUpAsButton() override { Note("Click"); }
};

TEST_F(DrawListTest, CollidersGetPointerMessagesThroughTheMainCamera) {
  auto camGo = GameObject::Create("Cam");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  auto node = GameObject::Create("Node");
  node->AddComponent<CircleCollider2D>()->radius = 1;
  node->AddComponent<Clickable>();
  // The first tap falls inside the circle of radius 1 and gives Enter, Down, Up and Click in that
  // order. The second lands in a screen corner, away from the collider, so it adds nothing but the
  // Exit.
  Tap({1024, 768});  // the centre of the screen: world (0, 0)
  Tap({0, 0});
  EXPECT_EQ(EngineLocal<MouseLog>::Get().lines,
            "Node:Enter Node:Down Node:Up Node:Click Node:Exit ");
  // The point (0.5, 0.5) is about 0.71 from the centre and (0.8, 0.8) about 1.13. The second still
  // lies within the square around the circle, so a test against the box alone would fail here.
  EXPECT_TRUE(Physics2D::OverlapPoint({0.5f, 0.5f}));
  EXPECT_FALSE(Physics2D::OverlapPoint({0.8f, 0.8f}));  // outside the circle
}

// Renderers leave and rejoin the list in any order, across the closing of its holes; the list
// holds the enabled ones in instance-id order, and the draw list draws exactly those.
TEST_F(DrawListTest, TheRenderListKeepsTheEnabledRenderersInInstanceIdOrder) {
  auto camGo = GameObject::Create("Cam");
  camGo->transform()->SetPosition({0, 0, -10});
  auto cam = camGo->AddComponent<Camera>();
  std::vector<Ref<SpriteRenderer>> sprites;
  // All ten share layer, order and position, so the draw order falls through to the instance id.
  // That lets the check below expect one order for both the render list and the camera's items.
  for (int i = 0; i < 10; ++i) sprites.push_back(MakeSprite("s", "Default", 0, 0));
  // Takes indices into sprites, in the order expected, and compares both the list itself and what
  // a camera view built from it draws.
  const auto check = [&](const std::vector<int>& enabled, const char* when) {
    SCOPED_TRACE(when);
    std::vector<Renderer*> expected;
    for (const int i : enabled) expected.push_back(sprites[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(RenderSystem::Get().renderers(), expected);
    std::string ids;
    for (Renderer* r : expected)
      ids += (ids.empty() ? "" : " ") + std::to_string(r->GetInstanceID());
    EXPECT_EQ(Names(RenderSystem::Get().BuildCameraView(*cam).items), ids);
  };
  check({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "all enabled");
  sprites[0]->SetEnabled(false);
  sprites[9]->SetEnabled(false);
  sprites[4]->gameObject()->SetActive(false);
  // The repeated call must not take the renderer out twice. Likewise, enabling it below when it is
  // already enabled must not add it a second time.
  sprites[4]->gameObject()->SetActive(false);
  check({1, 2, 3, 5, 6, 7, 8}, "three disabled");
  sprites[4]->gameObject()->SetActive(true);
  sprites[4]->SetEnabled(true);
  check({1, 2, 3, 4, 5, 6, 7, 8}, "one back in its place");
  // Enough holes for the list to close them; the entries that moved are still found.
  for (const int i : {1, 3, 5, 7, 8}) sprites[static_cast<std::size_t>(i)]->SetEnabled(false);
  check({2, 4, 6}, "the holes closed");
  // Enabled as 0, 7, 3 but expected as 0, 3, 7 among the others: the place in the list follows the
  // id, not the time of joining.
  sprites[0]->SetEnabled(true);
  sprites[7]->SetEnabled(true);
  sprites[3]->SetEnabled(true);
  check({0, 2, 3, 4, 6, 7}, "enabled again in another order");
  sprites[2]->SetEnabled(false);
  sprites[7]->SetEnabled(false);
  Object::Destroy(sprites[6]->gameObject());
  StepFrames();
  // Drops the Ref to the destroyed sprite. Later elements move down by one, but the indices 0, 3
  // and 4 checked next lie before the gap.
  sprites.erase(sprites.begin() + 6);
  check({0, 3, 4}, "disabled after moving, and destroyed");
}

TEST_F(DrawListTest, ParticleSystemsAndAnimatorsAreState) {
  auto ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());  // plays on awake
  ps->main.loop = false;
  ps->main.duration = 1;
  ps->main.startLifetime = 0.5f;
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  // Emission lasts 1 second and a particle lives 0.5, so after 1.5 seconds nothing is left to
  // play. The 1.6 leaves a little room above that, and with loop off the system stops by itself.
  StepSeconds(1.6);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  // Clearing takes effect at once, so the count is zero without another frame.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);

  // FNV-1a, 32 bits, over the UTF-8 bytes.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(2166136261u));
  // One round of the hash: the offset basis is XORed with the byte 0x61, then multiplied by the
  // FNV prime modulo 2^32. The top bit of the result is set, so as an int32_t it is negative,
  // -468965076.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int32_t>(0xE40C292Cu));
  auto anim = GameObject::Create("Finger")->AddComponent<Animator>();
  anim->SetTrigger("Tap");
  // Set by name and read by hash: both lead to the same parameter.
  EXPECT_TRUE(anim->IsTriggerSet(Animator::StringToHash("Tap")));
  anim->ResetTrigger("Tap");
  EXPECT_FALSE(anim->IsTriggerSet("Tap"));
  anim->Play("Idle");
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  anim->SetFloat("Speed", 2);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 2);
}

}  // namespace
}  // namespace platform::engine
