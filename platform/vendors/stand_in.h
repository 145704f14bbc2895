#pragma once

// What every vendor stand-in shares: the calls it received, in order, with their arguments and
// whether they ran on the main thread; and its scripted answers, per operation a queue that
// the test fills, else the setting "vendors.<service>.<operation>", else nothing. Thread-safe.
//
//   client.Script("makePurchaseEvent", nullptr);      // the next answer: none
//   EXPECT_EQ(client.Calls()[0].operation, "start");

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace platform::vendors {

struct VendorCall {
  std::string operation;
  platform::phone::Value arguments;
  bool onMainThread = false;
};

class StandIn {
 public:
  // The calls kept; older ones are dropped, so a long run stays bounded.
  static constexpr std::size_t kMaxCalls = 1000;

  explicit StandIn(std::string service) : service_(std::move(service)) {}

  std::vector<VendorCall> Calls() const;
  // The calls of one operation.
  std::vector<VendorCall> Calls(const std::string& operation) const;
  void ClearCalls();
  void Script(const std::string& operation, platform::phone::Value answer);

 protected:
  void Record(std::string operation, platform::phone::Value arguments = nullptr);
  // The next scripted answer of the operation, else its setting; nothing without either.
  std::optional<platform::phone::Value> Answer(const std::string& operation);

 private:
  const std::string service_;
  mutable std::mutex mutex_;
  std::deque<VendorCall> calls_;
  std::map<std::string, std::deque<platform::phone::Value>> scripts_;
};

}  // namespace platform::vendors
