/*
 * Picks the channel for events and delivers them through it. The choice reads the region code from
 * the SDK manager; once an SDK channel is stored for the engine, the code is not read again, so a
 * later region change does not switch channels.
 */
#include "frontend/core/quorvel_event_channel.h"

#include <exception>

#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

using platform::engine::Debug;

namespace {
struct ChannelStatics {
  std::shared_ptr<IEventChannel> sdkChannel;
};
}  // namespace

void LogEventChannel::Report(const std::string& eventName, const std::string& json) {
  Debug::LogError(channelName_ + " | " + eventName + " | payload of " +
                  std::to_string(json.size()) + " bytes (not logged)");
}

void SdkEventChannel::Report(const std::string& eventName, const std::string& json) {
  try {
    Debug::Log("SdkEventChannel: " + channelName_ + " | " + eventName);
    // Instance may create the manager here, so it sits inside the try along with the report.
    QuorvelSdkBase::Instance().EventReport(channelName_, eventName, json);
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

std::shared_ptr<IEventChannel> QuorvelEventChannel::Current() {
  ChannelStatics& statics = platform::engine::EngineLocal<ChannelStatics>::Get();
  if (statics.sdkChannel) return statics.sdkChannel;
  const QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  if (sdk.RegionCode().empty()) {
    // Not stored, so the next call tests the region code again.
    return std::make_shared<LogEventChannel>(std::string(kLogChannelName));
  }
  statics.sdkChannel = std::make_shared<SdkEventChannel>(
      std::string(QuorvelSdkRegion::IsDomestic(sdk) ? kDomesticChannelName : kOverseasChannelName));
  return statics.sdkChannel;
}

}  // namespace frontend
