#pragma once

// The account panel's first-visit guide: one video clip per page with a localised caption, page
// dots, previous and next; next on the last page finishes the guide: the account panel shows its
// main section and the profile remembers that the guide was seen.
//
//   guide->Open();      // page 1
//   guide->Next();      // ... and on the last page, the end of the guide

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/video_player.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class AccountPanel;

struct VideoGuidePage {
  std::string captionKey;
  std::string clip;
};

class VideoGuidePanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(VideoGuidePanel);

  std::vector<VideoGuidePage> pages;
  platform::engine::Ref<platform::engine::Selectable> previousButton;
  platform::engine::Ref<platform::engine::Selectable> nextButton;
  platform::engine::Ref<platform::engine::VideoPlayer> player;
  platform::engine::Ref<platform::engine::Text> caption;
  platform::engine::Ref<AccountPanel> finishTarget;
  // One fill object per page, shown for the current page.
  std::vector<platform::engine::Ref<platform::engine::GameObject>> dots;
  int32_t current = 0;
  bool nextOnLastPage = true;

  void Open() { ShowPage(0); }
  void ShowPage(int32_t index);
  void Previous() { ShowPage(current - 1); }
  void Next();
};

}  // namespace frontend
