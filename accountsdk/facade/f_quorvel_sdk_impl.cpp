/*
 * Carries out the overseas calls of the SDK: it opens panels through the panel factories, switches
 * the stored account, and sends shares to Facebook, LINE or Instagram. Results leave through
 * LoginCallBack, ShareCallBack and UserBindCallback, which post to the main queue and look up the
 * delegate there. Blocks that capture this also carry a weak copy of alive_ and do nothing once
 * the facade is gone. The account switch is the exception to this path: it answers through the
 * completion its caller passes in.
 */
#include "accountsdk/facade/f_quorvel_sdk_impl.h"

#include <spdlog/spdlog.h>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/login/qv_fb_share_model.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/login/third_account_login_sdk.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/clock.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/image.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/photo_library.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {
namespace {

using platform::phone::Application;
using platform::phone::Bytes;
using platform::phone::CharacterSet;
using platform::phone::CurrentClock;
using platform::phone::Device;
using platform::phone::DispatchQueue;
using platform::phone::Image;
using platform::phone::Pasteboard;
using platform::phone::PercentEncode;
using platform::phone::PhotoLibrary;

auto Log() { return base::GetLogger("FQuorvelSDK"); }

// Fills in an order and has the current facade factory make the panel. The result can be null, so
// the callers test it before pushing.
std::shared_ptr<QVBaseView> Ordered(const char* name, int32_t type = 0, bool flag = false) {
  PanelOrder order;
  order.name = name;
  order.type = type;
  order.flag = flag;
  return FacadePanels::Current().Make(order);
}

}  // namespace

FQuorvelSDKImpl::FQuorvelSDKImpl() { FQuorvelSDK::Install(this); }

FQuorvelSDKImpl::~FQuorvelSDKImpl() {
  // Uninstalls only itself: if another instance has been installed meanwhile, that one stays in
  // place.
  if (&FQuorvelSDK::ShareInstance() == this) FQuorvelSDK::Install(nullptr);
}

void FQuorvelSDKImpl::LoginInAuto() {
  // Without a panel: the account controller picks the road from the store and hands its one
  // result to loginCallBack.
  QVConnectAccount::ShareInstance().LoginInAutoWithComplete(nullptr);
}

void FQuorvelSDKImpl::LoginInQuorvel() {
  if (auto panel = PanelFactory::Current().MakePasswordLoginView("", "", false)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FQuorvelSDKImpl::ShowBindAccountPage() {
  if (auto panel = Ordered(PanelOrder::kFBindView, 1, true)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FQuorvelSDKImpl::AccountCenter() {
  auto pending = UserDefaultManage::ShareInstance().GetValueForKey("USER_INFO_FOR_CUSTOMER");
  // A non-empty string under this key keeps the centre closed and shows a toast instead. A missing
  // value, another type or "" lets it open. The type is tested before the string is read out.
  if (pending && pending->is_string() && !pending->get<std::string>().empty()) {
    QVAlertView::ShowAlter(LocalizedText("QVUnLoginTips"), 1.5F);
    return;
  }
  if (auto panel = Ordered(PanelOrder::kFAccountCenterView)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FQuorvelSDKImpl::ChangeAccount(std::function<void(const std::string&)> completion) {
  // The completion may be empty, so the answers go through this wrapper. It holds its own copy
  // because the alert's buttons use it after ChangeAccount has returned.
  auto done = [completion](const char* text) {
    if (completion) completion(text);
  };
  if (SqlUtil::GetForeignDataFromDb().Bind() == "0") {
    // A guest bound to nothing loses the account: ask first.
    std::vector<QVAlerActionContent> actions;
    actions.push_back(
        {LocalizedText("QVSDKCancel"), [done](const std::string&) { done(kSwitchCancelled); }});
    actions.push_back({LocalizedText("QVOK"), [done](const std::string&) {
                         // The record is cleared before the answer, so a completion that reads the
                         // store already finds the account gone. The toast follows 0.2 seconds
                         // later.
                         SqlUtil::ClearForeignLoginData();
                         done(kSwitched);
                         DispatchQueue::Main().After(0.2, [] {
                           QVAlertView::ShowAlter(LocalizedText("QVExitAccount"), 1);
                         });
                       }});
    QVAlertView::ShareInstance().ShowAlertTitle(
        LocalizedText("QVSDKTips"), LocalizedText("QVSDKChangeAccount"), std::move(actions), true);
    return;
  }
  // For a bind state other than "0" nothing is asked: the completion has run by the time
  // ChangeAccount returns.
  SqlUtil::ClearForeignLoginData();
  QVAlertView::ShowAlter(LocalizedText("QVExitAccount"), 1.5F);
  done(kSwitched);
}

int64_t FQuorvelSDKImpl::GetBindState() {
  // atoll gives 2 for "2" and 0 for text without a leading number, so an empty state reads the
  // same as the unbound "0".
  return std::atoll(SqlUtil::GetForeignDataFromDb().Bind().c_str());
}

void FQuorvelSDKImpl::DisConnect(uint32_t accountType) {
  // Only a Facebook sign-in is ended here.
  if (accountType == 4 && LoginByFacebook::IsLogin()) LoginByFacebook::LogOut();
}

void FQuorvelSDKImpl::Share(const std::string& kind, const std::string& parameters) {
  if (kind == "2") {
    // The Facebook dialog answers later, when this facade may already be destroyed. The weak token
    // tells that before this is touched.
    std::weak_ptr<int> alive = alive_;
    LoginByFacebook::ShareFaceBook(parameters, GameViewUtil::ActivityViewController(),
                                   [this, alive](const std::string& result) {
                                     if (alive.lock()) ShareCallBack(result);
                                   });
  } else if (kind == "3") {
    ShareToLine(parameters);
  } else if (kind == "4") {
    ShareToInstagram(parameters);
  } else {
    ShareCallBack(kShareKindUnknown);
  }
}

void FQuorvelSDKImpl::ShareToLine(const std::string& parameters) {
  if (parameters.empty()) {
    ShareCallBack(kShareWithoutParameters);
    return;
  }
  const QVFBShareModel model = QVFBShareModel::FromJson(parameters);
  // Stays empty for a type other than "1", "2" or "4". Type "9", for example, then skips the open
  // below and ends in the same toast and answer as a missing LINE.
  std::string url;
  if (model.type == "1" || model.type == "4") {
    // Every byte escaped: LINE takes the message as one path element.
    const std::string& text = model.type == "1" ? model.linkUrl : model.Description;
    url = "line://msg/text/" + PercentEncode(text, CharacterSet::Of(""));
  } else if (model.type == "2") {
    // The photo is read at the path as given: an escaped path names no file.
    auto photo = Image::FromFile(model.photoUri);
    if (!photo) {
      ShareCallBack(kSharePhotoMissing);
      return;
    }
    // The URL carries only the pasteboard's name, so the photo has to be there before LINE is
    // opened. A photo that cannot be read has returned above and leaves the pasteboard as it was.
    Pasteboard::General().SetImage(std::move(photo));
    url = "line://msg/image/" + Pasteboard::General().Name();
  }
  if (!url.empty() && Application::Shared().CanOpenUrl(url)) {
    Application::Shared().OpenUrl(url);
    ShareCallBack(kShareSucceeded);
    return;
  }
  QVAlertView::ShowAlter(LocalizedText("QVUnInstallApp"), 1);
  ShareCallBack(kLineMissing);
}

void FQuorvelSDKImpl::ShareToInstagram(const std::string& parameters) {
  const QVFBShareModel model = QVFBShareModel::FromJson(parameters);
  // Asked before the photo is touched, so nothing is added to the library when Instagram is
  // absent.
  if (!Application::Shared().CanOpenUrl("instagram://app")) {
    QVAlertView::ShowAlter(LocalizedText("QVUnInstallApp"), 1);
    ShareCallBack(kInstagramMissing);
    return;
  }
  // Answered once the photo is in the library and Instagram opened on it, not before: a photo
  // that never arrives is no success.
  std::weak_ptr<int> alive = alive_;
  PostShareToInstagram(model.photoUri, [this, alive](bool opened) {
    if (alive.lock()) ShareCallBack(opened ? kShareSucceeded : kShareFailed);
  });
}

void FQuorvelSDKImpl::PostShareToInstagram(const std::string& photoPath,
                                           std::function<void(bool)> done) {
  auto finish = [done](bool opened) {
    if (done) done(opened);
  };
  // Below system 8 the photo library is not used at all and the answer is a failure, given before
  // this method returns.
  if (!Device::SystemVersionAtLeast(8)) {
    finish(false);
    return;
  }
  const bool fromData = Device::SystemVersionAtLeast(9);
  PhotoLibrary::Shared().PerformChanges(
      [photoPath, fromData](PhotoLibrary::ChangeRequest& request) {
        // A file that cannot be read is not stopped here: from system 9 on, empty bytes go into
        // the request. The library's refusal then arrives below as saved being false and becomes
        // the failure answer.
        auto photo = Image::FromFile(photoPath);
        if (fromData) {
          request.CreateAssetFromData(photo ? photo->EncodeJpeg(0.9) : Bytes{}, true);
        } else {
          request.CreateAssetFromImage(std::move(photo));
        }
        request.SetCreationDate(CurrentClock().WallNow());
      },
      [photoPath, finish](bool saved, const std::optional<std::string>& error) {
        // The library may call back on a queue of its own, while opening a URL and answering
        // belong on the main queue. The values are copied because the outer block may be gone by
        // then.
        DispatchQueue::Main().Async([photoPath, finish, saved, error] {
          if (!saved) {
            Log()->warn("保存照片出错:{}", error.value_or(""));
            finish(false);
            return;
          }
          // This set leaves out "/" and the space, so the path travels as one query value and the
          // caption becomes "Some%20Preloaded%20Caption".
          const CharacterSet host = CharacterSet::UrlHostAllowed();
          finish(Application::Shared().OpenUrl(
              "instagram://library?AssetPath=" + PercentEncode(photoPath, host) +
              "&InstagramCaption=" + PercentEncode(kInstagramCaption, host)));
        });
      });
}

void FQuorvelSDKImpl::WelcomBackView(const std::string& text) {
  auto* top = GameViewUtil::ActivityViewController();
  // With no controller or no view on screen the greeting is dropped without a trace.
  if (!top || !top->GetView()) return;
  top->GetView()->SetAutoresizesSubviews(true);
  QVWelcomeView::ShowOverseaWelcomeView(text, top->GetView()->shared_from_this());
}

void FQuorvelSDKImpl::LoginCallBack(const std::string& text) {
  std::weak_ptr<int> alive = alive_;
  // Posted even when the caller is already on the main queue, so the delegate does not run inside
  // the caller's own call. The token and the delegate are both looked at when the block runs, not
  // when it is posted.
  DispatchQueue::Main().Async([this, alive, text] {
    if (!alive.lock()) return;
    // Only the length is logged, which keeps the account data in the result out of the log.
    Log()->info("loginCallBack: {} characters", text.size());
    QuorvelCallBackDelegate* delegate = Delegate();
    // A delegate that returns false is treated like no delegate: the result is logged as not
    // implemented and not kept for later.
    if (!delegate || !delegate->LoginCallBack(text)) {
      QuorvelCallBackDelegate::LogNotImplemented("loginCallBack");
    }
  });
}

void FQuorvelSDKImpl::ShareCallBack(const std::string& text) {
  std::weak_ptr<int> alive = alive_;
  // The share paths above all answer through here, so a caller of Share gets its answer after
  // Share has returned, even for an unknown kind.
  DispatchQueue::Main().Async([this, alive, text] {
    if (!alive.lock()) return;
    Log()->info("shareCallBack: {} characters", text.size());
    QuorvelCallBackDelegate* delegate = Delegate();
    if (!delegate || !delegate->ShareCallBack(text)) {
      QuorvelCallBackDelegate::LogNotImplemented("shareCallBack");
    }
  });
}

void FQuorvelSDKImpl::UserBindCallback(const std::string& text) {
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().Async([this, alive, text] {
    if (!alive.lock()) return;
    QuorvelCallBackDelegate* delegate = Delegate();
    if (!delegate || !delegate->UserBindCallback(text)) {
      QuorvelCallBackDelegate::LogNotImplemented("userBindCallback");
    }
  });
}

}  // namespace accountsdk
