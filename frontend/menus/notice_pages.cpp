/*
 * Steps a notice through two pages to a follow-up object, opens pages of the account SDK and fills
 * two version labels; the step reached is read from the second page's active state, with no
 * counter kept.
 */
#include "frontend/menus/notice_pages.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/application.h"

namespace frontend {

void NoticePages::HideTarget() { SetActive(target, false); }

void NoticePages::ShowFirstPage() {
  SetActive(firstPage, true);
  SetActive(secondPage, false);
}

// Only an active second page ends the notice. In any other state, even with neither page active,
// this call moves to the second page.
void NoticePages::NextPage() {
  if (secondPage && secondPage->activeSelf()) {
    gameObject()->SetActive(false);
    SetActive(followUp, true);
  } else {
    SetActive(firstPage, false);
    SetActive(secondPage, true);
  }
}

void NoticePages::OpenSdkPageA() {
  QuorvelSdkBase::Instance().Start(std::string(kSdkActionA), std::string(), std::string());
}

void NoticePages::OpenSdkPageB() {
  QuorvelSdkBase::Instance().Start(std::string(kSdkActionB), std::string(), std::string());
}

void NoticePages::OpenSdkWithCallback() {
  // The answer carries the login result: only its length is logged.
  QuorvelSdkBase::Instance().LoginVariantA([](const std::string& answer) {
    base::GetLogger("NoticePages")->info("the SDK answered ({} bytes)", answer.size());
  });
}

void VersionLabel::Start() {
  if (label) label->SetText(std::string(kPrefix) + platform::engine::Application::version());
}

void VersionText::Refresh() {
  if (!versionLabel) return;
  // fmt::runtime moves the check of the format to this call: a kFormat with more placeholders than
  // these three arguments would still compile, then throw fmt::format_error here.
  versionLabel->SetText(fmt::format(fmt::runtime(kFormat), BuildConfig::BuildTag(),
                                    BuildConfig::DataVersion(), BuildConfig::BuildNumber()));
}

}  // namespace frontend
