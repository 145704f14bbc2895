/*
 * Hands a login result to a callback object as JSON text and logs when the object answers false; a
 * null delegate skips both the conversion and the log.
 */
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"

namespace accountsdk {

void QuorvelCallBackDelegate::LogNotImplemented(const char* name) {
  base::GetLogger("QuorvelSDK")->info("未实现{}回调", name);
}

void QuorvelCallBackDelegate::HandLogin(QuorvelCallBackDelegate* delegate,
                                        const LoginCallBackBean& result) {
  if (delegate && !delegate->LoginCallBack(result.CreateJson())) LogNotImplemented("loginCallBack");
}

}  // namespace accountsdk
