/*
 * Turns a frame's draw lists into a base::ScreenRecord that a test can search. While recording is
 * on, the render system's frameBuilt event leads to Capture, which feeds the cameras' items and
 * then the overlay's to one RecordBuilder; its Add maps an item to window pixels, works out what
 * shows, and raycasts to see whether a press gets there. The result replaces last_, which AddLayer
 * may then edit until the next frame overwrites it. Drawing order has to be kept throughout, since
 * parents are stored as indices of elements appended earlier. Views stands apart: it reads the
 * live objects and needs no recording.
 */
#include "platform/engine/ui/screen_probe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/utf16.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/view_mapping.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "platform/engine/ui/toggle.h"

namespace platform::engine {
namespace {

constexpr const char* kLayer = "engine";
// Positions beyond this are off any window; keeps the record's numbers finite and small.
constexpr float kFar = 1e6f;

// NaN and the infinities become 0, anything else is held to the range of kFar: 2e6 becomes 1e6.
// std::clamp alone would let NaN through.
float Finite(float v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0f; }

// Bounds of points in target pixels.
struct PixelBounds {
  // The bounds start inside out, so the first point added sets both edges and Rect can tell that
  // nothing was added.
  float x0 = kFar;
  float y0 = kFar;
  float x1 = -kFar;
  float y1 = -kFar;
  void Add(float x, float y) {
    x0 = std::min(x0, Finite(x));
    y0 = std::min(y0, Finite(y));
    x1 = std::max(x1, Finite(x));
    y1 = std::max(y1, Finite(y));
  }
  void Add(const ViewMapping& map, const Vector3& p) { Add(map.ToX(p), map.ToY(p)); }
  base::ScreenRect Rect() const {
    // Untouched bounds (1e6 against -1e6) give the default rectangle. A single point passes and
    // gives a rectangle of zero size at that point.
    if (!(x1 >= x0) || !(y1 >= y0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

base::ScreenRect FromRect(const platform::engine::Rect& r) {
  return {Finite(r.x), Finite(r.y), Finite(r.width), Finite(r.height)};
}

// Climbs from the object to its root, then joins the names from the root down, as in
// "Menu/Play/Label".
std::string PathOf(const GameObject& go) {
  std::vector<const GameObject*> chain;
  for (const GameObject* at = &go; at != nullptr; at = at->parentObject()) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name();
  }
  return path;
}

// Looks at the object's own components and not up the tree, so it tells what kind of control the
// object itself is. A component that is not an active handler does not count.
template <class T>
bool Has(const GameObject& go) {
  for (const auto& c : go.components()) {
    if (ComponentCast<T>(c.get()) != nullptr && ExecuteEvents::IsActiveHandler(*c)) return true;
  }
  return false;
}

// The object a press on `go` goes to, as the event system finds it: the first one up the tree
// that handles a press, else a click, else a drag.
Ref<GameObject> PressTarget(const Ref<GameObject>& go) {
  // The whole way up is searched for one interface before the next is tried, so a press handler on
  // a grandparent wins over a click handler on the object itself.
  if (Ref<GameObject> h = ExecuteEvents::GetEventHandler<IPointerDownHandler>(go)) return h;
  if (Ref<GameObject> h = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go)) return h;
  return ExecuteEvents::GetEventHandler<IDragHandler>(go);
}

// Expects an object that PressTarget returned: the last branch calls it "draggable" without a
// test, as a drag handler is the one thing left that could have made it a target.
base::ScreenControl ControlOf(const GameObject& go) {
  base::ScreenControl control;
  control.id = go.GetInstanceID();
  control.path = PathOf(go);
  // An object that handles presses without a Selectable has no such state to read, so it counts as
  // interactable.
  control.interactable = true;
  const Ref<Selectable> selectable = go.GetComponent<Selectable>();
  if (selectable) {
    control.interactable = selectable->isActiveAndEnabled() && selectable->IsInteractable();
  }
  // The order decides the name: the specific controls come before the plain Selectable, and a
  // scroll view before the bare handlers, or the general kinds would hide them.
  if (Has<Button>(go)) {
    control.kind = "button";
  } else if (Has<Toggle>(go)) {
    control.kind = "toggle";
  } else if (Has<Slider>(go)) {
    control.kind = "slider";
  } else if (Has<InputField>(go)) {
    control.kind = "input";
  } else if (Has<Dropdown>(go)) {
    control.kind = "dropdown";
  } else if (selectable) {
    control.kind = "selectable";
  } else if (Has<ScrollRect>(go)) {
    control.kind = "scroll";
  } else if (Has<IPointerDownHandler>(go) || Has<IPointerClickHandler>(go)) {
    control.kind = "clickable";
  } else {
    control.kind = "draggable";
  }
  return control;
}

// Markup is removed on whole code points, so the text is decoded first and encoded again after.
// DecodeUtf8 moves `pos` on, which is why the loop has no step of its own.
std::string Stripped(const std::string& text, bool richText) {
  if (!richText) return text;
  std::u32string characters;
  for (std::size_t pos = 0; pos < text.size();) characters.push_back(base::DecodeUtf8(text, pos));
  std::string out;
  for (char32_t c : StripRichText(characters)) base::AppendUtf8(out, c);
  return out;
}

std::vector<std::string> LinesOf(const TextLayout& layout) {
  std::vector<std::string> lines;
  lines.reserve(layout.lines.size());
  for (const TextLine& line : layout.lines) {
    std::string& out = lines.emplace_back();
    for (const char32_t c : line.characters) base::AppendUtf8(out, c);
  }
  return lines;
}

// The characters a text shows, markup removed, its lines as its mesh lays them out, and its font
// size in its object's units.
std::string ShownText(const GameObject& go, float& fontSize, std::vector<std::string>& lines) {
  // A Text is preferred to a TMP_Text. With neither, the result is empty and `fontSize` and
  // `lines` stay as the caller set them.
  if (const Ref<Text> t = go.GetComponent<Text>()) {
    fontSize = static_cast<float>(t->shownFontSize());
    lines = LinesOf(t->Layout());
    return Stripped(t->text(), t->supportRichText);
  }
  if (const Ref<TMP_Text> t = go.GetComponent<TMP_Text>()) {
    fontSize = t->fontSize();
    lines = LinesOf(t->Layout());
    return Stripped(t->text(), t->richText);
  }
  return {};
}

// Builds one record from items added in drawing order. tw and th are the target's size in pixels,
// sw and sh the engine's screen size; they differ when the window's drawable is not the size the
// engine lays out for. Capture must set them and `window` before the first Add.
struct RecordBuilder {
  base::ScreenRecord record;
  float tw = 1.0f;
  float th = 1.0f;
  float sw = 1.0f;
  float sh = 1.0f;
  base::ScreenRect window;
  std::unordered_map<int32_t, int32_t> elementOf;  // object id -> its latest element

  void Add(const DrawItem& item, const ViewMapping& map, bool world) {
    GameObject* go = item.source.get();
    // An item with no source object could not be named, and the code below reads the first vertex,
    // so both cases end here without an element.
    if (go == nullptr || item.vertices.empty()) return;
    base::ScreenElement e;
    e.layer = kLayer;
    e.id = go->GetInstanceID();
    e.path = PathOf(*go);
    e.scene = go->scene().name();
    e.world = world;
    // What draws it: the object's graphic or renderer.
    if (item.kind == DrawKind::Canvas) {
      const Ref<Graphic> graphic = go->GetComponent<Graphic>();
      e.kind = graphic ? std::string(graphic->GetTypeName()) : "CanvasRenderer";
    } else {
      const Ref<Renderer> renderer = go->GetComponent<Renderer>();
      e.kind = renderer ? std::string(renderer->GetTypeName()) : "GameObject";
    }
    PixelBounds drawn;
    bool anyAlpha = false;
    for (const DrawVertex& v : item.vertices) {
      drawn.Add(map, v.position);
      anyAlpha = anyAlpha || v.color.a > 0;
    }
    // The first vertex's colour stands for the whole item. Only items without glyphs are tinted by
    // their material; a text keeps its vertex colour.
    const Color32 first = item.vertices.front().color;
    Color32 tint(255, 255, 255, 255);
    if (item.glyphs.empty()) {
      if (const Material* m = item.material.get()) tint = m->color();
    }
    // Multiplies two channels as fractions of 255, rounded to the nearest: 128 by 128 is (16384 +
    // 127) / 255 = 64, and 255 leaves the other value unchanged.
    const auto mul = [](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>((static_cast<uint32_t>(a) * b + 127u) / 255u);
    };
    e.color = {mul(first.r, tint.r), mul(first.g, tint.g), mul(first.b, tint.b),
               mul(first.a, tint.a)};
    // One vertex with some alpha is enough to show, so a gradient whose first vertex is
    // transparent still counts, unless the tint's alpha is 0.
    anyAlpha = anyAlpha && tint.a > 0;

    // Its own rectangle: a UI element's layout rectangle, else what it drew.
    e.rect = drawn.Rect();
    if (item.kind == DrawKind::Canvas) {
      if (const RectTransform* rt = go->rectTransformPointer()) {
        std::array<Vector3, 4> corners;
        rt->GetWorldCorners(corners);
        PixelBounds own;
        for (const Vector3& c : corners) own.Add(map, c);
        e.rect = own.Rect();
      }
    }
    // What shows: inside its masks, its camera's viewport and the window, and not transparent.
    base::ScreenRect shown = drawn.Rect().Intersection(window).Intersection(FromRect(map.viewport));
    // The clip rectangle has no depth, so its corners borrow the first vertex's z before they are
    // mapped. Taking bounds over the four mapped corners also copes with y running up in the
    // engine and down in the window.
    if (item.clipped) {
      const float z = item.vertices.front().position.z;
      const platform::engine::Rect& r = item.clipRect;
      PixelBounds clip;
      for (const Vector3& c : {Vector3{r.xMin(), r.yMin(), z}, Vector3{r.xMax(), r.yMin(), z},
                               Vector3{r.xMin(), r.yMax(), z}, Vector3{r.xMax(), r.yMax(), z}}) {
        clip.Add(map, c);
      }
      shown = shown.Intersection(clip.Rect());
    }
    // An empty rectangle marks the item as not shown; the element is still recorded, and the test
    // for reachability below fails on it.
    if (!anyAlpha) shown = {};
    e.visible = shown;

    if (!item.glyphs.empty()) {
      float fontSize = 0.0f;
      base::ScreenText text;
      text.value = ShownText(*go, fontSize, text.lines);
      // The font's size in pixels: its size in the object's units, as the object's unit maps.
      const Transform* t = go->transformPointer();
      // Maps two points one local unit apart and measures the distance, so scale counts and
      // rotation in the plane does not: size 10 under a scale of 2 gives 20 pixels.
      const Vector3 o = t->TransformPoint({0, 0, 0});
      const Vector3 up = t->TransformPoint({0, 1, 0});
      const float unit = std::hypot(map.ToX(up) - map.ToX(o), map.ToY(up) - map.ToY(o));
      text.fontPixels = Finite(fontSize * unit);
      text.extent = drawn.Rect();
      text.fits = e.rect.Encloses(text.extent, 0.5f);
      e.text = std::move(text);
    }

    // The search starts at the object that drew, so a button's label gets the button as its
    // control. The raycast comes last in the condition and is skipped for controls that are
    // disabled or not shown.
    if (const Ref<GameObject> target = PressTarget(item.source)) {
      e.control = ControlOf(*target);
      e.reachable = e.control->interactable && !e.visible.Empty() &&
                    Reaches(*target, e.visible.CentreX(), e.visible.CentreY());
    }

    // Finds the nearest ancestor that has already drawn; ancestors without an element are passed
    // over.
    for (const GameObject* up = go->parentObject(); up != nullptr; up = up->parentObject()) {
      if (const auto it = elementOf.find(up->GetInstanceID()); it != elementOf.end()) {
        e.parent = it->second;
        break;
      }
    }
    // The size before push_back is the index this element is about to get. An object that draws
    // several items is found by its latest.
    elementOf[e.id] = static_cast<int32_t>(record.elements.size());
    record.elements.push_back(std::move(e));
  }

  // Whether a press at the window pixel goes to `control`.
  bool Reaches(const GameObject& control, float x, float y) const {
    EventSystem* events = EventSystem::current();
    if (events == nullptr) return false;
    PointerEventData data(events);
    // Window pixels run down from the top, screen positions up from the bottom. With both sizes
    // 800 x 600, (200, 170) becomes (200, 430); on a 1600 x 1200 target (400, 340) gives the same
    // point.
    data.position = {x * sw / tw, (th - y) * sh / th};
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    if (hits.empty()) return false;
    // Only the first hit counts, and its press target is compared rather than the hit object:
    // hitting a button's label is a press on the button.
    const Ref<GameObject> target = PressTarget(hits.front().gameObject);
    return target.get() == &control;
  }
};

}  // namespace

ScreenProbe::ScreenProbe() = default;

ScreenProbe& ScreenProbe::Get() { return EngineLocal<ScreenProbe>::Get(); }

void ScreenProbe::StartRecording() {
  // A second call keeps the present subscription.
  if (recording()) return;
  frameBuilt_ = RenderSystem::Get().frameBuilt().Subscribe([this](const FrameView& frame) {
    // The target size is read at each frame, so a new SetTargetSize takes effect with the next
    // one. last_ is set before the event is raised, so a subscriber that calls last() sees the
    // same record.
    last_ = Capture(frame, targetWidth_, targetHeight_);
    if (recorded.HasSubscribers()) recorded.Raise(last_);
  });
}

// Ends the subscription and leaves last_ as it is, so the final record can still be read.
void ScreenProbe::StopRecording() { frameBuilt_.Reset(); }

std::vector<std::string> ScreenProbe::Views() {
  // The set gives the sorted order and drops repeats; std::less<> allows the lookup by string_view
  // without building a string.
  std::set<std::string, std::less<>> views;
  Engine::current().VisitObjects(false, [&views](GameObject& go) {
    for (const auto& component : go.components()) {
      const std::string_view name = component->GetTypeName();
      if (!views.contains(name)) views.emplace(name);
    }
    // A clone's root is named after its prefab's root, "(Clone)" added.
    if (go.name().ends_with("(Clone)")) {
      if (const Ref<Prefab> prefab = Engine::current().PrefabOf(Ref<Object>(&go))) {
        views.insert(prefab->path());
      }
    }
    return false;
  });
  return {views.begin(), views.end()};
}

void ScreenProbe::AddLayer(std::string_view layer, std::vector<base::ScreenElement> elements,
                           const std::function<bool(float x, float y)>& takes) {
  if (!recording()) return;
  // This layer's old elements must go before `base` is taken, or the new parent indices would be
  // too high.
  std::erase_if(last_.elements, [&](const base::ScreenElement& e) { return e.layer == layer; });
  if (takes) {
    // Runs before the new elements are appended, so a layer does not cover itself. It only ever
    // clears `reachable`; the next Capture works it out afresh.
    for (base::ScreenElement& e : last_.elements) {
      if (e.reachable && takes(e.visible.CentreX(), e.visible.CentreY())) e.reachable = false;
    }
  }
  const auto base = static_cast<int32_t>(last_.elements.size());
  for (base::ScreenElement& e : elements) {
    e.layer = std::string(layer);
    // Moves an index among `elements` to one in the whole record: with 4 elements already there,
    // parent 0 becomes 4. A negative parent means none and stays.
    if (e.parent >= 0) e.parent += base;
    last_.elements.push_back(std::move(e));
  }
}

void ScreenProbe::SetTargetSize(int32_t width, int32_t height) {
  // A negative size becomes 0, which Capture reads as the engine's own screen size.
  targetWidth_ = std::max(0, width);
  targetHeight_ = std::max(0, height);
}

base::ScreenRecord ScreenProbe::Capture(const FrameView& frame, int32_t targetWidth,
                                        int32_t targetHeight) {
  RecordBuilder b;
  // Falls back from the frame's size to the Screen's, and to 1 at the least, since Reaches scales
  // by these numbers and divides by the target's.
  b.sw =
      static_cast<float>(std::max(1, frame.screenWidth > 0 ? frame.screenWidth : Screen::width()));
  b.sh = static_cast<float>(
      std::max(1, frame.screenHeight > 0 ? frame.screenHeight : Screen::height()));
  b.tw = targetWidth > 0 ? static_cast<float>(targetWidth) : b.sw;
  b.th = targetHeight > 0 ? static_cast<float>(targetHeight) : b.sh;
  b.window = {0, 0, b.tw, b.th};
  b.record.frame = frame.frame;
  b.record.width = static_cast<int32_t>(b.tw);
  b.record.height = static_cast<int32_t>(b.th);
  b.record.scene = SceneManager::GetActiveScene().name();
  // Cameras come before the overlay, so overlay elements end up later in the record. A camera
  // whose mapping is not drawable adds nothing.
  for (const CameraView& view : frame.cameras) {
    const ViewMapping map = ViewMapping::ForCamera(view, b.tw, b.th, b.sw, b.sh);
    if (!map.drawable) continue;
    for (const DrawItem& item : view.items) b.Add(item, map, true);
  }
  const ViewMapping overlay = ViewMapping::ForOverlay(b.tw, b.th, b.sw, b.sh);
  for (const DrawItem& item : frame.overlay) b.Add(item, overlay, false);
  // The record is a member of a local, which a plain return would copy; the move avoids that.
  return std::move(b.record);
}

}  // namespace platform::engine
