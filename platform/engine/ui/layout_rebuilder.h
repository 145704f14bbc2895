#pragma once

// Layout rebuilds. A change below a layout group marks the outermost group of the chain above
// it; at frame step 13 each marked root is rebuilt once: the elements' sizes are computed
// bottom-up, then the controllers (fitters first, then groups) place their children top-down,
// the horizontal axis before the vertical one.
//
//   LayoutRebuilder::MarkLayoutForRebuild(row->rectTransform());
//   LayoutRebuilder::ForceRebuildLayoutImmediate(content);     // now, to measure in this frame

#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(const Ref<RectTransform>& rect) {
    MarkLayoutForRebuild(rect.get());
  }
  // The same without a handle (a graphic's every change comes here).
  static void MarkLayoutForRebuild(RectTransform* rect);
  static void ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect);
};

}  // namespace platform::engine
