// MobileUtil's battery observation: five samples 15 minutes apart, reported when the battery
// hardly drained.

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_install_hooks.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "base/logging.h"
#include "platform/phone/timer.h"

namespace accountsdk {
namespace {

auto BatteryLog() { return base::GetLogger("MobileUtil"); }

// The drop below which the samples are reported.
constexpr double kReportedDrop = 5;
constexpr int32_t kLastTick = 3;

}  // namespace

MobileUtil& MobileUtil::ShareInstance() {
  static MobileUtil* instance = new MobileUtil();
  return *instance;
}

void MobileUtil::StartRecordBattery() {
  const auto enabled = SdkInstallHooks::Current().RecordBattery();
  if (!enabled || enabled->empty()) return;
  const std::string sample = GetBattery();
  std::lock_guard lock(mutex_);
  count_ = 0;
  if (!batteryArray_) batteryArray_.emplace().reserve(4);
  batteryArray_->push_back(sample);
  ScheduleLocked();
}

void MobileUtil::ScheduleLocked() {
  if (timer_) timer_->Invalidate();
  timer_ = platform::phone::Timer::Schedule(
      kBatteryIntervalSeconds, false,
      [](platform::phone::Timer&) { MobileUtil::ShareInstance().OnTimer(); });
}

void MobileUtil::OnTimer() {
  const std::string sample = GetBattery();
  std::string report;
  {
    std::lock_guard lock(mutex_);
    if (count_ > kLastTick || !batteryArray_) return;
    batteryArray_->push_back(sample);
    BatteryLog()->info("count {} battery {}", count_, sample);
    if (count_ < kLastTick) {
      ++count_;
      ScheduleLocked();
      return;
    }
    const auto& s = *batteryArray_;
    const double drop = std::atof(s.front().c_str()) - std::atof(sample.c_str());
    if (drop < kReportedDrop && s.size() == 5) {
      BatteryLog()->info("battery 低于阈值 {:.0f}", drop);
      report = s[0] + "," + s[1] + "," + s[2] + "," + s[3] + "," + s[4];
    }
    batteryArray_->clear();
    count_ = kLastTick + 1;  // the observation is over
    timer_.reset();
  }
  if (!report.empty()) {
    try {
      SdkReports::ReportDevice({{SdkReports::kBatteryFact, report}});
    } catch (const std::exception& e) {
      BatteryLog()->warn("the battery log could not be sent: {}", e.what());
    }
  }
}

int32_t MobileUtil::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

std::vector<std::string> MobileUtil::BatteryArray() const {
  std::lock_guard lock(mutex_);
  return batteryArray_.value_or(std::vector<std::string>{});
}

void MobileUtil::ResetForTesting() {
  std::lock_guard lock(mutex_);
  if (timer_) timer_->Invalidate();
  timer_.reset();
  count_ = 0;
  batteryArray_.reset();
}

}  // namespace accountsdk
