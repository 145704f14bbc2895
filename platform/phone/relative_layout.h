#pragma once

// A container that places its children by rules: a width and a height (fixed, a fraction of
// the container's, the child's own fitting size, or left to the edges), and distances of the
// child's edges or centre from an edge of the container or of an earlier child.
//
//   auto box = std::make_shared<RelativeLayout>(Rect{0, 140, 335, 300});
//   RelativeLayout::Rule title;
//   title.width = Dimension::Fraction(1);
//   title.height = Dimension::Fixed(24);
//   title.top = Anchor{nullptr, Edge::Top, 20};                // 20 below the container's top
//   box->SetRule(titleLabel, title);
//   RelativeLayout::Rule ok;
//   ok.width = Dimension::Fixed(200);
//   ok.height = Dimension::Fixed(40);
//   ok.top = Anchor{titleLabel.get(), Edge::Bottom, 16};     // 16 below the title
//   ok.centerX = Anchor{nullptr, Edge::CenterX, 0};
//   box->SetRule(okButton, ok);
//
// Laid out when its frame changes and when a rule is set, child by child in the order their
// rules were first set. An anchor may refer only to the container (nullptr) or to a child
// whose rule came earlier; any other anchor is refused (logged) and read as the container.
// A start anchor (left, top) puts that edge `offset` past the anchor; an end anchor (right,
// bottom) puts that edge `offset` before it; a centre anchor puts the centre `offset` past it.
// With both a start and an end anchor and no size, the size spans them; otherwise the size is
// used with the start anchor, else the end anchor, else the centre anchor, else the child's
// current position.

#include <memory>
#include <optional>
#include <vector>

#include "platform/phone/view.h"

namespace platform::phone {

enum class Edge { Left, Top, Right, Bottom, CenterX, CenterY };

struct Dimension {
  enum class Kind { Unset, Fixed, Fraction, Wrap };
  Kind kind = Kind::Unset;
  double value = 0;

  static Dimension Fixed(double points) { return {Kind::Fixed, points}; }
  static Dimension Fraction(double part) { return {Kind::Fraction, part}; }
  static Dimension Wrap() { return {Kind::Wrap, 0}; }
};

struct Anchor {
  const View* to = nullptr;  // nullptr: the container
  Edge edge = Edge::Left;
  double offset = 0;
};

class RelativeLayout : public View {
 public:
  struct Rule {
    Dimension width;
    Dimension height;
    std::optional<Anchor> left;
    std::optional<Anchor> top;
    std::optional<Anchor> right;
    std::optional<Anchor> bottom;
    std::optional<Anchor> centerX;
    std::optional<Anchor> centerY;
  };

  using View::View;
  const char* ClassName() const override { return "RelativeLayout"; }

  // Adds the child when it is not one yet, and lays out.
  void SetRule(const std::shared_ptr<View>& child, Rule rule);
  void LayoutSubviews() override;

 private:
  struct Entry {
    View* view;
    Rule rule;
  };
  double Resolve(const std::optional<Anchor>& anchor, std::size_t index, bool horizontal) const;

  std::vector<Entry> entries_;
};

}  // namespace platform::phone
