/*
 * Ranks a finished campaign's participants and plays the closing sequence over the campaign
 * screen. StartEndCeremony creates the registered prefab inactive, stores the ranked results in it
 * and then activates it. Show fills the podium, rows and ranking texts from those results and
 * starts Fade, which starts Reveal while the screen is black and Scroll once it is clear again.
 * Scroll waits for the music and for Reveal before it calls Finish; the continue button calls the
 * same method. Finish hands over to the results screen, or straight to the last round report.
 */
#include "frontend/campaign/campaign_end_ceremony.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/online_user_row.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/wait_cache.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector3;

namespace end_ceremony {

// Sorts indices instead of participants, so the entries keep campaign order and Number stays a
// valid index into Participants; only Place carries the ranking. With shares 30, 50 and 20 and the
// first participant as winner, the places are 1, 2 and 3.
Results ResultsOf(const simulation::Campaign& campaign) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < campaign.Participants.size(); ++i) order.push_back(i);
  const simulation::Participant* winner = campaign.GetWinner();
  const auto& people = campaign.Participants;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const simulation::Participant& x = *people[a];
    const simulation::Participant& y = *people[b];
    // The winner goes first even with a smaller share than others. With no winner neither side
    // matches, and share decides, then money.
    if ((&x == winner) != (&y == winner)) return &x == winner;
    if (x.Share != y.Share) return x.Share > y.Share;
    return x.Money() > y.Money();
  });
  Results results;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const simulation::Participant& participant = *people[i];
    ResultEntry entry;
    entry.Number = static_cast<int32_t>(i);
    entry.Key = participant.Name;
    // The place is the position in the sorted order plus one, so two participants equal in share
    // and money still get different places, in campaign order.
    entry.Place =
        static_cast<int32_t>(std::find(order.begin(), order.end(), i) - order.begin()) + 1;
    entry.Values = {{kMoneyKey, static_cast<float>(participant.Money())},
                    {kShareKey, static_cast<float>(participant.Share)},
                    {kItemsKey, static_cast<float>(participant.OwnedItems.size())}};
    results.Entries.push_back(std::move(entry));
  }
  return results;
}

// Sorts a copy, so results keeps its campaign order. With places 1 to n, index i of the copy holds
// place i + 1, which Show relies on.
std::vector<ResultEntry> SortedByPlace(const Results& results) {
  std::vector<ResultEntry> sorted = results.Entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ResultEntry& a, const ResultEntry& b) { return a.Place < b.Place; });
  return sorted;
}

// Rounds the size of the amount up, away from zero, and puts the sign back afterwards: 1234.2 with
// a comma gives "1,235", and -0.5 gives "-1".
std::string FormatGrouped(float amount, const std::string& separator) {
  // The sign is dropped here so that the digits can be held unsigned. The largest signed 64-bit
  // value becomes 2^63 as a double, which an unsigned 64-bit integer can still hold.
  const double up = std::ceil(std::fabs(static_cast<double>(amount)));
  // Held at the 64-bit range (and a NaN shows 0).
  const auto whole = static_cast<uint64_t>(
      std::isnan(up) ? 0.0
                     : std::min(up, static_cast<double>(std::numeric_limits<int64_t>::max())));
  const std::string digits = std::to_string(whole);
  std::string out = amount < 0.0f ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever a multiple of three digits is left: in "12345" that is before
    // the 3, giving "12,345". The test on i keeps "123456" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Looks the statistic up by key, formats the number, then passes it through the text found under
// formatKey. A missing statistic is reported through warn but still yields a line, so no
// participant drops out of a ranking.
std::string FormatStatistic(const ResultEntry& entry, const std::string& key,
                            const std::string& formatKey, const std::string& separator,
                            const TextFn& text, const WarnFn& warn) {
  float amount = 0.0f;
  const auto found = std::find_if(entry.Values.begin(), entry.Values.end(),
                                  [&key](const StatValue& v) { return v.Key == key; });
  if (found != entry.Values.end()) {
    amount = found->Amount;
  } else {
    warn("CampaignEndCeremony: participant " + std::to_string(entry.Number) + " has no '" + key +
         "' statistic; it is written as 0");
  }
  // Money takes the platform's own money format; the other statistics are grouped with the given
  // separator.
  const std::string value = key == kMoneyKey ? PlatformHelpers::FormatMoney(true, amount)
                                             : FormatGrouped(amount, separator);
  return text(formatKey, value);
}

// Builds one text per statistic, each listing the participants from the highest amount to the
// lowest. The statistics and their order come from the first entry that has values, so a key found
// only in a later entry gets no text.
std::vector<std::string> RankingTexts(const Results& results,
                                      const std::function<std::string(const ResultEntry&)>& nameOf,
                                      const std::function<std::string(const std::string&)>& caption,
                                      const std::string& separator, const TextFn& text,
                                      const WarnFn& warn) {
  // These pointers refer into results, which must not change while the texts are being built.
  std::vector<const ResultEntry*> withValues;
  for (const ResultEntry& entry : results.Entries) {
    if (!entry.Values.empty()) withValues.push_back(&entry);
  }
  std::vector<std::string> texts;
  if (withValues.empty()) return texts;
  const auto amountOf = [](const ResultEntry& entry, const std::string& key) {
    for (const StatValue& v : entry.Values) {
      if (v.Key == key) return v.Amount;
    }
    // A missing statistic sorts as 0, the same amount FormatStatistic writes for it.
    return 0.0f;
  };
  for (const StatValue& value : withValues.front()->Values) {
    const std::string& key = value.Key;
    std::vector<const ResultEntry*> ordered = withValues;
    // Each statistic is ranked afresh from the entry order, without regard to Place, so the
    // campaign's winner may stand lower here. Equal amounts keep the entry order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const ResultEntry* a, const ResultEntry* b) {
                       return amountOf(*a, key) > amountOf(*b, key);
                     });
    std::string out = "<b>" + caption(kCaptionPrefix + key) + "</b>\n";
    for (const ResultEntry* entry : ordered) {
      // The name stands between markup tags, so its own markup characters are escaped to keep them
      // from being read as tags.
      out += "<b>" + RoundSummaryCard::EscapeMarkup(nameOf(*entry)) + "</b>\n";
      out += FormatStatistic(*entry, key, kFormatPrefix + key, separator, text, warn) + "\n";
    }
    texts.push_back(std::move(out));
  }
  return texts;
}

// Decides from the number of entries which podium parts are shown. Labels holds pointers into
// results.Entries, so results must outlive the plan and stay unchanged while it is used.
PodiumPlan PlanPodium(const Results& results, std::size_t labelCount) {
  PodiumPlan plan;
  const std::size_t n = results.Entries.size();
  plan.SecondRowA = n > 1;
  plan.SecondRowB = n > 2;
  plan.FourthPlace = n > 3;
  for (std::size_t i = 0; i < labelCount; ++i) {
    const auto found =
        std::find_if(results.Entries.begin(), results.Entries.end(),
                     [i](const ResultEntry& e) { return e.Place == static_cast<int32_t>(i) + 1; });
    // Label i looks for place i + 1, and a place nobody holds gives null, which Show turns into a
    // hidden label.
    plan.Labels.push_back(found == results.Entries.end() ? nullptr : &*found);
  }
  // Marker p belongs to place p + 2, as the first place has none. Three entries give true, true,
  // false.
  for (std::size_t p = 0; p < 3; ++p) plan.Markers[p] = n > p + 1;
  for (std::size_t r = 0; r < 4; ++r) plan.Rows[r] = r < n;
  return plan;
}

// Adds one spacing per child, the last included. From -700 with a content height of 10, no extra,
// two children of 100 and a spacing of 60, the end is -700 + 10 + 320 = -370.
float ScrollEnd(float startY, float contentHeight, float extra,
                const std::vector<float>& childHeights, float spacing) {
  float end = startY + contentHeight + extra;
  for (float h : childHeights) end += h + spacing;
  return end;
}

// At speed 100 and a frame of 0.1 s the content moves 10 units; with heldFactor 4 and the screen
// held it moves 40.
float ScrollStep(float y, float speed, float deltaTime, bool held, float heldFactor) {
  return y + speed * deltaTime * (held ? heldFactor : 1.0f);
}

}  // namespace end_ceremony

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // Some character other than white space exists at this point, so the last search succeeds too.
  // In " Ada " the ends are 1 and 3, which makes a length of 3.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// Reveal switches these same four groups on one after another, so they have to be hidden before it
// runs for its steps to be seen.
void CampaignEndCeremony::HideGroups() {
  SetActive(placeGroup1, false);
  SetActive(placeGroup2, false);
  SetActive(placeGroup3, false);
  SetActive(finalGroup, false);
}

// Scroll asks this on each frame, so pressing or letting go changes the speed at once.
bool CampaignEndCeremony::IsHeld() {
  return platform::engine::Input::GetMouseButton(0) || platform::engine::Input::touchCount() > 0;
}

// Tries the sources in order: the online user's name, the participant at the entry's Number, then
// the entry's key. A negative UserId marks an entry without an online user and skips the first
// source.
std::string CampaignEndCeremony::GetParticipantName(const end_ceremony::ResultEntry& entry) {
  if (entry.UserId >= 0 && !CampaignManager::IsQuitting()) {
    if (const auto manager = CampaignManager::Instance()) {
      // The names the service gave; until its answer arrives, the member's own in the campaign.
      std::string name = manager->GetName(entry.UserId);
      if (!name.empty()) return name;
      if (const auto& state = manager->CampaignState()) {
        for (const OnlineCampaignMember& member : state->Members) {
          if (member.UserId == entry.UserId) return member.Name;
        }
      }
      // Still empty here: an online user found in neither place does not take the name of the
      // campaign participant with the same Number.
      return name;
    }
  }
  if (const auto campaign = GameSession::Campaign()) {
    // A negative Number is raised to 0 before the cast, which would otherwise wrap it to a huge
    // index.
    const auto index = static_cast<std::size_t>(std::max(0, entry.Number));
    if (index < campaign->Participants.size()) {
      return ParticipantRow::DisplayName(*campaign->Participants[index]);
    }
  }
  // No campaign behind the entry (the screen's developer scene): its key names the participant
  // as a campaign's participant names them ("Player" is "You").
  return ParticipantRow::LocalizedName(entry.Key);
}

// Needs results to be filled in already. Everything is laid out and measured first, then the parts
// that appear later are hidden, and only then does the fade start.
void CampaignEndCeremony::Show() {
  // Cleared so that Finish can act again for this run.
  finished = false;
  sortedEntries = end_ceremony::SortedByPlace(results);
  const end_ceremony::PodiumPlan plan = end_ceremony::PlanPodium(results, placeLabels.size());
  SetActive(placeGroup2RowA, plan.SecondRowA);
  SetActive(placeGroup2RowB, plan.SecondRowB);
  // The group is only ever hidden here; switching it on is left to Reveal, which tests for the
  // same four entries.
  if (!plan.FourthPlace) {
    SetActive(placeGroup3, false);
  }
  // The places' portraits; an offline campaign has no online users to ask for.
  const bool offline = !SceneLoader::State().IsCampaignGame;
  // Stops at the shorter of the two lists, so places without an entry keep the portrait the prefab
  // gave them.
  for (std::size_t r = 0; r < onlineRows.size() && r < sortedEntries.size(); ++r) {
    if (onlineRows[r]) onlineRows[r]->Setup(sortedEntries[r].Key, offline);
  }
  for (std::size_t i = 0; i < placeLabels.size(); ++i) {
    if (!placeLabels[i]) continue;
    if (plan.Labels[i] == nullptr) {
      placeLabels[i]->gameObject()->SetActive(false);
    } else {
      placeLabels[i]->SetText(RoundSummaryCard::EscapeMarkup(GetParticipantName(*plan.Labels[i])));
    }
  }
  for (std::size_t p = 0; p < 3; ++p) {
    const bool has = plan.Markers[p];
    // The marker flag must be tested first: it is true only if entry p + 1 exists, which makes the
    // index valid. The key is trimmed because markedIds is searched for an exact match.
    const bool marked = has && markedIds.count(Trimmed(sortedEntries[p + 1].Key)) != 0;
    // At most one of the pair is on, and neither is when nobody holds the place.
    SetActive(markerOn[p], has && marked);
    SetActive(markerOff[p], has && !marked);
  }
  const auto campaign = GameSession::Campaign();
  // Without a campaign the mapping stays empty, and the rows are still filled with names.
  const Ref<GuyMapping> looks = campaign ? ReportLooks(*campaign) : Ref<GuyMapping>();
  for (std::size_t r = 0; r < participantRows.size(); ++r) {
    const Ref<ParticipantRow>& row = participantRows[r];
    if (!row) continue;
    // Rows beyond the last entry are hidden rather than left with the prefab's content.
    if (r >= sortedEntries.size()) {
      row->gameObject()->SetActive(false);
      continue;
    }
    const end_ceremony::ResultEntry& entry = sortedEntries[r];
    row->Show(FindLook(looks, entry.Key), GetParticipantName(entry), -1);
  }
  const auto winner = std::find_if(results.Entries.begin(), results.Entries.end(),
                                   [](const end_ceremony::ResultEntry& e) { return e.Place == 1; });
  // Compares with Place instead of taking the first entry, since results.Entries is in campaign
  // order.
  if (winnerText && winner != results.Entries.end()) {
    // The local player is the campaign's first participant; an online user is named.
    const bool player = winner->UserId < 0 && winner->Number == 0;
    winnerText->SetText(CampaignText(
        player ? end_ceremony::kPlayerWinnerKey : end_ceremony::kWinnerKey,
        {end_ceremony::kWinnerName, RoundSummaryCard::EscapeMarkup(GetParticipantName(*winner))}));
  }
  const std::string separator = PlatformHelpers::GetThousandsSeparator();
  const auto text = [](const std::string& key, const std::string& value) {
    return CampaignText(key, {end_ceremony::kFormatValue, value});
  };
  const auto warn = [](const std::string& line) { platform::engine::Debug::LogWarning(line); };
  const auto name = [this](const end_ceremony::ResultEntry& e) { return GetParticipantName(e); };
  const auto caption = [](const std::string& key) { return CampaignText(key); };
  std::vector<float> heights;
  if (scrollContent) {
    for (const std::string& ranking :
         end_ceremony::RankingTexts(results, name, caption, separator, text, warn)) {
      if (!rankingTextPrefab) break;
      const Ref<Text> label = Object::Instantiate(rankingTextPrefab->As<Text>(),
                                                  Ref<platform::engine::Transform>(scrollContent));
      if (!label) break;
      label->SetText(ranking);
      // Each line of a ranking ends in a newline, so the count plus one includes an empty last
      // line. Four participants make 9 newlines and 10 lines; at font size 32 that is 10 × 32 ×
      // 1.3 = 416.
      const auto lines = static_cast<float>(std::count(ranking.begin(), ranking.end(), '\n') + 1);
      const float height = lines * static_cast<float>(label->fontSize()) * 1.3f;
      // Replaces the fixed height the text prefab starts with, so that the layout gives each
      // ranking the room its lines need.
      if (auto element = label->GetComponent<platform::engine::LayoutElement>()) {
        element->SetPreferredHeight(height);
      }
      heights.push_back(height);
    }
    // The canvases are updated now because the content's height is read below, in this same frame.
    platform::engine::Canvas::ForceUpdateCanvases();
    float spacing = 0.0f;
    if (const auto layout = scrollContent->GetComponent<platform::engine::VerticalLayoutGroup>()) {
      layout->SetEnabled(false);
      layout->SetEnabled(true);
      spacing = layout->spacing;
    }
    // The end depends on the texts just added, so it has to be worked out after the loop and
    // before Scroll compares against it.
    scrollEndY = end_ceremony::ScrollEnd(scrollStartY, scrollContent->rect().height, scrollExtra,
                                         heights, spacing);
  }
  // Fade switches these on again behind the black overlay.
  for (const Ref<GameObject>& go : revealedObjects) SetActive(go, false);
  // Hidden only after its size has been read; Scroll shows it when the standings have gone.
  if (scrollContent) scrollContent->gameObject()->SetActive(false);
  StartCoroutine(Fade());
}

// Darkens the screen, swaps what lies behind the overlay, then clears it again. Each half takes
// overlayFadeDuration; a duration of 0 skips both loops, so nothing is divided by it.
platform::engine::IEnumerator CampaignEndCeremony::Fade() {
  using platform::engine::Time;
  if (overlay) {
    overlay->gameObject()->SetActive(true);
    overlay->SetColor(Color(0, 0, 0, 0));
  }
  for (float t = 0.0f; t < overlayFadeDuration; t += Time::deltaTime()) {
    if (overlay) overlay->SetColor(Color(0, 0, 0, t / overlayFadeDuration));
    co_yield nullptr;
  }
  // The loop stops before it reaches full black: a 1 s fade in steps of 0.4 s sets 0, 0.4 and 0.8.
  // This line sets the missing 1, so the swap below cannot be seen.
  if (overlay) overlay->SetColor(Color(0, 0, 0, 1));
  for (const Ref<GameObject>& go : revealedObjects) SetActive(go, true);
  // Started while the screen is black, so the first reveal delay already runs during the second
  // half of the fade.
  StartCoroutine(Reveal());
  SetActive(hideOnStart, false);
  for (float t = 0.0f; t < overlayFadeDuration; t += Time::deltaTime()) {
    if (overlay) overlay->SetColor(Color(0, 0, 0, 1.0f - t / overlayFadeDuration));
    co_yield nullptr;
  }
  if (overlay) overlay->gameObject()->SetActive(false);
  StartCoroutine(Scroll());
  // Scroll waits near its end until this music stops, so the length of the track can put off
  // Finish.
  if (music) music->Play();
}

// The delays add up: with 1, 2 and 1 seconds the groups appear after 1, 3 and 4 seconds.
platform::engine::IEnumerator CampaignEndCeremony::Reveal() {
  // Set before the first wait and cleared after the last group is on, so that Scroll can tell
  // whether the whole reveal is done.
  revealing_ = true;
  co_await *WaitCache::ForSeconds(revealDelay1);
  SetActive(placeGroup1, true);
  co_await *WaitCache::ForSeconds(revealDelay2);
  SetActive(placeGroup2, true);
  co_await *WaitCache::ForSeconds(revealDelay3);
  // Without this test the group Show hid for want of a fourth participant would come back.
  if (sortedEntries.size() > 3) SetActive(placeGroup3, true);
  SetActive(finalGroup, true);
  revealing_ = false;
}

// Fades the standings out, moves the rankings upwards past the screen, then waits for whatever is
// still running before it ends the ceremony.
platform::engine::IEnumerator CampaignEndCeremony::Scroll() {
  using platform::engine::Time;
  co_await *WaitCache::ForSeconds(scrollDelay);
  // Without a canvas group the loop below still takes its time, but nothing fades.
  Ref<platform::engine::CanvasGroup> group =
      standingsGroup ? standingsGroup->GetComponent<platform::engine::CanvasGroup>() : nullptr;
  for (float t = 0.0f; t < standingsFadeDuration; t += Time::deltaTime()) {
    if (group) group->SetAlpha(1.0f - t / standingsFadeDuration);
    co_yield nullptr;
  }
  SetActive(standingsGroup, false);
  if (scrollContent) {
    const Vector3 at = scrollContent->localPosition();
    // Only the height is reset, before the content is shown, so that it does not flash up at its
    // old position.
    scrollContent->SetLocalPosition(Vector3(at.x, scrollStartY, at.z));
    scrollContent->gameObject()->SetActive(true);
    // Runs until the content reaches scrollEndY, so scrollSpeed and touchSpeedFactor must be
    // positive. The position is read back from the transform on each frame, and the last step may
    // go slightly past the end.
    while (scrollContent->localPosition().y < scrollEndY) {
      const Vector3 p = scrollContent->localPosition();
      scrollContent->SetLocalPosition(Vector3(
          p.x,
          end_ceremony::ScrollStep(p.y, scrollSpeed, Time::deltaTime(), IsHeld(), touchSpeedFactor),
          p.z));
      co_yield nullptr;
    }
  }
  // Without music the condition is false from the start, and there is nothing to wait for.
  const platform::engine::WaitWhile musicPlays([this] { return music && music->isPlaying(); });
  co_await musicPlays;
  // The last place is shown at the end of the reveal: wait for it, not for it to go.
  const platform::engine::WaitWhile revealRuns([this] { return revealing_; });
  co_await revealRuns;
  Finish();
}

namespace {

// The campaign screen's hints stay hidden while the ceremony and the results lie over the screen:
// their canvas is drawn above both.
void SetScreenHintsShown(bool shown) {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen != nullptr && screen->hintQueue && screen->hintQueue->Canvas) {
    // Only the canvas is switched, so the hint queue's object stays active while its hints are out
    // of sight.
    screen->hintQueue->Canvas->SetEnabled(shown);
  }
}

// The campaign screen again, with the campaign's last report, whose close button now leads back
// to the menu.
void ShowTheLastReport() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr) return;
  screen->gameObject()->SetActive(true);
  SetScreenHintsShown(true);
  // A report left from an earlier round is used again; a new one is made only if none exists.
  if (!screen->roundReport && screen->roundReportPrefab) {
    screen->roundReport =
        Object::Instantiate(screen->roundReportPrefab->As<GameObject>(), screen->reportParent);
  }
  if (screen->roundReport) {
    if (const auto report = screen->roundReport->GetComponent<RoundReportPanel>()) {
      report->ShowReport(RunningReportSource());
      if (report->closeButton) {
        // The earlier listeners are removed first, so a click on the close button runs only the
        // return to the menu.
        report->closeButton->onClick.RemoveAllListeners();
        report->closeButton->onClick.AddListener(
            [] { SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline); });
      }
    }
  }
}

}  // namespace

// Reached both from the end of Scroll and from the continue button. The flag lets only the first
// call through, so the results are not opened twice.
void CampaignEndCeremony::Finish() {
  if (finished) return;
  finished = true;
  gameObject()->SetActive(false);
  // The money each ends with, counted onto stacks; the report once the player goes on.
  if (!OpenCampaignResults(results, ShowTheLastReport)) ShowTheLastReport();
}

}  // namespace frontend

namespace frontend {

namespace {

namespace parts = popup_parts;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::Vector2;

constexpr int32_t kCeremonySortingOrder = 60;
// The same path registers the prefab and loads it, so both uses must keep to this constant.
constexpr const char* kRankingTextPrefab = "Campaign/EndRankingText";
constexpr const char* kCeremonyRowPrefab = "Campaign/Report/Row";
constexpr Color kPodium{0.20f, 0.22f, 0.27f, 1.0f};
constexpr Color kMarkerOn{1.0f, 0.8f, 0.3f, 1.0f};
constexpr Color kMarkerOff{0.3f, 0.3f, 0.35f, 1.0f};

Ref<GameObject> BuildRankingText() {
  const Ref<GameObject> root = prefab_parts::UiObject("Ranking");
  // A starting height only; Show sets one that fits the text.
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(200.0f);
  const Ref<Text> text = root->AddComponent<Text>();
  text->SetFontSize(32);
  text->SetAlignment(platform::engine::TextAnchor::UpperCenter);
  return root;
}

// A place of the podium: a block whose height tells the place, with its label.
Ref<GameObject> Place(const Ref<GameObject>& parent, const char* name, Vector2 at, float height,
                      CampaignEndCeremony& ceremony) {
  const Ref<GameObject> go = parts::Child(parent, name);
  // The given y is the foot of the block, so blocks of different heights stand on one line: at
  // -300, a height of 300 is centred at -150 and a height of 220 at -190.
  parts::PlaceCentred(go, {at.x, at.y + height / 2.0f}, {260.0f, height});
  go->AddComponent<Image>()->SetColor(kPodium);
  // The label's position in this list decides which place it names, so the order in which the
  // places are built matters.
  ceremony.placeLabels.push_back(
      parts::CentredText(go, "Name", {0.0f, height / 2.0f + 30.0f}, {300.0f, 50.0f}, 30));
  // The participant's portrait on its place, framed in its colours: a band along the top of the
  // block, the frame, and a ribbon under the portrait.
  const Ref<GameObject> row = parts::Child(go, "Portrait");
  parts::PlaceCentred(row, {0.0f, height / 2.0f + 150.0f}, {150.0f, 150.0f});
  const Ref<OnlineUserRow> portrait = row->AddComponent<OnlineUserRow>();
  // Adds one image of the portrait. None of them takes pointer hits.
  const auto graphic = [&row](const char* part, Vector2 position, Vector2 size) {
    const Ref<GameObject> child = parts::Child(row, part);
    parts::PlaceCentred(child, position, size);
    const Ref<Image> image = child->AddComponent<Image>();
    image->raycastTarget = false;
    return image;
  };
  // The portrait's centre lies 150 above the block's top edge, so -150 brings the band back down
  // to that edge.
  portrait->thirdGraphic = graphic("Band", {0.0f, -150.0f}, {260.0f, 10.0f});
  portrait->firstGraphic = graphic("Frame", {0.0f, 0.0f}, {130.0f, 130.0f});
  // 116 inside a frame of 130 leaves 7 units of the frame's colour on each side.
  portrait->portraitImage = graphic("Picture", {0.0f, 0.0f}, {116.0f, 116.0f});
  // Disabled at first so that no blank square shows before a picture is set.
  portrait->portraitImage->SetEnabled(false);
  portrait->secondGraphic = graphic("Ribbon", {0.0f, -72.0f}, {150.0f, 14.0f});
  // The label was added above, so the last index is this place's own. The portrait goes to the
  // same index, which keeps name and picture together.
  const std::size_t place = ceremony.placeLabels.size() - 1;
  if (place < ceremony.onlineRows.size()) ceremony.onlineRows[place] = portrait;
  return go;
}

// Builds the whole object tree and connects each part to the ceremony's fields. It reads no
// campaign data; names, looks and rankings arrive in Show.
Ref<GameObject> BuildCeremony() {
  const Ref<GameObject> root = parts::OverlayCanvas("EndCeremony", kCeremonySortingOrder);
  // Kept inactive so that StartEndCeremony can store the results before the ceremony becomes
  // active.
  root->SetActive(false);
  root->AddComponent<Image>()->SetColor(Color(0.04f, 0.05f, 0.07f, 1.0f));
  const Ref<CampaignEndCeremony> ceremony = root->AddComponent<CampaignEndCeremony>();
  ceremony->winnerText = parts::CentredText(root, "Winner", {0.0f, 440.0f}, {1400.0f, 90.0f}, 56);
  ceremony->music = root->AddComponent<platform::engine::AudioSource>();
  // Fade starts the music itself, once the overlay has cleared.
  ceremony->music->playOnAwake = false;

  const Ref<GameObject> standings = parts::Child(root, "Standings");
  // Scroll fades the podium and the rows together through this one group.
  standings->AddComponent<platform::engine::CanvasGroup>();
  ceremony->standingsGroup = standings;
  const Ref<GameObject> podium = parts::Child(standings, "Podium");
  ceremony->revealedObjects.push_back(podium);
  // Label i names place i + 1: first in the middle, second and third beside it, fourth aside.
  ceremony->placeGroup1 = Place(podium, "First", {0.0f, -300.0f}, 300.0f, *ceremony);
  const Ref<GameObject> second = parts::Child(podium, "SecondAndThird");
  ceremony->placeGroup2 = second;
  ceremony->placeGroup2RowA = Place(second, "Second", {-320.0f, -300.0f}, 220.0f, *ceremony);
  ceremony->placeGroup2RowB = Place(second, "Third", {320.0f, -300.0f}, 160.0f, *ceremony);
  ceremony->placeGroup3 = Place(podium, "Fourth", {640.0f, -300.0f}, 100.0f, *ceremony);
  // In the order of places two, three and four, to match the marker indices used by PlanPodium and
  // Show.
  const Ref<GameObject> parentsOf[] = {ceremony->placeGroup2RowA, ceremony->placeGroup2RowB,
                                       ceremony->placeGroup3};
  for (int32_t p = 0; p < 3; ++p) {
    const Ref<GameObject> on = parts::Child(parentsOf[p], "MarkerOn");
    parts::PlaceCentred(on, {0.0f, 0.0f}, {30.0f, 30.0f});
    on->AddComponent<Image>()->SetColor(kMarkerOn);
    const Ref<GameObject> off = parts::Child(parentsOf[p], "MarkerOff");
    // Both markers share one spot because Show switches on no more than one of them.
    parts::PlaceCentred(off, {0.0f, 0.0f}, {30.0f, 30.0f});
    off->AddComponent<Image>()->SetColor(kMarkerOff);
    ceremony->markerOn[p] = on;
    ceremony->markerOff[p] = off;
  }
  const Ref<GameObject> rows = parts::Child(standings, "Rows");
  parts::PlaceCentred(rows, {-700.0f, 150.0f}, {320.0f, 480.0f});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 10.0f;
  list->childForceExpandHeight = false;
  ceremony->revealedObjects.push_back(rows);
  for (int32_t i = 0; i < 4; ++i) {
    // The loaded prefab is used directly, so the row's path must be registered before the ceremony
    // is built.
    ceremony->participantRows[static_cast<std::size_t>(i)] = Object::Instantiate(
        platform::engine::Resources::Load<Prefab>(kCeremonyRowPrefab)->As<ParticipantRow>(),
        rows->transform());
  }
  const Ref<GameObject> final = parts::Child(root, "Final");
  ceremony->finalGroup = final;
  const auto skip = parts::MakeButton(final, "Continue", {760.0f, -470.0f}, {300.0f, 80.0f});
  skip.label->SetText(CampaignText("campaign.button.continue"));
  // The button sits in the final group, which Reveal switches on last, together with the fourth
  // place.
  skip.button->onClick.AddListener(Ref<CampaignEndCeremony>(ceremony),
                                   &CampaignEndCeremony::Finish);

  const Ref<GameObject> scroll = parts::Child(root, "Credits");
  // Nearly flat on its own: the length of the scroll comes mainly from the ranking texts Show
  // adds.
  parts::PlaceCentred(scroll, {0.0f, 0.0f}, {1200.0f, 10.0f});
  auto credits = scroll->AddComponent<platform::engine::VerticalLayoutGroup>();
  // Show reads this spacing back to work out where the scroll ends.
  credits->spacing = 60.0f;
  credits->childForceExpandHeight = false;
  ceremony->scrollContent = scroll->GetComponent<platform::engine::RectTransform>();
  ceremony->scrollStartY = -700.0f;
  ceremony->rankingTextPrefab = platform::engine::Resources::Load<Prefab>(kRankingTextPrefab);

  // Created after the other children so that it is drawn over them.
  const Ref<GameObject> overlay = parts::Child(root, "Overlay");
  ceremony->overlay = overlay->AddComponent<Image>();
  // Clicks pass through the overlay to the button beneath, even during a fade.
  ceremony->overlay->raycastTarget = false;
  overlay->SetActive(false);
  return root;
}

}  // namespace

// BuildCeremony loads the ranking text by its path, so that path has to be registered before a
// ceremony is built.
void RegisterEndCeremonyPrefab() {
  platform::engine::PrefabRegistry::Register(kRankingTextPrefab, BuildRankingText);
  platform::engine::PrefabRegistry::Register(end_ceremony::kPrefabPath, BuildCeremony);
}

// Does nothing without a campaign or a registered prefab; in that case the screen's hints stay as
// they are.
void StartEndCeremony(platform::engine::Transform* parent) {
  const auto campaign = GameSession::Campaign();
  const auto prefab = platform::engine::Resources::Load<Prefab>(end_ceremony::kPrefabPath);
  if (!campaign || !prefab) return;
  const Ref<CampaignEndCeremony> ceremony = Object::Instantiate(
      prefab->As<CampaignEndCeremony>(), Ref<platform::engine::Transform>(parent));
  if (!ceremony) return;
  // A copy of the figures as they stand now, stored before activation so that the ceremony never
  // starts with empty results.
  ceremony->results = end_ceremony::ResultsOf(*campaign);
  // Hidden only once the ceremony exists; ShowTheLastReport brings the hints back.
  SetScreenHintsShown(false);
  ceremony->gameObject()->SetActive(true);
}

}  // namespace frontend
