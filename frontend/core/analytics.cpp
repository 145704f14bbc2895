/*
 * Makes the analytics implementation on first use and keeps it in engine-local state, while the
 * factory behind it sits in a process-wide static. A factory set after the first Instance call
 * therefore has no effect until a new engine runs.
 */
#include "frontend/core/analytics.h"

#include <exception>
#include <stdexcept>

#include "frontend/core/empty_analytics.h"
#include "frontend/core/quorvel_analytics.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

using platform::engine::Debug;

namespace {

struct AnalyticsStatics {
  std::unique_ptr<IAnalytics> instance;
};

Analytics::Factory& FactoryStore() {
  static Analytics::Factory factory;
  return factory;
}

}  // namespace

IAnalytics& Analytics::Instance() {
  AnalyticsStatics& statics = platform::engine::EngineLocal<AnalyticsStatics>::Get();
  if (statics.instance) return *statics.instance;
  try {
    const Factory& factory = FactoryStore();
    statics.instance = factory ? factory() : std::make_unique<QuorvelAnalytics>();
    // A null result is thrown so that it takes the same path as a factory that throws.
    if (!statics.instance) throw std::runtime_error("the analytics factory returned nothing");
  } catch (...) {
    Debug::LogException(std::current_exception());
    Debug::LogError("Analytics: the SDK analytics could not be created; events are dropped");
    // Stored like a real implementation, so later calls return it without trying the factory
    // again.
    statics.instance = std::make_unique<EmptyAnalytics>();
  }
  return *statics.instance;
}

void Analytics::SetImplementationFactory(Factory factory) { FactoryStore() = std::move(factory); }

}  // namespace frontend
