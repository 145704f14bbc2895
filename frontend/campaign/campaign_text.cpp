/*
 * Looks up localised texts by key and turns a rejection into words for the log.
 */
#include "frontend/campaign/campaign_text.h"

#include "frontend/core/localization.h"

namespace frontend {

std::string CampaignText(const std::string& key, const std::vector<std::string>& pairs) {
  if (!Localization::IsLoaded()) return key;
  return pairs.empty() ? Localization::Get(key) : Localization::GetWithParams(key, pairs);
}

std::string FailureText(const std::exception_ptr& error) {
  try {
    // A null error throws nothing and so ends at the fixed text below.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an unknown failure";
}

}  // namespace frontend
