#pragma once

// An image view: shows an image (the image's point size is its natural size). Not interactive
// unless told so.
//
//   auto logo = std::make_shared<ImageView>(Image::Named(".../qv_logo"));
//   logo->SetFrame({20, 40, 30, 30});

#include <memory>

#include "platform/phone/image.h"
#include "platform/phone/view.h"

namespace platform::phone {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(std::shared_ptr<const Image> image);
  const char* ClassName() const override { return "ImageView"; }

  const std::shared_ptr<const Image>& GetImage() const { return image_; }
  void SetImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
  ContentMode GetContentMode() const { return contentMode_; }
  void SetContentMode(ContentMode mode) { contentMode_ = mode; }

  Size SizeThatFits(Size available) const override;

 private:
  std::shared_ptr<const Image> image_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform::phone
