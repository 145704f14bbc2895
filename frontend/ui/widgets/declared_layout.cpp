/*
 * Turns a declared tree of nodes into engine objects with layout components. The static factories
 * make nodes and the chained modifiers store values in them; no object exists until Build or
 * BuildChild runs. Both go through BuildNode, which creates the node's object, recurses into the
 * children and ends with AddLayoutElement. Build then places the root and forces a layout pass,
 * while BuildChild leaves position and size to the container's layout group. Both are const, so
 * one declaration can be built more than once.
 */
#include "frontend/ui/widgets/declared_layout.h"

#include <utility>

#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/page_slot.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using platform::engine::ContentSizeFitter;
using platform::engine::GameObject;
using platform::engine::HorizontalLayoutGroup;
using platform::engine::HorizontalOrVerticalLayoutGroup;
using platform::engine::Image;
using platform::engine::LayoutElement;
using platform::engine::RectOffset;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::VerticalLayoutGroup;

namespace {

// A button's room around its label when the declaration gives none.
constexpr RectOffset kButtonPadding{24, 24, 12, 12};

// Columns, rows, slots and buttons share this setup, so a change here reaches all four kinds. It
// takes the common base class, which lets one function serve vertical and horizontal groups.
void SetUpGroup(HorizontalOrVerticalLayoutGroup& group, const RectOffset& padding, float spacing,
                platform::engine::TextAnchor align) {
  group.padding = padding;
  group.spacing = spacing;
  group.childAlignment = align;
  // With control on, the group sizes its children from their layout values; without it they would
  // keep their own rectangles and not follow their texts.
  group.childControlWidth = true;
  group.childControlHeight = true;
  // Each child keeps its preferred size unless it asks for a flexible share: a container that
  // forced its children to expand would itself ask for room and grow inside its own parent.
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = false;
}

Ref<platform::engine::Text> MakeText(const Ref<GameObject>& go, const std::string& key,
                                     int32_t fontSize, platform::engine::TextAnchor align,
                                     bool wrap, const platform::engine::Color& colour) {
  const Ref<platform::engine::Text> text = go->AddComponent<platform::engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(align);
  // Texts take no pointer hits, so a press on a button's label lands on the button's face.
  text->raycastTarget = false;
  text->SetColor(colour);
  text->horizontalOverflow = wrap ? platform::engine::HorizontalWrapMode::Wrap
                                  : platform::engine::HorizontalWrapMode::Overflow;
  // Without a key no KeyedText is attached, which leaves the text to whatever code sets it later.
  if (!key.empty()) KeyedText::Attach(text, key);
  return text;
}

}  // namespace

// A child list written in braces reaches the vector by copying, because initializer_list elements
// are const, so a node and its callbacks have to stay copyable.
DeclaredLayout DeclaredLayout::Column(std::string name, std::vector<DeclaredLayout> children) {
  DeclaredLayout node(Kind::Column, std::move(name));
  node.children_ = std::move(children);
  // A starting value: an Align later in the chain replaces it.
  node.align_ = platform::engine::TextAnchor::UpperCenter;
  return node;
}

DeclaredLayout DeclaredLayout::Row(std::string name, std::vector<DeclaredLayout> children) {
  DeclaredLayout node(Kind::Row, std::move(name));
  node.children_ = std::move(children);
  node.align_ = platform::engine::TextAnchor::MiddleLeft;
  return node;
}

DeclaredLayout DeclaredLayout::Text(std::string name, std::string key, int32_t fontSize) {
  DeclaredLayout node(Kind::Text, std::move(name));
  node.key_ = std::move(key);
  node.fontSize_ = fontSize;
  return node;
}

DeclaredLayout DeclaredLayout::Button(std::string name, std::string key, int32_t fontSize,
                                      std::function<void()> onClick) {
  DeclaredLayout node(Kind::Button, std::move(name));
  node.key_ = std::move(key);
  node.fontSize_ = fontSize;
  node.onClick_ = std::move(onClick);
  // Padding replaces this default as a whole; it does not add to it.
  node.padding_ = kButtonPadding;
  return node;
}

// The id becomes both the object's name and the PageSlot id, so a path that looks up a row in the
// slot contains it too.
DeclaredLayout DeclaredLayout::Slot(std::string id) {
  DeclaredLayout node(Kind::Slot, std::move(id));
  node.align_ = platform::engine::TextAnchor::UpperCenter;
  return node;
}

DeclaredLayout DeclaredLayout::Space(float flexible) {
  DeclaredLayout node(Kind::Space, "Space");
  // The weight goes on both axes, because the node does not know whether its container will be a
  // row or a column.
  node.flexible_ = {flexible, flexible};
  return node;
}

DeclaredLayout DeclaredLayout::Custom(std::string name, Builder build) {
  DeclaredLayout node(Kind::Custom, std::move(name));
  node.build_ = std::move(build);
  return node;
}

// The modifiers are rvalue-qualified and hand back the same node, so they chain on a temporary. A
// reference kept after that temporary is gone would dangle; move or copy the node out instead, as
// a function returning it by value does.
DeclaredLayout&& DeclaredLayout::Padding(RectOffset padding) && {
  padding_ = padding;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Spacing(float spacing) && {
  spacing_ = spacing;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::MinSize(Vector2 size) && {
  minSize_ = size;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::PreferredSize(Vector2 size) && {
  preferredSize_ = size;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Flexible(Vector2 weights) && {
  flexible_ = weights;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Align(platform::engine::TextAnchor anchor) && {
  align_ = anchor;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Background(platform::engine::Color colour) && {
  // The flag marks the colour as declared, so that any colour value can be chosen without clashing
  // with a "none" value.
  hasBackground_ = true;
  background_ = colour;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::TextColour(platform::engine::Color colour) && {
  hasTextColour_ = true;
  textColour_ = colour;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Wrap() && {
  wrap_ = true;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Stretched() && {
  // Build alone reads the placement, so it has no effect on a nested child or on a node made with
  // BuildChild. Of Stretched and Placed, the last one called wins.
  placement_ = Placement::Stretch;
  return std::move(*this);
}
DeclaredLayout&& DeclaredLayout::Placed(Vector2 position, Vector2 size) && {
  placement_ = Placement::Fixed;
  position_ = position;
  size_ = size;
  return std::move(*this);
}

void DeclaredLayout::AddLayoutElement(GameObject& go) const {
  // Negative means unset on that axis, while zero counts as a value: Flexible({0, 0}) does add an
  // element.
  const bool any = minSize_.x >= 0 || minSize_.y >= 0 || preferredSize_.x >= 0 ||
                   preferredSize_.y >= 0 || flexible_.x >= 0 || flexible_.y >= 0;
  if (!any) return;
  const Ref<LayoutElement> element = go.AddComponent<LayoutElement>();
  // Once one value is set, all six are written, the unset ones as -1. PreferredSize({300, -1})
  // gives a width of 300 and leaves the height to the text's own measure.
  element->SetMinWidth(minSize_.x);
  element->SetMinHeight(minSize_.y);
  element->SetPreferredWidth(preferredSize_.x);
  element->SetPreferredHeight(preferredSize_.y);
  element->SetFlexibleWidth(flexible_.x);
  element->SetFlexibleHeight(flexible_.y);
}

Ref<GameObject> DeclaredLayout::BuildNode(const Ref<GameObject>& parent) const {
  const Ref<GameObject> go = prefab_parts::UiObject(name_, parent);
  const platform::engine::Color ink = hasTextColour_ ? textColour_ : UiTheme::kText;
  switch (kind_) {
    case Kind::Column:
    case Kind::Row: {
      if (hasBackground_) go->AddComponent<Image>()->SetColor(background_);
      const bool column = kind_ == Kind::Column;
      if (column) {
        SetUpGroup(*go->AddComponent<VerticalLayoutGroup>(), padding_, spacing_, align_);
      } else {
        SetUpGroup(*go->AddComponent<HorizontalLayoutGroup>(), padding_, spacing_, align_);
      }
      // Children are created in declaration order, which makes them siblings in the order the
      // group lays them out.
      for (const DeclaredLayout& child : children_) child.BuildNode(go);
      break;
    }
    case Kind::Text:
      MakeText(go, key_, fontSize_, align_, wrap_, ink);
      break;
    case Kind::Button: {
      // The image exists even without a declared background, since the button needs it as its
      // target graphic.
      const Ref<Image> face = go->AddComponent<Image>();
      face->SetColor(hasBackground_ ? background_ : UiTheme::kButton);
      const Ref<platform::engine::Button> button = go->AddComponent<platform::engine::Button>();
      button->targetGraphic = face;
      // Calling an empty std::function throws, so an empty one is not registered.
      if (onClick_) button->onClick.AddListener(onClick_);
      // The label sets the button's size: a longer translation makes a wider button.
      const Ref<HorizontalLayoutGroup> group = go->AddComponent<HorizontalLayoutGroup>();
      // The label is the group's one child, so spacing is 0, and its centring is fixed: Align and
      // Spacing do not affect a button.
      SetUpGroup(*group, padding_, 0.0f, platform::engine::TextAnchor::MiddleCenter);
      MakeText(prefab_parts::UiObject("Label", go), key_, fontSize_,
               platform::engine::TextAnchor::MiddleCenter, wrap_, ink);
      break;
    }
    case Kind::Slot: {
      SetUpGroup(*go->AddComponent<VerticalLayoutGroup>(), padding_, spacing_, align_);
      go->AddComponent<PageSlot>()->id = name_;
      // Hidden while empty, so that it takes neither room nor spacing (PageSlot::Fill shows it).
      go->SetActive(false);
      break;
    }
    case Kind::Space:
      // Nothing to add here; the flexible weight arrives through AddLayoutElement below.
      break;
    case Kind::Custom:
      // The builder gets an object that is already under its parent but not yet laid out, so it
      // cannot rely on the final size.
      if (build_) build_(go);
      break;
  }
  // Runs for every kind, also for a slot that was just hidden, so its declared sizes are in place
  // when it is shown.
  AddLayoutElement(*go);
  return go;
}

// Applies no placement, adds no size fitter and forces no layout pass: the container's group
// decides the rectangle, and the caller sees to the layout.
Ref<GameObject> DeclaredLayout::BuildChild(const Ref<GameObject>& container) const {
  return BuildNode(container);
}

Ref<GameObject> DeclaredLayout::Build(const Ref<GameObject>& parent) const {
  const Ref<GameObject> root = BuildNode(parent);
  RectTransform& rt = *root->EnsureRectTransform();
  switch (placement_) {
    case Placement::Stretch:
      prefab_parts::Stretch(rt);
      break;
    case Placement::Fixed:
      // With both anchors on the parent's middle, the size delta is the size itself: Placed({0,
      // 0}, {800, 80}) reaches 400 to either side of the middle and 40 above and below.
      rt.SetAnchorMin({0.5f, 0.5f});
      rt.SetAnchorMax({0.5f, 0.5f});
      rt.SetPivot({0.5f, 0.5f});
      rt.SetSizeDelta(size_);
      rt.SetAnchoredPosition(position_);
      break;
    case Placement::Fit: {
      rt.SetAnchorMin({0.5f, 0.5f});
      rt.SetAnchorMax({0.5f, 0.5f});
      rt.SetPivot({0.5f, 0.5f});
      rt.SetAnchoredPosition({0.0f, 0.0f});
      // The fitter takes the root's size from its layout group's preferred size. The other
      // placements go without one, because it would override the rectangle they set.
      const Ref<ContentSizeFitter> fit = root->AddComponent<ContentSizeFitter>();
      fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
      fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
      break;
    }
  }
  // Comes last, since the pass needs the finished tree and the root's final anchors and size.
  platform::engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
      Ref<RectTransform>(root->EnsureRectTransform()));
  return root;
}

}  // namespace frontend
