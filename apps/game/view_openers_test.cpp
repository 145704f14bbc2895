// Every view of the game has its opener: each component of the front end is created by a scene,
// prefab or flow of the running game, or waits on its layer's list with the reason; each prefab
// the game registers is opened by a scene; each SDK panel by a flow of the SDK. The scenes are
// the game's own (RegisterGameScenes), never ones built for a test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "accountsdk/facade/sdk_panels.h"
#include "apps/game/game_run.h"
#include "frontend/app/app_bootstrap.h"
#include "frontend/app/app_screens.h"
#include "frontend/campaign/campaign_screens.h"
#include "frontend/core/core_screens.h"
#include "frontend/level/level_screens.h"
#include "frontend/menus/menu_screens.h"
#include "frontend/ui/popups/popup_screens.h"
#include "frontend/ui/widgets/widget_screens.h"
#include "frontend/util/screen_lists.h"
#include "frontend/util/util_screens.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/transform.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::engine::GameObject;

struct ViewLine {
  std::string list;
  std::string view;
  std::string opener;
  std::string states;
};
struct WaitingLine {
  std::string list;
  std::string view;
  std::string reason;
};

std::vector<ViewLine> ScreenLines() {
  using namespace frontend::screen_reasons;
  std::vector<ViewLine> lines;
#define VIEW_LINE(view, opener, states) lines.push_back({list, view, opener, states});
  const char* list = "UTIL_SCREENS";
  UTIL_SCREENS(VIEW_LINE)
  list = "CORE_SCREENS";
  CORE_SCREENS(VIEW_LINE)
  list = "WIDGET_SCREENS";
  WIDGET_SCREENS(VIEW_LINE)
  list = "POPUP_SCREENS";
  POPUP_SCREENS(VIEW_LINE)
  list = "APP_SCREENS";
  APP_SCREENS(VIEW_LINE)
  list = "LEVEL_SCREENS";
  LEVEL_SCREENS(VIEW_LINE)
  list = "MENU_SCREENS";
  MENU_SCREENS(VIEW_LINE)
  list = "CAMPAIGN_SCREENS";
  CAMPAIGN_SCREENS(VIEW_LINE)
#undef VIEW_LINE
  return lines;
}

std::vector<WaitingLine> UnplacedLines() {
  using namespace frontend::screen_reasons;
  std::vector<WaitingLine> lines;
#define WAITING_LINE(view, reason) lines.push_back({list, view, reason});
  const char* list = "UTIL_UNPLACED";
  UTIL_UNPLACED(WAITING_LINE)
  list = "CORE_UNPLACED";
  CORE_UNPLACED(WAITING_LINE)
  list = "WIDGET_UNPLACED";
  WIDGET_UNPLACED(WAITING_LINE)
  list = "POPUP_UNPLACED";
  POPUP_UNPLACED(WAITING_LINE)
  list = "APP_UNPLACED";
  APP_UNPLACED(WAITING_LINE)
  list = "LEVEL_UNPLACED";
  LEVEL_UNPLACED(WAITING_LINE)
  list = "MENU_UNPLACED";
  MENU_UNPLACED(WAITING_LINE)
  list = "CAMPAIGN_UNPLACED";
  CAMPAIGN_UNPLACED(WAITING_LINE)
#undef WAITING_LINE
  return lines;
}

std::vector<ViewLine> SdkPanelLines() {
  std::vector<ViewLine> lines;
#define SDK_LINE(view, opener, states) lines.push_back({"SDK_PANELS", view, opener, states});
  SDK_PANELS(SDK_LINE)
#undef SDK_LINE
  return lines;
}

std::vector<WaitingLine> SdkUnplacedLines() {
  std::vector<WaitingLine> lines;
#define SDK_WAITING(view, reason) lines.push_back({"SDK_UNPLACED", view, reason});
  SDK_UNPLACED(SDK_WAITING)
#undef SDK_WAITING
  return lines;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsTestSource(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.find("_test.") != std::string::npos;
}

// The non-test sources (.cpp) under the folders, by path relative to the source root.
std::map<std::string, std::string> Sources(std::initializer_list<const char*> folders,
                                           const char* extension) {
  std::map<std::string, std::string> texts;
  for (const char* folder : folders) {
    for (const auto& entry :
         fs::recursive_directory_iterator(testing_support::SourcePath(folder))) {
      if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
      if (IsTestSource(entry.path())) continue;
      texts.emplace(fs::relative(entry.path(), testing_support::SourceRoot()).string(),
                    ReadText(entry.path()));
    }
  }
  return texts;
}

// What the game's own scenes and prefabs hold: the components of every object of each scene
// once built (inactive ones too), and of each registered prefab's prototype, and the scene whose
// build registered each prefab ("" for those registered before any scene).
struct GameViews {
  std::vector<std::string> scenes;
  std::map<std::string, std::set<std::string>> inScene;
  // scene -> type -> the object paths that hold it ("Menu/Settings/Display/Music")
  std::map<std::string, std::map<std::string, std::vector<std::string>>> pathsInScene;
  std::map<std::string, std::set<std::string>> inPrefab;
  std::map<std::string, std::string> prefabRegisteredBy;
  std::map<std::string, std::string> firstHolder;  // type -> scene or prefab

  bool HasScene(const std::string& name) const {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
  }
  bool Holds(const std::string& holder, const std::string& type) const {
    if (const auto it = inScene.find(holder); it != inScene.end()) return it->second.count(type);
    if (const auto it = inPrefab.find(holder); it != inPrefab.end()) return it->second.count(type);
    return false;
  }
};

std::string ObjectPath(GameObject& go) {
  std::string path = go.name();
  for (platform::engine::Transform* up = go.transformPointer()->parentTransform(); up;
       up = up->parentTransform()) {
    path = up->gameObjectPointer()->name() + "/" + path;
  }
  return path;
}

void CollectTree(GameObject& go, std::set<std::string>& types) {
  for (const auto& component : go.components()) types.insert(std::string(component->GetTypeName()));
  platform::engine::Transform* transform = go.transformPointer();
  for (int32_t i = 0; i < transform->childCount(); ++i) {
    CollectTree(*transform->GetChild(i)->gameObject(), types);
  }
}

// The scenes the game can register, in the order a player meets them; the demo scenes exist in
// developer builds only.
constexpr const char* kKnownScenes[] = {"Title",
                                        "DirectLaunch",
                                        "Loading",
                                        "Menu",
                                        "Campaign",
                                        "Game",
                                        "LevelEnd",
                                        "ReplayPreview",
                                        "LineDemo",
                                        "LinePolylineDemo",
                                        "LineChartDemo",
                                        "RoundReportTest",
                                        "LevelResultsTest",
                                        "CampaignResultsTest"};

GameViews BuildGameViews() {
  GameViews views;
  const fs::path root = fs::temp_directory_path() / ("view_openers_" + std::to_string(::getpid()));
  fs::create_directories(root / "user");
  {
    platform::engine::EngineConfig config;
    config.clock = std::make_shared<platform::engine::ManualClock>();
    config.dataRoot = testing_support::SourcePath("data");
    config.userRoot = root / "user";
    config.keyFolder = root / "keys";
    platform::engine::Engine engine(std::move(config));
    frontend::AppBootstrap::InstallSaveStore();
    RegisterGameScenes();
    for (const std::string& path : engine.PrefabPathsUnder("")) views.prefabRegisteredBy[path] = "";
    int32_t registered = 0;
    for (const char* scene : kKnownScenes) {
      if (engine.BuildIndexOf(scene) >= 0) ++registered;
    }
    EXPECT_EQ(registered, engine.sceneCountInBuildSettings())
        << "the game registers a scene this check does not open: add it to kKnownScenes";
    bool booted = false;
    for (const char* scene : kKnownScenes) {
      if (engine.BuildIndexOf(scene) < 0) continue;
      views.scenes.push_back(scene);
      if (!booted) {
        engine.Boot(scene);
        booted = true;
      } else {
        platform::engine::SceneManager::LoadScene(scene);
      }
      engine.StepFrames(3, 1.0 / 64);
      std::set<std::string>& types = views.inScene[scene];
      auto& paths = views.pathsInScene[scene];
      engine.VisitObjects(true, [&](GameObject& go) {
        for (const auto& component : go.components()) {
          types.insert(std::string(component->GetTypeName()));
          paths[std::string(component->GetTypeName())].push_back(ObjectPath(go));
        }
        return false;
      });
      for (const std::string& type : types) views.firstHolder.emplace(type, scene);
      for (const std::string& path : engine.PrefabPathsUnder("")) {
        views.prefabRegisteredBy.emplace(path, scene);
      }
    }
    for (const auto& [path, scene] : views.prefabRegisteredBy) {
      std::set<std::string>& types = views.inPrefab[path];
      CollectTree(*platform::engine::Resources::Load<platform::engine::Prefab>(path)->prototype(),
                  types);
      for (const std::string& type : types) views.firstHolder.emplace(type, path);
    }
  }
  fs::remove_all(root);
  return views;
}

class ViewOpenersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { views_ = new GameViews(BuildGameViews()); }
  static void TearDownTestSuite() {
    delete views_;
    views_ = nullptr;
  }
  static const GameViews& Views() { return *views_; }

 private:
  static GameViews* views_;
};
GameViews* ViewOpenersTest::views_ = nullptr;

// The front end's components (ENGINE_COMPONENT), by name, with the folder that declares them.
// A declaration in a comment (a usage example) is none.
std::map<std::string, std::string> FrontEndComponents() {
  const std::regex declared(R"(ENGINE_COMPONENT\((\w+)\))");
  const std::regex comment(R"(//[^\n]*)");
  std::map<std::string, std::string> components;
  for (const auto& [path, source] : Sources({"frontend"}, ".h")) {
    const std::string text = std::regex_replace(source, comment, "");
    for (std::sregex_iterator it(text.begin(), text.end(), declared), end; it != end; ++it) {
      components.emplace((*it)[1], fs::path(path).parent_path().string());
    }
  }
  return components;
}

// Whether a source holding `opener` ("Class::Method") also creates the view in one of the forms
// of `creation` (its "%" stands for the view's name).
bool CreatedBy(const std::map<std::string, std::string>& sources, const std::string& opener,
               const std::string& view, const std::vector<std::string>& creations) {
  for (const auto& [path, text] : sources) {
    if (text.find(opener + "(") == std::string::npos) continue;
    for (std::string form : creations) {
      form.replace(form.find('%'), 1, view);
      if (text.find(form) != std::string::npos) return true;
    }
  }
  return false;
}

bool IsPath(const std::string& name) { return name.find('/') != std::string::npos; }

// A prefab path is used by the game's code: its literal path, or its constant in a prefab list
// (widget_prefabs::kName), outside the list that registers it.
bool PrefabUsed(const std::map<std::string, std::string>& sources, const std::string& path) {
  const std::string constant = "_prefabs::k" + path.substr(path.rfind('/') + 1);
  for (const auto& [file, text] : sources) {
    if (file.find("_prefabs.cpp") != std::string::npos) continue;
    if (text.find("\"" + path + "\"") != std::string::npos) return true;
    if (text.find(constant) != std::string::npos) {
      const std::size_t at = text.find(constant) + constant.size();
      if (at >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[at])) != 0))
        return true;
    }
  }
  return false;
}

TEST_F(ViewOpenersTest, EveryViewOfTheFrontEndHasAnOpenerOrAReason) {
  const GameViews& views = Views();
  const std::map<std::string, std::string> components = FrontEndComponents();
  const std::map<std::string, std::string> sources = Sources({"frontend", "apps"}, ".cpp");
  const std::vector<std::string> creations = {"AddComponent<%>", "AddComponent<frontend::%>",
                                              "%::Instance()", "%::EnsureCreated("};

  std::map<std::string, std::string> declared;  // view -> the list that names it
  for (const ViewLine& line : ScreenLines()) {
    SCOPED_TRACE(line.list + ": " + line.view + " opened by " + line.opener);
    EXPECT_TRUE(declared.emplace(line.view, line.list).second) << "named twice";
    if (IsPath(line.view)) {
      EXPECT_TRUE(views.prefabRegisteredBy.count(line.view)) << "no such prefab is registered";
      EXPECT_TRUE(views.HasScene(line.opener)) << "its opener is no scene of the game";
      EXPECT_TRUE(PrefabUsed(sources, line.view)) << "no code of the game instantiates it";
      continue;
    }
    EXPECT_TRUE(components.count(line.view)) << "no component of the front end has this name";
    if (views.HasScene(line.opener) || IsPath(line.opener)) {
      EXPECT_TRUE(views.Holds(line.opener, line.view))
          << "the game's scene or prefab does not hold it once built";
    } else {
      EXPECT_TRUE(CreatedBy(sources, line.opener, line.view, creations))
          << "no source of the game defines the opener and creates the view";
    }
  }
  for (const WaitingLine& line : UnplacedLines()) {
    SCOPED_TRACE(line.list + ": " + line.view + " waits: " + line.reason);
    EXPECT_TRUE(declared.emplace(line.view, line.list).second) << "named twice";
    EXPECT_FALSE(line.reason.empty());
    if (IsPath(line.view)) {
      EXPECT_TRUE(views.prefabRegisteredBy.count(line.view)) << "no such prefab is registered";
      EXPECT_FALSE(PrefabUsed(sources, line.view))
          << "the game instantiates it now: give it its opener";
      continue;
    }
    EXPECT_TRUE(components.count(line.view)) << "no component of the front end has this name";
    if (const auto held = views.firstHolder.find(line.view); held != views.firstHolder.end()) {
      ADD_FAILURE() << "it is placed now (in " << held->second << "): give it its opener";
    }
  }
  for (const auto& [component, folder] : components) {
    if (views.firstHolder.count(component) || declared.count(component)) continue;
    ADD_FAILURE() << component << " (" << folder
                  << "): no scene, prefab or flow of the game creates it, and no list says why: "
                     "give it a line in the *_screens.h of its folder (its opener, or why it "
                     "waits)";
  }
  // The prefabs registered before any scene (the widgets' and popups' lists) are opened by the
  // scenes that use them; those a scene registers are that scene's own.
  for (const auto& [path, scene] : views.prefabRegisteredBy) {
    if (!scene.empty() || declared.count(path)) continue;
    ADD_FAILURE() << path << ": no scene opens this prefab, and no list says why";
  }
}

// Every class derived (through any number of steps) from `root`, found in the headers under the
// folders.
std::set<std::string> DerivedClasses(std::initializer_list<const char*> folders,
                                     const std::string& root) {
  const std::regex declaration(R"(\nclass (\w+)(?: final)?\s*:\s*([^{;]*)\{)");
  const std::regex base(R"(public\s+(?:[\w:]*::)?(\w+))");
  std::map<std::string, std::vector<std::string>> bases;
  for (const auto& [path, text] : Sources(folders, ".h")) {
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
      const std::string list = (*it)[2];
      for (std::sregex_iterator b(list.begin(), list.end(), base), bend; b != bend; ++b) {
        bases[(*it)[1]].push_back((*b)[1]);
      }
    }
  }
  std::set<std::string> derived{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, of] : bases) {
      if (derived.count(name)) continue;
      for (const std::string& b : of) {
        if (derived.count(b)) {
          derived.insert(name);
          grew = true;
          break;
        }
      }
    }
  }
  derived.erase(root);
  return derived;
}

// The SDK's panels: every class derived from the panel base, found in the SDK's headers.
std::set<std::string> SdkPanelClasses() { return DerivedClasses({"accountsdk"}, "QVBaseView"); }

TEST_F(ViewOpenersTest, EverySdkPanelHasAnOpenerOrAReason) {
  const std::set<std::string> panels = SdkPanelClasses();
  ASSERT_GT(panels.size(), 20u) << "the panel scan found too few: has the panel base moved?";
  const std::map<std::string, std::string> sources = Sources({"accountsdk", "bridge"}, ".cpp");
  const std::vector<std::string> creations = {"Create<%>", "%::Make(", "make_shared<%>"};
  std::set<std::string> declared;
  for (const ViewLine& line : SdkPanelLines()) {
    SCOPED_TRACE(line.view + " opened by " + line.opener);
    EXPECT_TRUE(declared.insert(line.view).second) << "named twice";
    EXPECT_TRUE(panels.count(line.view)) << "no SDK panel has this name";
    EXPECT_TRUE(CreatedBy(sources, line.opener, line.view, creations))
        << "no source of the SDK defines the opener and creates the panel";
  }
  for (const WaitingLine& line : SdkUnplacedLines()) {
    SCOPED_TRACE(line.view + " waits: " + line.reason);
    EXPECT_TRUE(declared.insert(line.view).second) << "named twice";
    EXPECT_TRUE(panels.count(line.view)) << "no SDK panel has this name";
    EXPECT_FALSE(line.reason.empty());
    for (const auto& [path, text] : sources) {
      for (std::string form : creations) {
        form.replace(form.find('%'), 1, line.view);
        EXPECT_EQ(text.find(form), std::string::npos)
            << path << " opens it now (" << form << "): give it its opener";
      }
    }
  }
  for (const std::string& panel : panels) {
    EXPECT_TRUE(declared.count(panel))
        << panel << ": no line of sdk_panels.h names its opener or why it has none";
  }
}

// The views placed on the game's screens, each found where its screen is, in the real scene that
// holds it once built (or the prefab that each instance of it comes from): a view dropped from its
// screen, or moved off it, fails here even while some other scene still holds one.
TEST_F(ViewOpenersTest, EachPlacedViewIsOnItsScreen) {
  struct Placed {
    const char* holder;  // a scene, or a prefab path
    const char* view;
    const char* under;  // the object path of its screen, in a scene
    std::size_t least;  // how many the screen holds at least
  };
  const Placed placed[] = {
      // The settings screen; the volumes are in the mixer from the first scene on.
      {"Menu", "VolumeSlider", "Menu/Settings/", 3},
      {"Title", "AudioVolumeSettings", "AudioVolumes", 1},
      {"Menu", "LanguagePanel", "Menu/Settings/", 1},
      {"Menu", "AccessibilityPanel", "Menu/Settings/", 1},
      // The level: its HUD, tool bar, pause menu, lens and sound.
      {"Game", "LargeTextOverride", "Level/Tools/ToolBar/", 1},
      {"Game", "FastForwardButton", "Level/HudPanels/", 1},
      {"Game", "PeriodIndicator", "Level/HudPanels/TimeExtension/", 1},
      {"Game", "CalendarButton", "Level/HudPanels/", 1},
      {"Game", "CalendarPage", "Level/Hud/PauseMenu/", 1},
      {"Game", "EndContractButton", "Level/HudPanels/", 1},
      {"Game", "PointerPreviewLens", "Level/", 1},
      {"Game", "LevelAmbience", "Level/", 1},
      {"Game", "LevelMusic", "Level/", 1},
      {"Level/Views/MarketPickerItem", "HudDragRelay", "", 1},
      // Every scene that makes requests shows the busy line.
      {"Title", "BusyIndicator", "BusyIndicator", 1},
      {"Menu", "BusyIndicator", "BusyIndicator", 1},
      {"Campaign", "BusyIndicator", "BusyIndicator", 1},
      {"Game", "BusyIndicator", "BusyIndicator", 1},
      {"LevelEnd", "BusyIndicator", "BusyIndicator", 1},
      // The campaign's screens.
      {"Campaign", "HintIcon", "CampaignScreen/", 1},
      {"Campaign/Results/MoneyStack", "MoneyStackPanel", "", 1},
      {"Campaign/Gallery", "ReplayPreviewImage", "", 1},
      // The start screen, the menus and the account screen.
      {"Title", "VersionLabel", "BootCanvas/", 1},
      {"Menu", "ServerLabel", "Menu/", 1},
      {"Menu", "LockableLevelButton", "Menu/Levels/Seed/", 3},
      {"Menu", "LoginPanel", "Menu/Account/", 1},
      {"Menu", "RegistrationForm", "Menu/Account/", 1},
      {"Menu", "UpperCaseCaption", "Menu/Account/", 1},
  };
  const GameViews& views = Views();
  for (const Placed& p : placed) {
    SCOPED_TRACE(std::string(p.view) + " in " + p.holder);
    if (IsPath(p.holder)) {
      EXPECT_TRUE(views.Holds(p.holder, p.view)) << "the prefab does not hold it";
      continue;
    }
    ASSERT_TRUE(views.HasScene(p.holder)) << "no such scene of the game";
    const auto& inScene = views.pathsInScene.at(p.holder);
    const auto found = inScene.find(p.view);
    std::size_t onScreen = 0;
    if (found != inScene.end()) {
      for (const std::string& path : found->second) {
        if (path.rfind(p.under, 0) == 0) ++onScreen;
      }
    }
    EXPECT_GE(onScreen, p.least) << "not (or too few) under " << p.under;
  }
}

// Every hotkey button of the level carries its tooltip (what it does and its key), whichever
// screen of the level holds it.
TEST_F(ViewOpenersTest, EveryHotkeyButtonOfTheLevelHasItsTooltip) {
  const std::set<std::string> buttons = DerivedClasses({"frontend"}, "HotkeyButton");
  ASSERT_TRUE(buttons.count("FastForwardButton")) << "the button scan found too few";
  const auto& inScene = Views().pathsInScene.at("Game");
  const auto tooltips = inScene.find("PaletteColoredGraphics");
  ASSERT_NE(tooltips, inScene.end());
  const std::set<std::string> withTooltip(tooltips->second.begin(), tooltips->second.end());
  std::size_t seen = 0;
  for (const std::string& button : buttons) {
    const auto found = inScene.find(button);
    if (found == inScene.end()) continue;
    for (const std::string& path : found->second) {
      ++seen;
      EXPECT_TRUE(withTooltip.count(path)) << button << " at " << path << " has no tooltip";
    }
  }
  EXPECT_GE(seen, 8u) << "the level holds fewer hotkey buttons than its tool bar and HUD have";
}

}  // namespace
}  // namespace game
