/*
 * Answers from the settings on every call and caches nothing itself; a list that is absent or of
 * the wrong shape leaves the default written in each method standing.
 */
#include "platform/phone/screen.h"

#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

// A [a, b, ...] setting read into `out`; false when it is absent or not such a list.
bool Numbers(const char* key, double* out, std::size_t n) {
  const auto v = Settings::Get().Find(key);
  if (!v || !v->is_array() || v->size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(*v)[i].is_number()) return false;
  }
  // Copying waits until each element has passed, so [414, "x"] leaves `out` untouched and callers
  // can ignore the result and keep their defaults.
  for (std::size_t i = 0; i < n; ++i) out[i] = (*v)[i].get<double>();
  return true;
}

}  // namespace

Screen::Size Screen::Bounds() {
  double wh[2] = {414, 896};
  Numbers("screen.bounds", wh, 2);
  return {wh[0], wh[1]};
}

double Screen::Scale() { return Settings::Get().Double("screen.scale", 2); }

std::optional<Screen::Size> Screen::CurrentModePixels() {
  const auto v = Settings::Get().Find("screen.current_mode");
  // A boolean means no answer; an absent or malformed setting goes on to the default.
  if (v && v->is_boolean()) return std::nullopt;
  double wh[2] = {828, 1792};
  Numbers("screen.current_mode", wh, 2);
  return Size{wh[0], wh[1]};
}

Screen::Insets Screen::SafeAreaInsets() {
  double tlbr[4] = {44, 0, 34, 0};
  Numbers("screen.safe_area", tlbr, 4);
  return {tlbr[0], tlbr[1], tlbr[2], tlbr[3]};
}

double Screen::StatusBarHeight() { return Settings::Get().Double("screen.status_bar_height", 20); }

}  // namespace platform::phone
