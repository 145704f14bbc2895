/*
 * Turns a loosely typed property list into a record of optional texts, settling on one key set
 * before any field is read, so the two sets never mix.
 */
#include "accountsdk/foundation/config/qv_local_config_model.h"

#include <array>

namespace accountsdk {
namespace {

using platform::phone::Value;

std::optional<std::string> Text(const Value& list, const char* key) {
  const auto it = list.find(key);
  if (it == list.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer() || it->is_number_unsigned() || it->is_boolean()) {
    // Booleans are handled apart because dump() would give "true" or "false" instead of "1" or
    // "0".
    return it->is_boolean() ? std::string(it->get<bool>() ? "1" : "0") : it->dump();
  }
  if (it->is_number_float()) return it->dump();
  return std::nullopt;
}

}  // namespace

QVLocalConfigModel QVLocalConfigModel::FromPropertyList(const Value& list) {
  QVLocalConfigModel model;
  model.checkAccountCenter = "NO";
  if (!list.is_object()) return model;
  const bool current = list.contains("CHANNEL_NO") && !list["CHANNEL_NO"].is_null();
  using Keys = std::array<const char*, 6>;
  // Both arrays must keep the same field order, since the reads below go by index. A list with
  // "CHANNEL_NO" and "game" but no "QUORVEL_GAME" leaves quorvelGame absent.
  const Keys keys = current ? Keys{"CHANNEL_NO",    "CHANNEL_FNO", "QUORVEL_GAME",
                                   "QUORVEL_FGAME", "GAME_NAME",   "ORIENTATION"}
                            : Keys{"channelType", "fChannelType", "game",
                                   "fGame",       "gameName",     "screenOrientation"};
  model.channelNO = Text(list, keys[0]);
  model.fChannelNO = Text(list, keys[1]);
  model.quorvelGame = Text(list, keys[2]);
  model.fQuorvelGame = Text(list, keys[3]);
  model.gameName = Text(list, keys[4]);
  model.orientation = Text(list, keys[5]);
  return model;
}

}  // namespace accountsdk
