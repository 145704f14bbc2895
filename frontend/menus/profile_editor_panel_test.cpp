// The profile editor over the loopback service: when there is something to save, the rename
// cooldown, the order of rename and item save, and a refused save.
#include "frontend/menus/profile_editor_panel.h"

#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;

template <class T>
Ref<T> Asset(int32_t id) {
  const Ref<T> asset = ScriptableObject::CreateInstance<T>();
  asset->entry.id = id;
  return asset;
}

class ProfileEditorTest : public CanvasTest {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    UseTestLanguage({{std::string(ProfileEditorPanel::kLockedKey), "locked"},
                     {std::string(ProfileEditorPanel::kRemainingKey), "{days} days"}});
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    service->User().UserId = 1;
    service->User().Name = "Digger";
    LoginResult login;
    login.type = "qv";
    login.userId = "u1";
    QuorvelSdkBase::Instance().SetLoginResult(login);

    const Ref<GameObject> go = Child(canvas->gameObject(), "Editor");
    editor = go->AddComponent<ProfileEditorPanel>();
    editor->nameInput = Child(go, "Name")->AddComponent<InputField>();
    editor->statusText = Child(go, "Status")->AddComponent<Text>();
    editor->saveButton = Child(go, "Save")->AddComponent<Button>();
    editor->nameInput->SetTextWithoutNotify("Digger");
    first = Asset<ProfilePictureAsset>(3);
    second = Asset<ProfilePictureAsset>(4);
    frame = Asset<ProfileFrameAsset>(7);
    editor->currentPicture = editor->savedPicture = first;
    editor->currentFrame = editor->savedFrame = frame;
  }
  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  void Settle() {
    for (int i = 0; i < 600 && service->RequestCount() > 0; ++i) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    StepFrames(2);
  }
  void Type(const std::string& name) {
    editor->nameInput->SetTextWithoutNotify(name);
    editor->OnNameEdited(name);
    Settle();
  }
  Ref<GlobalPopup> Popup() const {
    const auto popups = Object::FindObjectsOfType<GlobalPopup>();
    return popups.empty() ? nullptr : popups.back();
  }

  OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<ProfileEditorPanel> editor;
  Ref<ProfilePictureAsset> first, second;
  Ref<ProfileFrameAsset> frame;
};

TEST_F(ProfileEditorTest, TheSaveButtonFollowsWhatWouldBeSaved) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    bool enabled;
  };
  const Case cases[] = {
      {"the account name again", [this] { Type("Digger"); }, false},
      {"spaces only", [this] { Type("   "); }, false},
      {"a new name that passes the check", [this] { Type("Miner"); }, true},
      {"a picture changed", [this] { editor->ChooseItem(ProfileItemKind::Picture, second); }, true},
      {"the saved picture chosen again",
       [this] {
         editor->ChooseItem(ProfileItemKind::Picture, second);
         editor->ChooseItem(ProfileItemKind::Picture, first);
       },
       false},
      {"a new name while renaming is locked",
       [this] {
         editor->SetRenameAllowed(false);
         Settle();
         editor->nameInput->SetTextWithoutNotify("Miner");
         editor->UpdateButtons();
       },
       false},
      {"a picture while renaming is locked",
       [this] {
         editor->SetRenameAllowed(false);
         Settle();
         editor->ChooseItem(ProfileItemKind::Picture, second);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->currentPicture = editor->savedPicture = first;
    editor->nameLocked = false;
    editor->nameInput->SetTextWithoutNotify("Digger");
    const std::size_t checks = server.RequestsTo(P::kWithSdkLoginPath).size();
    c.edit();
    EXPECT_EQ(editor->saveButton->interactable(), c.enabled);
    if (std::string(c.name) == "the account name again" || std::string(c.name) == "spaces only") {
      EXPECT_EQ(server.RequestsTo(P::kWithSdkLoginPath).size(), checks);
    }
  }
}

TEST_F(ProfileEditorTest, TheRemainingTimeIsShownRoundedUp) {
  EXPECT_EQ(ProfileEditorPanel::RemainingShown(2.1), 3);
  EXPECT_EQ(ProfileEditorPanel::RemainingShown(3.0), 3);
  server.SetReply("GET", std::string(P::kIntParamBPath), ScriptedReply::Status(200, "2.1"));
  editor->SetRenameAllowed(false);
  Settle();
  EXPECT_EQ(editor->statusText->text(), "locked 3 days");
  EXPECT_FALSE(editor->nameInput->interactable());
}

TEST_F(ProfileEditorTest, ARenamePostsTheItemsOnlyAfterItSucceeded) {
  server.SetReply("POST", std::string(P::kPostRecordPath), ScriptedReply::Status(200, "{}"));
  server.SetReply("GET", std::string(P::kIntParamAPath), ScriptedReply::Status(200, "true"));
  Type("Miner");
  editor->ChooseItem(ProfileItemKind::Picture, second);
  editor->Save();
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(server.RequestsTo(P::kPostRecordPath).empty());
  Popup()->FirstButton->onClick.Invoke();
  Settle();
  Settle();
  const auto requests = server.Requests();
  std::vector<std::string> posts;
  for (const auto& r : requests) {
    if (r.method == "POST") posts.push_back(r.path);
  }
  EXPECT_EQ(posts, (std::vector<std::string>{std::string(P::kWithSdkLoginPath),
                                             std::string(P::kPostRecordPath)}));
  EXPECT_EQ(service->UserName(), "Miner");
  EXPECT_EQ(editor->savedPicture, second);
  EXPECT_EQ(OnlineDataCache::Data().chosenItems[1], (std::vector<int32_t>{4, 7}));
}

TEST_F(ProfileEditorTest, CancellingTheRenamePostsNothingAndARefusedSaveKeepsThePreviousItems) {
  Type("Miner");
  editor->Save();
  ASSERT_TRUE(Popup());
  Popup()->SecondButton->onClick.Invoke();
  Settle();
  EXPECT_TRUE(editor->saveButton->interactable());
  EXPECT_TRUE(server.RequestsTo(P::kPostRecordPath).empty());

  OnlineDataCache::Data().chosenItems[1] = {3, 7};
  server.SetReply("POST", std::string(P::kPostRecordPath),
                  ScriptedReply::Status(400, R"({"error":"error.refused"})"));
  editor->nameInput->SetTextWithoutNotify("Digger");
  editor->ChooseItem(ProfileItemKind::Picture, second);
  editor->Save();
  Settle();
  EXPECT_EQ(server.RequestsTo(P::kPostRecordPath).size(), 1u);
  EXPECT_EQ(editor->savedPicture, first);
  EXPECT_EQ(OnlineDataCache::Data().chosenItems[1], (std::vector<int32_t>{3, 7}));
  EXPECT_TRUE(editor->saveButton->interactable());
}

}  // namespace
}  // namespace frontend
