#pragma once

// The account lists' plain rows (AccountListsPanel's rows when no other maker is set) and the
// parts their online entries make on first use.
//
//   Ref<AccountListRow> row = account_rows::PlainRow(container, AccountListRow::Family::kCampaign);
//   entries->makePart = &account_rows::PlainEntryPart;
//
// A row holds only what every row of its family shows: a request row its names and its two
// answers, a notice's or campaign's row the background (its whole face is the main button), the
// name and the stage. The finer parts of an online entry (title, value, amount, countdown,
// badge, the player's rank and score, up to kPlainParticipantRows participants with their
// ranks) are made under the row when the entry first shows one, and stay for the next fill.
// The row is 1200 x 90, in two lines. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/menus/account_lists_panel.h"
#include "frontend/menus/online_entry_list.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/sprite.h"

namespace frontend::account_rows {

inline constexpr std::size_t kPlainParticipantRows = 3;
// A participant's text (a name, or the waiting text of an empty seat) in its narrow cell: at
// most this font, two lines high, and smaller, down to the least, where it would not fit.
inline constexpr int32_t kParticipantFont = 18;
inline constexpr int32_t kParticipantLeastFont = 12;
// The text a plain countdown shows once its record ran out.
inline constexpr std::string_view kEndedKey = "online.entry.ended";
// The background by kind (the entries' list colours) under the rows' white texts.
inline constexpr platform::engine::Color kEntryColour{0.15f, 0.19f, 0.25f, 1.0f};
inline constexpr platform::engine::Color kSecondKindColour{0.36f, 0.27f, 0.10f, 1.0f};

platform::engine::Ref<AccountListRow> PlainRow(
    const platform::engine::Ref<platform::engine::GameObject>& container,
    AccountListRow::Family family);

// OnlineEntryList::makePart for plain rows.
platform::engine::Ref<platform::engine::GameObject> PlainEntryPart(
    const platform::engine::Ref<platform::engine::GameObject>& entry, OnlineEntryPart part,
    std::size_t index);

// Rank pictures for ranks 1 to 4 (gold, silver, bronze, plain).
std::vector<platform::engine::Ref<platform::engine::Sprite>> MakePlainRankSprites();

}  // namespace frontend::account_rows
