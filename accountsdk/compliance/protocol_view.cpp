#include "accountsdk/compliance/protocol_view.h"

#include "accountsdk/compliance/protocol_texts.h"
#include "accountsdk/foundation/config/language_manage.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

constexpr std::size_t kMaxTermsBytes = 1 << 20;

}  // namespace

ProtocolView::~ProtocolView() {
  if (web_) web_->SetNavigationDelegate(nullptr);
}

void ProtocolView::CreateViews() {
  TitleLable()->SetText(LanguageManage::ShareInstance()
                            .LocalizedStringByKey("QVProtocolViewTitle", "Localizable")
                            .value_or("QVProtocolViewTitle"));
  web_ = std::make_shared<WebView>();
  web_->SetIdentifier(ElementId("web"));
  web_->SetNavigationDelegate(this);
  web_->LoadHtml(ProtocolTexts::BundleText("protocol_terms", "html", kMaxTermsBytes).value_or(""));
  AddSubview(web_);
}

void ProtocolView::InterfacePortrait() {
  SetFrame({0, 0, 350, 274});
  if (BackButton()) BackButton()->SetFrame({0, 0, 50, 50});
  if (web_) web_->SetFrame({6, 42, 338, 232});
}

void ProtocolView::DidFinishNavigation(WebView& web) {
  web.EvaluateScript("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '110%'");
}

}  // namespace accountsdk
