#pragma once

// Hands one text to the handler (SceneMessageHandler) on each of two named scene objects, the
// first and then the second, with a log line for each step. A missing object or handler is
// logged and the relay goes on; what a handler throws passes through.
//
//   SceneMessageRelay::Forward("round ended");
//
// Main thread only.

#include <string>
#include <string_view>

namespace frontend {

class SceneMessageRelay {
 public:
  static constexpr std::string_view kFirstObject = "CampaignMessages";
  static constexpr std::string_view kSecondObject = "MenuMessages";

  static void Forward(const std::string& text);
};

}  // namespace frontend
