#pragma once

// Points, sizes, rectangles and edge insets of the headless views, in points and as double
// (SDK code casts to float where its own rules say float). Rectangles are origin plus size, y
// grows downwards, as on the phone.
//
//   Rect r{10, 20, 100, 40};
//   r.MaxX();                       // 110
//   r.Contains({50, 30});           // true: the left and top edges are inside, the others not
//   r.Inset({5, 5, 5, 5}).size;     // {90, 30}

namespace platform::phone {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

  constexpr double MinX() const { return origin.x; }
  constexpr double MinY() const { return origin.y; }
  constexpr double MaxX() const { return origin.x + size.width; }
  constexpr double MaxY() const { return origin.y + size.height; }
  constexpr double MidX() const { return origin.x + size.width / 2; }
  constexpr double MidY() const { return origin.y + size.height / 2; }
  constexpr double Width() const { return size.width; }
  constexpr double Height() const { return size.height; }
  constexpr bool IsEmpty() const { return size.width <= 0 || size.height <= 0; }

  constexpr bool Contains(Point p) const {
    return p.x >= MinX() && p.x < MaxX() && p.y >= MinY() && p.y < MaxY();
  }
  constexpr bool Intersects(const Rect& o) const {
    return !IsEmpty() && !o.IsEmpty() && MinX() < o.MaxX() && o.MinX() < MaxX() &&
           MinY() < o.MaxY() && o.MinY() < MaxY();
  }
  constexpr Rect Inset(const EdgeInsets& in) const {
    return {origin.x + in.left, origin.y + in.top, size.width - in.left - in.right,
            size.height - in.top - in.bottom};
  }
  constexpr Rect Offset(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform::phone
