/*
 * Keeps one process-wide list of the enabled marks, which each mark joins in OnEnable and leaves
 * in OnDisable or OnDestroy.
 */
#include "frontend/level/hud_marker.h"

#include <algorithm>

namespace frontend {

namespace {

std::vector<HudMarker*>& EnabledMarks() {
  // A function-local static is built on first use, so the list exists whichever mark is enabled
  // first.
  static std::vector<HudMarker*> marks;
  return marks;
}

void Forget(HudMarker* mark) {
  std::vector<HudMarker*>& marks = EnabledMarks();
  // Removing a mark that is not listed changes nothing, so OnDisable and OnDestroy can both run
  // for the same mark.
  marks.erase(std::remove(marks.begin(), marks.end(), mark), marks.end());
}

}  // namespace

const std::vector<HudMarker*>& HudMarker::Enabled() { return EnabledMarks(); }

void HudMarker::OnEnable() {
  // Removing the mark first keeps it from being listed twice and puts it at the end, which keeps
  // the list in the order of enabling.
  Forget(this);
  EnabledMarks().push_back(this);
}

void HudMarker::OnDisable() { Forget(this); }

void HudMarker::OnDestroy() { Forget(this); }

}  // namespace frontend
