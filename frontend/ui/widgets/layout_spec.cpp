/*
 * Turns a declared tree of layout nodes into engine objects. The factory functions make a node of
 * one kind, the chained setters adjust it, and no object is created until Build or BuildChild
 * runs. Both go through BuildNode, which makes the object, adds the components of its kind,
 * recurses into the children and finally adds the size wishes. Build then also places the root in
 * its parent and forces a layout pass. Building does not change the declaration.
 */
#include "frontend/ui/widgets/layout_spec.h"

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

void SetUpGroup(HorizontalOrVerticalLayoutGroup& group, const RectOffset& padding, float spacing,
                platform::engine::TextAnchor align) {
  group.padding = padding;
  group.spacing = spacing;
  group.childAlignment = align;
  // The group sets the children's sizes, which is how the minimum, preferred and flexible values
  // from AddLayoutElement take effect.
  group.childControlWidth = true;
  group.childControlHeight = true;
  // Each child keeps its preferred size unless it asks for a flexible share: a container that
  // forced its children to expand would itself ask for room and grow inside its own parent.
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = false;
}

// The label starts as a bare text component, and a key adds a KeyedText that fills it. With an
// empty key the text stays unset and nothing follows the language.
Ref<platform::engine::Text> MakeText(const Ref<GameObject>& go, const std::string& key,
                                     int32_t fontSize, platform::engine::TextAnchor align,
                                     bool wrap, const platform::engine::Color& colour) {
  const Ref<platform::engine::Text> text = go->AddComponent<platform::engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(align);
  // Pointer hits pass through the label, so a press on a button's caption reaches the face image
  // behind it.
  text->raycastTarget = false;
  text->SetColor(colour);
  text->horizontalOverflow = wrap ? platform::engine::HorizontalWrapMode::Wrap
                                  : platform::engine::HorizontalWrapMode::Overflow;
  if (!key.empty()) {
    // Attached while hidden, so that it shows its key's text (and starts following the
    // language) when it is enabled with its fields set.
    const bool shown = go->activeSelf();
    go->SetActive(false);
    KeyedText::Attach(text, key);
    go->SetActive(shown);
  }
  return text;
}

}  // namespace

LayoutSpec LayoutSpec::Column(std::string name, std::vector<LayoutSpec> children) {
  LayoutSpec spec(Kind::Column, std::move(name));
  spec.children_ = std::move(children);
  spec.align_ = platform::engine::TextAnchor::UpperCenter;
  return spec;
}

LayoutSpec LayoutSpec::Row(std::string name, std::vector<LayoutSpec> children) {
  LayoutSpec spec(Kind::Row, std::move(name));
  spec.children_ = std::move(children);
  spec.align_ = platform::engine::TextAnchor::MiddleLeft;
  return spec;
}

LayoutSpec LayoutSpec::Text(std::string name, std::string key, int32_t fontSize) {
  LayoutSpec spec(Kind::Text, std::move(name));
  spec.key_ = std::move(key);
  spec.fontSize_ = fontSize;
  return spec;
}

LayoutSpec LayoutSpec::Button(std::string name, std::string key, int32_t fontSize,
                              std::function<void()> onClick) {
  LayoutSpec spec(Kind::Button, std::move(name));
  spec.key_ = std::move(key);
  spec.fontSize_ = fontSize;
  spec.onClick_ = std::move(onClick);
  spec.padding_ = kButtonPadding;
  return spec;
}

// The id serves twice: as the object's name and, in BuildNode, as the id of its PageSlot.
LayoutSpec LayoutSpec::Slot(std::string id) {
  LayoutSpec spec(Kind::Slot, std::move(id));
  spec.align_ = platform::engine::TextAnchor::UpperCenter;
  return spec;
}

// The one weight goes to both axes, so the same node pushes siblings apart in a row or a column.
// Two spaces with weights 1 and 3 split 80 spare units into 20 and 60.
LayoutSpec LayoutSpec::Space(float flexible) {
  LayoutSpec spec(Kind::Space, "Space");
  spec.flexible_ = {flexible, flexible};
  return spec;
}

LayoutSpec LayoutSpec::Custom(std::string name, Builder build) {
  LayoutSpec spec(Kind::Custom, std::move(name));
  spec.build_ = std::move(build);
  return spec;
}

// The setters work on a temporary and return a reference to that same object, so a chain must end
// in a LayoutSpec value within the same expression; a kept reference would outlive its object.
LayoutSpec&& LayoutSpec::Padding(RectOffset padding) && {
  padding_ = padding;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::Spacing(float spacing) && {
  spacing_ = spacing;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::MinSize(Vector2 size) && {
  minSize_ = size;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::PreferredSize(Vector2 size) && {
  preferredSize_ = size;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::Flexible(Vector2 weights) && {
  flexible_ = weights;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::Align(platform::engine::TextAnchor anchor) && {
  align_ = anchor;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::Background(platform::engine::Color colour) && {
  hasBackground_ = true;
  background_ = colour;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::TextColour(platform::engine::Color colour) && {
  hasTextColour_ = true;
  textColour_ = colour;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::Wrap() && {
  wrap_ = true;
  return std::move(*this);
}
// Placement is read by Build for the root alone; on a node built as a child it has no effect.
LayoutSpec&& LayoutSpec::Stretched() && {
  placement_ = Placement::Stretch;
  return std::move(*this);
}
LayoutSpec&& LayoutSpec::Placed(Vector2 position, Vector2 size) && {
  placement_ = Placement::Fixed;
  position_ = position;
  size_ = size;
  return std::move(*this);
}

// A negative value means not set, while 0 counts as set. One set value is enough to add the
// element, and the unset ones are passed on as negatives, which the layout ignores: a preferred
// width of 300 alone leaves the height to the content.
void LayoutSpec::AddLayoutElement(GameObject& go) const {
  const bool any = minSize_.x >= 0 || minSize_.y >= 0 || preferredSize_.x >= 0 ||
                   preferredSize_.y >= 0 || flexible_.x >= 0 || flexible_.y >= 0;
  if (!any) return;
  const Ref<LayoutElement> element = go.AddComponent<LayoutElement>();
  element->SetMinWidth(minSize_.x);
  element->SetMinHeight(minSize_.y);
  element->SetPreferredWidth(preferredSize_.x);
  element->SetPreferredHeight(preferredSize_.y);
  element->SetFlexibleWidth(flexible_.x);
  element->SetFlexibleHeight(flexible_.y);
}

Ref<GameObject> LayoutSpec::BuildNode(const Ref<GameObject>& parent) const {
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
      for (const LayoutSpec& child : children_) child.BuildNode(go);
      break;
    }
    case Kind::Text:
      MakeText(go, key_, fontSize_, align_, wrap_, ink);
      break;
    case Kind::Button: {
      const Ref<Image> face = go->AddComponent<Image>();
      face->SetColor(hasBackground_ ? background_ : UiTheme::kButton);
      const Ref<platform::engine::Button> button = go->AddComponent<platform::engine::Button>();
      button->targetGraphic = face;
      if (onClick_) button->onClick.AddListener(onClick_);
      // The label sets the button's size: a longer translation makes a wider button.
      const Ref<HorizontalLayoutGroup> group = go->AddComponent<HorizontalLayoutGroup>();
      // A button centres its label whatever align_ and spacing_ say; the padding does come from
      // the declaration.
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
      break;
    case Kind::Custom:
      if (build_) build_(go);
      break;
  }
  // Runs for each kind after its own components are in place. For a Space it is what gives the
  // node its share of the room.
  AddLayoutElement(*go);
  return go;
}

// No placement and no forced rebuild here: arranging the new node is left to the container's
// layout.
Ref<GameObject> LayoutSpec::BuildChild(const Ref<GameObject>& container) const {
  return BuildNode(container);
}

Ref<GameObject> LayoutSpec::Build(const Ref<GameObject>& parent) const {
  const Ref<GameObject> root = BuildNode(parent);
  RectTransform& rt = *root->EnsureRectTransform();
  switch (placement_) {
    case Placement::Stretch:
      prefab_parts::Stretch(rt);
      break;
    case Placement::Fixed:
      // With both anchors at the parent's centre, sizeDelta is the size itself and the position is
      // the offset of the node's centre from the parent's.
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
      // The fitter gives the root the preferred size of its content, so the box grows with longer
      // texts and stays centred.
      const Ref<ContentSizeFitter> fit = root->AddComponent<ContentSizeFitter>();
      fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
      fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
      break;
    }
  }
  // Layout would otherwise wait for the engine's next pass; forcing it here gives the caller
  // computed sizes. It comes after the placement, which decides the room the children share.
  platform::engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
      Ref<RectTransform>(root->EnsureRectTransform()));
  return root;
}

}  // namespace frontend
