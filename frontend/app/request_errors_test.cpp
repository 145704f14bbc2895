// The standard handling of failed requests at the end of untyped and typed chains.

#include "frontend/app/request_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/http_response.h"
#include "frontend/app/promise_extensions.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::ScriptableObject;

// The status goes into the message and the numeric field, and `reply` is the text the error key is
// read from, so a case picks its handling by these two arguments alone.
std::exception_ptr RequestError(int64_t status, std::string reply) {
  return std::make_exception_ptr(HttpRequestException("HTTP/1.1 " + std::to_string(status),
                                                      status >= 400, false, status,
                                                      std::move(reply), "https://svc/x"));
}

class RequestErrorsTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    Ref<LocalizationLanguage> en = ScriptableObject::CreateInstance<LocalizationLanguage>();
    en->LanguageId = 1;
    en->LanguageCode = "en";
    en->Texts.Add(std::string(GlobalPopup::kAcknowledgeKey), "OK");
    // The one error key this language knows. The cases below use "error.other" and "error.x" as
    // keys without a translation, so adding either here would change what they expect.
    en->Texts.Add("error.name_taken", "That name is taken");
    Localization::SetLanguage(en);
  }
  // The messages of the popups shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // Finds the popups that exist at the moment of the call, so popups left open by an earlier
    // step of a test are counted again.
    for (const Ref<GlobalPopup>& p : Object::FindObjectsOfType<GlobalPopup>()) {
      out.push_back(p->PlainBodyText->text());
    }
    return out;
  }
};

TEST_F(RequestErrorsTest, StatusFourHundredShowsTheTranslatedKeyOrWhenAskedTheBareKey) {
  struct Case {
    std::string name;
    std::exception_ptr error;
    bool raw;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"known key",
       RequestError(400, R"({"error":"error.name_taken"})"),
       false,
       {"That name is taken"}},
      {"known key, raw",
       RequestError(400, R"({"error":"error.name_taken"})"),
       true,
       {"That name is taken"}},
      {"unknown key", RequestError(400, R"({"error":"error.other"})"), false, {}},
      {"unknown key, raw", RequestError(400, R"({"error":"error.other"})"), true, {"error.other"}},
      {"plain key text", RequestError(400, "error.name_taken"), false, {"That name is taken"}},
      {"status 500", RequestError(500, R"({"error":"error.name_taken"})"), true, {}},
  };
  // Each case attaches the handler to a pending promise and rejects it afterwards. The result is
  // Resolved even where no popup appears (status 500, or an unknown key without the raw flag),
  // because a request failure counts as handled once it is logged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Promise<> source;
    Promise<> handled =
        c.raw ? RequestErrors::CatchAndShowRaw(source) : RequestErrors::CatchAndShow(source);
    source.Reject(c.error);
    EXPECT_EQ(handled.Status(), PromiseStatus::Resolved);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(logs().Contains(LogType::Exception, "HTTP/1.1"));
    // The cases share one engine. Closing the popups and stepping a frame keeps them out of the
    // next Shown(), and clearing the logs makes the next Contains check prove that case's own log
    // entry.
    for (const Ref<GlobalPopup>& p : Object::FindObjectsOfType<GlobalPopup>()) p->Close();
    StepFrames(1);
    logs().Clear();
  }
}

TEST_F(RequestErrorsTest, OtherFailuresPassOnAndNotFoundTakesTheFallback) {
  const std::exception_ptr other = std::make_exception_ptr(std::runtime_error("disk full"));
  Promise<> source;
  Promise<> shown = RequestErrors::CatchAndShow(source);
  source.Reject(other);
  // Comparing exception pointers tests identity, so a copy with the same message would fail here.
  EXPECT_EQ(shown.RejectionError(), other);  // the very same exception

  int fallbacks = 0;
  // 404 runs the fallback and resolves; 500 is rethrown and leaves the counter alone, hence one
  // fallback after two failures.
  for (int64_t status : {404, 500}) {
    Promise<> fetch;
    Promise<> result = RequestErrors::CatchNotFound(fetch, [&] { ++fallbacks; });
    fetch.Reject(RequestError(status, "{}"));
    EXPECT_EQ(result.Status(), status == 404 ? PromiseStatus::Resolved : PromiseStatus::Rejected);
  }
  EXPECT_EQ(fallbacks, 1);
  Promise<> silent;
  // An empty action is allowed: the 404 is still swallowed and the promise resolves.
  Promise<> silentResult = RequestErrors::CatchNotFound(silent, nullptr);
  silent.Reject(RequestError(404, "{}"));
  EXPECT_EQ(silentResult.Status(), PromiseStatus::Resolved);
}

TEST_F(RequestErrorsTest, TypedChainsEndWithTheSameHandling) {
  Promise<int> ok;
  int ran = 0;
  // On success the typed value 3 is dropped, the untyped result resolves and the action does not
  // run.
  Promise<> okResult = PromiseExtensions::CatchNotFound(ok, [&] { ++ran; });
  ok.Resolve(3);
  EXPECT_EQ(okResult.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(ran, 0);

  Promise<std::string> bad;
  Promise<> shown = PromiseExtensions::CatchWithCachedHandler(bad);
  bad.Reject(RequestError(400, R"({"error":"error.name_taken"})"));
  EXPECT_EQ(shown.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(Shown(), std::vector<std::string>{"That name is taken"});

  Promise<std::string> unknown;
  Promise<> raw = PromiseExtensions::CatchWithCachedRawKeyHandler(unknown);
  unknown.Reject(RequestError(400, R"({"error":"error.x"})"));
  EXPECT_EQ(raw.Status(), PromiseStatus::Resolved);
  // The first popup was not closed, so the bare key "error.x" makes two.
  EXPECT_EQ(Shown().size(), 2u);

  Promise<int> missing;
  Promise<> fallback = PromiseExtensions::CatchNotFound(missing, [&] { ++ran; });
  missing.Reject(RequestError(404, ""));
  EXPECT_EQ(fallback.Status(), PromiseStatus::Resolved);
  // The counter was still 0 after the successful chain, so this 1 comes from the 404.
  EXPECT_EQ(ran, 1);

  const Promise<int> settled, failed;
  // A null exception settles with the value; a set one rejects, and the 3 passed beside it is not
  // used.
  PromiseExtensions::SettleFromCallback(settled, nullptr, 3);
  PromiseExtensions::SettleFromCallback(failed, testing_support::Error("cb"), 3);
  EXPECT_EQ(testing_support::ValueOf(settled), 3);
  EXPECT_EQ(testing_support::RejectionOf(failed), "cb");
}

}  // namespace
}  // namespace frontend
