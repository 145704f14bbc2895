/*
 * Exercises loading by path through Resources, along with JsonUtility and Application. Prefab
 * tests register a factory, load the prefab it backs, then compare the shared prototype with
 * clones made by Instantiate. File tests write their input with WriteData and load it by a path
 * without the extension. The fixture also supplies StepFrames, which drives work that completes at
 * a frame, and logs(), through which refusals are checked.
 */
#include "platform/engine/core/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/application.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

// The awake flag records whether Awake ran, and showSeconds tells which factory built the object,
// so a test can tell a prototype from a clone and an old factory from a new one.
class Toast : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Toast);
  float showSeconds = 2.0f;
  bool awake = false;

 protected:
  void Awake() override { awake = true; }
};

// A data asset whose afterReads is left out of JsonFields, so file content cannot set it and it
// counts only the calls of the hook.
struct Preset final : ScriptableObject {
  int32_t periods = 12;
  std::vector<float> prices;
  int afterReads = 0;
  void OnAfterDeserialize() { ++afterReads; }
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("periods", &Preset::periods),
                           JsonField("prices", &Preset::prices));
  }
};

using ResourcesTest = EngineFixture;

TEST_F(ResourcesTest, PrefabClonesAreAwakeWhenInstantiateReturns) {
  PrefabRegistry::Register("UI/Toast", [] {
    auto go = GameObject::Create("Toast");
    go->AddComponent<Toast>()->showSeconds = 3.0f;
    // This check sits inside the factory, so it runs again for each object the factory builds:
    // Awake must wait until the factory has returned.
    EXPECT_FALSE(go->GetComponent<Toast>()->awake) << "a factory defers Awake";
    return go;
  });
  auto prefab = Resources::Load<Prefab>("UI/Toast");
  ASSERT_TRUE(prefab);
  EXPECT_TRUE(Resources::Load<Prefab>("UI/Toast") == prefab) << "the same instance";
  // As gives a typed handle to the component on the prototype itself, so reads through ref show
  // the prototype's values, not those of a copy.
  PrefabRef<Toast> ref = prefab->As<Toast>();
  EXPECT_FLOAT_EQ(ref->showSeconds, 3.0f);
  EXPECT_FALSE(ref->awake) << "the prototype never wakes";
  // The prototype's Toast is the only one made so far, so an empty result shows that scene
  // searches pass prototypes by.
  EXPECT_FALSE(Object::FindObjectOfType<Toast>(true)) << "nor is it found";

  auto parent = GameObject::Create("Canvas");
  Ref<Toast> clone = Object::Instantiate(ref, parent->transform());
  ASSERT_TRUE(clone);
  EXPECT_TRUE(clone->awake);
  EXPECT_EQ(clone->name(), "Toast(Clone)");
  EXPECT_TRUE(clone->transform()->parent() == parent->transform());
  EXPECT_TRUE(Object::Instantiate(clone)) << "a clone of a prefab's instance";
  EXPECT_TRUE(Object::Instantiate(Resources::Load<GameObject>("UI/Toast")));

  // An object created by hand has no factory to build a copy from, so Instantiate returns an empty
  // Ref and logs an error.
  EXPECT_FALSE(Object::Instantiate(GameObject::Create("Plain")));
  EXPECT_TRUE(logs().Contains(LogType::Error, "was not made from a prefab"));
}

Ref<GameObject> MakeToast(float seconds) {
  auto go = GameObject::Create("Toast");
  go->AddComponent<Toast>()->showSeconds = seconds;
  return go;
}
// Two plain functions with different addresses, so a registration can tell one from the other
// although both have the same type.
Ref<GameObject> ThreeSecondToast() { return MakeToast(3.0f); }
Ref<GameObject> FourSecondToast() { return MakeToast(4.0f); }
// One lambda expression, so one closure type however often it registers.
void RegisterLambdaToast(const std::string& path) {
  PrefabRegistry::Register(path, [] { return MakeToast(3.0f); });
}
// The closure has the same type for any value of seconds; only the capture differs. Type alone
// therefore cannot prove that two registrations would build the same object.
void RegisterCapturingToast(const std::string& path, float seconds) {
  PrefabRegistry::Register(path, [seconds] { return MakeToast(seconds); });
}

// A scene registers its prefabs each time it is built: registered again from the same code, a
// prefab keeps its prototype; from other code (or a lambda whose captures may differ) it gets a
// new one, and a handle to the old prefab still reads the old prototype. Either way, clones come
// from the factory registered last.
TEST_F(ResourcesTest, ARegistrationFromTheSameCodeKeepsThePrototype) {
  using Registration = std::function<void(const std::string&)>;
  // One row is played as: register with first, load, run between if it is set, register with
  // again, then compare the prefab, its prototype and a clone.
  struct Case {
    std::string name;
    Registration first;
    Registration again;
    std::function<void(const PrefabRef<Toast>&)> between;  // done to the loaded prefab
    bool keeps;
    float seconds;  // of the prototype and of a clone, after the second registration
  };
  // Wraps a function pointer and hands it to Register unchanged, so two rows built from the same
  // function register the same pointer.
  const auto function = [](Ref<GameObject> (*make)()) {
    return [make](const std::string& path) { PrefabRegistry::Register(path, make); };
  };
  // Defers the registration until the case runs, carrying the captured seconds by value.
  const auto capturing = [](float seconds) {
    return [seconds](const std::string& path) { RegisterCapturingToast(path, seconds); };
  };
  const std::vector<Case> cases = {
      {"the same function", function(ThreeSecondToast), function(ThreeSecondToast), nullptr, true,
       3.0f},
      {"the same lambda without captures", RegisterLambdaToast, RegisterLambdaToast, nullptr, true,
       3.0f},
      {"another function", function(ThreeSecondToast), function(FourSecondToast), nullptr, false,
       4.0f},
      {"a lambda with other captures", capturing(3.0f), capturing(4.0f), nullptr, false, 4.0f},
      {"the same function, its prototype taken into a scene", function(ThreeSecondToast),
       function(ThreeSecondToast),
       [](const PrefabRef<Toast>& prefab) {
         // Under a live parent the prototype is no longer a root of the prototypes scene, so the
         // same factory must build a fresh one when it registers again.
         prefab.prototype()->transform()->SetParent(GameObject::Create("Live")->transform());
       },
       false, 3.0f},
      {"the same function, its prototype destroyed", function(ThreeSecondToast),
       function(ThreeSecondToast),
       [](const PrefabRef<Toast>& prefab) { Object::Destroy(prefab.prototype()->gameObject()); },
       false, 3.0f},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // The index gives each case a path of its own, so no case meets a registration left by an
    // earlier one.
    const std::string path = "UI/Toast" + std::to_string(i);
    c.first(path);
    const Ref<Prefab> loaded = Resources::Load<Prefab>(path);
    ASSERT_TRUE(loaded);
    const PrefabRef<Toast> old = loaded->As<Toast>();
    // The scene is taken before between runs, because afterwards the prototype may sit in another
    // scene or be destroyed.
    const Scene prototypes = old.prototype()->gameObject()->scene();
    if (c.between) c.between(old);
    // One frame lets a requested destroy finish, so the count below no longer includes the
    // destroyed prototype.
    StepFrames(1);
    const int32_t roots = prototypes.rootCount();

    c.again(path);
    const Ref<Prefab> reloaded = Resources::Load<Prefab>(path);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded == loaded, c.keeps);
    // A kept prototype leaves the count at n. Another function gives n + 1, because the old
    // prototype stays beside the new one. After a move or destroy the count was taken without the
    // old root, so the rebuilt prototype again makes n + 1.
    EXPECT_EQ(prototypes.rootCount(), roots + (c.keeps ? 0 : 1));
    EXPECT_FLOAT_EQ(reloaded->As<Toast>()->showSeconds, c.seconds);
    // Only an untouched prototype can be read here; the between steps may have destroyed it.
    if (!c.between) {
      EXPECT_FLOAT_EQ(old->showSeconds, 3.0f) << "the old prefab still reads";
    }
    // The old handle names the path's current factory when cloning. With ThreeSecondToast replaced
    // by FourSecondToast, old still reads 3 while its clone reads 4.
    const Ref<Toast> clone = Object::Instantiate(old);
    ASSERT_TRUE(clone);
    EXPECT_FLOAT_EQ(clone->showSeconds, c.seconds);
    EXPECT_TRUE(clone->awake);
  }
}

TEST_F(ResourcesTest, TextAndDataAssetsLoadOnceAndSorted) {
  WriteData("Text/b.txt", "bee");
  WriteData("Text/a.json", "{}");
  WriteData("Text/sub/c.bytes", "sea");
  // The key "unknown" has no entry in Preset's table and must not stop the other fields from
  // loading.
  WriteData("Presets/easy.asset.json", R"({"periods":5,"prices":[0.5,1.5],"unknown":1})");
  WriteData("Presets/broken.asset.json", "{oops");
  auto b = Resources::Load<TextAsset>("Text/b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->text(), "bee");
  EXPECT_TRUE(Resources::Load<TextAsset>("Text/b") == b);
  EXPECT_FALSE(Resources::Load<TextAsset>("Text/missing"));
  std::vector<std::string> names;
  for (const auto& t : Resources::LoadAll<TextAsset>("Text")) names.push_back(t->text());
  // The texts follow path order, a.json, b.txt, then sub/c.bytes, although b.txt was written
  // first; subfolders are included.
  EXPECT_EQ(names, (std::vector<std::string>{"{}", "bee", "sea"}));

  auto easy = Resources::Load<Preset>("Presets/easy");
  ASSERT_TRUE(easy);
  EXPECT_EQ(easy->periods, 5);
  EXPECT_EQ(easy->prices, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(easy->afterReads, 1);
  // Malformed JSON yields an empty Ref and a logged error rather than an exception.
  EXPECT_FALSE(Resources::Load<Preset>("Presets/broken"));
  EXPECT_TRUE(logs().Contains(LogType::Error, "cannot be read"));

  // The asset is already loaded, yet the request still waits for a frame, so callers see the same
  // timing either way. It then delivers the same instance as Load.
  auto request = Resources::LoadAsync<TextAsset>("Text/b");
  EXPECT_FALSE(request->isDone());
  StepFrames(1);
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->asset() == b);
  Resources::UnloadAsset(b);
  // Holding a Ref does not keep an asset alive: after the unload, the Ref itself tests false.
  EXPECT_FALSE(b);
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  WriteData("ok.txt", "fine");
  std::ofstream(root() / "secret.txt") << "outside";
  // The link's own name has no parent step in it, so only looking at where it leads can refuse it.
  ASSERT_EQ(symlink((root() / "secret.txt").c_str(), (dataRoot() / "link.txt").c_str()), 0);
  // The explicit length 4 keeps the embedded zero byte; without it the string would end at "ok",
  // which is a valid path. "a/../ok" is refused too, although it would end inside the folder.
  for (const std::string& path :
       {std::string("../secret"), std::string("/etc/passwd"), std::string("a\\b"),
        std::string("ok\0x", 4), std::string("a/../ok"), std::string("link"), std::string("")}) {
    SCOPED_TRACE(path);
    // Cleared for each path, so an error logged for an earlier one cannot satisfy the check.
    logs().Clear();
    EXPECT_FALSE(Resources::Load<TextAsset>(path));
    EXPECT_TRUE(logs().Contains(LogType::Error, "")) << "an error names the refusal";
  }
  // The plain name loads, which shows that the variants above failed because of their form and not
  // because the file was absent.
  EXPECT_TRUE(Resources::Load<TextAsset>("ok"));
}

TEST_F(ResourcesTest, JsonUtilityReadsWhatItWritesAndRefusesWhatIsNotAnObject) {
  struct Inner {
    bool on = false;
    static constexpr auto JsonFields() { return std::make_tuple(JsonField("on", &Inner::on)); }
  };
  struct Record {
    std::string name;
    float ratio = 0.0f;
    int8_t small = 0;
    std::vector<Inner> items;
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("name", &Record::name), JsonField("ratio", &Record::ratio),
                             JsonField("small", &Record::small),
                             JsonField("items", &Record::items));
    }
  };
  Record r{"x", 0.1f, 5, {{true}, {false}}};
  const std::string text = JsonUtility::ToJson(r);
  // Keys come out in alphabetical order, not in the order of JsonFields, and 0.1f is written as
  // 0.1 without the extra digits of a wider type.
  EXPECT_EQ(text, R"({"items":[{"on":true},{"on":false}],"name":"x","ratio":0.1,"small":5})");
  const Record back = JsonUtility::FromJson<Record>(text);
  EXPECT_EQ(back.items.size(), 2u);
  EXPECT_TRUE(back.items[0].on);
  // Each value fails in its own way: 300 exceeds the int8_t maximum of 127, a number stands for a
  // string, and a string for a float. Such fields keep their defaults and nothing is thrown.
  const Record skipped = JsonUtility::FromJson<Record>(R"({"small":300,"name":7,"ratio":"x"})");
  EXPECT_EQ(skipped.small, 0) << "out of range: skipped";
  EXPECT_EQ(skipped.name, "");
  // Well-formed JSON that is not an object, such as [] or 3, throws just as broken text does. Bad
  // fields are skipped, but a bad whole is an error.
  for (const char* bad : {"", "[]", "3", "{", "{\"a\":}"}) {
    EXPECT_THROW(JsonUtility::FromJson<Record>(bad), ArgumentException) << bad;
  }
}

TEST_F(ResourcesTest, JsonUtilityOptionalFieldsTellAbsentFromEmpty) {
  struct Record {
    std::optional<std::string> code;
    std::optional<float> ratio;
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("code", &Record::code), JsonField("ratio", &Record::ratio));
    }
  };
  struct Case {
    const char* json;
    std::optional<std::string> code;
    std::optional<float> ratio;
  };
  // A missing key, null and a value of the wrong type all leave the optional unset, while an empty
  // string counts as present.
  const Case cases[] = {
      {R"({})", std::nullopt, std::nullopt},
      {R"({"code":null,"ratio":null})", std::nullopt, std::nullopt},
      {R"({"code":"","ratio":2})", std::string(), 2.0f},
      {R"({"code":"pt","ratio":0.5})", std::string("pt"), 0.5f},
      {R"({"code":7,"ratio":"x"})", std::nullopt, std::nullopt},  // wrong types: skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Record r = JsonUtility::FromJson<Record>(c.json);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.ratio, c.ratio);
    EXPECT_EQ(JsonUtility::FromJson<Record>(JsonUtility::ToJson(r)).code, r.code);
  }
  // Unset optionals are written as null instead of being left out, and null reads back as unset,
  // so a round trip preserves them.
  EXPECT_EQ(JsonUtility::ToJson(Record{}), R"({"code":null,"ratio":null})");
}

TEST_F(ResourcesTest, ApplicationOpensOnlyWebAndMailAddresses) {
  std::vector<std::string> handled;
  Application::SetOpenURLHandler([&](const std::string& url) { handled.push_back(url); });
  Application::OpenURL("https://example.org/help");
  Application::OpenURL("mailto:help@example.org");
  Application::OpenURL("file:///etc/passwd");
  // The file address is recorded in openedUrls but never reaches the handler, hence three opened
  // and two handled.
  EXPECT_EQ(handled.size(), 2u);
  EXPECT_EQ(Application::openedUrls().size(), 3u);
  EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Application::persistentDataPath(), (userRoot() / "persistent").string());
}

}  // namespace
}  // namespace platform::engine
