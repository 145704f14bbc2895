// Text input: the accessory bar's mirror (secure dots, its width), "完成", the weakly held
// registry, the grey display mode, the page attachment.

#include "accountsdk/ui/keyboard_tool_bar.h"

#include <gtest/gtest.h>

#include <memory>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/application.h"
#include "platform/phone/keyboard.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::Type;
using testing_support::PanelStage;

TEST(KeyboardToolBarTest, TheMirrorFollowsTheFieldAndShowsSecureTextAsDots) {
  PanelStage stage;
  auto field = QVTextField::Make({20, 100, 300, 40});
  stage.GetWindow().AddSubview(field);
  field->SetSecureTextEntry(true);
  field->SetPlaceholder("请输入密码");
  EXPECT_EQ(field->Alignment(), TextAlignment::Center);
  auto bar = KeyboardToolBar::ShareKeyboardToolBar();
  EXPECT_EQ(field->InputAccessoryView(), bar);
  TextField* mirror = bar->ToolBarTextField();
  ASSERT_TRUE(Type(field.get(), "ab"));
  EXPECT_EQ(mirror->Text(), "ab");
  EXPECT_TRUE(mirror->SecureTextEntry());
  EXPECT_EQ(mirror->VisibleText(), "\u2022\u2022");
  EXPECT_EQ(mirror->Placeholder(), "请输入密码");
  ASSERT_TRUE(Type(field.get(), "c"));
  EXPECT_EQ(mirror->Text(), "abc");
  // "完成" clears the mirror and ends editing.
  ASSERT_TRUE(Tap(Find(bar.get(), "KeyboardToolBar.done")));
  EXPECT_EQ(mirror->Text(), "");
  EXPECT_EQ(mirror->Placeholder(), "");
  EXPECT_FALSE(field->IsFirstResponder());
  EXPECT_FALSE(Keyboard::Visible());
}

TEST(KeyboardToolBarTest, MirrorWidthBySideOrientationAndNotch) {
  struct Case {
    const char* name;
    std::string orientation;
    double width, height;
    int32_t statusBar;
    bool notched;
    double mirror;
  };
  const Case cases[] = {
      {"landscape game, notched, landscape", "0", 812, 375, 3, true, 622},
      {"landscape game held in portrait", "0", 375, 812, 1, true, 722},
      {"landscape game, no notch", "0", 736, 414, 4, false, 646},
      {"portrait game", "1", 375, 812, 1, true, 285},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value notched = {{"device", {{"machine", "iPhone11,2"}}}};
    Value plain = {{"device", {{"machine", "iPhone10,2"}}},
                   {"screen", {{"current_mode", {1242, 2208}}}}};
    PanelStage stage({.orientation = c.orientation,
                      .width = c.width,
                      .height = c.height,
                      .settings = c.notched ? notched : plain});
    Application::Shared().SetStatusBarOrientation(c.statusBar);
    auto field = QVTextField::Make();
    stage.GetWindow().AddSubview(field);
    ASSERT_TRUE(Type(field.get(), "1"));
    EXPECT_EQ(KeyboardToolBar::ShareKeyboardToolBar()->ToolBarTextField()->Frame(),
              (Rect{5, 0, c.mirror, 44}));
    field->ResignFirstResponder();
  }
}

TEST(KeyboardToolBarTest, TheRegistryHoldsItsFieldsWeakly) {
  PanelStage stage;
  std::weak_ptr<QVTextField> gone;
  {
    auto field = QVTextField::Make();
    gone = field;
    EXPECT_GE(KeyboardToolBar::RegisteredCount(), 1u);
  }
  EXPECT_TRUE(gone.expired());  // the registry kept nothing alive
  auto kept = QVTextField::Make();
  EXPECT_EQ(KeyboardToolBar::RegisteredCount(), 1u);
  KeyboardToolBar::UnregisterKeyboardToolBarWithTextField(*kept);
  EXPECT_EQ(kept->InputAccessoryView(), nullptr);
  EXPECT_EQ(KeyboardToolBar::RegisteredCount(), 0u);
}

TEST(ImageExtensionTest, GreyModeGreysNamedImagesByTheirPointSize) {
  struct Case {
    std::optional<std::string> mode;
    bool grey;
  };
  const Case cases[] = {{"1", true}, {"0", false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode.value_or("absent"));
    PanelStage stage;
    ImageExtension::Install();
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [&](QVSDKConfigModel& m) { m.pageDisplayMode = c.mode; });
    auto logo = QVBaseView::BundleImage("ic_qvlogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->PixelFormat() == Image::Format::GreyAlpha8, c.grey);
    if (c.grey) {
      EXPECT_EQ(logo->Scale(), 1);
      EXPECT_EQ(logo->PixelWidth(), 17);
      EXPECT_EQ(logo->PixelHeight(), 26);
    } else {
      EXPECT_EQ(logo->PointSize(), (Size{17, 26}));
    }
    EXPECT_EQ(QVBaseView::BundleImage("no_such_image"), nullptr);
  }
}

TEST(ImageExtensionTest, APageAttachmentFillsTheWidthLessSeventy) {
  PanelStage stage;
  Rect page = ImageExtension::PageAttachmentBounds();
  EXPECT_EQ(page.Width(), 305);
  EXPECT_NEAR(page.Height(), 431.18, 0.01);
}

}  // namespace
}  // namespace accountsdk
