/*
 * Picks the four texts of a confirm dialog out of a screen record in one pass, by the ends of
 * their paths.
 */
#include "testing/screen_check/confirm_reading.h"

#include <string_view>

namespace testing_support {

ConfirmReading ReadConfirmDialog(const base::ScreenRecord& record) {
  ConfirmReading r;
  for (const base::ScreenElement& e : record.elements) {
    if (!e.text) continue;
    // A caption sits below its button, so the control's path is tested when there is one. If
    // several elements match, the last wins.
    const auto under = [&e](std::string_view part) {
      return e.control ? e.control->path.ends_with(part) : e.path.ends_with(part);
    };
    if (under("/Window/Question")) r.title = e.text->value;
    if (under("/Window/Message")) r.message = e.text->value;
    if (under("/Window/Confirm")) r.confirm = e.text->value;
    if (under("/Window/Cancel")) r.cancel = e.text->value;
  }
  return r;
}

}  // namespace testing_support
