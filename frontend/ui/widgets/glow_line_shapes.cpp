// The shape builders of GlowLineRenderer: point lists, curves, splines, arcs, circles and grids
// turned into segments through the renderer's segment operations.

#include <algorithm>
#include <cmath>

#include "frontend/ui/widgets/glow_line_renderer.h"
#include "frontend/util/curve_math.h"
#include "platform/engine/core/quaternion.h"

namespace frontend {

using namespace platform::engine;

namespace {

// What curves, splines and arcs change on the record for their length, put back afterwards.
struct KeptRecord {
  // The initializers save the caller's values before the body overwrites them, so one of these has
  // to be built before the builder makes its first change to the record. Start and End are not
  // saved: a builder leaves them at its last points.
  explicit KeptRecord(GlowLine& line)
      : line_(line), join_(line.JoinType), kind_(line.Kind), creationTime_(line.LifeTime.x) {
    line.JoinType = LineJoin::Miter;
    line.Kind = SegmentKind::Body;
  }
  // Runs on every way out of a builder, including early returns and exceptions, so the caller's
  // join, kind and creation time come back even when nothing was drawn.
  ~KeptRecord() {
    line_.JoinType = join_;
    line_.Kind = kind_;
    line_.LifeTime.x = creationTime_;
  }
  KeptRecord(const KeptRecord&) = delete;
  KeptRecord& operator=(const KeptRecord&) = delete;

 private:
  GlowLine& line_;
  LineJoin join_;
  SegmentKind kind_;
  float creationTime_;
};

// Calling an empty std::function throws, and callers may pass nullptr for no callback.
void Run(const std::function<void(GlowLine&)>& callback, GlowLine& line) {
  if (callback) callback(line);
}

}  // namespace

// The first segment needs both Start and End; after it, each new point travels in Start alone and
// the renderer joins it to the point before. Five points become StartLine for 0-1, AppendLine for
// 2 and 3, and EndLine for 4, which makes four segments. Fewer than two points draw nothing and
// never reach the callback.
void GlowLineRenderer::AddContinuousLine(GlowLine& line, std::span<const Vector3> points,
                                         const std::function<void(GlowLine&)>& callback,
                                         bool startCap, bool endCap) {
  const std::size_t n = points.size();
  if (n <= 1) return;
  line.Start = points[0];
  line.End = points[1];
  if (n == 2) {
    Run(callback, line);
    AddLine(line, startCap, endCap);
    return;
  }
  if (startCap) line.Kind = SegmentKind::StartCap;
  Run(callback, line);
  StartLine(line);
  // Stops one short of the last point, which is left for EndLine so that it can carry the end cap.
  // With three points the loop does not run at all.
  for (std::size_t i = 2; i + 1 < n; ++i) {
    line.Start = points[i];
    Run(callback, line);
    AppendLine(line);
  }
  if (endCap) line.Kind = SegmentKind::EndCap;
  // Here the callback runs before Start is set, so it still sees the previous point and cannot
  // move the last one, whereas inside the loop a change it makes to Start is what gets appended.
  Run(callback, line);
  line.Start = points[n - 1];
  EndLine(line);
}

void GlowLineRenderer::AddLinePairs(GlowLine& line, std::span<const Vector3> points,
                                    const std::function<void(GlowLine&)>& callback, bool startCap,
                                    bool endCap) {
  // Testing i + 1 against the size avoids the unsigned wrap that size() - 1 would give on an empty
  // list. It also drops an unpaired last point: with five points i takes 0 and 2, and point 4 is
  // ignored.
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    Run(callback, line);
    line.Start = points[i];
    line.End = points[i + 1];
    AddLine(line, startCap, endCap);
  }
}

void GlowLineRenderer::AddCurve(GlowLine& line, int32_t segments, bool startCap, bool endCap,
                                Vector3 control1, Vector3 control2, float creationTimeStep) {
  RequireCamera("AddCurve");
  // Use2D is shared by all users of CurveMath, so it is set from this renderer's camera before
  // each sampling rather than relied on from an earlier call.
  CurveMath::Use2D = Camera->orthographic();
  const KeptRecord kept(line);
  scratchPoints_.clear();
  // Samples the curve while Start and End still hold its end points; the lines below reuse both
  // fields for single segments.
  CurveMath::Bezier(scratchPoints_, segments, line.Start, line.End, control1, control2, 0.0f);
  const std::vector<Vector3>& points = scratchPoints_;
  if (points.size() < 2) {
    scratchPoints_.clear();
    return;
  }
  line.Start = points[0];
  line.End = points[1];
  if (startCap) line.Kind = SegmentKind::StartCap;
  StartLine(line);
  // Shifting only after a segment is drawn leaves the first one at the caller's creation time.
  // From 0 with a step of 0.025, the segments start at 0, 0.025, 0.05 and so on, the 17th at 0.4.
  line.ShiftCreationTime(creationTimeStep);
  for (std::size_t k = 2; k < points.size(); ++k) {
    line.Start = points[k];
    if (k + 1 == points.size()) {
      if (endCap) line.Kind = SegmentKind::EndCap;
      EndLine(line);
    } else {
      AppendLine(line);
    }
    line.ShiftCreationTime(creationTimeStep);
  }
  scratchPoints_.clear();
}

bool GlowLineRenderer::AddSpline(GlowLine& line, std::span<const Vector3> points, int32_t segments,
                                 int32_t flags, float creationTimeStep) {
  RequireCamera("AddSpline");
  CurveMath::Use2D = Camera->orthographic();
  const KeptRecord kept(line);
  scratchPoints_.clear();
  // The sampler decides whether the points suffice, and a refusal returns before any segment is
  // drawn. Closing the loop is its work too; only the cap flags are handled here.
  if (!CurveMath::CatmullRomBySegments(scratchPoints_, points, segments,
                                       (flags & kSplineClosed) != 0)) {
    return false;
  }
  const std::vector<Vector3>& sampled = scratchPoints_;
  if (sampled.size() < 2) {
    scratchPoints_.clear();
    return true;
  }
  line.Start = sampled[0];
  line.End = sampled[1];
  if ((flags & kSplineStartCap) != 0) line.Kind = SegmentKind::StartCap;
  StartLine(line);
  line.ShiftCreationTime(creationTimeStep);
  for (std::size_t k = 2; k < sampled.size(); ++k) {
    line.Start = sampled[k];
    if (k + 1 == sampled.size()) {
      if ((flags & kSplineEndCap) != 0) line.Kind = SegmentKind::EndCap;
      EndLine(line);
    } else {
      AppendLine(line);
    }
    line.ShiftCreationTime(creationTimeStep);
  }
  scratchPoints_.clear();
  return true;
}

void GlowLineRenderer::AddArc(GlowLine& line, int32_t segments, bool close, Vector3 center,
                              float radius, float startAngle, float endAngle, Vector3 axis,
                              float creationTimeStep) {
  RequireCamera("AddArc");
  const float sign = endAngle - startAngle >= 0.0f ? 1.0f : -1.0f;
  const float sweep = std::fabs(endAngle - startAngle);
  // A sweep of exactly 360 degrees counts as full and is closed below whatever the close argument
  // says.
  const bool partial = sweep < 360.0f;
  const int32_t n = std::clamp(segments, 4, 512);
  const KeptRecord kept(line);
  // Under an orthographic camera the arc is laid in the xy plane and the caller's axis is ignored.
  const Vector3 about = Camera->orthographic() ? Vector3(0.0f, 0.0f, 1.0f) : axis;
  const auto at = [&](float degrees) {
    return center + Quaternion::AngleAxis(degrees, about) * Vector3(radius, 0.0f, 0.0f);
  };
  // The clamped count divides the whole sweep, so limiting it makes segments longer, not the arc
  // shorter. From 270 to 90 in 32 segments the step is 180 / 32 * -1 = -5.625 degrees.
  const float step = sweep / static_cast<float>(n) * sign;
  float angle = startAngle + step;
  line.Start = at(startAngle);
  line.End = at(angle);
  StartLine(line);
  const std::vector<Vector4>& tangents = chunks_[static_cast<std::size_t>(currentChunk_)].tangents;
  // Taken by value, because later segments grow this vector and may move on to another chunk.
  // Counted from the end, these are the fourth and second vertices of the quad StartLine has just
  // written.
  const Vector4 lastTangent = tangents[tangents.size() - 1];
  const Vector4 thirdLastTangent = tangents[tangents.size() - 3];
  const bool closed = !partial || close;
  // StartLine has drawn one segment and, when closed, EndLine draws another, so the total is n
  // either way. Eight closed segments over 90 degrees append six, reaching 78.75 degrees before
  // the last one returns to the start.
  const int32_t repeats = closed ? n - 2 : n - 1;
  for (int32_t i = 0; i < repeats; ++i) {
    angle += step;
    line.Start = at(angle);
    AppendLine(line);
    line.ShiftCreationTime(creationTimeStep);
  }
  if (closed) {
    // Uses the start angle itself instead of the summed steps, so rounding cannot leave a gap.
    line.Start = at(startAngle);
    EndLine(line);
    // The closing segment ends with the first segment's directions, so the loop has no seam.
    std::vector<Vector4>& current = chunks_[static_cast<std::size_t>(currentChunk_)].tangents;
    current[current.size() - 1] = lastTangent;
    current[current.size() - 3] = thirdLastTangent;
  }
}

void GlowLineRenderer::AddCircle(GlowLine& line, int32_t segments, Vector3 center, float radius,
                                 Vector3 axis, float creationTimeStep) {
  // Going from 360 down to 0 gives a sweep of 360 with negative steps, starting at center plus
  // radius along x.
  AddArc(line, segments, true, center, radius, 360.0f, 0.0f, axis, creationTimeStep);
}

void GlowLineRenderer::AddGrid(GlowLine& line, const Bounds& box, bool fill, float cellSize,
                               float creationTimeStep) {
  // A cell of no size would never end the walk.
  if (!(cellSize > 0.0f)) return;
  // The clock moves before the line is added, so the first line is already one step late. Nothing
  // restores the record afterwards: the caller gets it back with the last line's points and
  // creation time.
  const auto segment = [&](Vector3 a, Vector3 b) {
    line.Start = a;
    line.End = b;
    line.ShiftCreationTime(creationTimeStep);
    AddLine(line, false, false);
  };
  // Offsets run from 0 while they are at most the size, so a size of 2 with cells of 1 gives three
  // per axis, and a size of 0 still gives one. A size of 2.5 also stops at offset 2, though the
  // lines themselves run the full 2.5.
  const auto filled = [&](Vector3 min, Vector3 size) {
    for (float oy = 0.0f; oy <= size.y; oy += cellSize) {
      const float y = min.y + oy;
      for (float oz = 0.0f; oz <= size.z; oz += cellSize) {
        segment({min.x, y, min.z + oz}, {min.x + size.x, y, min.z + oz});
      }
      for (float ox = 0.0f; ox <= size.x; ox += cellSize) {
        segment({min.x + ox, y, min.z}, {min.x + ox, y, min.z + size.z});
      }
    }
    for (float oz = 0.0f; oz <= size.z; oz += cellSize) {
      for (float ox = 0.0f; ox <= size.x; ox += cellSize) {
        segment({min.x + ox, min.y, min.z + oz}, {min.x + ox, min.y + size.y, min.z + oz});
      }
    }
  };
  const Vector3 min = box.min();
  const Vector3 max = box.max();
  const Vector3 size = max - min;
  if (fill) {
    filled(min, size);
    return;
  }
  // A hollow box is its six faces, each drawn as a box with no extent along one axis: bottom and
  // top, then the two x sides, then the two z sides.
  filled(min, {size.x, 0.0f, size.z});
  filled({min.x, max.y, min.z}, {size.x, 0.0f, size.z});
  filled(min, {0.0f, size.y, size.z});
  filled({max.x, min.y, min.z}, {0.0f, size.y, size.z});
  filled(min, {size.x, size.y, 0.0f});
  filled({min.x, min.y, max.z}, {size.x, size.y, 0.0f});
}

}  // namespace frontend
