#pragma once

// A screen declared instead of placed: a tree of columns, rows, texts and buttons over the
// engine's layout groups, whose sizes follow their texts. A longer translation or one more
// button moves the neighbours instead of running over them, and a page lists the optional rows
// that other builders fill (PageSlot) so that nobody places elements into another's page by
// number.
//
//   DeclaredLayout::Column("Pause", {
//       DeclaredLayout::Text("Title", "pause.title", 44),
//       DeclaredLayout::Button("Resume", "pause.resume", 32, [self] { self->Resume(); }),
//       DeclaredLayout::Slot(kPauseMenuRows),                 // rows the HUD's builder adds
//   }).Padding({40, 40, 30, 30}).Spacing(16).Background(UiTheme::kPanel)
//     .Build(canvasRoot);
//
// Columns and rows control their children's sizes (childControl on, no forced expansion): each
// child gets its preferred size, squeezed towards its minimum when room is short and grown by
// its flexible share when there is more; Align places what does not fill the container. Texts are
// KeyedText labels (they follow language changes); a button's size is its label's plus its padding,
// at least MinSize. The root of a Build is centred in its parent and fits its content, unless
// Stretched (covers the parent) or Placed (a fixed rectangle). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text_anchor.h"

namespace frontend {

class DeclaredLayout {
 public:
  enum class Kind : int32_t { Column, Row, Text, Button, Slot, Space, Custom };
  using Builder = std::function<void(const platform::engine::Ref<platform::engine::GameObject>&)>;

  // Containers: children top to bottom, or left to right.
  static DeclaredLayout Column(std::string name, std::vector<DeclaredLayout> children);
  static DeclaredLayout Row(std::string name, std::vector<DeclaredLayout> children);
  // A label showing the localised text of `key` (empty: a text set later by code).
  static DeclaredLayout Text(std::string name, std::string key, int32_t fontSize);
  // A button with a keyed label; `onClick` may be empty (wired later).
  static DeclaredLayout Button(std::string name, std::string key, int32_t fontSize,
                               std::function<void()> onClick = {});
  // A column other builders fill through PageSlot::Fill(id, ...); empty, it takes no room.
  static DeclaredLayout Slot(std::string id);
  // Room that takes what is left along its container (weight `flexible`).
  static DeclaredLayout Space(float flexible = 1.0f);
  // An element of the caller's making (a chart, a slider): `build` adds its components to the
  // new object; its size comes from MinSize / PreferredSize.
  static DeclaredLayout Custom(std::string name, Builder build);

  DeclaredLayout&& Padding(platform::engine::RectOffset padding) &&;
  DeclaredLayout&& Spacing(float spacing) &&;
  DeclaredLayout&& MinSize(platform::engine::Vector2 size) &&;
  DeclaredLayout&& PreferredSize(platform::engine::Vector2 size) &&;
  // Shares of the room left in the container (0 = none, the default).
  DeclaredLayout&& Flexible(platform::engine::Vector2 weights) &&;
  // How children that do not fill a container lie in it; a text's alignment in its box.
  DeclaredLayout&& Align(platform::engine::TextAnchor anchor) &&;
  // A container's or button's background image.
  DeclaredLayout&& Background(platform::engine::Color colour) &&;
  // A text's or button label's colour.
  DeclaredLayout&& TextColour(platform::engine::Color colour) &&;
  // A text wraps at its width (set by MinSize/PreferredSize or its container) instead of
  // growing along its line.
  DeclaredLayout&& Wrap() &&;
  // The root covers its parent instead of fitting its content around the parent's middle.
  DeclaredLayout&& Stretched() &&;
  // The root is a fixed rectangle of `size` centred at `position` from its parent's middle.
  DeclaredLayout&& Placed(platform::engine::Vector2 position, platform::engine::Vector2 size) &&;

  // Makes the objects under `parent` and lays them out at once (so they can be measured in
  // the same frame); returns the root.
  platform::engine::Ref<platform::engine::GameObject> Build(
      const platform::engine::Ref<platform::engine::GameObject>& parent) const;

  // Makes the objects as one more element of a container built by a DeclaredLayout (PageSlot::Fill
  // lays the page out afterwards).
  platform::engine::Ref<platform::engine::GameObject> BuildChild(
      const platform::engine::Ref<platform::engine::GameObject>& container) const;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }

 private:
  DeclaredLayout(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  platform::engine::Ref<platform::engine::GameObject> BuildNode(
      const platform::engine::Ref<platform::engine::GameObject>& parent) const;
  void AddLayoutElement(platform::engine::GameObject& go) const;

  Kind kind_;
  std::string name_;
  std::string key_;
  int32_t fontSize_ = 0;
  std::function<void()> onClick_;
  Builder build_;
  std::vector<DeclaredLayout> children_;
  platform::engine::RectOffset padding_;
  float spacing_ = 0.0f;
  platform::engine::Vector2 minSize_{-1.0f, -1.0f};
  platform::engine::Vector2 preferredSize_{-1.0f, -1.0f};
  platform::engine::Vector2 flexible_{-1.0f, -1.0f};
  platform::engine::TextAnchor align_ = platform::engine::TextAnchor::MiddleCenter;
  bool hasBackground_ = false;
  platform::engine::Color background_;
  bool hasTextColour_ = false;
  platform::engine::Color textColour_;
  bool wrap_ = false;
  enum class Placement : int32_t { Fit, Stretch, Fixed };
  Placement placement_ = Placement::Fit;
  platform::engine::Vector2 position_;
  platform::engine::Vector2 size_;
};

}  // namespace frontend
