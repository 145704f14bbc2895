#include "accountsdk/foundation/stores/sdk_notice.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "base/logging.h"

namespace accountsdk {
namespace {

std::atomic<SdkNotice*> g_notice{nullptr};

auto SdkNoticeLog() { return base::GetLogger("SdkNotice"); }

}  // namespace

void SdkNotice::Install(SdkNotice* notice) { g_notice = notice; }

void SdkNotice::Toast(const std::string& text, double seconds) {
  if (SdkNotice* notice = g_notice.load()) return notice->ShowToast(text, seconds);
  SdkNoticeLog()->info("toast ({} s), no notice wired: {}", seconds, text);
}

void SdkNotice::ShowLoading(const std::string& text) {
  if (SdkNotice* notice = g_notice.load()) return notice->StartLoading(text);
  SdkNoticeLog()->info("loading, no notice wired: {}", text);
}

void SdkNotice::HideLoading() {
  if (SdkNotice* notice = g_notice.load()) return notice->StopLoading();
  SdkNoticeLog()->info("loading ends, no notice wired");
}

}  // namespace accountsdk
