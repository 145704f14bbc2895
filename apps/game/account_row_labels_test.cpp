// The account screen's request rows answer with two buttons ("Accept" / "Decline" on an
// invitation, "Start" / "Leave" on one's own waiting campaign). Every shipped language's four
// answers lie on one line inside the buttons' labels, measured with the fonts the game's window
// draws them in (no crawled screen shows a request row in every language).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/menus/account_list_rows.h"
#include "frontend/menus/account_lists_panel.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/sdl/sdl_text.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace {

using frontend::AccountListRow;
using frontend::AccountListsPanel;
using frontend::Localization;
using frontend::LocalizationLanguage;
using platform::engine::Ref;

class AccountRowLabelsTest : public platform::engine::EngineFixture {
 protected:
  AccountRowLabelsTest() {
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

TEST_F(AccountRowLabelsTest, EveryLanguagesRequestAnswersFitTheirButtonsOnOneLineInTheWindowsFont) {
  const std::vector<std::string> files = ::testing_support::WindowFontFiles();
  const std::shared_ptr<platform::engine::sdl::FontSet> fonts =
      platform::engine::sdl::FontSet::Open(files);
  ASSERT_NE(fonts, nullptr) << "none of the window's fonts opens";
  platform::engine::FontMetrics::Set(
      std::make_shared<platform::engine::sdl::TtfFontMetrics>(fonts));

  const Ref<platform::engine::Canvas> canvas = platform::engine::CanvasFixture::MakeCanvas();
  const auto languages = platform::engine::Resources::LoadAll<LocalizationLanguage>("localization");
  ASSERT_GE(languages.size(), 13u);
  for (const Ref<LocalizationLanguage>& language : languages) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    const Ref<AccountListRow> row =
        frontend::account_rows::PlainRow(canvas->gameObject(), AccountListRow::Family::kRequest);
    for (const auto& keys : AccountListsPanel::kAnswerKeys) {
      for (int side = 0; side < 2; ++side) {
        const Ref<platform::engine::Text> label =
            side == 0 ? row->FirstButtonLabel : row->SecondButtonLabel;
        ASSERT_TRUE(label);
        ASSERT_TRUE(Localization::HasKey(keys[side])) << keys[side];
        label->SetText(Localization::Get(keys[side]));
        SCOPED_TRACE(label->text());
        const platform::engine::TextLayout layout = label->Layout();
        const platform::engine::Rect rect = label->rectTransform()->rect();
        EXPECT_EQ(layout.lines.size(), 1u);
        EXPECT_LE(layout.width, rect.width);
        EXPECT_LE(layout.height, rect.height);
      }
    }
    platform::engine::Object::Destroy(row->gameObject());
    StepFrames(1);
  }
}

}  // namespace
