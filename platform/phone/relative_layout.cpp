#include "platform/phone/relative_layout.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/logging.h"

namespace platform::phone {

namespace {

double EdgeOf(const Rect& r, Edge edge) {
  switch (edge) {
    case Edge::Left:
      return r.MinX();
    case Edge::Top:
      return r.MinY();
    case Edge::Right:
      return r.MaxX();
    case Edge::Bottom:
      return r.MaxY();
    case Edge::CenterX:
      return r.MidX();
    case Edge::CenterY:
      return r.MidY();
  }
  return 0;
}

double SizeOf(const Dimension& d, double containerExtent, double fitting, double current) {
  switch (d.kind) {
    case Dimension::Kind::Fixed:
      return d.value;
    case Dimension::Kind::Fraction:
      return containerExtent * d.value;
    case Dimension::Kind::Wrap:
      return fitting;
    case Dimension::Kind::Unset:
      return current;
  }
  return current;
}

// Places one axis: start/end/centre anchor values already resolved.
void PlaceAxis(const Dimension& dim, std::optional<double> start, std::optional<double> end,
               std::optional<double> centre, double containerExtent, double fitting, double& origin,
               double& size) {
  if (dim.kind == Dimension::Kind::Unset && start && end) {
    origin = *start;
    size = std::max(0.0, *end - *start);
    return;
  }
  size = SizeOf(dim, containerExtent, fitting, size);
  if (start) {
    origin = *start;
  } else if (end) {
    origin = *end - size;
  } else if (centre) {
    origin = *centre - size / 2;
  }
}

}  // namespace

void RelativeLayout::SetRule(const std::shared_ptr<View>& child, Rule rule) {
  if (!child) return;
  if (child->Superview() != this) AddSubview(child);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.view == child.get(); });
  if (it != entries_.end()) {
    it->rule = std::move(rule);
  } else {
    entries_.push_back({child.get(), std::move(rule)});
  }
  LayoutSubviews();
}

double RelativeLayout::Resolve(const std::optional<Anchor>& anchor, std::size_t index, bool) const {
  const Anchor& a = *anchor;
  Rect target = Bounds();
  target.origin = {0, 0};
  if (a.to != nullptr) {
    bool earlier = false;
    for (std::size_t i = 0; i < index; ++i) {
      if (entries_[i].view == a.to) earlier = true;
    }
    if (earlier) {
      target = a.to->Frame();
    } else {
      base::GetLogger("RelativeLayout")->warn("anchor to a view without an earlier rule");
    }
  }
  return EdgeOf(target, a.edge);
}

void RelativeLayout::LayoutSubviews() {
  // Children removed from the container since their rule was set are forgotten.
  std::erase_if(entries_, [this](const Entry& e) {
    return std::none_of(Subviews().begin(), Subviews().end(),
                        [&](const std::shared_ptr<View>& v) { return v.get() == e.view; });
  });
  const Rect b = Bounds();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Rule& r = entries_[i].rule;
    View* v = entries_[i].view;
    auto at = [&](const std::optional<Anchor>& a, double sign) -> std::optional<double> {
      if (!a) return std::nullopt;
      return Resolve(a, i, true) + sign * a->offset;
    };
    Rect f = v->Frame();
    Size fitting = (r.width.kind == Dimension::Kind::Wrap || r.height.kind == Dimension::Kind::Wrap)
                       ? v->SizeThatFits({b.Width(), b.Height()})
                       : Size{};
    PlaceAxis(r.width, at(r.left, 1), at(r.right, -1), at(r.centerX, 1), b.Width(), fitting.width,
              f.origin.x, f.size.width);
    PlaceAxis(r.height, at(r.top, 1), at(r.bottom, -1), at(r.centerY, 1), b.Height(),
              fitting.height, f.origin.y, f.size.height);
    v->SetFrame(f);
  }
}

}  // namespace platform::phone
