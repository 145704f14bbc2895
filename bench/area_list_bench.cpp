// The area-code list at the size of a full list (250 entries): one keystroke of the picker's
// search (the whole list searched and the table reloaded), and the parse of the list file,
// which the readers do once and then take from the cache.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "accountsdk/foundation/stores/area_list.h"
#include "accountsdk/ui/area_view.h"
#include "platform/phone/file_util.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace area_list_bench {

namespace {

using namespace platform::phone;
using accountsdk::AreaList;

std::string ListOf(int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    if (i) text += ",";
    text += R"({"area":")" + std::to_string(1 + (i * 37) % 998) + R"(","name":"地区名称)" +
            std::to_string(i) + R"( Region"})";
  }
  return text + "]";
}

void BM_AreaSearchKeystroke(benchmark::State& state) {
  platform::phone::testing_support::PhoneTestEnvironment env;
  const auto path = AreaList::DownloadedPath();
  (void)CreateDirectories(path.parent_path());
  (void)WriteAtomically(path, ListOf(250));
  auto picker = accountsdk::AreaView::Make({0, 0, 300, 210}, "搜索", 4, 40);
  picker->LayoutSubviews();
  const char* keys[] = {"8", "86", "8", ""};
  std::size_t i = 0;
  for (auto _ : state) {
    picker->AreaText()->SetText(keys[i++ % 4]);
    picker->TextFieldDidChangeValue();
    benchmark::DoNotOptimize(picker->AreaResultArray().size());
  }
  state.counters["entries"] = static_cast<double>(picker->AreaArray().size());
}
BENCHMARK(BM_AreaSearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_AreaListParse(benchmark::State& state) {
  const std::string text = ListOf(250);
  for (auto _ : state) {
    benchmark::DoNotOptimize(AreaList::Parse(text).size());
  }
}
BENCHMARK(BM_AreaListParse)->Unit(benchmark::kMicrosecond);

void BM_AreaListCachedLookup(benchmark::State& state) {
  platform::phone::testing_support::PhoneTestEnvironment env;
  const auto path = AreaList::DownloadedPath();
  (void)CreateDirectories(path.parent_path());
  (void)WriteAtomically(path, ListOf(250));
  for (auto _ : state) {
    benchmark::DoNotOptimize(AreaList::Entries()->size());
  }
}
BENCHMARK(BM_AreaListCachedLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace area_list_bench
