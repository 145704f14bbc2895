#include "frontend/ui/widgets/curved_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Vector3;

void CurvedText::Awake() { text = GetComponent<platform::engine::TMP_Text>(); }

void CurvedText::Start() { StartCoroutine(Warp()); }

platform::engine::IEnumerator CurvedText::Warp() {
  vertexCurve.preWrapMode = platform::engine::WrapMode::ClampForever;
  vertexCurve.postWrapMode = platform::engine::WrapMode::ClampForever;
  pending_ = true;
  for (;;) {
    const bool sameCurve = appliedCurve_.length() > 1 && vertexCurve.length() > 1 &&
                           appliedCurve_.keys()[1].value == vertexCurve.keys()[1].value;
    if (!pending_ && appliedScale_ == curveScale && sameCurve) {
      co_yield nullptr;
      continue;
    }
    pending_ = false;
    appliedScale_ = curveScale;
    // A copy (keys and wrap modes): a later change of the curve shows at the next refresh.
    appliedCurve_ = vertexCurve;
    ++refreshes_;
    Refresh();
    co_await platform::engine::WaitForSeconds{kRefreshSeconds};
  }
}

void CurvedText::ModifyMesh(platform::engine::VertexHelper& vh) {
  std::vector<platform::engine::UIVertex>& vertices = vh.vertices();
  const std::size_t quads = vertices.size() / 4;
  // Until the routine has taken a curve (or for a text without characters) nothing moves.
  if (quads == 0 || appliedCurve_.length() == 0) return;
  float minX = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  for (const auto& v : vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  const float width = maxX - minX;
  if (!(width > 0.0f)) return;
  for (std::size_t q = 0; q < quads; ++q) {
    platform::engine::UIVertex* quad = &vertices[q * 4];
    // The quad's corners: bottom left, top left, top right, bottom right; its baseline is its
    // bottom.
    const Vector3 mid((quad[0].position.x + quad[2].position.x) / 2.0f, quad[0].position.y, 0.0f);
    const float x0 = (mid.x - minX) / width;
    const float x1 = x0 + 0.0001f;
    const float y0 = appliedCurve_.Evaluate(x0) * appliedScale_;
    const float y1 = appliedCurve_.Evaluate(x1) * appliedScale_;
    const Vector3 tangent = Vector3(x1 * width + minX, y1, 0.0f) - Vector3(mid.x, y0, 0.0f);
    const Vector3 along = tangent.normalized();
    float angle = std::acos(std::clamp(along.x, -1.0f, 1.0f)) * 57.29578f;
    // The cross product of (1, 0, 0) and the tangent has the tangent's y as its z.
    if (!(tangent.y > 0.0f)) angle = 360.0f - angle;
    const platform::engine::Quaternion turn =
        platform::engine::Quaternion::Euler(0.0f, 0.0f, angle);
    for (int i = 0; i < 4; ++i) {
      const Vector3 local = quad[i].position - mid;
      quad[i].position = turn * local + Vector3(0.0f, y0, 0.0f) + mid;
    }
  }
}

}  // namespace frontend
