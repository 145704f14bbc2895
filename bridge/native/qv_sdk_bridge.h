#pragma once

/* The game's entry points into the account SDK, as plain C: each fetches the facade
 * (QuorvelSDK::GetInstance) and sends it one request. Texts are NUL-terminated UTF-8; a null
 * argument counts as the empty text, and an argument is not kept after the call.
 *
 *   QVSdkBridge_SetSender(&PostToGame);   // where results go: (object, message, text)
 *   QVSdkBridge_Init();                   // registers the delegate, starts the SDK
 *   char* mac = QVSdkBridge_GetMAC();     // a heap copy, or NULL when the facade has none
 *   ...
 *   QVSdkBridge_FreeString(mac);
 *
 * A returned text is a new heap copy the caller owns and frees with QVSdkBridge_FreeString; an
 * absent facade answer is NULL, never "". Booleans are 0 or 1.
 *
 * Results travel as messages (object "QuorvelSdk", message name, text) through the installed
 * sender: the delegate's callbacks ("LoginCallBack", "LogoutCallBack", "QuitCallBack",
 * "DidLocateUserCallBack" and "AgreePrivacy" with "", share results as "PayCallBack"), start
 * results under the caller's callback name, and event-report results as "EventReportCallBack".
 * An absent result sends nothing. The sender is called on any thread and must copy the texts
 * before it returns; without one a message is logged and dropped.
 *
 * Entry points run on the game's main thread. Values the SDK holds about the player or device
 * (results, identifiers) are logged by name and length only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QVSdkBridge_Sender)(const char* object, const char* message, const char* text);

/* NULL removes the sender. Any thread. */
void QVSdkBridge_SetSender(QVSdkBridge_Sender sender);

/* A heap copy of the text (its length + 1 bytes), NULL for NULL; and its release. */
char* QVSdkBridge_CopyString(const char* text);
void QVSdkBridge_FreeString(char* text);

void QVSdkBridge_Init(void);
void QVSdkBridge_Login(void);
void QVSdkBridge_AccountCenter(void);
void QVSdkBridge_SwitchAccount(void);
void QVSdkBridge_SwitchAccountWith(const char* text);
void QVSdkBridge_Logout(void);
void QVSdkBridge_Helper(const char* text);
char* QVSdkBridge_GetPhoneBindMessage(void);
void QVSdkBridge_ShowHelpPage(void);
char* QVSdkBridge_GetMAC(void);
/* "terminInfo" the machine identifier, "imei" the advertising identifier, "osVer" the system
 * version; any other key the facade's configuration value ("" for a key it does not know). */
char* QVSdkBridge_GetDeviceValue(const char* key);
char* QVSdkBridge_GetDeviceInfo(const char* mode);
void QVSdkBridge_ShowStoreReview(void);
void QVSdkBridge_SetLanguageType(int32_t type);
int32_t QVSdkBridge_GetLanguage(void);
void QVSdkBridge_Share(const char* type, const char* parameters);
int32_t QVSdkBridge_IsCHN(void);
void QVSdkBridge_ShowWebView(const char* url);
void QVSdkBridge_Start(const char* action, const char* parameters, const char* callbackName);
void QVSdkBridge_Start2(const char* action, const char* parameters, const char* callbackName);
/* Always 1; the facade is not asked. */
int32_t QVSdkBridge_IsAvailable(void);
void QVSdkBridge_SetTopView(void);
int32_t QVSdkBridge_HasView(void);
void QVSdkBridge_EventReport(const char* channel, const char* key, const char* value);

#ifdef __cplusplus
}
#endif
