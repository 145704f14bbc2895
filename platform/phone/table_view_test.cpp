// Tables: only the rows in view get cells, cells are reused, taps select rows.

#include "platform/phone/table_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/phone/button.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace platform::phone {
namespace {

struct Rows : TableViewDataSource, TableViewDelegate {
  int32_t count = 1000;
  int32_t made = 0;
  std::vector<IndexPath> selected;
  int32_t NumberOfRows(TableView&, int32_t) override { return count; }
  std::shared_ptr<TableViewCell> CellForRow(TableView& t, IndexPath p) override {
    auto cell = t.DequeueReusableCell("row");
    if (!cell) {
      cell = std::make_shared<TableViewCell>("row");
      ++made;
    }
    cell->TextLabel()->SetText("row " + std::to_string(p.row));
    return cell;
  }
  double HeightForRow(TableView&, IndexPath p) override { return p.row == 0 ? 100 : -1; }
  void DidSelectRow(TableView&, IndexPath p) override { selected.push_back(p); }
};

TEST(TableViewTest, MakesCellsOnlyForRowsInViewAndReusesThem) {
  testing_support::PhoneTestEnvironment env;
  Rows rows;
  auto table = std::make_shared<TableView>(Rect{0, 0, 320, 320});
  table->SetDataSource(&rows);
  table->SetDelegate(&rows);
  table->ReloadData();
  // Row 0 is 100 high, the others 44: rows 0..5 reach y 320.
  EXPECT_EQ(table->VisibleCells().size(), 6u);
  EXPECT_EQ(rows.made, 6);
  EXPECT_EQ(table->ContentSize().height, 100 + 999 * 44);
  table->SetContentOffset({0, 100 + 44 * 500});
  EXPECT_EQ(table->CellForRow({0, 0}), nullptr);
  ASSERT_NE(table->CellForRow({0, 501}), nullptr);
  EXPECT_EQ(table->CellForRow({0, 501})->TextLabel()->Text(), "row 501");
  EXPECT_LE(rows.made, 14);           // the old ones came back
  table->SetContentOffset({0, 1e9});  // kept within the content
  EXPECT_EQ(table->ContentOffset().y, 100 + 999 * 44 - 320);
  ASSERT_NE(table->CellForRow({0, 999}), nullptr);
}

TEST(TableViewTest, TapsSelectRowsUnlessAControlInTheCellTakesThem) {
  testing_support::PhoneTestEnvironment env;
  Rows rows;
  auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
  window->MakeKeyAndVisible();
  auto table = std::make_shared<TableView>(Rect{0, 0, 320, 480});
  window->AddSubview(table);
  table->SetDataSource(&rows);
  table->SetDelegate(&rows);
  table->ReloadData();
  EXPECT_TRUE(testing_support::TapRow(table.get(), 700));
  EXPECT_TRUE(testing_support::TapAt(*window, {10, 50}));  // the second row in view
  ASSERT_EQ(rows.selected.size(), 2u);
  EXPECT_EQ(rows.selected[0], (IndexPath{0, 700}));
  EXPECT_EQ(rows.selected[1].row, 701);  // scrolled: row 700 is at the top
  EXPECT_FALSE(testing_support::TapRow(table.get(), 1000));

  int deletes = 0;
  auto del = Button::Make();
  del->SetFrame({270, 0, 50, 44});
  del->AddTarget(kControlEventTouchUpInside, [&](Control&) { ++deletes; });
  TableViewCell* cell = table->CellForRow({0, 705});
  ASSERT_NE(cell, nullptr);
  cell->ContentView()->AddSubview(del);
  EXPECT_TRUE(testing_support::Tap(del.get()));
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(rows.selected.size(), 2u);
}

TEST(TableViewTest, SectionsAndHeaders) {
  testing_support::PhoneTestEnvironment env;
  struct Sections : Rows {
    int32_t NumberOfSections(TableView&) override { return 3; }
    int32_t NumberOfRows(TableView&, int32_t s) override { return s == 1 ? 0 : 2; }
    double HeightForRow(TableView&, IndexPath) override { return 40; }
    double HeightForHeader(TableView&, int32_t) override { return 20; }
  } sections;
  auto table = std::make_shared<TableView>(Rect{0, 0, 320, 1000});
  table->SetDataSource(&sections);
  table->SetDelegate(&sections);
  table->ReloadData();
  EXPECT_EQ(table->RectForRow({2, 1}), (Rect{0, 20 + 80 + 20 + 20 + 40, 320, 40}));
  EXPECT_EQ(table->RectForRow({1, 0}), Rect{});
  EXPECT_EQ(table->VisibleCells().size(), 4u);
  auto path = table->IndexPathForCell(table->CellForRow({2, 0}));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, (IndexPath{2, 0}));
}

}  // namespace
}  // namespace platform::phone
