#include "frontend/util/instance_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logging.h"

namespace frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Items are shared objects numbered in the order the factory made them.
struct Item {
  int32_t number;
};
using ItemPtr = std::shared_ptr<Item>;

class InstancePoolTest : public ::testing::Test {
 protected:
  InstancePool<ItemPtr> MakePool(int32_t initialSize) {
    return InstancePool<ItemPtr>([this] { return std::make_shared<Item>(Item{made++}); },
                                 initialSize);
  }
  // The entry numbers handed out by n takes.
  static std::vector<int32_t> Take(InstancePool<ItemPtr>& pool, int32_t n,
                                   std::vector<ItemPtr>* out = nullptr) {
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < n; ++i) {
      ItemPtr item = pool.Take();
      numbers.push_back(item->number);
      if (out != nullptr) out->push_back(item);
    }
    return numbers;
  }
  int32_t made = 0;
};

TEST_F(InstancePoolTest, FreeEntriesAreHandedOutRoundRobinAfterTheLastOne) {
  InstancePool<ItemPtr> pool = MakePool(3);
  std::vector<ItemPtr> taken;
  EXPECT_THAT(Take(pool, 3, &taken), ElementsAre(1, 2, 0));
  EXPECT_THAT(Take(pool, 1), ElementsAre(3));  // all in use: a fourth entry
  pool.Return(taken[0]);                       // entry 1
  pool.Return(taken[1]);                       // entry 2
  EXPECT_THAT(Take(pool, 2), ElementsAre(1, 2));
  EXPECT_EQ(pool.TotalCount(), 4);
  EXPECT_EQ(pool.InUseCount(), 4);
  EXPECT_EQ(made, 4);  // reused items are not made again
}

TEST_F(InstancePoolTest, AnEmptyPoolMakesEntriesOnDemand) {
  InstancePool<ItemPtr> pool = MakePool(0);
  EXPECT_EQ(pool.TotalCount(), 0);
  EXPECT_THAT(Take(pool, 2), ElementsAre(0, 1));
  EXPECT_EQ(pool.TotalCount(), 2);
}

TEST_F(InstancePoolTest, TheRoundRobinHoldsOverManyWordsOfEntries) {
  // 200 entries (four words of the free set), every third one given back.
  InstancePool<ItemPtr> pool = MakePool(200);
  std::vector<ItemPtr> taken;
  Take(pool, 200, &taken);
  std::vector<int32_t> expected;
  for (const ItemPtr& item : taken) {
    if (item->number % 3 == 0 && item->number != 0) {
      pool.Return(item);
      expected.push_back(item->number);
    }
  }
  // The cursor is at entry 0 (the last taken): the next takes go up from 1, in order.
  EXPECT_EQ(Take(pool, static_cast<int32_t>(expected.size())), expected);
  EXPECT_THAT(Take(pool, 1), ElementsAre(200));
}

TEST_F(InstancePoolTest, GivingBackWhatIsNotOutOnlyWarns) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
  base::GetLogger("InstancePool")->sinks().push_back(sink);
  InstancePool<ItemPtr> pool = MakePool(2);
  const ItemPtr item = pool.Take();
  pool.Return(item);
  pool.Return(item);                      // given back twice
  pool.Return(std::make_shared<Item>());  // never taken
  EXPECT_EQ(pool.InUseCount(), 0);
  EXPECT_EQ(sink->last_formatted().size(), 2u);
  EXPECT_THAT(sink->last_formatted()[0], HasSubstr("did not hand out"));
  EXPECT_THROW(pool.Return(nullptr), std::invalid_argument);
  EXPECT_THROW(pool.ReturnObject(std::any(std::string("other"))), std::bad_any_cast);
  base::GetLogger("InstancePool")->sinks().pop_back();
}

TEST_F(InstancePoolTest, RemovedEntriesAreNeitherHandedOutNorCounted) {
  // 130 entries over three words; the last one moves into a removed entry's place.
  InstancePool<ItemPtr> pool = MakePool(130);
  std::vector<ItemPtr> taken;
  Take(pool, 130, &taken);          // entries 1 .. 129, then 0
  const ItemPtr out = taken[4];     // entry 5, handed out
  const ItemPtr last = taken[128];  // entry 129, the last one
  pool.Return(taken[9]);            // entry 10, free
  EXPECT_TRUE(pool.Remove(out));
  EXPECT_TRUE(pool.Remove(taken[9]));
  EXPECT_FALSE(pool.Remove(out));
  EXPECT_EQ(pool.TotalCount(), 128);
  EXPECT_EQ(pool.InUseCount(), 128);
  pool.Return(last);  // the moved entry is still known, and free again
  EXPECT_EQ(pool.InUseCount(), 127);
  EXPECT_THAT(Take(pool, 2), ElementsAre(129, 130));  // nothing removed comes back
  EXPECT_EQ(pool.TotalCount(), 129);
}

TEST_F(InstancePoolTest, AFactoryFailureLeavesTheEntriesMadeBeforeIt) {
  int32_t calls = 0;
  ItemPtr shared = std::make_shared<Item>(Item{99});
  InstancePool<ItemPtr> pool(
      [&]() -> ItemPtr {
        ++calls;
        if (calls == 2) return nullptr;  // an empty item
        if (calls == 3) return shared;   // the same item as an earlier entry
        if (calls == 4) throw std::runtime_error("factory");
        return calls == 1 ? shared : std::make_shared<Item>(Item{calls});
      },
      1);
  pool.Take();  // entry 0, now in use
  EXPECT_THROW(pool.Take(), std::invalid_argument);
  EXPECT_THROW(pool.Take(), std::invalid_argument);
  EXPECT_THROW(pool.Take(), std::runtime_error);
  EXPECT_EQ(pool.TotalCount(), 1);
  EXPECT_EQ(pool.InUseCount(), 1);
  EXPECT_EQ(pool.Take()->number, 5);
}

}  // namespace
}  // namespace frontend
