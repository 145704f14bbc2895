#pragma once

// A button: a control with a title, a title colour, an image and a background image per state
// (disabled, selected, highlighted, normal; a state without its own falls back to normal). Its
// title label and image view are subviews laid out centred: image, then title, each centred in
// the bounds cut by its edge insets (LayoutSubviews says how).
//
//   auto back = Button::Make(Button::Type::Custom);
//   back->SetImage(Image::Named(".../qv_back"), kControlStateNormal);
//   back->SetTitle("返回", kControlStateNormal);
//   back->AddTarget(kControlEventTouchUpInside, [this](Control&) { Pop(); });

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/phone/control.h"
#include "platform/phone/image.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"

namespace platform::phone {

class Button : public Control {
 public:
  enum class Type { Custom, System };

  explicit Button(Type type = Type::Custom);
  // A button with its title label and image view in place.
  static std::shared_ptr<Button> Make(Type type = Type::Custom);
  const char* ClassName() const override { return "Button"; }
  std::string VisibleText() const override { return CurrentTitle(); }

  void SetTitle(std::string title, uint32_t state);
  std::optional<std::string> TitleForState(uint32_t state) const;
  std::string CurrentTitle() const;
  // A styled title wins over the plain one of the same state.
  void SetAttributedTitle(AttributedString title, uint32_t state);
  std::optional<AttributedString> CurrentAttributedTitle() const;
  void SetTitleColor(Color color, uint32_t state);
  Color CurrentTitleColor() const;
  void SetImage(std::shared_ptr<const Image> image, uint32_t state);
  std::shared_ptr<const Image> CurrentImage() const;
  std::shared_ptr<const Image> ImageForState(uint32_t state) const;
  void SetBackgroundImage(std::shared_ptr<const Image> image, uint32_t state);
  std::shared_ptr<const Image> CurrentBackgroundImage() const;

  Label* TitleLabel();
  ImageView* GetImageView();
  EdgeInsets TitleEdgeInsets() const { return titleInsets_; }
  void SetTitleEdgeInsets(EdgeInsets insets);
  EdgeInsets ImageEdgeInsets() const { return imageInsets_; }
  void SetImageEdgeInsets(EdgeInsets insets);

  Size SizeThatFits(Size available) const override;
  void LayoutSubviews() override;

 protected:
  void StateChanged() override;

 private:
  void Refresh();
  template <typename T>
  static std::optional<T> ForState(const std::map<uint32_t, T>& m, uint32_t state);

  Type type_;
  std::map<uint32_t, std::string> titles_;
  std::map<uint32_t, AttributedString> attributedTitles_;
  std::map<uint32_t, Color> titleColors_;
  std::map<uint32_t, std::shared_ptr<const Image>> images_;
  std::map<uint32_t, std::shared_ptr<const Image>> backgrounds_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
};

}  // namespace platform::phone
