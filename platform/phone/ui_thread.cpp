#include "platform/phone/ui_thread.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

#include "base/logging.h"
#include "platform/phone/activity_sheet.h"
#include "platform/phone/image.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/message_composer.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/settings.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/window.h"

namespace platform::phone {

void RequireMainThread(std::string_view what) {
  if (MainRunLoop::Shared().IsMainThread()) return;
  if (Settings::Get().Bool("phone.strict_main_thread", false)) {
    throw std::logic_error(std::string(what) + " called off the main thread");
  }
  base::GetLogger("UiThread")->warn("{} called off the main thread", what);
}

void ResetUiForTesting() {
  Keyboard::ResetForTesting();
  Window::ResetForTesting();
  SetTextMeasurer(nullptr);
  SetImageNamedHook(nullptr);
  ClearNamedImageCache();
  Pasteboard::General().ResetForTesting();
  MessageComposeViewController::ResetForTesting();
  ResetActivitySheetsForTesting();
}

}  // namespace platform::phone
