/*
 * Builds the vertices of a UI image from its rect, sprite, type and fill settings. The setters
 * store a value and mark the graphic dirty; the next rebuild runs OnPopulateMesh, which fits the
 * rect to the sprite's aspect if asked, then picks nine slices, a cut quad, a radial fan or one
 * plain quad. The public fields, such as fillOrigin and preserveAspect, are read during that build
 * and mark nothing dirty themselves. The override sprite takes precedence over the plain one for
 * texture, border and size alike.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/core/mathf.h"

namespace platform::engine {
namespace {

// Corners run bottom left, top left, top right, bottom right, which is clockwise with y up; the
// radial fan keeps the same winding.
void AddQuad(VertexHelper& vh, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color32 c) {
  UIVertex q[4];
  q[0].position = {lo.x, lo.y, 0};
  q[1].position = {lo.x, hi.y, 0};
  q[2].position = {hi.x, hi.y, 0};
  q[3].position = {hi.x, lo.y, 0};
  q[0].uv0 = {uvLo.x, uvLo.y};
  q[1].uv0 = {uvLo.x, uvHi.y};
  q[2].uv0 = {uvHi.x, uvHi.y};
  q[3].uv0 = {uvHi.x, uvLo.y};
  for (UIVertex& v : q) v.color = c;
  vh.AddUIVertexQuad(q);
}

// Where a ray from the rect's centre at `degrees` leaves the rect.
Vector2 RadialEdgePoint(const Rect& r, float degrees) {
  const float rad = degrees * Mathf::Deg2Rad;
  const float dx = std::cos(rad), dy = std::sin(rad);
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float t = 0.0f;
  // At 90 degrees the float cosine is tiny but not exactly zero, so a ray this close to an axis
  // takes its length from the other axis alone.
  const bool useX = std::fabs(dx) > 1e-6f, useY = std::fabs(dy) > 1e-6f;
  if (useX && useY) {
    // The nearer side stops the ray. In a 100 by 100 rect at 45 degrees both distances are about
    // 70.7, which lands on the corner.
    t = std::min(hw / std::fabs(dx), hh / std::fabs(dy));
  } else if (useX) {
    t = hw / std::fabs(dx);
  } else {
    t = hh / std::fabs(dy);
  }
  return {r.center().x + dx * t, r.center().y + dy * t};
}

// A 360-degree radial fill: a fan from the centre over the filled sector, cut at the rect's edge.
// The sweep starts at the origin's side (0 bottom, 1 right, 2 top, 3 left) and runs clockwise or
// counter-clockwise; UVs follow the position over the whole sprite.
void AddRadial360(VertexHelper& vh, const Rect& r, float amount, int32_t origin, bool clockwise,
                  Color32 c) {
  static constexpr float kOriginDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // The mask keeps the index inside the table for any origin: 4 wraps to 0 and -1 to 3.
  const float start = kOriginDegrees[static_cast<uint32_t>(origin) & 3u];
  const float sweep = 360.0f * amount;
  const float sign = clockwise ? -1.0f : 1.0f;
  // The corners the sweep passes, by their angular distance from the start.
  std::vector<float> offsets;
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  for (const Vector2 corner :
       {Vector2(hw, hh), Vector2(-hw, hh), Vector2(-hw, -hh), Vector2(hw, -hh)}) {
    const float angle = std::atan2(corner.y, corner.x) * Mathf::Rad2Deg;
    // Turns the corner's angle into degrees travelled from the start, in the sweep's direction.
    // Clockwise from the top (90), the top right corner of a square (45) is at 45, while the top
    // left (135) gives -45 and so 315.
    float offset = std::fmod(sign * (angle - start), 360.0f);
    if (offset < 0.0f) offset += 360.0f;
    // Strict bounds leave out corners that coincide with either end of the sweep, which would add
    // triangles of no area.
    if (offset > 0.0f && offset < sweep) offsets.push_back(offset);
  }
  std::sort(offsets.begin(), offsets.end());
  // With both ends added the list stays ascending. A clockwise quarter of a square from the top
  // gives 0, 45, 90: two triangles meeting at the corner.
  offsets.insert(offsets.begin(), 0.0f);
  offsets.push_back(sweep);
  const auto uvOf = [&r](Vector2 p) {
    const float u = r.width > 0.0f ? (p.x - r.xMin()) / r.width : 0.0f;
    const float v = r.height > 0.0f ? (p.y - r.yMin()) / r.height : 0.0f;
    return Vector4(u, v, 0, 0);
  };
  const Vector2 centre = r.center();
  vh.AddVert({centre.x, centre.y, 0}, c, uvOf(centre));
  for (const float offset : offsets) {
    const Vector2 p = RadialEdgePoint(r, start + sign * offset);
    vh.AddVert({p.x, p.y, 0}, c, uvOf(p));
  }
  // Indices count from 0 with the centre as vertex 0, so the helper must be empty on entry;
  // OnPopulateMesh clears it first.
  for (int32_t i = 1; i + 1 < vh.currentVertCount(); ++i) {
    // Keep every triangle wound the same way whichever way the sweep runs.
    if (clockwise) {
      vh.AddTriangle(0, i, i + 1);
    } else {
      vh.AddTriangle(0, i + 1, i);
    }
  }
}

}  // namespace

void Image::SetSprite(Ref<Sprite> s) {
  sprite_ = std::move(s);
  // Layout is marked as well as vertices, because the preferred size follows the sprite.
  SetAllDirty();
}

void Image::SetOverrideSprite(Ref<Sprite> s) {
  override_ = std::move(s);
  SetAllDirty();
}

void Image::SetType(Type t) {
  type_ = t;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
  fillMethod_ = m;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  const float clamped = Mathf::Clamp01(amount);
  // Compared after clamping, so setting 3 on an image that is already full causes no rebuild.
  if (clamped == fillAmount_) return;
  fillAmount_ = clamped;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  const Ref<Sprite>& s = overrideSprite();
  const Ref<RectTransform> rt = rectTransform();
  if (!s || !rt) return;
  // Bringing the anchors together makes the size delta the rect's whole size, not an addition to
  // the parent's span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(s->rect().size());
}

Ref<Texture> Image::mainTexture() const {
  const Ref<Sprite>& s = overrideSprite();
  if (s && s->texture()) return s->texture();
  return Graphic::mainTexture();
}

float Image::preferredWidth() const {
  const Ref<Sprite>& s = overrideSprite();
  return s ? s->rect().width : 0.0f;
}

float Image::preferredHeight() const {
  const Ref<Sprite>& s = overrideSprite();
  return s ? s->rect().height : 0.0f;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Ref<RectTransform> rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Ref<Sprite>& s = overrideSprite();
  if (preserveAspect && s && s->rect().height > 0.0f && r.height > 0.0f) {
    const float spriteAspect = s->rect().width / s->rect().height;
    // The rect is wider than the sprite, so its width shrinks and the spare room is split by the
    // pivot. A 200 by 100 rect with a square sprite and pivot 0.5 becomes 100 wide, moved right by
    // 50.
    if (r.width / r.height > spriteAspect) {
      const float w = r.height * spriteAspect;
      r = Rect(r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height);
    } else {
      const float h = r.width / spriteAspect;
      r = Rect(r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h);
    }
  }
  const Color32 c = color();
  const Vector4 border = s ? s->border() : Vector4();
  if (type_ == Type::Sliced && s &&
      (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0)) {
    // Nine quads: corners keep their size, edges and centre stretch.
    const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    const float w = s->rect().width, h = s->rect().height;
    // Borders are in sprite units here and in rect units above: a border of 10 on a sprite 30 wide
    // cuts the UVs at 1/3 and 2/3, whatever the rect's width.
    const float us[4] = {0, border.x / w, 1 - border.z / w, 1};
    const float vs[4] = {0, border.y / h, 1 - border.w / h, 1};
    for (int yi = 0; yi < 3; ++yi) {
      for (int xi = 0; xi < 3; ++xi) {
        if (!fillCenter && xi == 1 && yi == 1) continue;
        AddQuad(vh, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]},
                {us[xi + 1], vs[yi + 1]}, c);
      }
    }
    return;
  }
  if (type_ == Type::Filled) {
    // The helper was cleared above, so an empty fill leaves no vertices.
    if (fillAmount_ <= 0.0f) return;
    Vector2 lo = r.min(), hi = r.max(), uvLo(0, 0), uvHi(1, 1);
    if (fillMethod_ == FillMethod::Horizontal) {
      if (fillOrigin == 0) {
        hi.x = lo.x + r.width * fillAmount_;
        uvHi.x = fillAmount_;
      } else {
        // Position and UV are cut together, so the sprite is cropped and not squeezed: at 0.25 of
        // a width of 200, the last 50 units show UVs from 0.75 to 1.
        lo.x = hi.x - r.width * fillAmount_;
        uvLo.x = 1 - fillAmount_;
      }
    } else if (fillMethod_ == FillMethod::Vertical) {
      if (fillOrigin == 0) {
        hi.y = lo.y + r.height * fillAmount_;
        uvHi.y = fillAmount_;
      } else {
        lo.y = hi.y - r.height * fillAmount_;
        uvLo.y = 1 - fillAmount_;
      }
    }
    // A full radial fill goes on to the plain quad below, which covers the same area with four
    // vertices.
    if (fillMethod_ == FillMethod::Radial360 && fillAmount_ < 1.0f) {
      AddRadial360(vh, r, fillAmount_, fillOrigin, fillClockwise, c);
      return;
    }
    // The quarter and half radial fills draw the whole quad; the amount is kept as state.
    AddQuad(vh, lo, hi, uvLo, uvHi, c);
    return;
  }
  // Simple images end here, as do sliced ones without a sprite or a border.
  AddQuad(vh, r.min(), r.max(), {0, 0}, {1, 1}, c);
}

}  // namespace platform::engine
