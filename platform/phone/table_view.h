#pragma once

// A table of rows in sections, scrolled by its content offset, with cells made only for the
// rows in view and reused as they leave it.
//
//   class Areas : public TableViewDataSource, public TableViewDelegate {
//     int32_t NumberOfRows(TableView&, int32_t) override { return n; }
//     std::shared_ptr<TableViewCell> CellForRow(TableView& t, IndexPath p) override {
//       auto cell = t.DequeueReusableCell("area");
//       if (!cell) cell = std::make_shared<TableViewCell>("area");
//       cell->TextLabel()->SetText(names[p.row]);
//       return cell;
//     }
//     void DidSelectRow(TableView&, IndexPath p) override { Pick(p.row); }
//   };
//   table->SetDataSource(&areas);   // not owned, as the delegate
//   table->ReloadData();
//
// Row heights come from the delegate (a negative answer: the table's row height, 44 by
// default). A tap on a cell that no control inside it takes selects its row.

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/view.h"

namespace platform::phone {

class TableView;

struct IndexPath {
  int32_t section = 0;
  int32_t row = 0;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

class TableViewCell : public View {
 public:
  explicit TableViewCell(std::string reuseIdentifier = "");
  const char* ClassName() const override { return "TableViewCell"; }

  const std::string& ReuseIdentifier() const { return reuseIdentifier_; }
  View* ContentView() const { return content_.get(); }
  // Made on first use, in the content view.
  Label* TextLabel();
  Label* DetailTextLabel();
  ImageView* GetImageView();
  virtual void PrepareForReuse() {}

  bool HandleTap() override;
  void LayoutSubviews() override;

 private:
  friend class TableView;
  std::string reuseIdentifier_;
  std::shared_ptr<View> content_;
  std::shared_ptr<Label> text_;
  std::shared_ptr<Label> detail_;
  std::shared_ptr<ImageView> image_;
  TableView* table_ = nullptr;
  IndexPath indexPath_;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int32_t NumberOfSections(TableView&) { return 1; }
  virtual int32_t NumberOfRows(TableView&, int32_t section) = 0;
  virtual std::shared_ptr<TableViewCell> CellForRow(TableView&, IndexPath path) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual double HeightForRow(TableView&, IndexPath) { return -1; }
  virtual double HeightForHeader(TableView&, int32_t) { return 0; }
  virtual std::shared_ptr<View> ViewForHeader(TableView&, int32_t) { return nullptr; }
  virtual void DidSelectRow(TableView&, IndexPath) {}
};

class TableView : public View {
 public:
  TableView();
  explicit TableView(Rect frame);
  ~TableView() override;
  const char* ClassName() const override { return "TableView"; }

  void SetDataSource(TableViewDataSource* source) { dataSource_ = source; }
  void SetDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
  double RowHeight() const { return rowHeight_; }
  void SetRowHeight(double height) { rowHeight_ = height; }
  void SetTableHeaderView(std::shared_ptr<View> view);
  void SetTableFooterView(std::shared_ptr<View> view);
  View* TableHeaderView() const { return header_.get(); }

  void ReloadData();
  int32_t NumberOfSections() const { return static_cast<int32_t>(sections_.size()); }
  int32_t NumberOfRows(int32_t section) const;
  std::shared_ptr<TableViewCell> DequeueReusableCell(const std::string& identifier);

  // The cell shown for the row, or nullptr when it is out of view.
  TableViewCell* CellForRow(IndexPath path) const;
  std::vector<TableViewCell*> VisibleCells() const;
  std::optional<IndexPath> IndexPathForCell(const TableViewCell* cell) const;
  // In the table's content coordinates; empty for a row that is not there.
  Rect RectForRow(IndexPath path) const;

  Point ContentOffset() const { return Bounds().origin; }
  // Kept within the content.
  void SetContentOffset(Point offset);
  Size ContentSize() const { return {Bounds().Width(), contentHeight_}; }
  void ScrollToRow(IndexPath path);
  // As a tap on the row: tells the delegate.
  void SelectRow(IndexPath path);

  void LayoutSubviews() override;

 private:
  struct Section {
    double headerTop = 0;
    double headerHeight = 0;
    std::size_t firstRow = 0;  // index into rowTops_
    int32_t rows = 0;
    std::shared_ptr<View> headerView;
  };
  std::optional<std::size_t> Flat(IndexPath path) const;
  IndexPath PathOf(std::size_t flat) const;
  void Recycle(std::size_t flat);
  void Tile();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = 44;
  std::shared_ptr<View> header_;
  std::shared_ptr<View> footer_;
  std::vector<Section> sections_;
  std::vector<double> rowTops_;  // all rows of all sections, in content coordinates
  std::vector<double> rowHeights_;
  double contentHeight_ = 0;
  std::map<std::size_t, std::shared_ptr<TableViewCell>> visible_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
};

}  // namespace platform::phone
