/*
 * Implements the call log and the recorders' longer overrides. An override that records does so
 * first; then, where it has a flag or an answer guarded by the recorder's own mutex, it takes that
 * mutex to write or copy it. The log has a separate mutex, released before the other is taken, so
 * the two are not held together. Each recorder passes itself to its interface's Install when made
 * and nullptr when destroyed.
 */
#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk::testing_support {

using platform::phone::Value;

void CallLog::Add(std::string operation, Value arguments) {
  std::lock_guard lock(mutex_);
  calls_.push_back({std::move(operation), std::move(arguments)});
}

std::vector<RecordedCall> CallLog::Calls() const {
  std::lock_guard lock(mutex_);
  // The copy is complete before the lock goes, so the caller can walk it while other threads keep
  // adding calls.
  return calls_;
}

std::vector<std::string> CallLog::Operations() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& call : calls_) names.push_back(call.operation);
  return names;
}

// Forgets the calls alone: flags, the language, answers and the install reports kept by a recorder
// stay as they were.
void CallLog::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

// Installed in the constructor's body, when the log and the answers are already built, so a call
// through the interface finds them ready.
RecordingQuorvelSDK::RecordingQuorvelSDK() { QuorvelSDK::Install(this); }
// The body runs before the members are destroyed, so the log still exists at this point. It passes
// nullptr rather than naming itself, so keep one recorder of a kind alive at a time.
RecordingQuorvelSDK::~RecordingQuorvelSDK() { QuorvelSDK::Install(nullptr); }

void RecordingQuorvelSDK::SetIsNoCanCallLogin(bool flag) {
  log.Add("setIsNoCanCallLogin", flag);
  std::lock_guard lock(mutex_);
  noCanCallLogin_ = flag;
}

// Reading the flag is not logged, so it adds no entry to the sequence a test compares.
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

void RecordingQuorvelSDK::Start(const std::string& action, const std::string& parameters,
                                TextCallable callable) {
  log.Add("start", {action, parameters});
  std::optional<std::string> answer;
  {
    std::lock_guard lock(mutex_);
    // Copied, not used up: the same text answers each later call until the field is changed.
    answer = startAnswer;
  }
  // Runs with the mutex released: a callback that asks the facade something, IsCHN for instance,
  // locks the same non-recursive mutex and would otherwise hang.
  if (answer && callable) callable(*answer);
}

void RecordingQuorvelSDK::EventReport(const std::string& channel, const std::string& key,
                                      const std::string& value, TextCallable callable) {
  log.Add("eventReport", {channel, key, value});
  std::optional<std::string> answer;
  {
    std::lock_guard lock(mutex_);
    answer = eventReportAnswer;
  }
  if (answer && callable) callable(*answer);
}

void RecordingQuorvelSDK::SetDelegate(QuorvelCallBackDelegate* delegate) {
  // The log keeps true or false for whether a delegate was given, not the pointer.
  log.Add("setDelegate", delegate != nullptr);
  gameDelegate = delegate;
}

std::optional<std::string> RecordingQuorvelSDK::GetPhoneBindMessage() {
  log.Add("getPhoneBindMessage");
  std::lock_guard lock(mutex_);
  return phoneBindMessageAnswer;
}

std::optional<std::string> RecordingQuorvelSDK::GetDeviceInfo(const std::string& mode) {
  // The mode shows up in the log only; the answer is the same for every mode.
  log.Add("getDeviceInfo", mode);
  std::lock_guard lock(mutex_);
  return deviceInfoAnswer;
}

std::string RecordingQuorvelSDK::GetPropertiesValue(const std::string& key) {
  log.Add("getPropertiesValue", key);
  // Has no answer field to set, unlike its neighbours: the text comes from PropertiesValueOf.
  return PropertiesValueOf(key);
}

void RecordingQuorvelSDK::SetLanguageType(uint64_t type) {
  log.Add("setLanguageType", type);
  std::lock_guard lock(mutex_);
  language_ = type;
}

uint64_t RecordingQuorvelSDK::GetLanguage() {
  log.Add("getLanguage");
  std::lock_guard lock(mutex_);
  return language_;
}

bool RecordingQuorvelSDK::IsCHN() {
  log.Add("isCHN");
  std::lock_guard lock(mutex_);
  return isChnAnswer;
}

bool RecordingQuorvelSDK::HasView() {
  log.Add("hasView");
  std::lock_guard lock(mutex_);
  return hasViewAnswer;
}

bool RecordingQuorvelSDK::DidFinishLaunching(const platform::phone::Value& options) {
  log.Add("didFinishLaunching", options);
  return true;
}

bool RecordingQuorvelSDK::OpenUrl(const std::string& url, const platform::phone::Value& options) {
  log.Add("openURL", {url, options});
  std::lock_guard lock(mutex_);
  return openUrlAnswer;
}

bool RecordingQuorvelSDK::OpenUrlFromSource(const std::string& url,
                                            const std::string& sourceApplication,
                                            const platform::phone::Value& annotation) {
  log.Add("openURL:sourceApplication:", {url, sourceApplication, annotation});
  std::lock_guard lock(mutex_);
  return openUrlAnswer;
}

void RecordingQuorvelSDK::UpdateToken(const platform::phone::Bytes& token) {
  // Only the length is kept: a 32-byte token is logged as 32.
  log.Add("updateToken", token.size());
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
      // Positions 0 and 1 follow the order in which ShowToast records its arguments; change both
      // together.
      toasts.emplace_back(call.arguments[0].get<std::string>(), call.arguments[1].get<double>());
    }
  }
  return toasts;
}

RecordingSdkReports::RecordingSdkReports() { SdkReports::Install(this); }
RecordingSdkReports::~RecordingSdkReports() { SdkReports::Install(nullptr); }

void RecordingSdkReports::SendInstallReport(InstallReport report) {
  // Logged before it is stored, so a thread that sees the report in InstallReports does not run
  // ahead of its log entry.
  log.Add("install", SdkReports::Name(report));
  std::lock_guard lock(mutex_);
  installs_.push_back(report);
}

std::vector<SdkReports::InstallReport> RecordingSdkReports::InstallReports() const {
  std::lock_guard lock(mutex_);
  return installs_;
}

}  // namespace accountsdk::testing_support
