/*
 * Makes small languages current, built in memory or written as JSON assets, and checks what the
 * static lookups of Localization return, log or throw. The current language, the listeners and the
 * captured log are shared state, so the log is cleared wherever earlier lines would spoil a count.
 * A second fixture restarts the engine on the source tree's data directory and compares the
 * languages stored there with English, key by key and placeholder by placeholder.
 */
#include "frontend/core/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/localization_language.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::ScriptableObject;

using Texts = std::vector<std::pair<std::string, std::string>>;

Ref<LocalizationLanguage> MakeLanguage(const std::string& name, int32_t id,
                                       std::optional<std::string> code, const Texts& texts,
                                       Ref<LocalizationLanguage> fallback = nullptr) {
  Ref<LocalizationLanguage> language = ScriptableObject::CreateInstance<LocalizationLanguage>();
  language->SetName(name);
  language->LanguageId = id;
  language->LanguageCode = std::move(code);
  for (const auto& [key, text] : texts) language->Texts.Add(key, text);
  language->FallbackLanguage = std::move(fallback);
  return language;
}

// Use gives its language the id 1, which the failed-change test expects to find unchanged, and a
// code, because SetLanguage throws for a language whose chain has none.
class LocalizationTest : public EngineFixture {
 protected:
  // A language with the given texts (code "en") made current.
  void Use(const Texts& texts) { Localization::SetLanguage(MakeLanguage("test", 1, "en", texts)); }
};

TEST_F(LocalizationTest, OwnTextsWinOverTheFallbackChain) {
  // The chain is top, middle, base. "a" is in top and base, so top's text is used; "c" is in
  // middle and base, so middle's is; "d" is found only at the end of the chain. The middle
  // language has no code, and that gap must not stop the code lookup from reaching "pt" in base.
  Ref<LocalizationLanguage> base =
      MakeLanguage("base", 1, "pt", {{"a", "base a"}, {"c", "base c"}, {"d", "base d"}});
  Ref<LocalizationLanguage> middle =
      MakeLanguage("middle", 2, std::nullopt, {{"c", "middle c"}}, base);
  Ref<LocalizationLanguage> top =
      MakeLanguage("top", 3, "pt-BR", {{"a", "top a"}, {"b", "top b"}, {"e", ""}}, middle);
  Localization::SetLanguage(top);
  const std::map<std::string, std::string> expected = {
      {"a", "top a"}, {"b", "top b"}, {"c", "middle c"}, {"d", "base d"}, {"e", ""}};
  for (const auto& [key, text] : expected) EXPECT_EQ(Localization::Get(key), text) << key;
  EXPECT_EQ(logs().Count(LogType::Error), 0u) << "an empty text is a text, not a miss";
  EXPECT_EQ(Localization::LanguageId(), 3);
  EXPECT_EQ(Localization::CurrentLanguage(), top);
  EXPECT_EQ(Localization::LanguageCode(), "pt") << "the deepest code of the chain wins";
}

TEST_F(LocalizationTest, TheLanguageCodeComesFromTheDeepestLanguageThatHasOne) {
  struct Case {
    std::optional<std::string> own;
    std::optional<std::string> fallback;  // nullopt inside: a fallback without a code
    bool hasFallback;
    std::optional<std::string> expected;
  };
  // The second and fourth rows must agree: a fallback without a code counts the same as no
  // fallback at all. The third row differs from the second only in that the fallback's code is
  // present but empty, which is enough to hide "pt-br".
  const Case cases[] = {
      {"pt-br", "pt", true, "pt"},
      {"pt-br", std::nullopt, true, "pt-br"},
      {"pt-br", "", true, ""},  // an empty code counts as present
      {"pt-br", std::nullopt, false, "pt-br"},
      {std::nullopt, std::nullopt, true, std::nullopt},
  };
  for (const Case& c : cases) {
    Ref<LocalizationLanguage> fallback =
        c.hasFallback ? MakeLanguage("f", 1, c.fallback, {}) : Ref<LocalizationLanguage>();
    Ref<LocalizationLanguage> language = MakeLanguage("l", 2, c.own, {}, fallback);
    // The language is asked directly instead of being made current, since the last row has no code
    // anywhere and SetLanguage would throw for it.
    EXPECT_EQ(language->GetLanguageCode(), c.expected) << c.own.value_or("(none)");
  }
}

TEST_F(LocalizationTest, SetLanguageLowerCasesTheCodeBuildsTheCultureAndThenAnnounces) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetRegionCode(sdk.GetDeviceValue(SdkDeviceKey::channelType));  // located: domestic
  std::vector<int32_t> announced;  // the language id each announcement saw
  // The callback reads the id and the table from inside the announcement, so it fails if listeners
  // are called before both have been replaced.
  base::Subscription listener = Localization::AddLanguageChangedListener([&] {
    announced.push_back(Localization::LanguageId());
    EXPECT_TRUE(Localization::HasKey("k")) << "listeners see the new table";
  });
  Localization::SetLanguage(MakeLanguage("l", 9, "IT", {{"k", "v"}}));
  EXPECT_EQ(announced, std::vector<int32_t>{9});
  EXPECT_EQ(Localization::LanguageCode(), "it") << "ASCII lower-casing, whatever the device";
  // This culture is read only before the next SetLanguage; the later check asks Culture() again,
  // because a new language brings a new culture.
  const NumberCulture& domestic = Localization::Culture();
  EXPECT_EQ(domestic.CurrencySymbol, "\u00A5") << "the editor SDK answers the domestic region";
  EXPECT_EQ(domestic.NumberDecimalSeparator, ".");
  EXPECT_EQ(domestic.NumberGroupSeparator, ",");
  // Two decimals turn .891 into .89, and the seven integer digits are grouped in threes from the
  // right, with the sign in front.
  EXPECT_EQ(domestic.FormatNumber(-1234567.891, 2), "-1,234,567.89");

  // The region has to change before SetLanguage, which is when the culture is built.
  sdk.SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode3));
  Localization::SetLanguage(MakeLanguage("l2", 10, "en", {{"k", "w"}}));
  EXPECT_EQ(Localization::Culture().CurrencySymbol, "$") << "a new culture for the new region";

  // After the removal the change to id 11 must leave the list at 9 and 10. The callback would also
  // fail its own check here, since "l3" holds no "k".
  Localization::RemoveLanguageChangedListener(listener);
  Localization::SetLanguage(MakeLanguage("l3", 11, "en", {}));
  EXPECT_EQ(announced, (std::vector<int32_t>{9, 10}));
}

TEST_F(LocalizationTest, AFailedSetLanguageChangesNothing) {
  Use({{"kept", "still here"}});
  int announced = 0;
  // Added after Use, so the counter starts at zero and sees only the two refused changes.
  base::Subscription listener = Localization::AddLanguageChangedListener([&] { ++announced; });
  // There is neither an own code nor a fallback to supply one, so the whole chain yields nullopt
  // and the language is refused.
  EXPECT_THROW(Localization::SetLanguage(MakeLanguage("nocode", 5, std::nullopt, {{"x", "y"}})),
               std::invalid_argument);
  EXPECT_THROW(Localization::SetLanguage(nullptr), std::invalid_argument);
  // Table, id and announcement are checked separately, because a change that failed halfway could
  // leave just one of them altered.
  EXPECT_EQ(Localization::Get("kept"), "still here");
  EXPECT_EQ(Localization::LanguageId(), 1);
  EXPECT_EQ(announced, 0);
}

TEST_F(LocalizationTest, LookupsWithoutALanguageOrWithAMissingKeyFallBackAndLog) {
  EXPECT_FALSE(Localization::IsLoaded());
  // With no language the result is empty, while a miss in a loaded language gives the key with a
  // leading "#".
  EXPECT_EQ(Localization::Get("menu.start"), "");
  EXPECT_EQ(logs().Count(LogType::Error), 1u);
  // The counts run on from the call before: the lookup logs the second error, then the pair
  // searches the empty result for "{n}" and logs the first warning.
  EXPECT_EQ(Localization::GetWithParams("menu.start", {"n", "v"}), "");
  EXPECT_EQ(logs().Count(LogType::Error), 2u);
  EXPECT_EQ(logs().Count(LogType::Warning), 1u) << "the pair finds no placeholder in \"\"";
  // These two have no text to fall back to, so they throw where Get only logs.
  EXPECT_THROW(Localization::HasKey("k"), std::logic_error);
  EXPECT_THROW(Localization::GetNumberedKeys("tip"), std::logic_error);

  Use({{"there", "yes"}});
  logs().Clear();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Localization::Get("menu.missing"), "#menu.missing");
  EXPECT_EQ(logs().Count(LogType::Error), 2u) << "a miss is not stored: it logs every time";
  EXPECT_TRUE(logs().Contains(LogType::Error, "menu.missing"));
  EXPECT_FALSE(Localization::HasKey("menu.missing"));
  EXPECT_EQ(Localization::Get("There"), "#There") << "keys are case-sensitive";
}

TEST_F(LocalizationTest, GetWithParamsReplacesPairByPair) {
  Use({{"goal", "Earn {money} in {years} years, {money}!"},
       {"nest", "{a} and {b}"},
       {"plain", "no placeholders"}});
  struct Case {
    const char* key;
    std::vector<std::string> pairs;
    const char* expected;
    std::size_t warnings;
  };
  // Each pair works on the result of the pair before it. With a="{b}" and b="B", "{a} and {b}"
  // becomes "{b} and {b}" and then "B and B". Within one pair the search goes on behind the
  // inserted value, so a="{a}" ends after one replacement instead of looping.
  const Case cases[] = {
      {"goal", {"money", "$5", "years", "3"}, "Earn $5 in 3 years, $5!", 0},
      {"goal", {}, "Earn {money} in {years} years, {money}!", 0},
      {"nest", {"a", "{b}", "b", "B"}, "B and B", 0},  // a value is searched by later pairs
      {"nest", {"b", "{a}", "a", "A"}, "A and A", 0},
      {"nest", {"a", "1", "a", "2", "b", "3"}, "1 and 3", 1},  // the second "a" finds nothing
      {"plain", {"x", "1"}, "no placeholders", 1},
      {"nest", {"a", "{a}"}, "{a} and {b}", 0},  // an inserted value is not replaced again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    logs().Clear();
    EXPECT_EQ(Localization::GetWithParams(c.key, c.pairs), c.expected);
    EXPECT_EQ(logs().Count(LogType::Warning), c.warnings);
  }
  EXPECT_EQ(Localization::GetWithParams("goal"), Localization::Get("goal"));

  logs().Clear();
  // "missing" is tried while "{a}" still stands, so its warning must quote the text before "a" is
  // replaced. The second pair succeeds and adds no line, which is why exactly one is expected.
  Localization::GetWithParams("nest", {"missing", "v", "a", "A"});
  ASSERT_EQ(logs().lines().size(), 1u);
  const std::string& warning = logs().lines()[0].message;
  EXPECT_NE(warning.find("missing"), std::string::npos);
  EXPECT_TRUE(warning.ends_with("{a} and {b}")) << warning << ": the text of that moment";

  logs().Clear();
  EXPECT_THROW(Localization::GetWithParams("goal", {"money"}), std::invalid_argument);
  // The key does not exist either, so a lookup made before the length check would have logged a
  // miss; the empty log proves the order.
  EXPECT_THROW(Localization::GetWithParams("missing.key", {"a", "b", "c"}), std::invalid_argument);
  EXPECT_TRUE(logs().lines().empty()) << "an odd list is refused before any lookup";
}

TEST_F(LocalizationTest, ReplaceTokensWorksOnTheTemplateItself) {
  Use({});
  // The first argument is the text itself, not a key, and names and values are matched by
  // position. Both "{v}" become 1, then "{w}" becomes 2.
  EXPECT_EQ(Localization::ReplaceTokens("{v} of {v}, {w}", {"v", "w"}, {"1", "2"}), "1 of 1, 2");
  logs().Clear();
  // A name that is not found costs a warning but does not stop the names after it: "x" finds
  // nothing and "v" is still replaced.
  EXPECT_EQ(Localization::ReplaceTokens("{v}", {"x", "v"}, {"?", "ok"}), "ok");
  EXPECT_EQ(logs().Count(LogType::Warning), 1u);
  EXPECT_THROW(Localization::ReplaceTokens("{v}", {"v"}, {}), std::invalid_argument);
}

TEST_F(LocalizationTest, NumberedKeysSkipAMissingZeroAndStopAtTheFirstGap) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  };
  // Counting starts at 0, and only there is a missing number skipped. For tip1, tip2, tip4 the 0
  // is passed over, 1 and 2 are taken, and the missing 3 ends the search before tip4. For tip0,
  // tip2 the missing 1 ends it at once. The fourth row has only near misses: the prefix must match
  // exactly and a number must follow.
  const Case cases[] = {
      {{"tip1", "tip2", "tip4"}, {"tip1", "tip2"}},
      {{"tip0", "tip1"}, {"tip0", "tip1"}},
      {{"tip0", "tip2"}, {"tip0"}},
      {{"tips1", "tip", "xtip1"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Texts texts;
    for (const std::string& k : c.keys) texts.emplace_back(k, "text of " + k);
    // Each case replaces the whole table, so no key of an earlier case can fill a gap.
    Use(texts);
    EXPECT_EQ(Localization::GetNumberedKeys("tip"), c.expected) << testing::PrintToString(c.keys);
  }
}

TEST_F(LocalizationTest, StoredLanguagesReadTheirEntriesAndFallbackPaths) {
  WriteData("localization/base.asset.json",
            R"({"LanguageId": 1, "LanguageCode": "pt", "Font": "Sans",
                "Entries": [{"Key": "a", "Text": "base a"}, {"Key": "c", "Text": "base c"}]})");
  WriteData("localization/top.asset.json",
            R"({"LanguageId": 2, "LanguageCode": "pt-br", "FallbackLanguage": "localization/base",
                "Entries": [{"Key": "a", "Text": "top a"}, {"Key": "b", "Text": "top b"}]})");
  // Top names its fallback only by path; base is loaded when the chain is first walked.
  Ref<LocalizationLanguage> top = Resources::Load<LocalizationLanguage>("localization/top");
  ASSERT_TRUE(top);
  EXPECT_FALSE(top->Entries.has_value()) << "the stored form is dropped once read";
  Localization::SetLanguage(top);
  EXPECT_EQ(Localization::Get("a"), "top a");
  EXPECT_EQ(Localization::Get("c"), "base c");
  EXPECT_EQ(Localization::LanguageCode(), "pt");
  EXPECT_EQ(top->Fallback()->FontName, "Sans");

  // Written back, the table reads again in the same order.
  const std::string written = platform::engine::JsonUtility::ToJson(*top);
  // Entries was dropped after reading, so writing has to rebuild it from Texts, and the order of
  // the keys must survive both steps.
  EXPECT_NE(written.find(R"("Entries":[{"Key":"a","Text":"top a"},{"Key":"b","Text":"top b"}])"),
            std::string::npos)
      << written;

  std::string all;
  LocalizationLanguage::CollectAllTexts(top, all);
  // The texts are joined without separators: "base a", "base c", "top a", "top b".
  EXPECT_EQ(all, "base abase ctop atop b") << "fallbacks first";
  const std::filesystem::path charset = root() / "charset.txt";
  top->ExportCharacterSet(charset);
  // Binary mode keeps the bytes as written, so a byte-order mark or an added line end would show
  // up in the comparison.
  std::ifstream in(charset, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  // Each character is kept at its first occurrence: "base a" gives b, a, s, e and the space, "base
  // c" adds c, "top a" adds t, o and p, and "top b" adds nothing.
  EXPECT_EQ(read.str(), "base ctop");
}

TEST_F(LocalizationTest, DamagedStoredLanguagesFailSafely) {
  WriteData("localization/twice.asset.json",
            R"({"LanguageId": 1, "LanguageCode": "en",
                "Entries": [{"Key": "a", "Text": "1"}, {"Key": "b", "Text": "2"},
                            {"Key": "a", "Text": "3"}]})");
  Ref<LocalizationLanguage> twice = Resources::Load<LocalizationLanguage>("localization/twice");
  // The failed read still yields a language object. "a" and "b" are added, the second "a" throws,
  // and that exception ends up in the log instead of reaching the caller.
  ASSERT_TRUE(twice);
  EXPECT_TRUE(logs().Contains(LogType::Exception, "same key")) << "a key stored twice is an error";
  EXPECT_EQ(twice->Texts.size(), 2u) << "the entries before the duplicate";

  // A chain that comes back to itself is cut, not walked for ever.
  WriteData("localization/ping.asset.json",
            R"({"LanguageCode": "en", "FallbackLanguage": "localization/pong",
                "Entries": [{"Key": "a", "Text": "ping"}]})");
  WriteData("localization/pong.asset.json",
            R"({"LanguageCode": "de", "FallbackLanguage": "localization/ping",
                "Entries": [{"Key": "a", "Text": "pong"}, {"Key": "b", "Text": "pong b"}]})");
  logs().Clear();
  // The walk goes ping, pong and is cut when ping returns, leaving two languages. Ping's own "a"
  // wins, "b" comes from pong, and pong, now the deepest, supplies the code "de".
  Localization::SetLanguage(Resources::Load<LocalizationLanguage>("localization/ping"));
  EXPECT_EQ(Localization::Get("a"), "ping");
  EXPECT_EQ(Localization::Get("b"), "pong b");
  EXPECT_EQ(Localization::LanguageCode(), "de");
  EXPECT_TRUE(logs().Contains(LogType::Error, "comes back"));

  // A fallback that cannot be loaded ends the chain.
  WriteData("localization/orphan.asset.json",
            R"({"LanguageCode": "en", "FallbackLanguage": "localization/none",
                "Entries": [{"Key": "a", "Text": "orphan"}]})");
  logs().Clear();
  // The unloadable fallback costs an error line only; the language's own code and texts still make
  // it usable.
  Localization::SetLanguage(Resources::Load<LocalizationLanguage>("localization/orphan"));
  EXPECT_EQ(Localization::Get("a"), "orphan");
  EXPECT_TRUE(logs().Contains(LogType::Error, "cannot be loaded"));
}

// The shipped languages: every one loads, has its own id and code, and has (itself or through
// its fallback) every key of the reference language with the same placeholders, and every font
// it names exists.
class ShippedLanguagesTest : public EngineFixture {
 protected:
  ShippedLanguagesTest() {
    // The root has to be set before the restart, which makes the engine work on the new
    // configuration.
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

// The "{name}" placeholders of a text.
std::set<std::string> Placeholders(const std::string& text) {
  // A set, so a translation may reorder or repeat placeholders without counting as different.
  std::set<std::string> found;
  std::size_t open = text.find('{');
  while (open != std::string::npos) {
    const std::size_t close = text.find_first_of("{}", open + 1);
    if (close == std::string::npos) break;
    if (text[close] == '}') found.insert(text.substr(open, close - open + 1));
    // A "{" met before any "}" starts a new candidate: in "{x {y}" the first brace is dropped and
    // only "{y}" is kept. A brace that is never closed ends the search.
    open = text.find('{', text[close] == '}' ? close + 1 : close);
  }
  return found;
}

TEST_F(ShippedLanguagesTest, EveryLanguageHasEveryKeyWithItsPlaceholders) {
  const std::vector<Ref<LocalizationLanguage>> languages =
      Resources::LoadAll<LocalizationLanguage>("localization");
  ASSERT_GE(languages.size(), 13u);
  Ref<LocalizationLanguage> reference = Resources::Load<LocalizationLanguage>("localization/en");
  ASSERT_TRUE(reference);
  std::map<std::string, std::set<std::string>> referencePlaceholders;
  for (const auto& [key, text] : reference->Texts) referencePlaceholders[key] = Placeholders(text);
  ASSERT_FALSE(referencePlaceholders.empty());

  std::set<int32_t> ids;
  std::set<std::string> codes;
  for (const Ref<LocalizationLanguage>& language : languages) {
    SCOPED_TRACE(language->name());
    EXPECT_TRUE(ids.insert(language->LanguageId).second) << "ids are unique";
    Localization::SetLanguage(language);
    // This is the code of the whole chain, and a fallback's code wins over the language's own, so
    // a language whose fallback here has a code would repeat that code and fail.
    EXPECT_TRUE(codes.insert(Localization::LanguageCode()).second) << "codes are unique";
    EXPECT_TRUE(language->MainFont()) << "every language has a main font";
    // An alternative font is optional, but once it is named its asset must exist.
    if (!language->AlternativeFontName.empty()) {
      EXPECT_TRUE(language->AlternativeFontAsset()) << language->AlternativeFontName;
    }
    for (const auto& [key, placeholders] : referencePlaceholders) {
      // Get answers a missing key with "#" and the key, which would pass the placeholder
      // comparison for a text without placeholders, so presence is checked first.
      ASSERT_TRUE(Localization::HasKey(key)) << key;
      EXPECT_EQ(Placeholders(Localization::Get(key)), placeholders) << key;
    }
  }
  // Checked last, so that it covers loading as well as every lookup above: duplicate keys are
  // logged as exceptions, unloadable fallbacks as errors.
  EXPECT_FALSE(logs().Contains(LogType::Exception, "")) << "no language stores a key twice";
  EXPECT_FALSE(logs().Contains(LogType::Error, ""));
}

}  // namespace
}  // namespace frontend
