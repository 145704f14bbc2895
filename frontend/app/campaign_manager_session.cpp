/*
 * Answers the session's calls by passing them to the campaign manager or, for the slot list, to
 * the online service. Nothing is kept here: each call fetches the singleton it needs, and a
 * missing manager becomes a default result (no slot, empty text, 0) or, where a promise is
 * returned, a rejected promise. StoredState and NamesOf are counterparts: the first writes the
 * manager's name cache as JSON, the second reads it back when StartGame receives a stored state.
 */
#include "frontend/app/campaign_manager_session.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/debug.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using J = OnlineServiceProtocol::CampaignJson;

// Null while quitting, so Instance() is not called during shutdown. Callers test the result before
// using it.
Ref<CampaignManager> Manager() {
  if (CampaignManager::IsQuitting()) return nullptr;
  return CampaignManager::Instance();
}

std::exception_ptr NoManager() {
  return std::make_exception_ptr(std::runtime_error("ManagerSession: no campaign manager"));
}

}  // namespace

int32_t ManagerSession::CurrentSlot() const {
  const Ref<CampaignManager> manager = Manager();
  // A manager alone is not enough: until it has an open slot, its own slot number is not passed
  // on.
  return manager && manager->IsSlotOpen() ? manager->CurrentSlot() : kNoSlot;
}

std::string ManagerSession::Definition() const {
  const Ref<CampaignManager> manager = Manager();
  return manager ? manager->BasePath() : std::string();
}

// A refused definition leaves the manager's base path as it was, and the caller learns of it only
// through the log.
void ManagerSession::SetDefinition(std::string definition) {
  // The level end passes on what the service reports for the slot: only the service's own host.
  if (!CampaignManager::IsAcceptableBasePath(definition)) {
    platform::engine::Debug::LogWarning(
        "ManagerSession: refused a base path outside the online service's host");
    return;
  }
  if (const Ref<CampaignManager> manager = Manager()) manager->SetBasePath(std::move(definition));
}

int32_t ManagerSession::SelectedValue() const {
  const Ref<CampaignManager> manager = Manager();
  return manager ? manager->SelectedValue() : 0;
}

nlohmann::json ManagerSession::StoredState() const {
  nlohmann::json names = nlohmann::json::object();
  if (const Ref<CampaignManager> manager = Manager()) {
    // JSON object keys are text, so id 3 is stored under "3"; NamesOf turns it back into a number.
    for (const auto& [id, name] : manager->Names()) names[std::to_string(id)] = name;
  }
  return names;
}

CampaignManager::NameCache ManagerSession::NamesOf(const nlohmann::json& storedState) {
  CampaignManager::NameCache names;
  if (!storedState.is_object()) return names;
  for (const auto& [key, value] : storedState.items()) {
    int32_t id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    // from_chars stops at the first character that does not fit and reports success: "12x" gives
    // 12 with end on the x. Comparing end with the key's end refuses such keys, while an empty key
    // or a number beyond int32 sets error.
    if (error != std::errc() || end != key.data() + key.size() || !value.is_string()) continue;
    // -1 parses as a number, so it needs its own test to stay out of the cache.
    if (id == -1) continue;
    names[id] = value.get<std::string>();
  }
  return names;
}

std::vector<CampaignSlotEntry> ManagerSession::SlotEntries() const {
  std::vector<CampaignSlotEntry> entries;
  if (OnlineService::IsQuitting()) return entries;
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return entries;
  for (const nlohmann::json& item : service->CachedList()) {
    if (!item.is_object()) continue;
    const auto id = item.find(J::kId);
    const auto map = item.find(J::kMapKey);
    // Both keys are required, and the map key must be text, because get<std::string>() throws on
    // another JSON type.
    if (id == item.end() || map == item.end() || !map->is_string()) continue;
    const std::optional<int32_t> n = Int32Of(*id);
    if (!n) continue;
    entries.push_back(CampaignSlotEntry{*n, map->get<std::string>()});
  }
  return entries;
}

Promise<> ManagerSession::StartGame(int32_t slot, std::string definition, int32_t value,
                                    nlohmann::json storedState) {
  const Ref<CampaignManager> manager = Manager();
  // A missing manager is reported through the promise, not thrown, so the caller has one place to
  // handle failure.
  if (!manager) return Promise<>::Rejected(NoManager());
  return manager->StartGame(slot, std::move(definition), value, NamesOf(storedState));
}

Promise<> ManagerSession::CreateLevelResult(
    int32_t profit, const std::vector<simulation::RecordedCommand>& commands, bool artifactsFound,
    std::string lastArtifactKey) {
  const Ref<CampaignManager> manager = Manager();
  if (!manager) return Promise<>::Rejected(NoManager());
  // The flag travels as 1 or 0, and Then drops the HTTP response to give the Promise<> of the
  // interface.
  return manager
      ->CreateLevelResult(profit, commands, artifactsFound ? 1 : 0, std::move(lastArtifactKey))
      .Then([](const HttpResponse&) {});
}

std::string ManagerSession::GetNameOf(int32_t userId) {
  const Ref<CampaignManager> manager = Manager();
  return manager ? manager->GetName(userId) : std::string();
}

void CampaignManager::InstallSession() {
  // ManagerSession adds no fields of its own, so the installed object keeps no reference to this
  // manager.
  CampaignSession::Install(std::make_shared<ManagerSession>());
}

}  // namespace frontend
