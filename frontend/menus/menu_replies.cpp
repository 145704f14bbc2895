/*
 * Turns JSON replies into the menus' plain structs. Each JSON object is read through its own
 * ReplyReader, labelled with its place in the reply, and nested objects get a reader of their own.
 * A missing level is an error, whereas missing rows are accepted.
 */
#include "frontend/menus/menu_replies.h"

#include "frontend/app/reply_reader.h"

namespace frontend {

FeaturedReplay ReadFeaturedReplay(const nlohmann::json& reply) {
  const ReplyReader reader(reply, "FeaturedReplay");
  FeaturedReplay replay;
  replay.Caption = reader.Text("Caption");
  replay.CommandLog = reader.Text("CommandLog");
  replay.ConfigJson = reader.Text("Config");
  replay.Slot = reader.Int<int32_t>("Slot");
  const nlohmann::json* level = reader.Object("Level");
  // The check must come before the next reader, which dereferences the pointer.
  if (level == nullptr) throw std::invalid_argument("FeaturedReplay.Level is missing");
  const ReplyReader entry(*level, "FeaturedReplay.Level");
  // A reference, so the assignments below fill the level inside the replay being returned.
  simulation::SavedLevelEntry& saved = replay.Level;
  saved.Seed = entry.Int<uint64_t>("Seed");
  saved.FirstStoreAmount = entry.Int<int32_t>("FirstStoreAmount");
  saved.SecondStoreAmount = entry.Int<int32_t>("SecondStoreAmount");
  saved.RockClusterCount = entry.Int<int32_t>("RockClusterCount");
  saved.LavaWellCount = entry.Int<int32_t>("LavaWellCount");
  saved.ArtifactKey = entry.Text("ArtifactKey");
  saved.HasBuriedItem = entry.Bool("HasBuriedItem");
  saved.StartMoney = entry.Int<int32_t>("StartMoney");
  saved.BackgroundName = entry.Text("BackgroundName");
  return replay;
}

OnlineRecord ReadOnlineRecord(const nlohmann::json& reply) {
  const ReplyReader reader(reply, "OnlineRecord");
  OnlineRecord record;
  record.Title = reader.Text("Title");
  // Without an array the pointer is null and Rows stays empty; otherwise the rows keep the reply's
  // order.
  if (const nlohmann::json* rows = reader.Array("Rows")) {
    for (const nlohmann::json& row : *rows) {
      const ReplyReader fields(row, "OnlineRecord.Rows[]");
      record.Rows.push_back({fields.Text("Name"), fields.Int<int64_t>("Number")});
    }
  }
  return record;
}

}  // namespace frontend
