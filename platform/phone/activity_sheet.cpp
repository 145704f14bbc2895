/*
 * Records each sheet as it is about to appear, through weak pointers, so the list keeps no sheet
 * alive and destroyed ones drop out when it is read.
 */
#include "platform/phone/activity_sheet.h"

namespace platform::phone {
namespace {

std::vector<std::weak_ptr<ActivitySheet>>& Shown() {
  static std::vector<std::weak_ptr<ActivitySheet>> shown;
  return shown;
}

}  // namespace

void ActivitySheet::ViewWillAppear() {
  // A sheet that appears twice is listed twice.
  Shown().push_back(std::static_pointer_cast<ActivitySheet>(shared_from_this()));
}

std::vector<std::shared_ptr<ActivitySheet>> ShownActivitySheets() {
  std::vector<std::shared_ptr<ActivitySheet>> out;
  for (const auto& weak : Shown()) {
    if (auto sheet = weak.lock()) out.push_back(std::move(sheet));
  }
  return out;
}

void ResetActivitySheetsForTesting() { Shown().clear(); }

}  // namespace platform::phone
