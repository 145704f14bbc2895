// The small terms panel (opened from the mainland binding panel): the bundle's HTML copy of the
// pass-account terms in its web view under the localised title, the text-size script once each
// page has finished, its frames centred in both orientations, and Back closing it; below system 8
// the plain copy in a read-only text view.

#include "accountsdk/compliance/protocol_view.h"

#include <gtest/gtest.h>

#include <string>

#include "accountsdk/compliance/protocol_texts.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "base/utf16.h"
#include "platform/phone/main_run_loop.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Rect;
using platform::phone::testing_support::Tap;

// Has to equal the script in DidFinishNavigation character for character, spaces included, because
// the tests compare the recorded scripts as strings.
constexpr const char* kTextSize =
    "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '110%'";

// Pushes onto the shared stack, so each test sets up its PanelStage first. The returned pointer
// keeps the panel alive for the checks whatever the stack does with it.
std::shared_ptr<ProtocolView> Push() {
  auto panel = QVBaseView::Create<ProtocolView>();
  ViewManage::ShareInstance().PushView(panel);
  return panel;
}

TEST(ProtocolViewTest, ShowsTheBundledTermsAndSizesEachFinishedPage) {
  testing_support::PanelStage stage;
  auto panel = Push();
  ASSERT_NE(panel->Web(), nullptr);
  const auto terms = ProtocolTexts::BundleText("protocol_terms", "html", 1 << 20);
  ASSERT_TRUE(terms.has_value());
  // A search that may start no later than position 0 is a prefix test: the result is 0 when the
  // copy begins with this header and npos otherwise.
  EXPECT_EQ(terms->rfind(
                "<html><header><meta name='viewport' content='width=device-width, "
                "initial-scale=0.8, maximum-scale=0.8, minimum-scale=0.8, user-scalable=no'><body>",
                0),
            0u);
  EXPECT_EQ(panel->TitleLable()->Text(), LanguageManage::ShareInstance().LocalizedStringByKey(
                                             "QVProtocolViewTitle", "Localizable"));
  // The script waits for the page.
  EXPECT_TRUE(panel->Web()->EvaluatedScripts().empty());
  // Loading ends on the run loop, not inside the push, which is why the list of scripts could
  // still be checked as empty just above.
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !panel->Web()->Loading(); }));
  stage.Pump();
  EXPECT_EQ(panel->Web()->Html(), *terms);
  EXPECT_FALSE(panel->Web()->Url().has_value());  // no base address
  EXPECT_EQ(panel->Web()->EvaluatedScripts(), std::vector<std::string>{kTextSize});
  // A page reached from it is sized too.
  panel->Web()->LoadHtml("<html><body>2</body></html>");
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !panel->Web()->Loading(); }));
  stage.Pump();
  // Two entries, one for each load: the delegate stays registered after the first page, and no
  // page gets the script twice.
  EXPECT_EQ(panel->Web()->EvaluatedScripts(), (std::vector<std::string>{kTextSize, kTextSize}));
}

TEST(ProtocolViewTest, BelowSystemEightThePlainTermsShowInAReadOnlyTextWithTheSignatureRight) {
  // Version 7.1 fails the panel's test for system 8, which selects the text view and leaves Web()
  // null. The stage comes before the push because the version is read while the views are built.
  testing_support::PanelStage stage({.settings = {{"device", {{"system_version", "7.1"}}}}});
  auto panel = Push();
  stage.Pump();
  EXPECT_EQ(panel->Web(), nullptr);
  ASSERT_NE(panel->Text(), nullptr);
  EXPECT_FALSE(panel->Text()->Editable());
  EXPECT_EQ(panel->Text()->Frame(), (Rect{6, 85, 338, 189}));
  const auto copy = ProtocolTexts::BundleText("protocol_terms", "txt", 1 << 20);
  ASSERT_TRUE(copy.has_value());
  const platform::phone::AttributedString& text = panel->Text()->AttributedText();
  // PlainTerms puts a newline between lines but none after the last, so the file's trailing ones
  // are cut before comparing. It also drops blank lines, so the equality holds for a copy that has
  // none between its paragraphs.
  std::string expected = *copy;
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  EXPECT_EQ(text.String(), expected);
  // Position 0 lies in the first paragraph, which stands for the terms style.
  const auto terms = text.AttributesAt(0);
  ASSERT_TRUE(terms.paragraph.has_value());
  EXPECT_EQ(terms.font, platform::phone::Font::System(16));
  EXPECT_EQ(*terms.paragraph,
            (platform::phone::ParagraphStyle{
                .lineSpacing = 3, .firstLineHeadIndent = 30, .paragraphSpacing = 10}));
  // The signature, the last two lines, to the right.
  const std::size_t month = text.Length() - 1;
  // The start of the last line but one, counted in UTF-16 units as the attribute positions are.
  // For "A\nB\nC" the last newline is at 3 and the one before it at 1, so the prefix is "A\n" and
  // the result 2, the position of B.
  const std::size_t company =
      base::ToUtf16(expected.substr(0, expected.rfind('\n', expected.rfind('\n') - 1) + 1)).size();
  for (std::size_t at : {company, month}) {
    const auto signature = text.AttributesAt(at);
    ASSERT_TRUE(signature.paragraph.has_value()) << at;
    EXPECT_EQ(signature.paragraph->alignment, platform::phone::TextAlignment::Right);
    EXPECT_EQ(signature.paragraph->paragraphSpacing, 10);
    EXPECT_EQ(signature.paragraph->firstLineHeadIndent, 0);
  }
  // One position before the signature is the newline that ends the terms; two before is their last
  // character, which must still have the terms style.
  EXPECT_EQ(text.AttributesAt(company - 2).paragraph->alignment,
            platform::phone::TextAlignment::Natural);
}

TEST(ProtocolViewTest, IsCentredInEitherOrientationAndBackClosesIt) {
  struct Case {
    const char* orientation;
    double width, height;
  };
  // The same screen upright and on its side. The expected frames below do not vary with it, since
  // the panel defines a single layout.
  const Case cases[] = {{"1", 375, 667}, {"0", 667, 375}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    // A new stage for each case, so the second orientation does not start from what the first one
    // left.
    testing_support::PanelStage stage(
        {.orientation = c.orientation, .width = c.width, .height = c.height});
    auto panel = Push();
    stage.Pump();
    EXPECT_EQ(panel->Frame().size.width, 350);
    EXPECT_EQ(panel->Frame().size.height, 274);
    EXPECT_EQ(panel->Center().x, QVBaseView::ScreenWidth() / 2);
    EXPECT_EQ(panel->Center().y, QVBaseView::ScreenHeight() / 2);
    EXPECT_EQ(panel->Web()->Frame(), (Rect{6, 85, 338, 189}));
    ASSERT_NE(panel->BackButton(), nullptr);
    EXPECT_EQ(panel->BackButton()->Frame(), (Rect{0, 0, 50, 50}));
    ASSERT_TRUE(Tap(panel->BackButton()));
    stage.Pump();
    // The panel was the only one pushed, so an empty stack shows that Back removed it.
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  }
}

}  // namespace
}  // namespace accountsdk
