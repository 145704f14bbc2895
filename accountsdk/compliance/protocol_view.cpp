/*
 * Builds one body view by system version, a web view for the HTML copy or a text view for the
 * plain one, so exactly one of web_ and text_ is set and later steps test which. The panel
 * registers as navigation delegate before it loads the copy, so each finished page comes back to
 * it, and it withdraws when destroyed.
 */
#include "accountsdk/compliance/protocol_view.h"

#include "accountsdk/compliance/protocol_texts.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "platform/phone/device.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

constexpr std::size_t kMaxTermsBytes = 1 << 20;

// The plain copy: every line but the last two a paragraph of the terms, those two the signature.
AttributedString PlainTerms(const std::string& copy) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < copy.size()) {
    std::size_t end = copy.find('\n', start);
    if (end == std::string::npos) end = copy.size();
    // Blank lines are dropped, so they count neither as paragraphs nor as signature lines.
    if (end > start) lines.push_back(copy.substr(start, end - start));
    start = end + 1;
  }
  const std::size_t body = lines.size() >= 2 ? lines.size() - 2 : 0;
  TextAttributes terms;
  terms.font = Font::System(16);
  terms.paragraph = ParagraphStyle{3, 30, 10, TextAlignment::Natural};
  TextAttributes signature;
  signature.font = Font::System(16);
  signature.paragraph = ParagraphStyle{0, 0, 10, TextAlignment::Right};
  AttributedString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    text.Append(AttributedString(lines[i] + (last ? "" : "\n"), i < body ? terms : signature));
  }
  return text;
}

}  // namespace

ProtocolView::~ProtocolView() {
  // The web view was given a bare pointer to this panel and is itself shared, so one that outlived
  // the panel would call a destroyed delegate.
  if (web_) web_->SetNavigationDelegate(nullptr);
}

void ProtocolView::CreateViews() {
  TitleLable()->SetText(LanguageManage::ShareInstance()
                            .LocalizedStringByKey("QVProtocolViewTitle", "Localizable")
                            .value_or("QVProtocolViewTitle"));
  if (!Device::SystemVersionAtLeast(8)) {
    text_ = std::make_shared<TextView>();
    text_->SetIdentifier(ElementId("text"));
    text_->SetEditable(false);
    text_->SetBackgroundColor(Color::WhiteColor());
    text_->SetAttributedText(PlainTerms(
        ProtocolTexts::BundleText("protocol_terms", "txt", kMaxTermsBytes).value_or("")));
    AddSubview(text_);
    return;
  }
  web_ = std::make_shared<WebView>();
  web_->SetIdentifier(ElementId("web"));
  web_->SetNavigationDelegate(this);
  web_->LoadHtml(ProtocolTexts::BundleText("protocol_terms", "html", kMaxTermsBytes).value_or(""));
  AddSubview(web_);
}

void ProtocolView::InterfacePortrait() {
  // The body's top of 85 plus its height of 189 fills these 274 points exactly; change them
  // together.
  SetFrame({0, 0, 350, 274});
  if (BackButton()) BackButton()->SetFrame({0, 0, 50, 50});
  // The terms start under the title (the panel's title ends 80 points down), not over it.
  if (web_) web_->SetFrame({6, 85, 338, 189});
  if (text_) text_->SetFrame({6, 85, 338, 189});
}

void ProtocolView::DidFinishNavigation(WebView& web) {
  // The style sits on the body of the loaded document, so a new page starts without it and needs
  // the script again.
  web.EvaluateScript("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '110%'");
}

}  // namespace accountsdk
