/*
 * Moves the guide between pages and ends it: ShowPage puts a page on screen and sets both buttons,
 * while Next either asks it for the following page or finishes. The two are linked by
 * nextOnLastPage, which Next clears at the end so that a later ShowPage of the last page leaves
 * next disabled.
 */
#include "frontend/menus/video_guide_panel.h"

#include "frontend/core/localization.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/account_panel.h"

namespace frontend {

void VideoGuidePanel::ShowPage(int32_t index) {
  // An index out of range changes nothing, so Previous on the first page has no effect.
  if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return;
  const auto dot = [this](int32_t i) -> platform::engine::Ref<platform::engine::GameObject> {
    return i >= 0 && static_cast<std::size_t>(i) < dots.size() ? dots[static_cast<std::size_t>(i)]
                                                               : nullptr;
  };
  // This has to come before current moves on, as current still names the page being left.
  if (const auto old = dot(current)) old->SetActive(false);
  current = index;
  const VideoGuidePage& page = pages[static_cast<std::size_t>(index)];
  if (player) {
    player->SetClip(page.clip);
    player->Play();
  }
  if (caption) caption->SetText(Localization::Get(page.captionKey));
  if (previousButton) previousButton->SetInteractable(index > 0);
  const int32_t last = static_cast<int32_t>(pages.size()) - 1;
  if (nextButton) nextButton->SetInteractable(nextOnLastPage || index < last);
  if (const auto now = dot(current)) now->SetActive(true);
}

void VideoGuidePanel::Next() {
  // With no pages last is -1, so Next goes straight to the finish.
  const int32_t last = static_cast<int32_t>(pages.size()) - 1;
  if (current < last) {
    ShowPage(current + 1);
    return;
  }
  nextOnLastPage = false;
  if (nextButton) nextButton->SetInteractable(false);
  if (finishTarget) finishTarget->OpenMain();
  SaveProfile& profile = SaveProfile::Current();
  profile.FlagH = true;
  profile.Save();
  if (finishTarget) {
    for (const auto& object : finishTarget->OpenObjects) {
      if (object) object->SetActive(true);
    }
  }
}

}  // namespace frontend
