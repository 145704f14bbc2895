// The headless view toolkit at the sizes the SDK's panels reach and past them: a tap's hit
// test over 1,000 views, a table of 10,000 rows reloaded (only the rows in view get cells), and
// the grey display mode's conversion of a 1024 × 1024 image.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/phone/button.h"
#include "platform/phone/image.h"
#include "platform/phone/table_view.h"
#include "platform/phone/window.h"
#include "testing/phone_ui/phone_ui.h"

namespace phone_ui_bench {

namespace {

using namespace platform::phone;

// 40 rows of 25 buttons, the one tapped added first, so that the hit test passes all others
// (it walks the subviews from the top) before it reaches it.
void BM_TapAtOverThousandViews(benchmark::State& state) {
  auto window = std::make_shared<Window>(Rect{0, 0, 375, 812});
  int taps = 0;
  for (int i = 0; i < 1000; ++i) {
    auto b = Button::Make();
    b->SetFrame({static_cast<double>(i % 25) * 15, static_cast<double>(i / 25) * 20, 15, 20});
    b->AddTarget(kControlEventTouchUpInside, [&taps](Control&) { ++taps; });
    window->AddSubview(b);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::phone::testing_support::TapAt(*window, {1, 1}));
  }
  benchmark::DoNotOptimize(taps);
}
BENCHMARK(BM_TapAtOverThousandViews);

struct ManyRows : TableViewDataSource {
  int32_t NumberOfRows(TableView&, int32_t) override { return 10000; }
  std::shared_ptr<TableViewCell> CellForRow(TableView& t, IndexPath p) override {
    auto cell = t.DequeueReusableCell("row");
    if (!cell) cell = std::make_shared<TableViewCell>("row");
    cell->TextLabel()->SetText(std::to_string(p.row));
    return cell;
  }
};

void BM_TableReloadTenThousandRows(benchmark::State& state) {
  ManyRows rows;
  auto table = std::make_shared<TableView>(Rect{0, 0, 375, 812});
  table->SetDataSource(&rows);
  table->ReloadData();
  for (auto _ : state) {
    table->ReloadData();
    benchmark::DoNotOptimize(table->VisibleCells().size());
  }
  state.counters["cells"] = static_cast<double>(table->VisibleCells().size());
}
BENCHMARK(BM_TableReloadTenThousandRows)->Unit(benchmark::kMicrosecond);

void BM_GreyImage1024(benchmark::State& state) {
  auto image = Image::Filled({1024, 1024}, 1, Color::FromRgb255(102, 69, 234));
  for (auto _ : state) benchmark::DoNotOptimize(GreyImage(*image));
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_GreyImage1024)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace phone_ui_bench
