#pragma once

// The system share sheet: the one item to share (an image, or a file address), the activity
// types left out of it, and on a pad the popover it shows as (source view, a source rectangle
// in that view, the arrow directions allowed). The caller presents it; nothing is shared here,
// and the sheets presented are recorded for tests. Main thread only.
//
//   auto sheet = std::make_shared<ActivitySheet>(ActivitySheet::Item{.image = picture});
//   sheet->SetExcludedActivityTypes({ActivitySheet::kMessage, ActivitySheet::kMail});
//   top->Present(sheet, true);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/geometry.h"
#include "platform/phone/image.h"
#include "platform/phone/view_controller.h"

namespace platform::phone {

class View;

class ActivitySheet : public ViewController {
 public:
  static constexpr const char* kMessage = "message";
  static constexpr const char* kAirDrop = "airDrop";
  static constexpr const char* kPostToFacebook = "postToFacebook";
  static constexpr const char* kPostToTwitter = "postToTwitter";
  static constexpr const char* kMail = "mail";
  static constexpr const char* kAssignToContact = "assignToContact";
  static constexpr unsigned kArrowUp = 1;

  struct Item {
    std::shared_ptr<const Image> image;
    // "file://…", for a video.
    std::optional<std::string> fileUrl;
  };
  struct Popover {
    View* sourceView = nullptr;
    Rect sourceRect;
    unsigned arrowDirections = 0;
  };

  explicit ActivitySheet(Item item) : item_(std::move(item)) {}
  const char* ClassName() const override { return "ActivitySheet"; }

  const Item& SharedItem() const { return item_; }
  void SetExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
  const std::vector<std::string>& ExcludedActivityTypes() const { return excluded_; }
  void SetPopover(Popover popover) { popover_ = popover; }
  const std::optional<Popover>& GetPopover() const { return popover_; }

 protected:
  void ViewWillAppear() override;

 private:
  Item item_;
  std::vector<std::string> excluded_;
  std::optional<Popover> popover_;
};

// The sheets shown since the last reset (tests).
std::vector<std::shared_ptr<ActivitySheet>> ShownActivitySheets();
void ResetActivitySheetsForTesting();

}  // namespace platform::phone
