// The build's numbers from their data asset, read once, and the data-version check against the
// version the online service reported.

#include "frontend/app/build_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"

namespace frontend {
namespace {

using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::ScriptableObject;
using ::testing::HasSubstr;

class BuildConfigTest : public platform::engine::EngineFixture {
 protected:
  // Leaves DeveloperBuild out of the JSON, so that the field keeps its default of false;
  // SecondNumber is always 3.
  void WriteAsset(int32_t build, int32_t data) {
    WriteData("Build/BuildConfig.asset.json", R"({"BuildNumber": )" + std::to_string(build) +
                                                  R"(, "SecondNumber": 3, "DataVersion": )" +
                                                  std::to_string(data) + "}");
  }
  // Counts the popups that exist now, for comparing before and after a check.
  size_t OpenPopups() const { return Object::FindObjectsOfType<GlobalPopup>().size(); }
};

TEST_F(BuildConfigTest, TheStoredDataVersionIsUnsetUntilReportedAndNeverLoadsTheAsset) {
  // No asset at all: reading and writing the stored version still work.
  EXPECT_EQ(BuildConfig::StoredDataVersion(), -1);
  BuildConfig::SetStoredDataVersion(5);
  EXPECT_EQ(BuildConfig::StoredDataVersion(), 5);
  // The throw proves that there really is no asset here, so the calls above can't have depended on
  // one.
  EXPECT_THROW(BuildConfig::BuildNumber(), BuildConfigException);
}

TEST_F(BuildConfigTest, TheAssetIsReadOnceOnTheFirstRead) {
  WriteAsset(41, 7);
  EXPECT_EQ(BuildConfig::BuildNumber(), 41);
  // A changed asset is not read again: the numbers stay those of the first read.
  WriteAsset(42, 8);
  // Still 41 and not 42: the tag set by the first read keeps Loaded() from calling Load() again.
  EXPECT_EQ(BuildConfig::BuildNumber(), 41);
  EXPECT_EQ(BuildConfig::SecondNumber(), 3);
  EXPECT_EQ(BuildConfig::DataVersion(), 7);
  EXPECT_EQ(BuildConfig::BuildTag(), BuildConfig::kBuildTag);
}

TEST_F(BuildConfigTest, OnlyAnAssetThatSaysSoMakesADeveloperBuild) {
  WriteAsset(1, 1);
  EXPECT_FALSE(BuildConfig::IsDeveloperBuild());
  // Drops the state of the first read. Without the restart the loaded numbers would stay and the
  // new asset would not be looked at.
  RestartEngine();
  WriteData("Build/BuildConfig.asset.json", R"({"BuildNumber": 1, "DeveloperBuild": true})");
  EXPECT_TRUE(BuildConfig::IsDeveloperBuild());
}

TEST_F(BuildConfigTest, AMissingAssetChangesNothingAndTheNextReadTriesAgain) {
  // This failed read must leave the tag empty; otherwise the read below would return the default 0
  // instead of loading 7.
  EXPECT_THROW(BuildConfig::DataVersion(), BuildConfigException);
  WriteAsset(41, 7);
  EXPECT_EQ(BuildConfig::DataVersion(), 7);
}

TEST_F(BuildConfigTest, TheDataVersionCheckTellsThePlayerOnlyWhenTheVersionsDiffer) {
  RegisterPopupPrefabs();
  Ref<LocalizationLanguage> en = ScriptableObject::CreateInstance<LocalizationLanguage>();
  en->LanguageId = 1;
  en->LanguageCode = "en";
  // The notice's text is registered under its key so that the popup's body can be compared with it
  // at the end.
  en->Texts.Add(std::string(BuildConfig::kDataVersionNoticeKey), "Please update");
  Localization::SetLanguage(en);
  WriteAsset(41, 7);
  struct Case {
    int32_t stored;
    bool equal;
  };
  // The data version is 7 throughout: stored 7 is equal, -1 stands for nothing reported yet, and 8
  // is a service ahead of the game. Changing the stored version between cases needs no restart,
  // since it is read afresh by each check.
  for (const Case c : {Case{7, true}, Case{-1, false}, Case{8, false}}) {
    SCOPED_TRACE(c.stored);
    BuildConfig::SetStoredDataVersion(c.stored);
    ::testing_support::LogCapture log("BuildConfig");
    // Taken anew for each case, because the popup opened by the -1 case may still be there when
    // the 8 case runs.
    const size_t before = OpenPopups();
    EXPECT_EQ(BuildConfig::CheckDataVersion(), c.equal);
    if (c.equal) {
      // Equal versions return before the logging and the popup, so neither may leave a trace.
      EXPECT_TRUE(log.Lines().empty());
      EXPECT_EQ(OpenPopups(), before);
    } else {
      // An ASSERT, since the lines below index the first entry and must not run on an empty log.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_THAT(log.Lines()[0].Message, HasSubstr("version 7"));
      // Both numbers must be in the one line: for the last case, "version 7" and "version 8".
      EXPECT_THAT(log.Lines()[0].Message, HasSubstr("version " + std::to_string(c.stored)));
      EXPECT_EQ(OpenPopups(), before + 1);
      const auto popups = Object::FindObjectsOfType<GlobalPopup>();
      EXPECT_EQ(popups.back()->PlainBodyText->text(), "Please update");
    }
  }
}

}  // namespace
}  // namespace frontend
