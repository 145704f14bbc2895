/*
 * Writes a fixed log line for each hook; the flag query logs first, so its line appears whatever
 * the answer is.
 */
#include "frontend/app/platform_hooks.h"

#include <string>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/debug.h"

namespace frontend {

void PlatformHooks::LogEventA() { platform::engine::Debug::Log(std::string(kEventALine)); }

bool PlatformHooks::QueryPublisherFlag(int32_t) {
  platform::engine::Debug::Log(std::string(kFlagQueryLine));
  return QuorvelSdkBase::Instance().IsCHN();
}

}  // namespace frontend
