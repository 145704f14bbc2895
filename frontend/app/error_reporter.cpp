/*
 * Turns errors, assertions and exceptions from the engine log into HTTP posts. Enabling the
 * component subscribes OnLogMessage, which scrubs the composed text and applies the duplicate
 * check before the rate limit. A text that passes enters inFlight_ and goes to a PostReport
 * coroutine, which builds the form, sends it and polls the request frame by frame. A mark in the
 * coroutine's frame takes the text out of inFlight_ at the end; reportedTexts keeps those whose
 * request completed. Set serviceAddress before the first enable, which completes it in place.
 */
#include "frontend/app/error_reporter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <memory>

#include "base/utf16.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/system_info.h"
#include "platform/engine/core/time.h"
#include "platform/engine/web/web_request.h"

namespace frontend {

using namespace platform::engine;

namespace {

std::string_view PlatformName(RuntimePlatform platform) {
  // There is no default case, so a compiler can warn about an enumerator without a name; a value
  // outside the list falls through to "Unknown".
  switch (platform) {
    case RuntimePlatform::OSXEditor:
      return "OSXEditor";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor:
      return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor:
      return "LinuxEditor";
  }
  return "Unknown";
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty search text matches at each position, so the loop below would never end. The search
  // resumes behind the inserted text, so a replacement that contains the searched text is not
  // replaced again.
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

bool IsValueChar(char c) {
  // The cast matters: passing a negative char to the cctype functions is undefined, and bytes of
  // UTF-8 text can be negative.
  return !std::isspace(static_cast<unsigned char>(c)) &&
         std::string_view("\"',;&}])<>").find(c) == std::string_view::npos;
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
}

// The names whose values are secrets, lower-case.
constexpr std::array<std::string_view, 11> kSecretNames = {
    "password", "passwd",    "pwd",     "token",  "secret",       "digest",
    "salt",     "signature", "session", "cookie", "authorization"};

// Lowers only the text, so the word must be given in lower case; a word that would run past the
// end does not match.
bool StartsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view ErrorReporter::LogTypeName(LogType type) {
  // The qualification is needed: the bare name would find this member and recurse without end.
  return platform::engine::LogTypeName(type);
}

// Walks the text once and tries three patterns at each position: a token by its shape, a bearer
// credential, then a named field. A match writes the mask and moves past the value; otherwise one
// character is copied. Each match moves forward, so the loop ends.
std::string ErrorReporter::ScrubSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const auto maskValueFrom = [&](std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && IsValueChar(text[end])) ++end;
    out += kMask;
    return end;
  };
  while (i < text.size()) {
    // A JSON Web Token anywhere: "eyJ" and three dot-separated parts.
    if (text.compare(i, 3, "eyJ") == 0 && (i == 0 || !IsTokenChar(text[i - 1]))) {
      std::size_t end = i;
      int dots = 0;
      while (end < text.size() && IsTokenChar(text[end])) dots += text[end++] == '.' ? 1 : 0;
      // Two dots mean three parts; a shorter run such as "eyJabc.def" falls through to the other
      // patterns.
      if (dots >= 2) {
        out += kMask;
        i = end;
        continue;
      }
    }
    // "Bearer <credential>".
    if (StartsWithIgnoreCase(text, i, "bearer ") && (i == 0 || !IsTokenChar(text[i - 1]))) {
      out.append(text.substr(i, 7));
      i = maskValueFrom(i + 7);
      continue;
    }
    // name = value, name: value, "name": "value" for a secret-bearing name (also as the end of a
    // longer name: sessionToken, userPassword).
    bool masked = false;
    // For "password":"hunter2" the match starts at p, j stops at the closing quote of the name and
    // k passes the quote, the colon and the opening quote. All of that is copied as it stands,
    // then the mask replaces hunter2 and the last quote is copied later.
    for (std::string_view name : kSecretNames) {
      if (!StartsWithIgnoreCase(text, i, name)) continue;
      std::size_t j = i + name.size();
      while (j < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) {
        ++j;  // the rest of a longer name
      }
      std::size_t k = j;
      while (k < text.size() && (text[k] == '"' || text[k] == '\'' || text[k] == ' ')) ++k;
      // A name without a separator is ordinary prose: "token expired" stays as it is.
      if (k >= text.size() || (text[k] != '=' && text[k] != ':')) continue;
      ++k;
      while (k < text.size() && (text[k] == '"' || text[k] == '\'' || text[k] == ' ')) ++k;
      out.append(text.substr(i, k - i));
      if (StartsWithIgnoreCase(text, k, "bearer ")) k += 7;  // the scheme goes with the secret
      i = maskValueFrom(k);
      masked = true;
      break;
    }
    if (masked) continue;
    out += text[i++];
  }
  return out;
}

void ErrorReporter::OnEnable() { Register(); }
void ErrorReporter::OnDisable() { Unregister(); }
// The subscribed lambda holds a bare this, so the subscription must not outlast the component.
void ErrorReporter::OnDestroy() { subscription_.Reset(); }

void ErrorReporter::Register() {
  if (PlatformHelpers::IsOverseas()) return;
  // Without the flag a second enable would append the path again, giving
  // /errors/submit/errors/submit.
  if (!addressCompleted_) {
    serviceAddress += addressPart + std::string(kAddressSuffix);
    addressCompleted_ = true;
  }
  subscription_ = Application::logMessageReceived().Subscribe(
      [this](const std::string& condition, const std::string& stack, LogType type) {
        OnLogMessage(condition, stack, type);
      });
}

void ErrorReporter::Unregister() {
  if (PlatformHelpers::IsOverseas()) return;
  subscription_.Reset();
}

bool ErrorReporter::IsKnown(const std::string& report) const {
  return inFlight_.count(report) != 0 ||
         std::find(reportedTexts.begin(), reportedTexts.end(), report) != reportedTexts.end();
}

void ErrorReporter::Remember(const std::string& report) {
  reportedTexts.push_back(report);
  // Entries are appended, so the front is the oldest: the 257th text pushes out the first, which
  // may then be posted again.
  if (reportedTexts.size() > kMaxRememberedReports) reportedTexts.erase(reportedTexts.begin());
}

// A sliding window of start times. With ten starts at seconds 0 to 9, a request at 30 is refused,
// and one at 60 passes because the start at 0 has just expired.
bool ErrorReporter::TakeRateSlot() {
  const double now = Time::realtimeSinceStartupAsDouble();
  while (!recentStarts_.empty() && now - recentStarts_.front() >= 60.0) recentStarts_.pop_front();
  if (recentStarts_.size() >= static_cast<std::size_t>(kMaxReportsPerMinute)) return false;
  recentStarts_.push_back(now);
  return true;
}

void ErrorReporter::OnLogMessage(const std::string& condition, const std::string& stackTrace,
                                 LogType type) {
  if (type == LogType::Warning || type == LogType::Log) return;
  // Scrubbing comes before the duplicate check, so two errors that differ only in a masked value
  // count as the same report.
  const std::string report =
      ScrubSecrets(std::string(LogTypeName(type)) + std::string(kTypeSeparator) + condition +
                   std::string(kStackSeparator) + stackTrace);
  if (IsKnown(report)) return;
  // Asked last, because a successful call uses up a slot; duplicates must not spend any. A text
  // refused here is not recorded and can be posted if it occurs later.
  if (!TakeRateSlot()) return;
  // Inserted before the coroutine starts, since its end erases the text; the other order could
  // leave the text marked for good if the coroutine ended at once.
  inFlight_.insert(report);
  StartCoroutine(PostReport(report));
}

std::vector<std::string> ErrorReporter::BuildDeviceInfo() const {
  char time[64] = {};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(time, sizeof(time), std::string(kTimeFormat).c_str(), &utc);
  // The order must match kLabels, because the two are paired by index below.
  const std::string values[10] = {
      productText,
      Application::version(),
      std::string(PlatformName(Application::platform())),
      Application::engineVersion(),
      SystemInfo::operatingSystem(),
      std::string(kWithheld),  // the user name
      std::string(kWithheld),  // the device name
      SystemInfo::deviceModel(),
      ReplaceAll(time, kTimeReplaced, kTimeReplacement),
      std::string(kWithheld),  // the device's unique identifier
  };
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 10; ++i) lines.push_back(std::string(kLabels[i]) + values[i]);
  return lines;
}

WWWForm ErrorReporter::BuildForm(const std::string& reportText) const {
  WWWForm form;
  std::string text;
  for (const std::string& line : BuildDeviceInfo()) text += line + std::string(kLineSeparator);
  text += kLineSeparator;
  // The limit covers the report alone; the device lines and the blank line come on top of it.
  text += base::Utf16Length(reportText) <= kMaxReportUnits
              ? reportText
              : base::Utf16Truncate(reportText, kMaxReportUnits);
  form.AddBinaryData(std::string(kFieldName), std::vector<uint8_t>(text.begin(), text.end()),
                     std::string(kFileName), std::string(kMimeType));
  return form;
}

namespace {}  // namespace

// Ends a report's in-flight mark however its coroutine ends (stopped with the component too).
// Outside the unnamed namespace: it lives in the coroutine's frame, and GCC refuses a frame
// member of a type without external linkage once the source is compiled in a combined batch.
struct ErrorReportInFlightMark {
  // Points at the reporter's own set, so the coroutine's frame must be destroyed before the
  // reporter is.
  std::set<std::string>* inFlight;
  std::string report;
  std::shared_ptr<WebRequest> request;
  ~ErrorReportInFlightMark() {
    inFlight->erase(report);
    // Reached with an unfinished request when the coroutine is stopped early; a finished one is
    // left alone.
    if (request && !request->isDone()) request->Abort();
  }
};

// Takes the text by value: the coroutine's frame outlives the call in OnLogMessage, whose local
// string would be gone after the first suspension.
IEnumerator ErrorReporter::PostReport(std::string reportText) {
  ErrorReportInFlightMark mark{&inFlight_, reportText, nullptr};
  std::string address = serviceAddress;
  if (queryValue) address += std::string(kQuerySeparator) + WebRequest::EscapeURL(*queryValue);
  const WWWForm form = BuildForm(reportText);
  std::string contentType =
      ReplaceAll(form.headers().at("Content-Type"), kRemovedFromContentType, "");
  auto request = WebRequest::Create(address, std::string(WebRequest::kHttpVerbPOST));
  auto upload = std::make_shared<UploadHandlerRaw>(form.data());
  upload->SetContentType(contentType);
  request->SetUploadHandler(std::move(upload));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  // Set before sending, so that stopping the coroutine at a later suspension aborts the request.
  mark.request = request;
  const std::shared_ptr<WebRequestAsyncOperation> sending = request->SendWebRequest();
  // An error straight after sending means the post did not get under way. The text is not
  // remembered here, so the same error may be tried again.
  if (!request->error().empty()) {
    Debug::Log(request->error());
    co_await sending;
    co_return;
  }
  for (;;) {
    if (request->isDone()) {
      // An HTTP failure counts as done too; the failure is noted as a plain line.
      if (!request->error().empty()) Debug::Log("ErrorReporter: " + request->error());
      // Remembered before the mark is destroyed, so IsKnown has no moment in which it misses the
      // text.
      Remember(reportText);
      co_return;
    }
    co_yield nullptr;
  }
}

}  // namespace frontend
