#include "accountsdk/foundation/toast_face.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "base/logging.h"

namespace accountsdk {
namespace {

std::atomic<ToastFace*> g_face{nullptr};

}  // namespace

void ToastFace::Install(ToastFace* face) { g_face = face; }

void ToastFace::Show(const std::string& text, float seconds) {
  if (ToastFace* face = g_face.load()) {
    face->ShowAlter(text, seconds);
    return;
  }
  base::GetLogger("Toast")->info("toast ({} s): {}", seconds, text);
}

}  // namespace accountsdk
