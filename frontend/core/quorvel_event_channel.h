#pragma once

// Where analytics events and account reports go: an event channel reports an event name with a
// JSON payload. Before the SDK has located the user, QuorvelEventChannel::Current() hands out a
// fresh log-only channel each time; from then on one SDK channel for the region, kept for the
// process (the running engine).
//
//   QuorvelEventChannel::Current()->Report("level_start", R"({"level":"3"})");
//
// Payloads can carry account keys and device ids: the channels log event names and channel
// names, never payloads. Reporting never throws to the caller.

#include <memory>
#include <string>
#include <string_view>

namespace frontend {

class IEventChannel {
 public:
  virtual ~IEventChannel() = default;
  virtual void Report(const std::string& eventName, const std::string& json) = 0;
};

// Writes the event (not its payload) to the engine log as an error line.
class LogEventChannel final : public IEventChannel {
 public:
  explicit LogEventChannel(std::string channelName) : channelName_(std::move(channelName)) {}
  const std::string& ChannelName() const { return channelName_; }
  void Report(const std::string& eventName, const std::string& json) override;

 private:
  std::string channelName_;
};

// Hands the event to the SDK manager's EventReport on its channel.
class SdkEventChannel final : public IEventChannel {
 public:
  explicit SdkEventChannel(std::string channelName) : channelName_(std::move(channelName)) {}
  const std::string& ChannelName() const { return channelName_; }
  void Report(const std::string& eventName, const std::string& json) override;

 private:
  std::string channelName_;
};

class QuorvelEventChannel {
 public:
  static constexpr std::string_view kLogChannelName = "log";
  static constexpr std::string_view kDomesticChannelName = "quorvel";
  static constexpr std::string_view kOverseasChannelName = "quorvel_overseas";

  static std::shared_ptr<IEventChannel> Current();
};

}  // namespace frontend
