/*
 * Builds a consent screen with an HTML notice, an optional permission table and two buttons, then
 * carries the player's answer on to the game. Each layout pass and each network change goes into
 * LoadTips, which ends in Show with online, cached or bundled text. The flags loading_ and
 * reloadWanted_ fold repeated triggers into one follow-up load. Network completions hop to the
 * main queue and reach the prompt through weak pointers, so a late reply cannot touch a destroyed
 * view. Agreeing runs the consent steps and finishes in CallBackToGame, while refusing goes
 * through ConsentRefusal.
 */
#include "accountsdk/compliance/protocol_privacy_pop_view.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "accountsdk/compliance/consent_refusal.h"
#include "accountsdk/compliance/protocol_texts.h"
#include "accountsdk/compliance/show_protocol_view.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/ui/info_cell.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/url.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<spdlog::logger> ProtocolPrivacyPopViewLog() {
  return base::GetLogger("ProtocolPrivacyPopView");
}

constexpr Color kPurple = Color::FromRgb255(102, 69, 234);

// Reads one optional field of the online configuration, with a missing value becoming empty text.
// A switch that was not delivered therefore compares unequal to "1" and counts as off.
std::string Online(std::optional<std::string> QVSDKConfigModel::*field) {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  return ((*config).*field).value_or("");
}

// Reads only the leading number: "14.5.1" gives 14.5, and text without a leading number gives 0.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

bool StatusBarLandscape() {
  const int32_t o = Application::Shared().StatusBarOrientation();
  return o == 3 || o == 4;
}

}  // namespace

// The text view and table hold this object as a raw delegate and are shared, so they could outlive
// it; the links are cut first. Either pointer may be null: the table exists only when the
// permissions file parsed, and neither exists before CreateViews.
ProtocolPrivacyPopView::~ProtocolPrivacyPopView() {
  if (textView_) textView_->SetDelegate(nullptr);
  if (tableView_) {
    tableView_->SetDataSource(nullptr);
    tableView_->SetDelegate(nullptr);
  }
}

// Needs the prompt to be owned by a shared_ptr already, since shared_from_this throws otherwise.
// CreateViews calls this too, so ownership must be in place before the views are built.
std::weak_ptr<ProtocolPrivacyPopView> ProtocolPrivacyPopView::Weak() {
  return std::static_pointer_cast<ProtocolPrivacyPopView>(shared_from_this());
}

void ProtocolPrivacyPopView::CreateViews() {
  TitleLable()->SetText(kTitle);
  TitleLable()->SetHidden(true);
  if (TitleImg()) TitleImg()->SetHidden(true);
  if (BackButton()) BackButton()->SetHidden(true);
  textView_ = std::make_shared<platform::phone::TextView>();
  textView_->SetIdentifier(ElementId("text"));
  textView_->SetEditable(false);
  textView_->SetBackgroundColor(Color::WhiteColor());
  textView_->SetDelegate(this);
  AddSubview(textView_);

  std::optional<Value> file;
  if (auto text = ProtocolTexts::BundleText("permissions", "json", ProtocolTexts::kMaxTextBytes)) {
    file = ParseJsonBounded(*text, ProtocolTexts::kMaxTextBytes);
  }
  // Without a readable JSON object no table is created and tableView_ stays null, which the layout
  // code and the destructor check for. A file that lacks this game still gives a table, with no
  // rows.
  if (file && file->is_object()) {
    const std::string game = QuorvelSDK::GetQuorvelGame().value_or("");
    if (file->contains(game) && (*file)[game].is_object()) permissions_ = (*file)[game];
    const bool tracking =
        Online(&QVSDKConfigModel::showTracking) == "1" && Device::SystemVersionAtLeast(14);
    // Must happen before the keys are collected: rows are counted from keys_ and looked up in
    // permissions_, so the two have to describe the same set.
    if (!tracking) permissions_.erase("TRACKING");
    for (auto it = permissions_.begin(); it != permissions_.end(); ++it) keys_.push_back(it.key());
    tableView_ = std::make_shared<TableView>();
    tableView_->SetIdentifier(ElementId("permissions"));
    tableView_->SetBackgroundColor(Color::WhiteColor());
    tableView_->SetTableFooterView(std::make_shared<View>());
    // The data source is attached after keys_ is filled, and ReloadData comes last, so the first
    // row count is already the final one.
    tableView_->SetDataSource(this);
    tableView_->SetDelegate(this);
    AddSubview(tableView_);
    tableView_->ReloadData();
  }

  agreeBtn_ = Button::Make();
  agreeBtn_->SetIdentifier(ElementId("agree"));
  agreeBtn_->SetTitle("同意进入", kControlStateNormal);
  agreeBtn_->TitleLabel()->SetFont(Font::System(16));
  agreeBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  agreeBtn_->SetBackgroundColor(kPurple);
  agreeBtn_->GetLayer().cornerRadius = 20;
  agreeBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { AgreeBtnClick(); });
  AddSubview(agreeBtn_);
  rejectBtn_ = Button::Make();
  rejectBtn_->SetIdentifier(ElementId("reject"));
  rejectBtn_->SetTitle("不同意", kControlStateNormal);
  rejectBtn_->TitleLabel()->SetFont(Font::System(16));
  const Color accent = TipsView::AccentColor();
  rejectBtn_->SetTitleColor(accent, kControlStateNormal);
  rejectBtn_->GetLayer().borderWidth = 1;
  rejectBtn_->GetLayer().borderColor = accent;
  rejectBtn_->GetLayer().cornerRadius = 20;
  rejectBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { RejectBtnClick(); });
  AddSubview(rejectBtn_);
  indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::Gray);
  indicator_->SetBackgroundColor(Color::Clear());
  AddSubview(indicator_);

  // The observer holds a weak pointer, so the subscription does not keep the prompt alive.
  // Delivery is asked for on the main queue because the handler ends up changing views.
  auto self = Weak();
  reachability_ = NotificationCenter::Default().AddObserver(
      QVReachability::kChangedNotification, nullptr,
      [self](const Notification&) {
        if (auto prompt = self.lock()) prompt->NetworkStateChange();
      },
      &DispatchQueue::Main());
}

void ProtocolPrivacyPopView::InterfaceChange() {
  // The indicator is the last view CreateViews makes, so its presence means the text view and both
  // buttons exist too. A layout callback that comes earlier does nothing.
  if (!indicator_) return;
  const bool portrait = QuorvelSDK::GetOrientation().value_or("") == "1";
  const double a = ScreenWidth();
  const double b = ScreenHeight();
  // The screen's sides are sorted by the game's configured orientation rather than taken as
  // reported. With sides 390 and 844, portrait gives w = 390 and h = 844 and landscape the
  // reverse, even if the screen still reports the other way round.
  const double w = portrait ? std::min(a, b) : std::max(a, b);
  const double h = portrait ? std::max(a, b) : std::min(a, b);
  const bool notched = MobileUtil::IPhoneX();
  const double t = notched ? 50 : 30;
  const double bottom = notched ? h - 80 : h - 60;
  SetFrame({0, 0, w, h});
  GetLayer().cornerRadius = 0;
  if (portrait) {
    textView_->SetFrame({30, t, w - 60, 2 * h / 3});
    if (tableView_) {
      tableView_->SetRotation(0);
      tableView_->SetFrame({30, 2 * h / 3 + t + 20, w - 60, h / 3});
    }
    agreeBtn_->SetFrame({(w - 180) / 2, h - 110, 180, 40});
    rejectBtn_->SetFrame({(w - 180) / 2, h - 60, 180, 40});
    indicator_->SetFrame({w / 2 - 50, h / 3 + t - 50, 100, 100});
  } else {
    textView_->SetFrame({30, 20, w - 60, h / 2 + 50});
    // The list, 60 wide and w - 90 long, turned a quarter back into a horizontal strip under the
    // notice; its rows turn the other way, so they read upright side by side.
    if (tableView_) {
      tableView_->SetRotation(-90);
      tableView_->SetFrame({30, h / 2 + 30, w - 90, 60});
    }
    // The two buttons are centred as one block of 410: 180 for each and a gap of 50. With w = 844,
    // Agree starts at 217 and ends at 397, and Disagree starts at 447.
    agreeBtn_->SetFrame({(w - 410) / 2, bottom, 180, 40});
    rejectBtn_->SetFrame({(w - 410) / 2 + 230, bottom, 180, 40});
    indicator_->SetFrame({w / 2 - 50, (h / 2 + 50) / 2 - 50, 100, 100});
  }
  // The spinner starts before LoadTips because the offline path calls Show, and so stops it,
  // before LoadTips returns.
  indicator_->StartAnimating();
  LoadTips();
}

void ProtocolPrivacyPopView::NetworkStateChange() {
  ProtocolPrivacyPopViewLog()->info("networkStateChange");
  LoadTips();
}

void ProtocolPrivacyPopView::LoadTips() {
  if (ConsentRefusal::Offline()) {
    // Offline, the bundled text is shown at once, without looking at the cached copy.
    Show(ProtocolTexts::Delivered(ProtocolTexts::kTipsName));
    return;
  }
  // One request in flight: a layout or a network change meanwhile asks for one more after it.
  if (loading_) {
    reloadWanted_ = true;
    return;
  }
  // From here each path that finds the prompt alive must end in Show, which clears loading_. A new
  // branch that returned without it would leave the spinner running and turn later triggers into a
  // reload that never starts.
  loading_ = true;
  auto self = Weak();
  ProtocolTexts::FetchSwitchEntry([self](std::optional<Value> entry) {
    DispatchQueue::Main().Async([self, entry = std::move(entry)] {
      auto prompt = self.lock();
      if (!prompt) return;
      // No entry means the switch file could not be fetched, so the notice's own download is not
      // tried. A file that arrived but has nothing for this game gives an empty object instead and
      // goes on to "common.txt".
      if (!entry) {
        prompt->ShowLocal();
        return;
      }
      const std::string file = ProtocolTexts::Member(*entry, "hasTips") == "1"
                                   ? QuorvelSDK::GetQuorvelGame().value_or("") + ".txt"
                                   : std::string("common.txt");
      // A cached notice is kept only when the entry says the running version is not listed.
      if (ProtocolTexts::IsCached(ProtocolTexts::kTipsName) &&
          ProtocolTexts::ListsThisVersion(*entry) == false) {
        prompt->ShowLocal();
        return;
      }
      prompt->ShowOnline(file);
    });
  });
}

void ProtocolPrivacyPopView::ShowOnline(const std::string& file) {
  auto self = Weak();
  ProtocolTexts::Fetch(CHNGDPRManage::StaticBaseUrl() + "protocols/quorvel/tips/iOS/" + file,
                       ProtocolTexts::kMaxTextBytes, [self](std::optional<Bytes> data) {
                         // Saving happens on the completion's queue, before the hop to the main
                         // queue. The text is shown whether or not the save succeeds; a failed
                         // download falls back to the bundled copy, not the cached one.
                         std::optional<std::string> text;
                         if (data) {
                           text = std::string(data->begin(), data->end());
                           ProtocolTexts::SaveText(ProtocolTexts::kTipsName, *text);
                         } else {
                           text = ProtocolTexts::Delivered(ProtocolTexts::kTipsName);
                         }
                         DispatchQueue::Main().Async([self, text] {
                           if (auto prompt = self.lock()) prompt->Show(text);
                         });
                       });
}

void ProtocolPrivacyPopView::ShowLocal() {
  auto text = ProtocolTexts::Cached(ProtocolTexts::kTipsName);
  if (!text) text = ProtocolTexts::Delivered(ProtocolTexts::kTipsName);
  Show(text);
}

// Common end of every load. Null text leaves whatever notice is already displayed, and the spinner
// stops in either case.
void ProtocolPrivacyPopView::Show(const std::optional<std::string>& html) {
  if (html) textView_->SetAttributedText(AttributedString::FromHtml(*html));
  indicator_->StopAnimating();
  // With no request outstanding, as on a plain offline load, there is no follow-up to start.
  if (!loading_) return;
  loading_ = false;
  if (reloadWanted_) {
    // Both flags are cleared before LoadTips runs again; with loading_ still set, the call would
    // only queue itself. Three triggers during one load set the same flag, so they cause one
    // reload, not three.
    reloadWanted_ = false;
    LoadTips();
  }
}

int32_t ProtocolPrivacyPopView::NumberOfRows(TableView&, int32_t) {
  return static_cast<int32_t>(keys_.size());
}

std::shared_ptr<TableViewCell> ProtocolPrivacyPopView::CellForRow(TableView& table,
                                                                  IndexPath path) {
  auto cell = InfoCell::CellWithTableView(table);
  // The quarter turn cancels the table's own -90 in landscape, so the cell's content stands
  // upright.
  cell->SetRotation(StatusBarLandscape() ? 90 : 0);
  // A row outside keys_ gets the cell without data instead of indexing past the end.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= keys_.size()) return cell;
  const Value& entry = permissions_[keys_[static_cast<std::size_t>(path.row)]];
  std::string icon = ProtocolTexts::Member(entry, "icon");
  if (icon.empty()) icon = "ic_permission_push";
  cell->SetData({{"name", ProtocolTexts::Member(entry, "name")},
                 {"tips", ProtocolTexts::Member(entry, "descript")},
                 {"imageName", icon}});
  return cell;
}

double ProtocolPrivacyPopView::HeightForRow(TableView&, IndexPath) {
  // In landscape the table is rotated, so a row's height runs along the strip: each permission
  // takes 280 of its length. With w = 844 the strip is 754 long and shows two full rows and part
  // of a third.
  return StatusBarLandscape() ? 280 : 60;
}

bool ProtocolPrivacyPopView::ShouldInteractWithUrl(platform::phone::TextView&,
                                                   const std::string& url, Utf16Range) {
  // The notice's HTML opens the in-app panels through links containing these marker words. The
  // match is on any part of the address, and is tested before the scheme check because such links
  // need not be https.
  if (url.find("switchToLicense") != std::string::npos) {
    ProtocolPrivacyPopViewLog()->info("switchToLicense");
    LicenseBtnClick();
    return false;
  }
  if (url.find("switchToPrivacy") != std::string::npos) {
    ProtocolPrivacyPopViewLog()->info("switchToPrivacy");
    PrivacyBtnClick();
    return false;
  }
  const auto parsed = Url::Parse(url);
  if (parsed && parsed->Scheme() == "https") Application::Shared().OpenUrl(url);
  // Every path returns false, so the text view never follows a link itself; only https addresses
  // are handed to the system.
  return false;
}

void ProtocolPrivacyPopView::LicenseBtnClick() {
  auto panel = QVBaseView::Create<ShowProtocolView>(1, 3);
  // The panel goes on the view stack before its text is requested.
  ViewManage::ShareInstance().PushView(panel);
  panel->LoadProtocol("license");
}

void ProtocolPrivacyPopView::PrivacyBtnClick() {
  auto panel = QVBaseView::Create<ShowProtocolView>(1, 2);
  ViewManage::ShareInstance().PushView(panel);
  panel->LoadProtocol("privacy");
}

void ProtocolPrivacyPopView::AgreeBtnClick() {
  CHNGDPRManage::AddPrivacy();
  // The callback is moved into a local first, so the call does not run from the member. An unset
  // callback is skipped.
  if (auto agreed = std::move(onAgree_)) agreed();
  ViewManage::ShareInstance().PopView();
  reachability_ = ObserverToken();
  QuorvelSDK::GetInstance().RegisterPushNotification();
  // The default must be stored before the comparison below: an empty version reads as 0, which
  // every system version would satisfy.
  if (Online(&QVSDKConfigModel::trackingVersion).empty()) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [](QVSDKConfigModel& m) { m.trackingVersion = kDefaultTrackingVersion; });
  }
  const bool ask =
      Online(&QVSDKConfigModel::showTracking) == "1" &&
      Number(Device::SystemVersion()) >= Number(Online(&QVSDKConfigModel::trackingVersion)) &&
      Device::SystemVersionAtLeast(14);
  if (ask) {
    // The answer comes on the queue the system picks; the game is told on the main queue.
    TrackingAuthorization::Request([](int status) {
      DispatchQueue::Main().Async([status] {
        if (status == TrackingAuthorization::kAuthorized) {
          ProtocolPrivacyPopViewLog()->info("tracking authorised");
        } else {
          ProtocolPrivacyPopViewLog()->info("请在设置-隐私-跟踪中允许App请求跟踪");
        }
        UserDefaultManage::ShareInstance().FirstInstall();
        CallBackToGame();
      });
    });
  } else {
    UserDefaultManage::ShareInstance().FirstInstall();
    CallBackToGame();
  }
  // Runs straight away, without waiting for the tracking answer.
  if (CHNGDPRManage::NeedShowAgainPrivacy()) CHNGDPRManage::DeleteShowAgainPrivacy();
}

void ProtocolPrivacyPopView::CallBackToGame() {
  QuorvelSDK& sdk = QuorvelSDK::GetInstance();
  // The delegate and the init completion are each optional, and the delegate hears of the consent
  // first.
  if (QuorvelCallBackDelegate* game = sdk.Delegate()) game->AgreePrivacy();
  if (auto init = sdk.InitCallable()) init(true);
}

void ProtocolPrivacyPopView::RejectBtnClick() {
  auto self = Weak();
  // The weak pointer covers a confirmation that arrives after the prompt has gone; it is then
  // ignored.
  ConsentRefusal::Ask(kRejectTip, [self] {
    if (auto panel = self.lock()) panel->Refused();
  });
}

void ProtocolPrivacyPopView::Refused() { ConsentRefusal::ExitUnlessDeclined(delegateCallback_); }

}  // namespace accountsdk
