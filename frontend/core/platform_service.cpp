/*
 * Keeps one platform service per engine and turns campaign and background names into the integer
 * codes that service takes. The service pointer sits in engine-local storage, is filled with the
 * null implementation on first use and can be replaced by tests. The two lookups scan constexpr
 * tables and never call the service. Their fallback 0 is also a valid code, so the error line
 * alone tells an unknown name from a known one.
 */
#include "frontend/core/platform_service.h"

#include <memory>
#include <utility>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

using platform::engine::Debug;

namespace {
struct PlatformStatics {
  std::unique_ptr<IPlatformService> instance;
};
constexpr std::string_view kUnknownSuffix = "' is not known; reporting code 0";
}  // namespace

IPlatformService& PlatformService::Instance() {
  PlatformStatics& statics = platform::engine::EngineLocal<PlatformStatics>::Get();
  if (!statics.instance) statics.instance = std::make_unique<NullPlatformService>();
  return *statics.instance;
}

// The previous service is destroyed here, so a reference taken earlier from Instance must not be
// used afterwards.
void PlatformService::SetInstanceForTesting(std::unique_ptr<IPlatformService> instance) {
  platform::engine::EngineLocal<PlatformStatics>::Get().instance = std::move(instance);
}

namespace {
constexpr bool IsVariantOf(std::string_view variant, std::string_view campaign) {
  // The size test must come first: substr throws when it starts past the end. For
  // "campaign_a_variant" it compares 18 with 10 + 8.
  return variant.size() == campaign.size() + PlatformService::kVariantSuffix.size() &&
         variant.substr(0, campaign.size()) == campaign &&
         variant.substr(campaign.size()) == PlatformService::kVariantSuffix;
}
}  // namespace
static_assert(IsVariantOf(PlatformService::kCampaignNames[2], PlatformService::kCampaignNames[0]) &&
                  IsVariantOf(PlatformService::kCampaignNames[3],
                              PlatformService::kCampaignNames[1]),
              "a variant's name is its campaign's name and the variant suffix");

int32_t PlatformService::GetCampaignCode(std::string_view name) {
  for (std::size_t i = 0; i < kCampaignNames.size(); ++i) {
    // The index is the code, so reordering the table changes what is reported.
    if (kCampaignNames[i] == name) return static_cast<int32_t>(i);
  }
  Debug::LogError("PlatformService: the campaign '" + std::string(name) +
                  std::string(kUnknownSuffix));
  return 0;
}

int32_t PlatformService::GetBackgroundCode(std::string_view name) {
  Debug::Log("PlatformService: background " + std::string(name));
  for (const Background& background : kBackgrounds) {
    // The code is the entry's own field, not its index: "glacier" is at index 6 and gives 4.
    if (background.name == name) return background.code;
  }
  Debug::LogError("PlatformService: the background '" + std::string(name) +
                  std::string(kUnknownSuffix));
  return 0;
}

}  // namespace frontend
