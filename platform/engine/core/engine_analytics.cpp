/*
 * Backs the static analytics switches with engine-local state.
 */
#include "platform/engine/core/engine_analytics.h"

#include "platform/engine/core/engine_local.h"

namespace platform::engine {

// Returns a reference so that the setters' writes persist.
EngineAnalyticsState& EngineAnalytics::State() { return EngineLocal<EngineAnalyticsState>::Get(); }

}  // namespace platform::engine
