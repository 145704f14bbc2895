#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk::testing_support {

using platform::phone::Value;

void CallLog::Add(std::string operation, Value arguments) {
  std::lock_guard lock(mutex_);
  calls_.push_back({std::move(operation), std::move(arguments)});
}

std::vector<RecordedCall> CallLog::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> CallLog::Operations() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& call : calls_) names.push_back(call.operation);
  return names;
}

void CallLog::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

RecordingQuorvelSDK::RecordingQuorvelSDK() { QuorvelSDK::Install(this); }
RecordingQuorvelSDK::~RecordingQuorvelSDK() { QuorvelSDK::Install(nullptr); }

void RecordingQuorvelSDK::SetIsNoCanCallLogin(bool flag) {
  log.Add("setIsNoCanCallLogin", flag);
  std::lock_guard lock(mutex_);
  noCanCallLogin_ = flag;
}

bool RecordingQuorvelSDK::IsNoCanCallLogin() const {
  std::lock_guard lock(mutex_);
  return noCanCallLogin_;
}

void RecordingQuorvelSDK::SetIsRepeatedClick(bool flag) {
  log.Add("setIsRepeatedClick", flag);
  std::lock_guard lock(mutex_);
  repeatedClick_ = flag;
}

bool RecordingQuorvelSDK::IsRepeatedClick() const {
  std::lock_guard lock(mutex_);
  return repeatedClick_;
}

PhoneBean RecordingQuorvelSDK::HasBindPhone() {
  log.Add("hasBindPhone");
  std::lock_guard lock(mutex_);
  return hasBindPhoneAnswer;
}

std::string RecordingQuorvelSDK::GetMAC() {
  log.Add("getMAC");
  std::lock_guard lock(mutex_);
  return macAnswer;
}

std::optional<bool> RecordingQuorvelSDK::WillExitAppCallBack() {
  log.Add("willExitAppCallBack");
  return true;
}

RecordingFQuorvelSDK::RecordingFQuorvelSDK() { FQuorvelSDK::Install(this); }
RecordingFQuorvelSDK::~RecordingFQuorvelSDK() { FQuorvelSDK::Install(nullptr); }

RecordingSdkNotice::RecordingSdkNotice() { SdkNotice::Install(this); }
RecordingSdkNotice::~RecordingSdkNotice() { SdkNotice::Install(nullptr); }

std::vector<std::pair<std::string, double>> RecordingSdkNotice::Toasts() const {
  std::vector<std::pair<std::string, double>> toasts;
  for (const auto& call : log.Calls()) {
    if (call.operation == "toast") {
      toasts.emplace_back(call.arguments[0].get<std::string>(), call.arguments[1].get<double>());
    }
  }
  return toasts;
}

RecordingSdkReports::RecordingSdkReports() { SdkReports::Install(this); }
RecordingSdkReports::~RecordingSdkReports() { SdkReports::Install(nullptr); }

void RecordingSdkReports::SendInstallReport(InstallReport report) {
  log.Add("install", SdkReports::Name(report));
  std::lock_guard lock(mutex_);
  installs_.push_back(report);
}

std::vector<SdkReports::InstallReport> RecordingSdkReports::InstallReports() const {
  std::lock_guard lock(mutex_);
  return installs_;
}

}  // namespace accountsdk::testing_support
