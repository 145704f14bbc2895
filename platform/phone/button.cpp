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
  Size t = titleLabel_->Hidden() ? Size{} : titleLabel_->SizeThatFits({0, 0});
  Size i = imageView_->Hidden() ? Size{} : imageView_->SizeThatFits({0, 0});
  Rect b = Bounds();
  t.width = std::min(t.width, std::max(0.0, b.Width() - i.width));
  double x = (b.Width() - t.width - i.width) / 2;
  imageView_->SetFrame({x + imageInsets_.left - imageInsets_.right,
                        (b.Height() - i.height) / 2 + imageInsets_.top - imageInsets_.bottom,
                        i.width, i.height});
  titleLabel_->SetFrame({x + i.width + titleInsets_.left - titleInsets_.right,
                         (b.Height() - t.height) / 2 + titleInsets_.top - titleInsets_.bottom,
                         t.width, t.height});
}

}  // namespace platform::phone
