#include "frontend/core/ui_math.h"

namespace frontend {

using platform::engine::RectTransform;
using platform::engine::Vector2;

void UiMath::SetLeft(RectTransform& rect, float x) {
  rect.SetOffsetMin(Vector2(x, rect.offsetMin().y));
}

void UiMath::SetRight(RectTransform& rect, float x) {
  rect.SetOffsetMax(Vector2(-x, rect.offsetMax().y));
}

void UiMath::SetTop(RectTransform& rect, float x) {
  rect.SetOffsetMax(Vector2(rect.offsetMax().x, -x));
}

void UiMath::SetBottom(RectTransform& rect, float x) {
  rect.SetOffsetMin(Vector2(rect.offsetMin().x, x));
}

void UiMath::SetAnchoredX(RectTransform& rect, float x) {
  rect.SetAnchoredPosition(Vector2(-x, rect.anchoredPosition().y));
}

}  // namespace frontend
