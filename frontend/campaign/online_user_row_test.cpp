/*
 * Checks the row at two levels: FindMember against a hand-built state without a canvas, and Setup
 * on real image components. The Setup test passes true for skipOnline and sets looks itself, so it
 * needs neither online data nor a running campaign.
 */
#include "frontend/campaign/online_user_row.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/online_campaign_records.h"
#include "frontend/menus/character_select_panel.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::CanvasTest;
using platform::engine::Color;
using platform::engine::Image;
using platform::engine::Rect;
using platform::engine::Ref;

OnlineCampaignMember SeatedMember(int32_t userId, std::string name) {
  OnlineCampaignMember member;
  member.UserId = userId;
  member.Name = std::move(name);
  member.Seated = true;
  return member;
}

TEST(OnlineUserRowMemberTest, ARowsTextNamesTheMemberByNameElseByUserId) {
  OnlineCampaignState state;
  // "12" is both the name of user 7 and the id of Ada, who comes earlier in the list. Expecting 7
  // for it proves that all names are tried before any id.
  state.Members = {SeatedMember(12, "Ada"), SeatedMember(-1, "bot_1"), SeatedMember(7, "12"),
                   SeatedMember(40, "Bo")};
  struct Case {
    const char* text;
    // The mark can't be -1, because that is the id bot_1 carries and one case expects.
    int32_t userId;  // -2: none
  };
  // The last three fail in different ways: "4x" leaves a character unread, "-1" parses but is
  // refused although bot_1 has that id, and "99999999999" doesn't fit in int32_t.
  for (const Case& c :
       {Case{"Ada", 12}, Case{"bot_1", -1}, Case{"12", 7}, Case{"40", 40}, Case{"41", -2},
        Case{"", -2}, Case{"4x", -2}, Case{"-1", -2}, Case{"99999999999", -2}}) {
    SCOPED_TRACE(c.text);
    const OnlineCampaignMember* member = OnlineUserRow::FindMember(state, c.text);
    if (c.userId == -2) {
      EXPECT_EQ(member, nullptr);
    } else {
      // Ends the test on null, before the next line would dereference it.
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->UserId, c.userId);
    }
  }
}

class OnlineUserRowTest : public CanvasTest {};

TEST_F(OnlineUserRowTest, TheLookGivesThePortraitAndTheColours) {
  const Ref<Image> portrait = CanvasFixture::AddBox(canvas, "Portrait", Rect(0, 0, 40, 40));
  const Ref<OnlineUserRow> row = portrait->gameObject()->AddComponent<OnlineUserRow>();
  row->portraitImage = portrait;
  row->firstGraphic = CanvasFixture::AddBox(canvas, "A", Rect(0, 0, 4, 4));
  row->secondGraphic = CanvasFixture::AddBox(canvas, "B", Rect(0, 0, 4, 4));
  row->thirdGraphic = CanvasFixture::AddBox(canvas, "C", Rect(0, 0, 4, 4));
  row->looks = platform::engine::ScriptableObject::CreateInstance<GuyMapping>();
  GuyMap ada;
  ada.key = "Ada";
  // The two colours differ, so a graphic given the wrong one fails the checks below.
  ada.itemColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  ada.detailColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  ada.portraitSprite =
      platform::engine::Sprite::Create(platform::engine::Texture2D::Create(4, 4), Rect(0, 0, 4, 4));
  row->looks->entries = {ada};

  row->Setup("Ada", true);
  EXPECT_EQ(portrait->sprite(), ada.portraitSprite);
  EXPECT_TRUE(portrait->enabled());
  EXPECT_EQ(row->firstGraphic->color(), ada.itemColor);
  EXPECT_EQ(row->secondGraphic->color(), ada.detailColor);
  EXPECT_EQ(row->thirdGraphic->color(), ada.detailColor);

  // A participant without a look: no portrait, and the empty look's colours.
  row->Setup("Nobody", true);
  // The row still held Ada's sprite, so this also shows that a second Setup clears the first one's
  // portrait.
  EXPECT_FALSE(portrait->sprite());
  EXPECT_FALSE(portrait->enabled());
  EXPECT_EQ(row->firstGraphic->color(), GuyMap{}.itemColor);
}

}  // namespace
}  // namespace frontend
