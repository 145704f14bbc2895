/*
 * Builds the SDK's panels for code that knows them only by a factory method or by the name in a
 * PanelOrder. One FacadePanelFactory serves two global slots, PanelFactory and FacadePanels, which
 * it fills when constructed and clears when destroyed. The making methods configure a panel and
 * hand it back, leaving the caller to show it; OpenAccountRealNameView is different, as it queries
 * the server first and pushes its panel itself. Names that cannot be built give null and a warning
 * in the log.
 */
#include "accountsdk/facade/facade_panels.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "accountsdk/account/account_center_view.h"
#include "accountsdk/account/ask_set_pwd_view.h"
#include "accountsdk/account/f_account_center_view.h"
#include "accountsdk/account/find_pwd_view.h"
#include "accountsdk/account/guest_account_center_view.h"
#include "accountsdk/account/temporary_account_center_view.h"
#include "accountsdk/account/up_sms_view.h"
#include "accountsdk/account/use_account_bind_view.h"
#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/compliance/bind_identity_view1.h"
#include "accountsdk/compliance/bind_phone_view2.h"
#include "accountsdk/compliance/f_protocol_manage_view.h"
#include "accountsdk/compliance/privacy_protocol_view.h"
#include "accountsdk/compliance/protocol_privacy_pop_view.h"
#include "accountsdk/compliance/protocol_view.h"
#include "accountsdk/compliance/real_name_guide_view.h"
#include "accountsdk/compliance/real_name_view_v24.h"
#include "accountsdk/compliance/register_and_real_name_view.h"
#include "accountsdk/compliance/show_protocol_view.h"
#include "accountsdk/compliance/upgrade_view.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/f_bind_view.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

// The common way out when no panel can be made. The result is null, so whoever orders a panel has
// to check it before pushing or configuring it.
std::shared_ptr<QVBaseView> NotBuilt(const std::string& what) {
  base::GetLogger("FacadePanels")->warn("{}: this panel is not part of the build yet", what);
  return nullptr;
}

// Makes none: while no facade is alive.
class NoFacadePanels final : public FacadePanels {
 public:
  std::shared_ptr<QVBaseView> Make(const PanelOrder& order) override {
    return NotBuilt(order.name);
  }
};

// Points to the installed maker without owning it. The atomic covers the pointer alone, so the
// object must stay alive while others may still be using it.
std::atomic<FacadePanels*> g_panels{nullptr};

}  // namespace

FacadePanels& FacadePanels::Current() {
  // Allocated once and not deleted, so the returned reference stays valid even while static
  // objects are being destroyed at exit.
  static NoFacadePanels* none = new NoFacadePanels();
  // Read once into a local, so that the null test and the use see the same pointer even if another
  // thread installs or removes a maker in between.
  FacadePanels* panels = g_panels.load();
  return panels ? *panels : *none;
}

// Takes no ownership. Passing null brings back the fallback that makes nothing.
void FacadePanels::Install(FacadePanels* panels) { g_panels = panels; }

// The latest factory wins: constructing a second one replaces the first in both slots.
FacadePanelFactory::FacadePanelFactory() {
  PanelFactory::Install(this);
  FacadePanels::Install(this);
}

// A slot is cleared only if it still holds this object. If A is built, then B, and A goes first, B
// stays installed. If B goes first, the slots are emptied and do not return to A.
FacadePanelFactory::~FacadePanelFactory() {
  if (&PanelFactory::Current() == this) PanelFactory::Install(nullptr);
  if (g_panels.load() == this) FacadePanels::Install(nullptr);
}

// The typed methods that set a delegate use the facade singleton, whereas Make passes on the
// delegate given in the order.
std::shared_ptr<QVBaseView> FacadePanelFactory::MakePasswordLoginView(const std::string& account,
                                                                      const std::string& area,
                                                                      bool oneKeyLoginJoin) {
  auto panel = QVBaseView::Create<LoginView>(account, area);
  panel->SetIsOneKeyLoginJoin(oneKeyLoginJoin);
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  return panel;
}

// Sets neither a delegate nor a callback string; an order for the same panel through Make sets
// both.
std::shared_ptr<QVBaseView> FacadePanelFactory::MakeShowProtocolView(int32_t from, int32_t type,
                                                                     const std::string& protocol) {
  auto panel = QVBaseView::Create<ShowProtocolView>(from, type);
  panel->LoadProtocol(protocol);
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeUpstreamSmsView(const std::string& smsContent,
                                                                    const std::string& fromPhone,
                                                                    const std::string& toPhone,
                                                                    bool agree,
                                                                    const std::string& timeout) {
  auto panel = QVBaseView::Create<UpSMSView>(smsContent, fromPhone, toPhone, agree, timeout);
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeAccountCenterView() {
  return QVBaseView::Create<AccountCenterView>();
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeTemporaryAccountCenterView() {
  return QVBaseView::Create<TemporaryAccountCenterView>();
}

// Shows the real-name panel from an account centre, after asking the server whether an identity is
// bound. The stored record is read here, before queueing, and the lambdas capture copies, because
// the caller's strings may be gone by the time they run.
void FacadePanelFactory::OpenAccountRealNameView(const std::shared_ptr<QVBaseView>& from,
                                                 bool phoneBound, const std::string& hint,
                                                 const std::string& phoneNum) {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  IdentityBean bean;
  bean.sid = record.userid;
  bean.username = record.username;
  // The first function fetches the answer and the second receives it as its bool argument; the
  // panel is built and pushed in the second.
  LoginActionQueue::Run<bool>(
      from, [bean] { return BindIdentityService().GetIdentityBind(bean); },
      [phoneBound, hint, phoneNum](platform::phone::View&, bool unbound) {
        // With a bound phone the query's answer is not needed: the panel names the phone.
        if (!phoneBound && !unbound) return;
        // With a bound phone the panel is of type 0 and gets the number, whatever the query said.
        // Without one it is of type 1, and it opens only if the query returned true: phoneBound
        // false and unbound false show nothing.
        auto panel = QVBaseView::Create<RealNameViewV24>(phoneBound ? 0 : 1);
        panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
        panel->HintLable()->SetText(hint);
        if (phoneBound) panel->SetPhoneNum(phoneNum);
        panel->SetIsFromTips(true);
        ViewManage::ShareInstance().PushView(panel);
      });
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeFindPasswordView() {
  return QVBaseView::Create<FindPwdView>();
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeRealNameEntryView() {
  return NotBuilt(PanelOrder::kRealNameViewV24);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeRegisterAndVerifyView() {
  auto panel = QVBaseView::Create<RegisterAndRealNameView>();
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeFProtocolManageView() {
  auto panel = QVBaseView::Create<FProtocolManageView>();
  // The fixed variant: type 0 and no node. MakeOverseasConsentView builds the same panel with both
  // chosen by the caller.
  panel->SetPType(0);
  return panel;
}

// After a binding: the consent is asked for with the binding's node and no way back.
std::shared_ptr<QVBaseView> FacadePanelFactory::MakePrivacyProtocolView() {
  auto panel = QVBaseView::Create<PrivacyProtocolView>();
  panel->HasBackBtn(false);
  panel->SetNode("1");
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeMainLoginView(bool noBackOnekeyLogin) {
  auto panel = QVBaseView::Create<MainLoginView>();
  panel->SetIsNoBackOnekeyLogin(noBackOnekeyLogin);
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeOverseasConsentView(const std::string& node,
                                                                        int32_t pType) {
  auto panel = QVBaseView::Create<FProtocolManageView>();
  // The account centre's review carries no node.
  if (!node.empty()) panel->SetNode(node);
  // Clamped before the cast because the setter takes an unsigned value: -1 would otherwise turn
  // into 18446744073709551615, while here it becomes 0.
  panel->SetPType(static_cast<uint64_t>(std::max<int32_t>(pType, 0)));
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeFAccountCenterView() {
  return QVBaseView::Create<FAccountCenterView>();
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeProtocolView() {
  return QVBaseView::Create<ProtocolView>();
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeBindPhoneView2(const std::string& name,
                                                                   const std::string& idCard) {
  auto panel = QVBaseView::Create<BindPhoneView2>();
  // Name and card number are passed on even when empty, unlike in MakeUpgradeView.
  panel->SetName(name);
  panel->SetIdcard(idCard);
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeUpgradeView(const std::string& name,
                                                                const std::string& idCard) {
  auto panel = QVBaseView::Create<UpgradeView>();
  // The temporary centre's upgrade carries neither.
  if (!name.empty()) panel->SetName(name);
  // An empty value is skipped, so the panel keeps whatever it holds by default instead of being
  // set to an empty string.
  if (!idCard.empty()) panel->SetIdCard(idCard);
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeUseAccountBindView() {
  auto panel = QVBaseView::Create<UseAccountBindView>();
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  return panel;
}

// Picks the panel by the order's name and copies over the fields that panel uses. The same field
// can mean different things: text is a tip, a hint or a protocol to load, and flag may show a
// bound phone or hide the back button. A new panel needs a branch of its own here, or its order
// ends in the null at the bottom.
std::shared_ptr<QVBaseView> FacadePanelFactory::Make(const PanelOrder& order) {
  // Clamped once for the branches that need an unsigned type, so a negative type is treated as 0.
  const uint64_t type = static_cast<uint64_t>(std::max<int32_t>(order.type, 0));
  if (order.name == PanelOrder::kRealNameGuideView) {
    auto guide = QVBaseView::Create<RealNameGuideView>(type);
    // Without a text the guide keeps its own tips.
    if (!order.text.empty()) guide->SetTips(order.text);
    guide->SetDelegateCallback(order.delegateCallback);
    guide->SetCallBackStr(order.callBackStr);
    guide->SetRealNameType(3);
    return guide;
  }
  // The same panel as MakeRegisterAndVerifyView builds, but with the order's delegate and with the
  // callback string that is to be passed on later.
  if (order.name == PanelOrder::kRegisterAndRealNameView) {
    auto panel = QVBaseView::Create<RegisterAndRealNameView>();
    panel->SetDelegateCallback(order.delegateCallback);
    panel->SetCallBackStr(order.callBackStr);
    return panel;
  }
  if (order.name == PanelOrder::kRealNameViewV24) {
    auto panel = QVBaseView::Create<RealNameViewV24>(type);
    panel->HintLable()->SetText(order.text);
    panel->SetPhoneNum(order.phoneNum);
    // Here the order's from field carries the authentication type. It is a signed 64-bit value and
    // needs its own clamp, separate from the one for type.
    panel->SetAuthType(static_cast<uint64_t>(std::max<int64_t>(order.from, 0)));
    panel->SetDelegateCallback(order.delegateCallback);
    panel->SetCallBackStr(order.callBackStr);
    return panel;
  }
  if (order.name == PanelOrder::kBindIdentityView1) {
    auto panel = QVBaseView::Create<BindIdentityView1>();
    panel->SetDelegateCallback(order.delegateCallback);
    panel->SetType(type);
    panel->HintLable()->SetText(order.text);
    panel->ShowBoundPhone(order.flag);
    // Set only when there is a number, whereas the RealNameViewV24 branch passes an empty one on
    // as well.
    if (!order.phoneNum.empty()) panel->SetPhoneNum(order.phoneNum);
    panel->SetLoginBackStr(order.callBackStr);
    return panel;
  }
  if (order.name == PanelOrder::kFBindView) {
    auto panel = QVBaseView::Create<FBindView>();
    panel->SetBindType(static_cast<uint32_t>(type));
    // For this panel a true flag takes the back button away.
    panel->SetIsHideBackBtn(order.flag);
    return panel;
  }
  if (order.name == PanelOrder::kAskSetPwdView) {
    // Type 1 offers only "set now" (ISSETPWD "3"); the result goes on to the game when it closes.
    auto panel = QVBaseView::Create<AskSetPwdView>(static_cast<uint32_t>(type));
    panel->SetDelegateCallback(order.delegateCallback);
    panel->SetCallBackStr(order.callBackStr);
    return panel;
  }
  if (order.name == PanelOrder::kFAccountCenterView) return MakeFAccountCenterView();
  if (order.name == PanelOrder::kShowProtocolView) {
    // Uses the order's signed type as it is, not the clamped copy, so negative values reach this
    // panel. The from field is narrowed to 32 bits.
    auto panel = QVBaseView::Create<ShowProtocolView>(static_cast<int32_t>(order.from), order.type);
    panel->SetDelegateCallback(order.delegateCallback);
    panel->SetLoginCallBackString(order.callBackStr);
    // Comes last, so the delegate and callback string are already in place when the protocol
    // starts to load.
    panel->LoadProtocol(order.text);
    return panel;
  }
  if (order.name == PanelOrder::kProtocolPrivacyPopView) {
    auto panel = QVBaseView::Create<ProtocolPrivacyPopView>();
    panel->SetDelegateCallback(order.delegateCallback);
    panel->SetOnAgree([] {
      // Runs when the player agrees, which may be long after the panel was built, so the facade is
      // looked up again and not captured. The cast gives null if the instance is of another class,
      // and then no views are cleared.
      if (auto* facade = dynamic_cast<QuorvelSDKImpl*>(&QuorvelSDK::GetInstance())) {
        facade->AllViews().clear();
      }
    });
    return panel;
  }
  if (order.name == PanelOrder::kGuestAccountCenterView) {
    return QVBaseView::Create<GuestAccountCenterView>();
  }
  if (order.name == PanelOrder::kAccountCenterView) return MakeAccountCenterView();
  if (order.name == PanelOrder::kTemporaryAccountCenterView) {
    return MakeTemporaryAccountCenterView();
  }
  if (order.name == PanelOrder::kPrivacyProtocolView) {
    auto panel = QVBaseView::Create<PrivacyProtocolView>();
    // The flag is inverted: true means no back button. An order with flag true and from 1 gives
    // the same settings as MakePrivacyProtocolView, namely no way back and node "1".
    panel->HasBackBtn(!order.flag);
    panel->SetNode(std::to_string(order.from));
    return panel;
  }
  // The mainland account centres and the consent panels come with their own layers.
  return NotBuilt(order.name);
}

}  // namespace accountsdk
