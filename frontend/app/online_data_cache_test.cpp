// The online data cache: chosen items fetched over loopback and cached, item assets resolved by
// kind with the kind's default, and their display in a profile picture view.

#include "frontend/app/online_data_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/png_codec.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/promise_support/promise_test_support.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
using testing_support::ValueOf;

// Exercises the cache from request to display: a scripted loopback server answers the id requests,
// small files written by the fixture form the catalogue and its assets, and registered prefabs
// build the frames. The first fixture prepares all this and then loads the catalogue, so its tests
// start with four entries and a cleared request log. Cache calls return promises, so a test steps
// engine frames through Settle before reading a result that needs a load or a reply. The second
// fixture points the engine at the source tree's data and checks the real catalogue. MakeView
// serves both the tests and the frame prefabs.
Ref<ProfilePictureView> MakeView(const std::string& name) {
  auto root = GameObject::Create(name);
  root->AddComponent<RectTransform>();
  auto view = root->AddComponent<ProfilePictureView>();
  // Each part becomes a direct child of the root, so a new view has four children, a number the
  // display test relies on.
  const auto part = [&](const char* partName) {
    auto go = GameObject::Create(partName);
    go->transform()->SetParent(root->transform(), false);
    return go->AddComponent<Image>();
  };
  view->tintedGraphic = part("Tint");
  view->frameImage = part("Frame");
  view->pictureImage = part("Picture");
  view->badgeImage = part("Badge");
  return view;
}

// The server and service members are initialised before the constructor body runs, and the
// EngineFixture base before both, so the body can already join them by address.
class OnlineDataCacheTest : public EngineFixture {
 protected:
  OnlineDataCacheTest() {
    HttpClient::SetPlainHttpAllowed(true);
    service->BaseUrl = server.BaseUrl();
    const std::vector<uint8_t> pixel = EncodePng(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
    for (const char* sprite : {"Items/p0", "Items/p2", "Items/f1", "Items/f3"}) {
      // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
      // string would end.
      WriteData(std::string(sprite) + ".png",
                std::string_view(reinterpret_cast<const char*>(pixel.data()), pixel.size()));
    }
    // Ids equal places because Resolve uses an id as an index. Each kind has two entries, so a
    // default frame (id 1) can be told from a chosen one (id 3).
    WriteData("Online/ProfileItems.asset.json", R"({"entries":[
      {"id":0,"kind":1,"nameKey":"item.p0","assetPath":"Assets/Resources/Items/p0.asset"},
      {"id":1,"kind":2,"nameKey":"item.f1","assetPath":"Assets/Resources/Items/f1.asset"},
      {"id":2,"kind":1,"nameKey":"item.p2","assetPath":"Assets/Resources/Items/p2.asset"},
      {"id":3,"kind":2,"nameKey":"item.f3","assetPath":"Assets/Resources/Items/f3.asset"}]})");
    WriteData("Items/p0.asset.json", R"({"sprite":"Items/p0"})");
    WriteData("Items/p2.asset.json", R"({"sprite":"Items/p2"})");
    // The frame names here must equal the prefab names registered below: "Items/Frame" plus "F1"
    // or "F3".
    WriteData("Items/f1.asset.json", R"({"frame":"Items/FrameF1"})");
    WriteData("Items/f3.asset.json", R"({"frame":"Items/FrameF3"})");
    for (const char* frame : {"F1", "F3"}) {
      // Adding 1 to the pointer skips the letter F, so "F1" gives "Items/f1".
      const std::string sprite = std::string("Items/f") + (frame + 1);
      // The factory outlives this loop pass, so it captures its own copy of the sprite name.
      PrefabRegistry::Register(std::string("Items/Frame") + frame, [sprite] {
        Ref<ProfilePictureView> v = MakeView("Frame");
        v->frameImage->SetSprite(Resources::Load<Sprite>(sprite));
        return v->gameObject();
      });
    }
    // Needs the catalogue file written above, since LoadCatalog throws when it cannot load it.
    OnlineDataCache::LoadCatalog();
    StepFrames(1);
    // Requests sent during set-up must not count in the tests' totals.
    server.ClearRequests();
  }

  // Waits for either outcome; whether the promise resolved or rejected is for the caller to check.
  template <typename T>
  void Settle(const Promise<T>& p) {
    StepUntil([&] { return p.Status() != PromiseStatus::Pending; });
  }
  // Counts by path alone, so fetches for different users add up.
  std::size_t ItemRequests() {
    return server.RequestsTo(std::string(OnlineServiceProtocol::kRequestWithIntParamPath)).size();
  }

  OnlineServiceServer server;
  Ref<OnlineService> service = OnlineService::Instance();
};

TEST_F(OnlineDataCacheTest, ChosenItemsAreFetchedOnceCachedAndRefreshedOnlyWhenForced) {
  server.SetReply("GET", std::string(OnlineServiceProtocol::kRequestWithIntParamPath),
                  ScriptedReply::Status(200, "[2,3]"));
  Promise<std::vector<int32_t>> a = OnlineDataCache::GetById(5, false);
  // Only a finished reply fills the cache, so a second call made while the first is under way
  // sends its own request: two in total.
  Promise<std::vector<int32_t>> b = OnlineDataCache::GetById(5, false);  // before the reply
  Settle(a);
  Settle(b);
  EXPECT_EQ(ItemRequests(), 2u);
  EXPECT_EQ(*ValueOf(a), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(server.RequestsTo(std::string(OnlineServiceProtocol::kRequestWithIntParamPath))
                .at(0)
                .Param(std::string(OnlineServiceProtocol::kIntParam)),
            "5");

  // There is no Settle here: a cached list has to come back already resolved, with the count still
  // at 2.
  Promise<std::vector<int32_t>> hit = OnlineDataCache::GetById(5, false);
  EXPECT_EQ(hit.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(ItemRequests(), 2u);

  server.SetReply("GET", std::string(OnlineServiceProtocol::kRequestWithIntParamPath),
                  ScriptedReply::Status(200, "[0]"));
  Promise<std::vector<int32_t>> forced = OnlineDataCache::GetById(5, true);
  Settle(forced);
  // The unforced read shows that the forced reload replaced the cached list, from 2 and 3 to 0, at
  // the cost of one request.
  EXPECT_EQ(*ValueOf(OnlineDataCache::GetById(5, false)), (std::vector<int32_t>{0}));
  EXPECT_EQ(ItemRequests(), 3u);

  // A failed fetch rejects and keeps the cached list.
  server.SetReply("GET", std::string(OnlineServiceProtocol::kRequestWithIntParamPath),
                  ScriptedReply::Status(500, "{}"));
  Promise<std::vector<int32_t>> failed = OnlineDataCache::GetById(5, true);
  Settle(failed);
  EXPECT_EQ(failed.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(OnlineDataCache::Data().chosenItems.at(5), (std::vector<int32_t>{0}));
}

TEST_F(OnlineDataCacheTest, ResolveTakesTheFirstIdOfTheKindElseTheDefaultAndReusesLoadedAssets) {
  // Id 2 is a picture, so the search for a frame passes over it and takes id 3.
  Promise<Ref<ProfileFrameAsset>> own =
      OnlineDataCache::Resolve<ProfileFrameAsset>({2, 3}, ProfileItemKind::Frame);
  Settle(own);
  ASSERT_EQ(own.Status(), PromiseStatus::Resolved);
  EXPECT_EQ((*ValueOf(own))->entry.id, 3);

  // Without a frame among the ids, the kind's default is used: id 1, the first frame in the
  // catalogue.
  Promise<Ref<ProfileFrameAsset>> fallback =
      OnlineDataCache::Resolve<ProfileFrameAsset>({2}, ProfileItemKind::Frame);
  Settle(fallback);
  EXPECT_EQ((*ValueOf(fallback))->entry.id, 1);

  // Loaded once: the same object at once, without a load.
  Promise<Ref<ProfileFrameAsset>> again =
      OnlineDataCache::Resolve<ProfileFrameAsset>({3}, ProfileItemKind::Frame);
  ASSERT_EQ(again.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(*ValueOf(again), *ValueOf(own));

  // The places run from 0 to 3. Id 9 makes Resolve itself throw; no rejected promise is returned.
  EXPECT_THROW(OnlineDataCache::Resolve<ProfileFrameAsset>({9}, ProfileItemKind::Frame),
               std::out_of_range);
  OnlineDataCache::UnloadAll();
  EXPECT_TRUE(OnlineDataCache::Data().loadedAssets.empty());
}

TEST_F(OnlineDataCacheTest, AViewShowsTheUsersPictureAndFrameAndKeepsItsRectangle) {
  server.SetReply("GET", std::string(OnlineServiceProtocol::kRequestWithIntParamPath),
                  ScriptedReply::Status(200, "[2,3]"));
  Ref<ProfilePictureView> view = MakeView("Avatar");
  auto rect = view->gameObject()->GetComponent<RectTransform>();
  // Distinctive values make it visible if replacing the frame disturbs the view's own rectangle or
  // tint.
  rect->SetSizeDelta({80, 90});
  rect->SetAnchoredPosition({12, -7});
  view->tintedGraphic->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));

  Promise<> shown = OnlineDataCache::GetByIdThen(view, 8);
  Settle(shown);
  ASSERT_EQ(shown.Status(), PromiseStatus::Resolved)
      << testing_support::Message(shown.RejectionError());
  EXPECT_EQ(view->pictureImage->sprite(), Resources::Load<Sprite>("Items/p2"));
  EXPECT_EQ(view->frameImage->sprite(), Resources::Load<Sprite>("Items/f3"));
  EXPECT_EQ(view->frameImage->transform()->parent(), view->transform());
  EXPECT_EQ(view->tintedGraphic->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(rect->sizeDelta(), Vector2(80, 90));
  EXPECT_EQ(rect->anchoredPosition(), Vector2(12, -7));
  // The count follows a frame step, so that an object whose removal waits for the frame's end is
  // gone. Four children mean the new frame took the old one's place.
  StepFrames(1);
  EXPECT_EQ(view->transform()->childCount(), 4);

  // The same look again changes nothing; a kind other than 1 and 2 is refused.
  const Ref<Image> frame = view->frameImage;
  Settle(view->ShowItems({2, 3}));
  EXPECT_EQ(view->frameImage, frame);
  // The asset is null, so this expects the complaint about the kind and no use of the asset.
  EXPECT_THROW(OnlineDataCache::ApplyItem(static_cast<ProfileItemKind>(3), nullptr, view),
               std::out_of_range);
}

TEST_F(OnlineDataCacheTest, TheCatalogueReportsEveryPairOfEqualIds) {
  auto catalog = ScriptableObject::CreateInstance<ProfileItemCatalog>();
  catalog->entries = {{0, 1, "", ""}, {1, 1, "", ""}, {1, 2, "", ""}, {1, 2, "", ""}};
  logs().Clear();
  catalog->OnValidate();
  // Three entries share id 1 and form three pairs: second and third, second and fourth, third and
  // fourth. Their kinds differ, which makes no difference to the count.
  EXPECT_EQ(logs().Count(LogType::Error), 3u);
}

// The catalogue the game ships: ids are places, every item asset loads, each picture has its
// sprite, and both kinds have a default.
class ShippedCatalogueTest : public EngineFixture {
 protected:
  // The base has already started the engine when this body runs, so the new data root needs a
  // restart to take effect.
  ShippedCatalogueTest() {
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

TEST_F(ShippedCatalogueTest, EveryItemLoadsAndBothKindsHaveADefault) {
  OnlineDataCache::LoadCatalog();
  const auto& entries = OnlineDataCache::Data().catalog->entries;
  // An empty catalogue would skip the loop and leave no item checked.
  ASSERT_FALSE(entries.empty());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ProfileItemEntry& e = entries[i];
    SCOPED_TRACE(e.assetPath);
    // Resolve reads the kind at the place given by the id, so an id away from its place would be
    // judged by another entry's kind.
    EXPECT_EQ(e.id, static_cast<int32_t>(i));
    const std::string path = ResourcePath::GetNameAfterMarker(e.assetPath);
    if (e.kind == static_cast<int32_t>(ProfileItemKind::Picture)) {
      const Ref<ProfilePictureAsset> picture = Resources::Load<ProfilePictureAsset>(path);
      ASSERT_TRUE(picture);
      EXPECT_TRUE(picture->sprite);
    } else {
      EXPECT_EQ(e.kind, static_cast<int32_t>(ProfileItemKind::Frame));
      EXPECT_TRUE(Resources::Load<ProfileFrameAsset>(path));
    }
  }
  // Resolve looks a default up with at(), which throws when the kind has none.
  EXPECT_EQ(OnlineDataCache::Data().defaultEntryByKind.count(1), 1u);
  EXPECT_EQ(OnlineDataCache::Data().defaultEntryByKind.count(2), 1u);
}

}  // namespace
}  // namespace frontend
