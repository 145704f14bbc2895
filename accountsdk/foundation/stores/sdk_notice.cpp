#include "accountsdk/foundation/stores/sdk_notice.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "base/logging.h"

namespace accountsdk {
namespace {

std::atomic<SdkNotice*> g_notice{nullptr};

auto Log() { return base::GetLogger("SdkNotice"); }

}  // namespace

void SdkNotice::Install(SdkNotice* notice) { g_notice = notice; }

void SdkNotice::Toast(const std::string& text, double seconds) {
  if (SdkNotice* notice = g_notice.load()) return notice->ShowToast(text, seconds);
  Log()->info("toast ({} s), no notice wired: {}", seconds, text);
}

void SdkNotice::ShowLoading(const std::string& text) {
  if (SdkNotice* notice = g_notice.load()) return notice->StartLoading(text);
  Log()->info("loading, no notice wired: {}", text);
}

void SdkNotice::HideLoading() {
  if (SdkNotice* notice = g_notice.load()) return notice->StopLoading();
  Log()->info("loading ends, no notice wired");
}

}  // namespace accountsdk
