/*
 * Takes the image's point size as the view's natural size, and turns user interaction off in both
 * constructors.
 */
#include "platform/phone/image_view.h"

namespace platform::phone {

ImageView::ImageView() { SetUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const Image> image) : image_(std::move(image)) {
  SetUserInteractionEnabled(false);
  // Sizing happens at construction only; SetImage leaves the frame as it is.
  if (image_) SetFrame({{0, 0}, image_->PointSize()});
}

Size ImageView::SizeThatFits(Size) const { return image_ ? image_->PointSize() : Size{}; }

}  // namespace platform::phone
