/*
 * Keeps a stack of open pages in step with the shared pause state. OpenPage pauses before it shows
 * anything, and CloseTopPage resumes once the stack is empty. Pause changes made elsewhere come
 * back through the subscription set up in Start, and OnPauseChanged turns them into the same two
 * calls. The page list and the stack are separate: AnyPageActive looks at the list, while Escape
 * and loss of focus go by the stack.
 */
#include "frontend/level/pause_menu.h"

#include <algorithm>
#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_script.h"
#include "frontend/level/loan_panel.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/canvas.h"
#include "simulation/model/command_type.h"

namespace frontend {

using platform::engine::Component;
using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Input;
using platform::engine::Object;
using platform::engine::Ref;

bool PauseMenu::IsAlive(const Ref<Component>& page) { return static_cast<bool>(page); }

void PauseMenu::SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void PauseMenu::Start() {
  const Ref<platform::engine::Transform> root = transform()->root();
  levelScript = root ? root->GetComponentInChildren<LevelScript>(true) : Ref<LevelScript>();
  // The handler captures this, so the subscription must not outlive the menu; OnDestroy resets it.
  pauseChanged_ = PauseState::PauseChanged().Subscribe(
      [this](bool paused, bool menuFlag) { OnPauseChanged(paused, menuFlag); });
  // A page left active in the scene would count in AnyPageActive, and an indirect pause would then
  // open nothing.
  for (const Ref<Component>& page : pages) {
    if (page) page->gameObject()->SetActive(false);
  }
  openPages_.clear();
  if (audioSource) audioSource->ignoreListenerPause = true;
  if (!levelScript) Debug::LogError(std::string(kNoLevelScriptError), Ref<Object>(this));
  const bool replay = levelScript && levelScript->IsReplay();
  SetShown(recordDependentObject, !replay);
  ShowModeObjects();
}

void PauseMenu::OnDestroy() { pauseChanged_.Reset(); }

void PauseMenu::ShowModeObjects() {
  const bool replay = levelScript && levelScript->IsReplay();
  SetShown(liveOnlyObject, !replay);
  SetShown(replayOnlyObject, replay);
}

void PauseMenu::OpenPage(const Ref<Component>& page) {
  if (!page) return;
  if (std::find(pages.begin(), pages.end(), page) == pages.end()) {
    Debug::LogWarning(std::string(kUnknownPageWarning) + page->name(), Ref<Object>(this));
  }
  if (!PauseState::IsPaused()) PauseState::Pause(true);
  const bool startPopup = levelScript && levelScript->StartPopupShown;
  if (levelScript && !startPopup && levelScript->MenuOpened.HasSubscribers()) {
    levelScript->MenuOpened.Raise();
  }
  const bool replay = levelScript && levelScript->IsReplay();
  // HasLevel comes first, so the recording state is only asked for once a level exists.
  const bool recording =
      levelScript && levelScript->Query().HasLevel() && levelScript->Query().IsRecording();
  // A campaign game outside campaign mode makes the last term false, so the object stays hidden
  // even while recording.
  SetShown(recordDependentObject,
           recording && !startPopup && !replay &&
               !(SceneLoader::IsCampaignGame() && !SceneLoader::IsCampaignMode()));
  ShowModeObjects();
  if (!openPages_.empty() && IsAlive(openPages_.back())) {
    // Opening the page already on top adds no second entry, so one close still removes it. Only
    // the top is compared: opening A, B, A leaves three entries.
    if (openPages_.back() == page) return;
    openPages_.back()->gameObject()->SetActive(false);
  }
  page->gameObject()->SetActive(true);
  openPages_.push_back(page);
  ShowHints(false);
}

// The queue is looked up on each call, and a scene without one is simply left alone.
void PauseMenu::ShowHints(bool shown) {
  // A page is the player's: the level's hint bubble waits behind it, not over it.
  if (const Ref<HintQueue> hints = Object::FindObjectOfType<HintQueue>()) {
    if (hints->Canvas) hints->Canvas->SetEnabled(shown);
  }
}

void PauseMenu::CloseTopPage() {
  if (openPages_.empty() || !IsAlive(openPages_.back())) return;
  // A copy, not a reference: pop_back would destroy the element before its object is hidden.
  const Ref<Component> top = openPages_.back();
  openPages_.pop_back();
  top->gameObject()->SetActive(false);
  if (!openPages_.empty() && IsAlive(openPages_.back())) {
    openPages_.back()->gameObject()->SetActive(true);
    return;
  }
  if (openPages_.empty()) ShowHints(true);
  // With A and B open, the first close shows A and returns above; the second empties the stack and
  // gets here. When the resume came from elsewhere the level already runs, and nothing is set
  // again.
  if (openPages_.empty() && PauseState::IsPaused()) PauseState::SetPaused(false, false, true);
}

// The pages must be hidden before Resume. Its change event reaches OnPauseChanged, which would
// find a page active and call CloseTopPage, showing the page below again.
void PauseMenu::Close() {
  for (const Ref<Component>& page : pages) {
    if (page) page->gameObject()->SetActive(false);
  }
  PauseState::Resume();
  openPages_.clear();
  ShowHints(true);
}

bool PauseMenu::AnyPageActive() const {
  return std::any_of(pages.begin(), pages.end(), [](const Ref<Component>& page) {
    // An active page under an inactive parent does not count, nor does an empty entry in the list.
    return page && page->gameObject()->activeInHierarchy();
  });
}

void PauseMenu::ResumeGame() { PauseState::SetPaused(false, true, true); }

void PauseMenu::OnPauseChanged(bool paused, bool menuFlag) {
  if (!menuFlag) return;
  if (paused) {
    // With no indirect page set, OpenPage returns on the null reference and the level stays paused
    // without a page.
    if (!AnyPageActive()) OpenPage(indirectPausePage);
  } else if (AnyPageActive()) {
    CloseTopPage();
  }
}

void PauseMenu::OnApplicationFocus(bool hasFocus) {
  // A silent level (the viewer's show, a replay being restored) is not the player's to pause.
  if (levelScript && !levelScript->CanPlaySounds()) return;
  // Only losing focus on a mobile device with no page open goes on; an open page means the menu
  // has already paused the level.
  if (!PlatformHelpers::IsMobile() || hasFocus || !openPages_.empty()) return;
  OpenPage(indirectPausePage);
}

void PauseMenu::Update() {
  // Escape leaves the open page as its back button does (the loan page may ask first).
  if (openPages_.empty() || !Input::GetKeyDown(platform::engine::KeyCode::Escape)) return;
  const Ref<Component> top = openPages_.back();
  if (!IsAlive(top)) return;
  if (const Ref<LoanPanel> loans = top->GetComponent<LoanPanel>()) {
    // The panel decides whether to close, so the stack is not touched here.
    loans->RequestClose();
    return;
  }
  CloseTopPage();
}

void PauseMenu::EndLevelNow() {
  // Started again, the level goes straight into play.
  if (SceneLoader::HasLevelArguments()) SceneLoader::SetSkipIntro(true);
  TutorialController::ClearLocks();
  // With a page open, this closes the top one through OnPauseChanged and may show the one below;
  // the Close at the end hides whatever is left and empties the stack.
  PauseState::Resume();
  if (const Ref<HintQueue> hints = Object::FindObjectOfType<HintQueue>()) hints->HideCurrent();
  if (levelScript && levelScript->Commands().CanIssue()) {
    levelScript->Commands().Issue(simulation::CommandType::EndContract);
    levelScript->Commands().Issue(simulation::CommandType::BeginEnding);
  }
  Close();
}

void PauseMenu::QuitToMenu() {
  if (levelScript) levelScript->QuitToMenu();
}

}  // namespace frontend
