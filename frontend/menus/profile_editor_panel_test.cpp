// The profile editor over the loopback service: when there is something to save, the rename
// cooldown, the order of rename and item save, and a refused save.
#include "frontend/menus/profile_editor_panel.h"

#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/profile_items.h"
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

// Only the id is set; the other fields of the asset keep their defaults. T needs an entry with an
// id, as the picture and frame assets have.
template <class T>
Ref<T> Asset(int32_t id) {
  const Ref<T> asset = ScriptableObject::CreateInstance<T>();
  asset->entry.id = id;
  return asset;
}

// Runs the panel against a server inside the test process. The fixture wires only the name field,
// the status text and the save button, so a test that needs another reference of the panel has to
// assign it first.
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
    // Filled without a change event, and equal to the account name, so the editor starts with no
    // name edit pending.
    editor->nameInput->SetTextWithoutNotify("Digger");
    first = Asset<ProfilePictureAsset>(3);
    second = Asset<ProfilePictureAsset>(4);
    frame = Asset<ProfileFrameAsset>(7);
    // Current and saved items start equal, so there is nothing to save until a test chooses
    // something else.
    editor->currentPicture = editor->savedPicture = first;
    editor->currentFrame = editor->savedFrame = frame;
  }
  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Waits until no request is outstanding, then steps two more frames so that the code waiting for
  // the reply can run. A request started by that code is not waited for; a chain of requests needs
  // one call per link.
  void Settle() {
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
  }
  // The text is set silently and the handler called by hand, so the edit is handled here rather
  // than through the field's own event.
  void Type(const std::string& name) {
    editor->nameInput->SetTextWithoutNotify(name);
    editor->OnNameEdited(name);
    Settle();
  }
  // Returns an empty reference when no popup is open, so tests assert on it before pressing a
  // button.
  Ref<GlobalPopup> Popup() const {
    const auto popups = Object::FindObjectsOfType<GlobalPopup>();
    return popups.empty() ? nullptr : popups.back();
  }

  // Declared first and therefore destroyed last, after the references below are released.
  OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<ProfileEditorPanel> editor;
  Ref<ProfilePictureAsset> first, second;
  Ref<ProfileFrameAsset> frame;
};

// The cases run in turn on one editor. The expected state depends on how the edit compares with
// the account name and the saved items, not on whether something was touched.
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
         // Picture 4 differs from the saved picture 3, which would enable saving; going back to 3
         // leaves nothing to save, so the button must be off again.
         editor->ChooseItem(ProfileItemKind::Picture, second);
         editor->ChooseItem(ProfileItemKind::Picture, first);
       },
       false},
      {"a new name while renaming is locked",
       [this] {
         editor->SetRenameAllowed(false);
         // Locking the name also asks the service for the remaining time, so that reply is awaited
         // before the case goes on.
         Settle();
         // A locked field takes no typing, so the new name is put in directly and the button
         // recomputed by hand. The name differs from the account's, yet the lock must keep saving
         // off.
         editor->nameInput->SetTextWithoutNotify("Miner");
         editor->UpdateButtons();
       },
       false},
      {"a picture while renaming is locked",
       [this] {
         editor->SetRenameAllowed(false);
         Settle();
         // The lock covers the name alone; a changed picture can still be saved.
         editor->ChooseItem(ProfileItemKind::Picture, second);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case changed. This does not recompute the save button, so the edit
    // of each case has to bring it up to date.
    editor->currentPicture = editor->savedPicture = first;
    editor->nameLocked = false;
    editor->nameInput->SetTextWithoutNotify("Digger");
    // Requests accumulate over the cases, so the count is taken just before the edit and compared
    // afterwards.
    const std::size_t checks = server.RequestsTo(P::kWithSdkLoginPath).size();
    c.edit();
    EXPECT_EQ(editor->saveButton->interactable(), c.enabled);
    // Converted to std::string because comparing two char pointers with == would compare
    // addresses, not text. Neither edit may send a request to this path.
    if (std::string(c.name) == "the account name again" || std::string(c.name) == "spaces only") {
      EXPECT_EQ(server.RequestsTo(P::kWithSdkLoginPath).size(), checks);
    }
  }
}

TEST_F(ProfileEditorTest, TheRemainingTimeIsShownRoundedUp) {
  // 2.1 goes up to 3 while 3.0 stays 3: a whole number is not raised further.
  EXPECT_EQ(ProfileEditorPanel::RemainingShown(2.1), 3);
  EXPECT_EQ(ProfileEditorPanel::RemainingShown(3.0), 3);
  // Scripted before the lock, because locking is what sends the request.
  server.SetReply("GET", std::string(P::kIntParamBPath), ScriptedReply::Status(200, "2.1"));
  editor->SetRenameAllowed(false);
  Settle();
  // The locked text, the separator and the remaining text are joined: "locked", a space, then
  // "{days} days" with 2.1 shown as 3.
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
  // Saving a new name only opens the confirmation; the items must not have been posted at this
  // point.
  EXPECT_TRUE(server.RequestsTo(P::kPostRecordPath).empty());
  // The first button confirms the rename; the second one, used in the next test, cancels it.
  Popup()->FirstButton->onClick.Invoke();
  Settle();
  // The items are posted only once the rename has succeeded, so the request count can reach zero
  // between the two. The second wait covers the request that follows.
  Settle();
  const auto requests = server.Requests();
  std::vector<std::string> posts;
  for (const auto& r : requests) {
    // GET requests are left out, so the list below checks the posts and their order only.
    if (r.method == "POST") posts.push_back(r.path);
  }
  EXPECT_EQ(posts, (std::vector<std::string>{std::string(P::kWithSdkLoginPath),
                                             std::string(P::kPostRecordPath)}));
  EXPECT_EQ(service->UserName(), "Miner");
  EXPECT_EQ(editor->savedPicture, second);
  // The cache is keyed by user id, here 1. Picture 4 is the new choice and frame 7 the unchanged
  // one: both are stored, not just the item that changed.
  EXPECT_EQ(OnlineDataCache::Data().chosenItems[1], (std::vector<int32_t>{4, 7}));
}

TEST_F(ProfileEditorTest, CancellingTheRenamePostsNothingAndARefusedSaveKeepsThePreviousItems) {
  Type("Miner");
  editor->Save();
  ASSERT_TRUE(Popup());
  Popup()->SecondButton->onClick.Invoke();
  Settle();
  // The typed name is still there after cancelling, so there is still something to save.
  EXPECT_TRUE(editor->saveButton->interactable());
  EXPECT_TRUE(server.RequestsTo(P::kPostRecordPath).empty());

  // Seeds the cache with the saved picture 3 and frame 7, so that an overwrite by the refused save
  // would show.
  OnlineDataCache::Data().chosenItems[1] = {3, 7};
  server.SetReply("POST", std::string(P::kPostRecordPath),
                  ScriptedReply::Status(400, R"({"error":"error.refused"})"));
  // Back to the account name, so this save involves no rename and goes to the items without a
  // confirmation.
  editor->nameInput->SetTextWithoutNotify("Digger");
  editor->ChooseItem(ProfileItemKind::Picture, second);
  editor->Save();
  Settle();
  // Proves that the save reached the service: the old items below remain because of the refusal,
  // not because nothing was sent.
  EXPECT_EQ(server.RequestsTo(P::kPostRecordPath).size(), 1u);
  EXPECT_EQ(editor->savedPicture, first);
  EXPECT_EQ(OnlineDataCache::Data().chosenItems[1], (std::vector<int32_t>{3, 7}));
  EXPECT_TRUE(editor->saveButton->interactable());
}

// The item buttons of the pickers: pictures 0 and 1, frames 2 and 3, each already loaded.
class ProfileItemButtonTest : public ProfileEditorTest {
 protected:
  // The base fixture comes first, since the buttons need its canvas and editor.
  void SetUp() override {
    ProfileEditorTest::SetUp();
    auto catalog = ScriptableObject::CreateInstance<ProfileItemCatalog>();
    catalog->entries = {
        {0, 1, "item.a", ""}, {1, 1, "item.b", ""}, {2, 2, "item.c", ""}, {3, 2, "item.d", ""}};
    OnlineDataCache::Data().catalog = catalog;
    // Listed in id order, so an asset's index is also its id; a later test relies on this to fetch
    // frame 3.
    OnlineDataCache::Data().loadedAssets = {
        Asset<ProfilePictureAsset>(0), Asset<ProfilePictureAsset>(1), Asset<ProfileFrameAsset>(2),
        Asset<ProfileFrameAsset>(3)};
    // Two separate sprites, so comparing references tells the normal face from the selected one.
    normal = Sprite::Create(Texture2D::Create(4, 4), {0, 0, 4, 4});
    selected = Sprite::Create(Texture2D::Create(4, 4), {0, 0, 4, 4});
    for (int32_t id = 0; id < 4; ++id) {
      const Ref<GameObject> go = Child(canvas->gameObject(), "Item");
      const Ref<ProfileItemButton> item = go->AddComponent<ProfileItemButton>();
      item->itemId = id;
      item->panel = editor;
      item->normalSprite = normal;
      item->selectedSprite = selected;
      item->image = go->AddComponent<Image>();
      item->image->SetSprite(normal);
      go->AddComponent<Button>();
      items.push_back(item);
    }
    // The buttons start in this frame, so their fields had to be assigned before it. The editor's
    // picture 3 and frame 7 match no button of the same kind, so all four begin unselected.
    StepFrames(1);
  }
  // Which of the four shows the selected face, and which can be clicked.
  std::string Faces() const {
    std::string faces;
    for (const auto& item : items) faces += item->image->sprite() == selected ? 'S' : 'n';
    return faces;
  }
  std::string Clickable() const {
    std::string clickable;
    for (const auto& item : items) {
      // Reads the enabled state of the Button component, which selection switches off, rather than
      // its interactable flag.
      clickable += item->GetComponent<Button>()->enabled() ? 'y' : '-';
    }
    return clickable;
  }

  Ref<Sprite> normal, selected;
  std::vector<Ref<ProfileItemButton>> items;
};

TEST_F(ProfileItemButtonTest, AClickPreviewsTheItemAndSwapsTheHighlightWithinItsKind) {
  items[0]->OnClick();
  items[2]->OnClick();
  // Position equals item id: picture 0 and frame 2 are highlighted, and the same two positions
  // cannot be clicked.
  EXPECT_EQ(Faces(), "SnSn");
  EXPECT_EQ(Clickable(), "-y-y");
  items[1]->OnClick();
  Settle();
  // The former picture takes the normal face and can be clicked again; the frame stays.
  EXPECT_EQ(Faces(), "nSSn");
  EXPECT_EQ(Clickable(), "y--y");
  EXPECT_EQ(editor->currentPicture->entry.id, 1);
  EXPECT_EQ(editor->currentFrame->entry.id, 2);
  // The slots hold the images of the buttons, not item ids.
  EXPECT_EQ(ProfileItemButton::Selection().previousPicture, items[0]->image);
}

// The steps build on each other. After the second one the pictures went from 0 to 1 and the frames
// from 2 to 3; the revert restores 0 and 2 and uses up the previous choices, so another revert
// changes nothing.
TEST_F(ProfileItemButtonTest, RevertingReturnsEachKindToItsPreviousChoiceOnce) {
  struct Step {
    const char* name;
    std::function<void()> run;
    const char* faces;
    const char* clickable;
  };
  const Step steps[] = {
      // Without a previous choice nothing changes.
      {"a first picture, then a revert",
       [this] {
         items[0]->Select();
         ProfileItemButton::RevertSelection();
       },
       "Snnn", "-yyy"},
      {"the second picture and both frames",
       [this] {
         items[1]->Select();
         items[2]->Select();
         items[3]->Select();
       },
       "nSnS", "y-y-"},
      {"a revert", [] { ProfileItemButton::RevertSelection(); }, "SnSn", "-y-y"},
      {"a second revert", [] { ProfileItemButton::RevertSelection(); }, "SnSn", "-y-y"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_EQ(Faces(), step.faces);
    EXPECT_EQ(Clickable(), step.clickable);
  }
  const ProfileItemButton::Slots& slots = ProfileItemButton::Selection();
  EXPECT_EQ(slots.currentPicture, items[0]->image);
  EXPECT_EQ(slots.currentFrame, items[2]->image);
}

TEST_F(ProfileItemButtonTest, AClosedPickerForgetsEverySelectionAndReopensOnTheCurrentItem) {
  items[0]->Select();
  items[1]->Select();
  items[2]->Select();
  // Disabling a single button clears the shared slots of both kinds, even though the other three
  // stay active.
  items[3]->gameObject()->SetActive(false);
  // Kept as a reference to the shared slots, so the checks further down see what the new button
  // selects.
  const ProfileItemButton::Slots& slots = ProfileItemButton::Selection();
  EXPECT_FALSE(slots.currentPicture || slots.previousPicture || slots.currentFrame ||
               slots.previousFrame);
  ProfileItemButton::RevertSelection();
  // With the slots empty there is nothing to revert to, and clearing them did not repaint the
  // buttons: picture 1 and frame 2 keep the selected face.
  EXPECT_EQ(Faces(), "nSSn");

  // A new button of the editor's current item selects itself when it starts.
  editor->currentFrame = OnlineDataCache::Data().loadedAssets[3].As<ProfileFrameAsset>();
  const Ref<GameObject> go = Child(canvas->gameObject(), "Again");
  const Ref<ProfileItemButton> again = go->AddComponent<ProfileItemButton>();
  again->itemId = 3;
  again->panel = editor;
  again->selectedSprite = selected;
  again->image = go->AddComponent<Image>();
  go->AddComponent<Button>();
  StepFrames(1);
  EXPECT_EQ(slots.currentFrame, again->image);
  EXPECT_EQ(again->image->sprite(), selected);
  // The slots were empty when the new button selected itself, so there was no earlier frame to
  // remember.
  EXPECT_FALSE(slots.previousFrame);

  // An item that is neither a picture nor a frame cannot be selected.
  items[0]->itemId = 9;
  EXPECT_THROW(items[0]->Select(), std::out_of_range);
}

}  // namespace
}  // namespace frontend
