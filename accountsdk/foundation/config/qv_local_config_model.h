#pragma once

// What the application declares about the game in its property list "quorvel_Config.plist":
// game codes and channel numbers of both regions, the display name and the panels' screen
// orientation. Read once by the configuration manager; the facade's class getters hand the
// values out.
//
// Two key sets exist: the current one ("CHANNEL_NO", "CHANNEL_FNO", "QUORVEL_GAME",
// "QUORVEL_FGAME", "GAME_NAME", "ORIENTATION"), used whenever the list has a value under
// "CHANNEL_NO", and the older one ("channelType", "fChannelType", "game", "fGame", "gameName",
// "screenOrientation"), used otherwise, for every field. Values are expected to be texts; a
// number is taken as its decimal text and anything else as absent.

#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

struct QVLocalConfigModel {
  std::optional<std::string> channelNO;
  std::optional<std::string> fChannelNO;
  std::optional<std::string> quorvelGame;
  std::optional<std::string> fQuorvelGame;
  std::optional<std::string> gameName;
  // Always "NO" once read; nothing reads it.
  std::optional<std::string> checkAccountCenter;
  // "0" landscape, "1" portrait.
  std::optional<std::string> orientation;

  // The record of a property-list dictionary; a null or non-object value gives every field
  // absent (but checkAccountCenter).
  static QVLocalConfigModel FromPropertyList(const platform::phone::Value& list);
};

}  // namespace accountsdk
