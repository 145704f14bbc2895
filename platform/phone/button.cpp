#include "platform/phone/button.h"

#include <algorithm>

namespace platform::phone {

Button::Button(Type type)
    : type_(type),
      titleLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<ImageView>()) {
  titleLabel_->SetTextAlignment(TextAlignment::Center);
  titleLabel_->SetFont(Font::System(15));
  titleLabel_->SetHidden(true);
  imageView_->SetHidden(true);
  AddSubview(imageView_);
  AddSubview(titleLabel_);
  titleColors_[kControlStateNormal] =
      type_ == Type::System ? Color::FromRgb255(0, 122, 255) : Color::WhiteColor();
  Refresh();
}

std::shared_ptr<Button> Button::Make(Type type) { return std::make_shared<Button>(type); }

template <typename T>
std::optional<T> Button::ForState(const std::map<uint32_t, T>& m, uint32_t state) {
  auto it = m.find(state);
  if (it != m.end()) return it->second;
  it = m.find(kControlStateNormal);
  if (it != m.end()) return it->second;
  return std::nullopt;
}

void Button::SetTitle(std::string title, uint32_t state) {
  titles_[state] = std::move(title);
  Refresh();
}

std::optional<std::string> Button::TitleForState(uint32_t state) const {
  auto it = titles_.find(state);
  if (it == titles_.end()) return std::nullopt;
  return it->second;
}

std::string Button::CurrentTitle() const {
  if (auto styled = CurrentAttributedTitle()) return styled->String();
  return ForState(titles_, State()).value_or("");
}

void Button::SetAttributedTitle(AttributedString title, uint32_t state) {
  attributedTitles_[state] = std::move(title);
  Refresh();
}

std::optional<AttributedString> Button::CurrentAttributedTitle() const {
  return ForState(attributedTitles_, State());
}

void Button::SetTitleColor(Color color, uint32_t state) {
  titleColors_[state] = color;
  Refresh();
}

Color Button::CurrentTitleColor() const {
  return ForState(titleColors_, State()).value_or(Color::WhiteColor());
}

void Button::SetImage(std::shared_ptr<const Image> image, uint32_t state) {
  images_[state] = std::move(image);
  Refresh();
}

std::shared_ptr<const Image> Button::CurrentImage() const {
  return ForState(images_, State()).value_or(nullptr);
}

std::shared_ptr<const Image> Button::ImageForState(uint32_t state) const {
  auto it = images_.find(state);
  return it == images_.end() ? nullptr : it->second;
}

void Button::SetBackgroundImage(std::shared_ptr<const Image> image, uint32_t state) {
  backgrounds_[state] = std::move(image);
}

std::shared_ptr<const Image> Button::CurrentBackgroundImage() const {
  return ForState(backgrounds_, State()).value_or(nullptr);
}

Label* Button::TitleLabel() { return titleLabel_.get(); }

ImageView* Button::GetImageView() { return imageView_.get(); }

void Button::SetTitleEdgeInsets(EdgeInsets insets) {
  titleInsets_ = insets;
  LayoutSubviews();
}

void Button::SetImageEdgeInsets(EdgeInsets insets) {
  imageInsets_ = insets;
  LayoutSubviews();
}

void Button::StateChanged() { Refresh(); }

void Button::Refresh() {
  std::string title = CurrentTitle();
  if (auto styled = CurrentAttributedTitle()) {
    titleLabel_->SetAttributedText(*styled);
  } else {
    titleLabel_->SetText(title);
  }
  titleLabel_->SetTextColor(CurrentTitleColor());
  titleLabel_->SetHidden(title.empty());
  auto image = CurrentImage();
  imageView_->SetImage(image);
  imageView_->SetHidden(image == nullptr);
  LayoutSubviews();
}

Size Button::SizeThatFits(Size) const {
  Size t = titleLabel_->Hidden() ? Size{} : titleLabel_->SizeThatFits({0, 0});
  Size i = imageView_->Hidden() ? Size{} : imageView_->SizeThatFits({0, 0});
  return {t.width + i.width, std::max(t.height, i.height)};
}

void Button::LayoutSubviews() {
  // As the phone lays out a button: the image and the title side by side, centred. Each is
  // centred in the bounds cut by its own edge insets, the title's area starting after the
  // image's width and the image's area ending before the title's, so an inset moves its element
  // by half of itself and a negative one widens the room it has (the usual "image above the
  // title" insets stack the two, both centred). The image keeps its size where it fits and is
  // scaled down into its area otherwise; the title is cut only to its area.
  const Rect b = Bounds();
  const EdgeInsets& ii = imageInsets_;
  const EdgeInsets& ti = titleInsets_;
  const double imageRoomW = std::max(0.0, b.Width() - ii.left - ii.right);
  const double imageRoomH = std::max(0.0, b.Height() - ii.top - ii.bottom);
  Size i = imageView_->Hidden() ? Size{} : imageView_->SizeThatFits({0, 0});
  if (i.width > imageRoomW || i.height > imageRoomH) {
    const double fit = std::min(i.width > 0 ? imageRoomW / i.width : 1.0,
                                i.height > 0 ? imageRoomH / i.height : 1.0);
    i = {i.width * fit, i.height * fit};
  }
  Size t = titleLabel_->Hidden() ? Size{} : titleLabel_->SizeThatFits({0, 0});
  const double titleRoomW = std::max(0.0, b.Width() - ti.left - ti.right - i.width);
  const double titleRoomH = std::max(0.0, b.Height() - ti.top - ti.bottom);
  t.width = std::min(t.width, titleRoomW);
  // The image gives way to no title: beside it, the title counts only with what is left.
  const double titleBeside = std::min(t.width, std::max(0.0, imageRoomW - i.width));
  imageView_->SetFrame({ii.left + (imageRoomW - i.width - titleBeside) / 2,
                        ii.top + (imageRoomH - i.height) / 2, i.width, i.height});
  titleLabel_->SetFrame({ti.left + i.width + (titleRoomW - t.width) / 2,
                         ti.top + (titleRoomH - t.height) / 2, t.width, t.height});
}

}  // namespace platform::phone
