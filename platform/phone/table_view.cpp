#include "platform/phone/table_view.h"

#include <algorithm>

#include "platform/phone/ui_thread.h"

namespace platform::phone {

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}),
      reuseIdentifier_(std::move(reuseIdentifier)),
      content_(std::make_shared<View>(Rect{0, 0, 320, 44})) {
  content_->SetAutoresizingMask(kFlexibleWidth | kFlexibleHeight);
  AddSubview(content_);
}

Label* TableViewCell::TextLabel() {
  if (!text_) {
    text_ = std::make_shared<Label>();
    content_->AddSubview(text_);
    LayoutSubviews();
  }
  return text_.get();
}

Label* TableViewCell::DetailTextLabel() {
  if (!detail_) {
    detail_ = std::make_shared<Label>();
    detail_->SetTextAlignment(TextAlignment::Right);
    content_->AddSubview(detail_);
    LayoutSubviews();
  }
  return detail_.get();
}

ImageView* TableViewCell::GetImageView() {
  if (!image_) {
    image_ = std::make_shared<ImageView>();
    content_->AddSubview(image_);
    LayoutSubviews();
  }
  return image_.get();
}

void TableViewCell::LayoutSubviews() {
  Rect b = content_->Bounds();
  double x = 15;
  if (image_ && image_->GetImage()) {
    Size s = image_->GetImage()->PointSize();
    image_->SetFrame({x, (b.Height() - s.height) / 2, s.width, s.height});
    x += s.width + 15;
  }
  if (text_) text_->SetFrame({x, 0, std::max(0.0, b.Width() - x - 15), b.Height()});
  if (detail_) detail_->SetFrame({x, 0, std::max(0.0, b.Width() - x - 15), b.Height()});
}

bool TableViewCell::HandleTap() {
  if (View::HandleTap()) return true;
  if (table_ == nullptr) return false;
  table_->SelectRow(indexPath_);
  return true;
}

TableView::TableView() { SetClipsToBounds(true); }

TableView::TableView(Rect frame) : View(frame) { SetClipsToBounds(true); }

TableView::~TableView() {
  for (auto& [flat, cell] : visible_) cell->table_ = nullptr;
}

void TableView::SetTableHeaderView(std::shared_ptr<View> view) {
  if (header_) header_->RemoveFromSuperview();
  header_ = std::move(view);
  if (header_) AddSubview(header_);
  ReloadData();
}

void TableView::SetTableFooterView(std::shared_ptr<View> view) {
  if (footer_) footer_->RemoveFromSuperview();
  footer_ = std::move(view);
  if (footer_) AddSubview(footer_);
  ReloadData();
}

int32_t TableView::NumberOfRows(int32_t section) const {
  if (section < 0 || static_cast<std::size_t>(section) >= sections_.size()) return 0;
  return sections_[static_cast<std::size_t>(section)].rows;
}

std::shared_ptr<TableViewCell> TableView::DequeueReusableCell(const std::string& identifier) {
  auto it = pool_.find(identifier);
  if (it == pool_.end() || it->second.empty()) return nullptr;
  auto cell = std::move(it->second.back());
  it->second.pop_back();
  return cell;
}

std::optional<std::size_t> TableView::Flat(IndexPath path) const {
  if (path.section < 0 || static_cast<std::size_t>(path.section) >= sections_.size()) {
    return std::nullopt;
  }
  const Section& s = sections_[static_cast<std::size_t>(path.section)];
  if (path.row < 0 || path.row >= s.rows) return std::nullopt;
  return s.firstRow + static_cast<std::size_t>(path.row);
}

IndexPath TableView::PathOf(std::size_t flat) const {
  auto it = std::upper_bound(sections_.begin(), sections_.end(), flat,
                             [](std::size_t f, const Section& s) { return f < s.firstRow; });
  // Sections without rows share their firstRow with the next: take the last one that has it.
  auto s = static_cast<std::size_t>(it - sections_.begin()) - 1;
  while (sections_[s].rows == 0) --s;
  return {static_cast<int32_t>(s), static_cast<int32_t>(flat - sections_[s].firstRow)};
}

void TableView::Recycle(std::size_t flat) {
  auto it = visible_.find(flat);
  if (it == visible_.end()) return;
  std::shared_ptr<TableViewCell> cell = std::move(it->second);
  visible_.erase(it);
  cell->RemoveFromSuperview();
  cell->table_ = nullptr;
  cell->PrepareForReuse();
  pool_[cell->ReuseIdentifier()].push_back(std::move(cell));
}

void TableView::ReloadData() {
  RequireMainThread("TableView::ReloadData");
  while (!visible_.empty()) Recycle(visible_.begin()->first);
  for (auto& s : sections_) {
    if (s.headerView) s.headerView->RemoveFromSuperview();
  }
  sections_.clear();
  rowTops_.clear();
  rowHeights_.clear();
  double y = 0;
  if (header_) {
    Rect f = header_->Frame();
    header_->SetFrame({0, 0, Bounds().Width(), f.Height()});
    y = f.Height();
  }
  if (dataSource_ != nullptr) {
    int32_t count = std::max(0, dataSource_->NumberOfSections(*this));
    sections_.resize(static_cast<std::size_t>(count));
    for (int32_t si = 0; si < count; ++si) {
      Section& s = sections_[static_cast<std::size_t>(si)];
      s.headerTop = y;
      s.headerHeight =
          delegate_ != nullptr ? std::max(0.0, delegate_->HeightForHeader(*this, si)) : 0;
      if (s.headerHeight > 0 && delegate_ != nullptr) {
        s.headerView = delegate_->ViewForHeader(*this, si);
        if (s.headerView) {
          s.headerView->SetFrame({0, y, Bounds().Width(), s.headerHeight});
          AddSubview(s.headerView);
        }
      }
      y += s.headerHeight;
      s.firstRow = rowTops_.size();
      s.rows = std::max(0, dataSource_->NumberOfRows(*this, si));
      for (int32_t r = 0; r < s.rows; ++r) {
        double h = delegate_ != nullptr ? delegate_->HeightForRow(*this, {si, r}) : -1;
        if (h < 0) h = rowHeight_;
        rowTops_.push_back(y);
        rowHeights_.push_back(h);
        y += h;
      }
    }
  }
  if (footer_) {
    Rect f = footer_->Frame();
    footer_->SetFrame({0, y, Bounds().Width(), f.Height()});
    y += f.Height();
  }
  contentHeight_ = y;
  SetContentOffset(ContentOffset());
}

void TableView::Tile() {
  const Rect b = Bounds();
  const double top = b.MinY();
  const double bottom = b.MaxY();
  // First row whose bottom is below the top of the view.
  std::size_t first = static_cast<std::size_t>(
      std::upper_bound(rowTops_.begin(), rowTops_.end(), top) - rowTops_.begin());
  if (first > 0) --first;
  while (first < rowTops_.size() && rowTops_[first] + rowHeights_[first] <= top) ++first;
  std::size_t last = first;
  while (last < rowTops_.size() && rowTops_[last] < bottom) ++last;
  // [first, last) is in view.
  std::vector<std::size_t> gone;
  for (auto& [flat, cell] : visible_) {
    if (flat < first || flat >= last) gone.push_back(flat);
  }
  for (std::size_t flat : gone) Recycle(flat);
  if (dataSource_ == nullptr) return;
  for (std::size_t flat = first; flat < last; ++flat) {
    if (visible_.count(flat) != 0) continue;
    IndexPath path = PathOf(flat);
    std::shared_ptr<TableViewCell> cell = dataSource_->CellForRow(*this, path);
    if (!cell) continue;
    cell->table_ = this;
    cell->indexPath_ = path;
    cell->SetFrame({0, rowTops_[flat], b.Width(), rowHeights_[flat]});
    AddSubview(cell);
    visible_.emplace(flat, std::move(cell));
  }
}

TableViewCell* TableView::CellForRow(IndexPath path) const {
  auto flat = Flat(path);
  if (!flat) return nullptr;
  auto it = visible_.find(*flat);
  return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::VisibleCells() const {
  std::vector<TableViewCell*> out;
  for (auto& [flat, cell] : visible_) out.push_back(cell.get());
  return out;
}

std::optional<IndexPath> TableView::IndexPathForCell(const TableViewCell* cell) const {
  for (auto& [flat, c] : visible_) {
    if (c.get() == cell) return PathOf(flat);
  }
  return std::nullopt;
}

Rect TableView::RectForRow(IndexPath path) const {
  auto flat = Flat(path);
  if (!flat) return {};
  return {0, rowTops_[*flat], Bounds().Width(), rowHeights_[*flat]};
}

void TableView::SetContentOffset(Point offset) {
  double maxY = std::max(0.0, contentHeight_ - Bounds().Height());
  offset.x = 0;
  offset.y = std::clamp(offset.y, 0.0, maxY);
  SetBoundsOrigin(offset);
  Tile();
}

void TableView::ScrollToRow(IndexPath path) {
  Rect r = RectForRow(path);
  if (r.IsEmpty()) return;
  Rect b = Bounds();
  if (r.MinY() >= b.MinY() && r.MaxY() <= b.MaxY()) return;
  SetContentOffset({0, r.MinY()});
}

void TableView::SelectRow(IndexPath path) {
  RequireMainThread("TableView::SelectRow");
  if (!Flat(path)) return;
  if (delegate_ != nullptr) delegate_->DidSelectRow(*this, path);
}

void TableView::LayoutSubviews() {
  for (auto& [flat, cell] : visible_) {
    cell->SetFrame({0, rowTops_[flat], Bounds().Width(), rowHeights_[flat]});
  }
  SetContentOffset(ContentOffset());
}

}  // namespace platform::phone
