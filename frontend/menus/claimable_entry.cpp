/*
 * Fills one row of the shared-task list from a task record and answers clicks and tooltips on it.
 * Setup resets the row's two state flags, lists the other participants, reads the flags back from
 * the record, and lets them choose the status line, buttons and images. The flags stay on the row
 * afterwards: OnClick uses them to choose between a claim and the confirm dialog, and Claim to
 * choose between the second action and recording the task id. Setup therefore has to run before a
 * click is handled.
 */
#include "frontend/menus/claimable_entry.h"

#include <locale.h>

#include <cwctype>
#include <utility>

#include "base/utf16.h"
#include "frontend/app/online_service.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/localization.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/task_list_panel.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

namespace {

// The languages whose capital I lower-cases to the dotless ı and whose dotted İ to i.
bool ClaimableTurkicCase() {
  const std::string code = Localization::LanguageCode();
  return code == "tr" || code == "az";
}

// The C library's Unicode case table, whatever the process's own locale is.
locale_t ClaimableCaseLocale() {
  // Created on the first call and kept for the life of the process. If the system has no such
  // locale the result is zero, and FoldName then lower-cases ASCII letters only.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

// Works one code point at a time, since DecodeUtf8 moves `i` past what it read. The result is
// meant for comparing, not for display: participant lines show the name as recorded.
std::string ClaimableEntry::FoldName(std::string_view name) {
  const bool turkic = ClaimableTurkicCase();
  const locale_t locale = ClaimableCaseLocale();
  std::string out;
  out.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t at = i;
    char32_t cp = base::DecodeUtf8(name, i);
    // A bad byte (a replacement that advanced one byte, not a real three-byte U+FFFD) stays.
    if (cp == U'\uFFFD' && i - at == 1) {
      out += name[at];
      continue;
    }
    if (turkic && cp == U'I') {
      cp = U'\u0131';
    } else if (turkic && cp == U'\u0130') {
      cp = U'i';
    } else if (locale != static_cast<locale_t>(0)) {
      cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
    } else if (cp >= U'A' && cp <= U'Z') {
      cp = cp - U'A' + U'a';
    }
    base::AppendUtf8(out, cp);
  }
  return out;
}

// AnyFinished outranks UserDone: a finished task shows the finished line even if the player's part
// is open. An unfinished one asks the player to act or, once their part is done, says that the
// others are awaited.
void ClaimableEntry::Setup(const Ref<TaskListPanel>& owner, const SharedTaskRecord& record,
                           bool kind, Action firstAction, Action secondAction) {
  Kind = kind;
  Owner = owner;
  FirstAction = std::move(firstAction);
  SecondAction = std::move(secondAction);
  KeptA = record.ValueA;
  KeptB = record.ValueB;
  if (ExtraObject) ExtraObject->SetActive(false);
  const bool mode = owner && owner->modeFlag;
  if (mode) {
    // The listeners hold a Ref instead of a bare `this`, so they can test whether the row still
    // exists before using it.
    const Ref<ClaimableEntry> self(this);
    if (FirstButton) {
      // Old listeners go first; otherwise a second Setup on the same row would run the action
      // twice per click.
      FirstButton->onClick.RemoveAllListeners();
      FirstButton->onClick.AddListener([self] {
        if (self && self->FirstAction) self->FirstAction();
      });
    }
    if (SecondButton) {
      SecondButton->onClick.RemoveAllListeners();
      SecondButton->onClick.AddListener([self] {
        if (self && self->SecondAction) self->SecondAction();
      });
    }
  }
  TaskId = record.Id;
  // Both flags must be cleared before ReadOwnState, which sets AnyFinished to true but does not
  // set it back to false.
  UserDone = false;
  AnyFinished = false;

  const std::string ownName = FoldName(OnlineService::Instance()->UserName());
  FillParticipants(record, ownName);
  ReadOwnState(record, ownName);

  const auto hideButtons = [this] {
    if (FirstButton) FirstButton->gameObject()->SetActive(false);
    if (SecondButton) SecondButton->gameObject()->SetActive(false);
  };
  const auto setStatus = [this](std::string text) {
    if (StatusText) StatusText->SetText(std::move(text));
  };
  bool showExtra = true;
  if (AnyFinished) {
    hideButtons();
    setStatus(Localization::Get(std::string(kFinishedPrefix) +
                                std::string(mode ? kFinishedModeKey : kFinishedPlainKey)));
    if (ResultImage) ResultImage->SetSprite(ResultSprite);
  } else if (!UserDone) {
    setStatus(mode ? Localization::GetWithParams(
                         kWaitingFromKey, {std::string(kStarterParameter), record.StarterName})
                   : Localization::Get(kWaitingKey));
    // The extra object stays hidden for a task the player still has to do.
    showExtra = false;
  } else {
    hideButtons();
    setStatus(Localization::Get(kDoneKey));
  }
  if (showExtra && mode && ExtraObject) ExtraObject->SetActive(true);

  if (ActionObject) ActionObject->SetActive(!UserDone && !AnyFinished);
  // The player has done their part and the others have not. Without this a click would still open
  // the confirm dialog, because OnClick looks at AnyFinished alone.
  if (UserDone && !AnyFinished) {
    if (const Ref<platform::engine::Button> own =
            gameObject()->GetComponent<platform::engine::Button>()) {
      own->SetEnabled(false);
    }
  }
}

void ClaimableEntry::FillParticipants(const SharedTaskRecord& record, const std::string& ownName) {
  std::size_t line = 0;
  for (const SharedTaskParticipant& p : record.Participants) {
    if (FoldName(p.Name) == ownName) continue;
    if (line < ParticipantNames.size() && ParticipantNames[line]) {
      ParticipantNames[line]->gameObject()->SetActive(true);
      ParticipantNames[line]->SetText(p.Name);
    }
    if (line < ParticipantMarks.size() && ParticipantMarks[line]) {
      const Ref<platform::engine::Image>& mark = ParticipantMarks[line];
      mark->gameObject()->SetActive(p.Done || p.Finished);
      if (p.Done) mark->SetSprite(DoneSprite);
      // The finished mark wins.
      if (p.Finished) mark->SetSprite(FinishedSprite);
    }
    ++line;
  }
  for (std::size_t i = line; i < ParticipantMarks.size(); ++i) {
    if (ParticipantMarks[i]) ParticipantMarks[i]->gameObject()->SetActive(false);
  }
  for (std::size_t i = line; i < ParticipantNames.size(); ++i) {
    if (ParticipantNames[i]) ParticipantNames[i]->gameObject()->SetActive(false);
  }
}

// UserDone stays false when the player is not among the participants. A finished entry of anyone,
// the player included, sets AnyFinished.
void ClaimableEntry::ReadOwnState(const SharedTaskRecord& record, const std::string& ownName) {
  for (const SharedTaskParticipant& p : record.Participants) {
    if (FoldName(p.Name) == ownName) {
      UserDone = p.Done;
      if (p.Finished) {
        AnyFinished = true;
        return;
      }
    } else if (p.Finished) {
      AnyFinished = true;
    }
  }
}

void ClaimableEntry::OnClick() {
  if (AnyFinished) {
    Claim();
    return;
  }
  const Ref<ConfirmDialog> dialog = Owner ? Owner->confirmDialog : Ref<ConfirmDialog>();
  if (!dialog) return;
  dialog->gameObject()->SetActive(true);
  // Calling an empty std::function throws, so a missing action is replaced by one that does
  // nothing.
  dialog->SetConfirmAction(FirstAction ? FirstAction : Action([] {}));
  dialog->SetCancelAction(SecondAction ? SecondAction : Action([] {}));
  dialog->SetTitle(Localization::Get(kConfirmTitleKey));
  dialog->SetMessage(Localization::Get(kConfirmMessageKey));
  dialog->SetConfirmText(Localization::Get(kConfirmLabelKey));
}

// A player who had done their part gets the second action, and no id is recorded. Otherwise the id
// is saved before the row is taken away.
void ClaimableEntry::Claim() {
  if (UserDone) {
    if (SecondAction) SecondAction();
    return;
  }
  SaveProfile& profile = SaveProfile::Current();
  (Kind ? profile.ClaimedIdsB : profile.ClaimedIdsA).insert(TaskId);
  SaveManager::SaveProfileRecord(profile);
  // The row goes at once, so a second click cannot claim it again.
  const Ref<GameObject> row = gameObject();
  // The owner is copied to a local because it is still needed after the row's object has been
  // handed to Destroy. RemoveRowsOf takes this row by reference, so it comes before Destroy, and
  // Refresh comes last, when the row is out of the list.
  const Ref<TaskListPanel> owner = Owner;
  if (owner) owner->RemoveRowsOf(*this);
  platform::engine::Object::Destroy(row);
  if (owner) owner->Refresh();
}

void ClaimableEntry::ShowTooltip() {
  if (!Owner) return;
  if (Kind) {
    Owner->ShowDetailed(*this, TooltipAnchor);
  } else {
    Owner->ShowSimple(*this, TooltipAnchor);
  }
}

// Branches on Kind just as ShowTooltip does, so the tooltip hidden is the one that was shown.
void ClaimableEntry::HideTooltip() {
  if (!Owner) return;
  if (Kind) {
    Owner->HideDetailed();
  } else {
    Owner->HideSimple();
  }
}

// A null object matches no row.
bool ClaimableEntry::IsRowOf(const Ref<GameObject>& rowObject) const {
  return rowObject && rowObject == gameObject();
}

}  // namespace frontend
