/*
 * Checks declared pages by building them on a test canvas and measuring the resulting rectangles.
 * The tests build a page, record an edge or a gap, change the texts or fill a slot, and measure
 * again, with ExpectLaidOutApart as the shared check for overlaps and cut texts. Expectations are
 * differences or generous thresholds, so they hold without exact font widths. A change of language
 * needs a stepped frame before the new layout can be measured.
 */
#include "frontend/ui/widgets/declared_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/ui/widgets/page_slot.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using Texts = std::vector<std::pair<std::string, std::string>>;

// Gives each test its own canvas and a language with three known texts. The helpers take a page
// and slash-separated object names, such as "Buttons/Ok".
class DeclaredLayoutTest : public EngineFixture {
 protected:
  void SetUp() override {
    canvas_ = CanvasFixture::MakeCanvas();
    UseTexts({{"page.title", "Settings"}, {"page.ok", "OK"}, {"page.back", "Back"}});
  }

  // Puts a fresh language in place of the current one instead of merging into it, so a test has to
  // list every key its page still needs.
  static void UseTexts(const Texts& texts) {
    const Ref<LocalizationLanguage> language =
        ScriptableObject::CreateInstance<LocalizationLanguage>();
    language->LanguageCode = "en";
    for (const auto& [key, text] : texts) language->Texts.Set(key, text);
    Localization::SetLanguage(language);
  }

  Ref<GameObject> Root() const { return canvas_->gameObject(); }

  // The object's rectangle in canvas units (the fixture's canvas is at scale 1).
  static Rect Bounds(const Ref<GameObject>& go) {
    std::array<Vector3, 4> c;
    // Corners 0 and 2 are the lower left and the upper right, which is enough for a rectangle that
    // is not rotated. The y axis points up, so yMax is the top edge.
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }
  static Ref<GameObject> Find(const Ref<GameObject>& page, const std::string& path) {
    const Ref<Transform> t = page->transform()->Find(path);
    // A missing path gives null, which lets the caller report the path by name.
    return t ? t->gameObject() : nullptr;
  }

  // Every pair of the named elements lies apart, every one inside the page, and every text
  // has the room its line needs.
  static void ExpectLaidOutApart(const Ref<GameObject>& page,
                                 const std::vector<std::string>& paths) {
    const Rect outer = Bounds(page);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const Ref<GameObject> a = Find(page, paths[i]);
      // A failed ASSERT leaves this helper but not the test that called it.
      ASSERT_TRUE(a) << paths[i];
      const Rect ra = Bounds(a);
      // Half a unit of tolerance absorbs rounding in the layout and in the corners.
      EXPECT_GE(ra.xMin(), outer.xMin() - 0.5f) << paths[i];
      EXPECT_LE(ra.xMax(), outer.xMax() + 0.5f) << paths[i];
      EXPECT_GE(ra.yMin(), outer.yMin() - 0.5f) << paths[i];
      EXPECT_LE(ra.yMax(), outer.yMax() + 0.5f) << paths[i];
      // For a button's path this reaches the label below it; for a text's path, the text itself.
      for (const Ref<Text>& text : a->GetComponentsInChildren<Text>()) {
        const Rect box = text->rectTransform()->rect();
        // A wrapped text has its width given and can run short of height; an unwrapped one stays
        // on its line and can run short of width.
        if (text->horizontalOverflow == HorizontalWrapMode::Wrap) {
          EXPECT_LE(text->preferredHeight(), box.height + 0.5f) << paths[i] << ": lines cut";
        } else {
          EXPECT_LE(text->preferredWidth(), box.width + 0.5f)
              << paths[i] << ": \"" << text->text() << "\" is cut";
        }
      }
      for (std::size_t j = i + 1; j < paths.size(); ++j) {
        const Ref<GameObject> b = Find(page, paths[j]);
        ASSERT_TRUE(b) << paths[j];
        const Rect rb = Bounds(b);
        // Being apart on one axis is enough. Boxes spanning x 0 to 100 and 120 to 200 pass on 100
        // <= 120.5, even at the same height.
        const bool apart = ra.xMax() <= rb.xMin() + 0.5f || rb.xMax() <= ra.xMin() + 0.5f ||
                           ra.yMax() <= rb.yMin() + 0.5f || rb.yMax() <= ra.yMin() + 0.5f;
        EXPECT_TRUE(apart) << paths[i] << " overlaps " << paths[j];
      }
    }
  }

  Ref<Canvas> canvas_;
};

// No placement is set, so the page fits its content and stays centred in the canvas: longer texts
// must widen the page itself.
DeclaredLayout Page() {
  return DeclaredLayout::Column(
             "Page",
             {
                 DeclaredLayout::Text("Title", "page.title", 40),
                 DeclaredLayout::Row("Buttons", {DeclaredLayout::Button("Ok", "page.ok", 30),
                                                 DeclaredLayout::Button("Back", "page.back", 30)})
                     .Spacing(20),
             })
      .Padding({30, 30, 20, 20})
      .Spacing(16);
}

TEST_F(DeclaredLayoutTest, ALongerTranslationMovesItsNeighboursAndGrowsThePage) {
  const Ref<GameObject> page = Page().Build(Root());
  const std::vector<std::string> parts = {"Title", "Buttons/Ok", "Buttons/Back"};
  ExpectLaidOutApart(page, parts);
  // Plain numbers taken before the change; the page's objects are the same ones afterwards.
  const float backLeft = Bounds(Find(page, "Buttons/Back")).xMin();
  const float width = Bounds(page).width;

  UseTexts({{"page.title", "Einstellungen"},
            {"page.ok", "Übernehmen und schließen"},
            {"page.back", "Zurück"}});
  // The labels take the new texts and the layout follows during the frame; the pass forced by
  // Build is long over.
  StepFrames(1);

  ExpectLaidOutApart(page, parts);
  // The button row stays centred, so this edge moves by half the difference between the growth of
  // the two buttons: Ok wider by 300 and Back by 20 would move it 140.
  EXPECT_GT(Bounds(Find(page, "Buttons/Back")).xMin(), backLeft + 100.0f);
  EXPECT_GT(Bounds(page).width, width + 100.0f);
}

TEST_F(DeclaredLayoutTest, AWrappedTextGrowsDownAndPushesWhatFollows) {
  UseTexts({{"page.title", "Short"}, {"page.ok", "OK"}});
  const Ref<GameObject> page =
      DeclaredLayout::Column(
          "Page", {DeclaredLayout::Text("Body", "page.title", 24).Wrap().PreferredSize({300, -1}),
                   DeclaredLayout::Button("Ok", "page.ok", 30)})
          .Build(Root());
  // Measured from top to top. The column has no spacing, so the gap equals the height of the
  // wrapped text.
  const auto gap = [&] {  // from the text's top to the button's
    return Bounds(Find(page, "Body")).yMax() - Bounds(Find(page, "Ok")).yMax();
  };
  const float shortGap = gap();
  // One word without spaces, so wrapping has to break inside it to keep the width at 300.
  UseTexts({{"page.title", std::string(120, 'w')}, {"page.ok", "OK"}});
  StepFrames(1);
  EXPECT_NEAR(Bounds(Find(page, "Body")).width, 300.0f, 0.5f);
  EXPECT_GT(gap(), shortGap + 48.0f);  // two more lines of 24
  ExpectLaidOutApart(page, {"Body", "Ok"});
}

TEST_F(DeclaredLayoutTest, AnotherBuildersRowInASlotMovesThePageRowsInsteadOfLyingOnThem) {
  const Ref<GameObject> page =
      DeclaredLayout::Column("Pause", {DeclaredLayout::Text("Title", "page.title", 40),
                                       DeclaredLayout::Slot("Test.PauseRows"),
                                       DeclaredLayout::Button("Back", "page.back", 30)})
          .Spacing(10)
          .Build(Root());
  const auto gap = [&] {  // from the title's bottom to the back button's top
    return Bounds(Find(page, "Title")).yMin() - Bounds(Find(page, "Back")).yMax();
  };
  // The empty slot is hidden, so one spacing of 10 separates the title from the button.
  const float emptyGap = gap();

  bool clicked = false;
  // No frame is stepped after the fill: the checks below rely on Fill having laid the page out.
  const Ref<GameObject> borrow = PageSlot::Fill(
      "Test.PauseRows",
      DeclaredLayout::Button("Borrow", "page.ok", 30, [&clicked] { clicked = true; }));
  ASSERT_TRUE(borrow);
  EXPECT_EQ(borrow->transform()->parent()->gameObject()->name(), "Test.PauseRows");
  ExpectLaidOutApart(page, {"Title", "Test.PauseRows/Borrow", "Back"});
  // The shown slot adds its row and a second spacing. With a row 60 high the gap goes from 10 to
  // 10 + 60 + 10 = 80, against a bound of 79.5.
  EXPECT_GE(gap(), emptyGap + Bounds(borrow).height + 10.0f - 0.5f);
  borrow->GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(clicked);

  // A page that is hidden still takes its rows; a slot nobody declares takes nothing.
  page->SetActive(false);
  EXPECT_TRUE(PageSlot::Fill("Test.PauseRows", DeclaredLayout::Button("Later", "page.ok", 30)));
  EXPECT_FALSE(PageSlot::Fill("Test.Nowhere", DeclaredLayout::Button("Lost", "page.ok", 30)));
}

TEST_F(DeclaredLayoutTest, MinimumSizesAndFlexibleRoomHoldAgainstShortTexts) {
  // A row across a fixed panel: the label keeps its text's width, the space takes what is
  // left, and the button is at least its minimum however short its label.
  const Ref<GameObject> panel =
      DeclaredLayout::Row("Line",
                          {DeclaredLayout::Text("Label", "page.title", 24), DeclaredLayout::Space(),
                           DeclaredLayout::Button("Ok", "page.ok", 24).MinSize({200, 60})})
          .Placed({0, 0}, {800, 80})
          .Build(Root());
  // The minimum wins over the short label plus its padding.
  EXPECT_NEAR(Bounds(Find(panel, "Ok")).width, 200.0f, 0.5f);
  // The space pushes the button to the right edge. Without it the row's middle-left alignment
  // would put the button directly after the label.
  EXPECT_NEAR(Bounds(Find(panel, "Ok")).xMax(), Bounds(panel).xMax(), 0.5f);
  ExpectLaidOutApart(panel, {"Label", "Ok"});
}

}  // namespace
}  // namespace frontend
