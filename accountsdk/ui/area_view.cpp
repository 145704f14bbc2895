#include "accountsdk/ui/area_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"
#include "platform/phone/font.h"
#include "platform/phone/screen.h"
#include "platform/phone/text_field.h"

namespace accountsdk {

using namespace platform::phone;

AreaCell::AreaCell() : TableViewCell(kReuseIdentifier) {
  auto make = [this](Rect frame) {
    auto label = std::make_shared<Label>();
    label->SetFrame(frame);
    label->SetTextAlignment(TextAlignment::Left);
    label->SetTextColor(Color::FromRgb255(0, 0, 0));
    label->SetFont(Font::System(15));
    ContentView()->AddSubview(label);
    return label;
  };
  areaLabel_ = make({20, 0, 50, 40});
  areaLabel_->SetIdentifier("AreaCell.area");
  nameLabel_ = make({100, 0, 200, 40});
  nameLabel_->SetIdentifier("AreaCell.name");
  nameLabel_->SetNumberOfLines(0);
  nameLabel_->SetLineBreakMode(LineBreak::WordWrap);
}

std::shared_ptr<AreaCell> AreaCell::CellWithTableView(TableView& table) {
  if (auto reused =
          std::dynamic_pointer_cast<AreaCell>(table.DequeueReusableCell(kReuseIdentifier))) {
    return reused;
  }
  return std::make_shared<AreaCell>();
}

void AreaCell::SetData(const AreaEntry& entry) {
  areaLabel_->SetText("+" + entry.area);
  nameLabel_->SetText(entry.name);
}

std::shared_ptr<AreaView> AreaView::Make(Rect frame, std::string placeholder, int32_t lineNumber,
                                         float lineHeight) {
  return std::make_shared<AreaView>(frame, std::move(placeholder), lineNumber, lineHeight);
}

AreaView::AreaView(Rect frame, std::string placeholder, int32_t lineNumber, float lineHeight)
    : View(frame),
      placeholder_(std::move(placeholder)),
      lineNumber_(lineNumber),
      lineHeight_(lineHeight),
      areaArray_(AreaList::Entries()) {
  SetIdentifier("AreaView");
  areaText_ = QVTextField::Make();
  areaText_->SetIdentifier("AreaView.search");
  areaText_->SetPlaceholder(placeholder_);
  areaText_->SetTextColor(Color::FromRgb255(0, 0, 0));
  areaText_->SetFont(Font::System(16));
  areaText_->SetDelegate(this);
  areaText_->SetTag(kSearchTag);
  AddSubview(areaText_);
  line_ = std::make_shared<View>();
  line_->SetBackgroundColor(Color::FromRgb255(211, 211, 211));
  AddSubview(line_);
  table_ = std::make_shared<TableView>();
  table_->SetIdentifier("AreaView.table");
  table_->SetBackgroundColor(Color::White(1, 1));
  table_->SetDelegate(this);
  table_->SetDataSource(this);
  changed_ = NotificationCenter::Default().AddObserver(
      kTextFieldTextDidChange, areaText_.get(),
      [this](const Notification&) { TextFieldDidChangeValue(); });
}

AreaView::~AreaView() {
  areaText_->SetDelegate(nullptr);
  table_->SetDelegate(nullptr);
  table_->SetDataSource(nullptr);
}

void AreaView::LayoutSubviews() {
  const double w = Frame().Width();
  SetClipsToBounds(true);
  GetLayer().borderWidth = 1;
  GetLayer().borderColor = ImageExtension::GreyMode() ? Color::FromRgb255(128, 128, 128)
                                                      : Color::FromRgb255(154, 148, 202);
  GetLayer().cornerRadius = 20;
  SetBackgroundColor(Color::White(1, 1));
  areaText_->SetFrame({25, 5, w - 50, 40});
  line_->SetFrame({25, 45, w - 40, 0.4});
  table_->SetFrame({10, 50, w - 25, lineHeight_ * std::min(lineNumber_, kMaxLines)});
  if (table_->Superview() != this) AddSubview(table_);
  BringSubviewToFront(table_.get());
}

void AreaView::TextFieldDidChangeValue() {
  areaResultArray_.clear();
  const std::string text = areaText_->Text();
  base::GetLogger("AreaView")->debug("textField change: {}", text);
  if (!text.empty()) {
    for (const auto& entry : *areaArray_) {
      if (entry.area.find(text) != std::string::npos ||
          entry.name.find(text) != std::string::npos) {
        areaResultArray_.push_back(entry);
      }
    }
  }
  showResultList_ = !text.empty();
  table_->ReloadData();
}

int32_t AreaView::NumberOfRows(TableView&, int32_t) {
  return static_cast<int32_t>(std::min<std::size_t>(Shown().size(), INT32_MAX));
}

std::shared_ptr<TableViewCell> AreaView::CellForRow(TableView& table, IndexPath path) {
  auto cell = AreaCell::CellWithTableView(table);
  cell->SetBackgroundColor(Color::White(1, 1));
  const auto& shown = Shown();
  if (path.row >= 0 && static_cast<std::size_t>(path.row) < shown.size()) {
    cell->SetData(shown[static_cast<std::size_t>(path.row)]);
  }
  return cell;
}

double AreaView::HeightForRow(TableView&, IndexPath) { return lineHeight_; }

void AreaView::DidSelectRow(TableView&, IndexPath path) {
  const auto& shown = Shown();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= shown.size()) return;
  const AreaEntry entry = shown[static_cast<std::size_t>(path.row)];
  currentArea_ = "+" + entry.area;
  currentAreaName_ = entry.name;
  SetHidden(true);
  areaText_->EndEditing(true);
  if (View* host = Superview(); host && host->Superview()) {
    const auto b = Screen::Bounds();
    host->Superview()->SetCenter({b.width / 2, b.height / 2});
  }
  if (delegate_) delegate_->DidSelectAreaCallBack(currentArea_, currentAreaName_);
}

bool AreaView::ShouldBeginEditing(TextField& field) {
  View* host = Superview();
  for (View* v = host; v; v = v->Superview()) {
    if (auto* panel = dynamic_cast<QVBaseView*>(v)) {
      panel->BeginEditingTextField(field);
      break;
    }
  }
  if (host && host->Superview()) {
    View* panel = host->Superview();
    const auto b = Screen::Bounds();
    const bool landscape = b.width > b.height;
    const double shortSide = std::min(b.width, b.height);
    const double d = landscape && shortSide == 320 ? 60 : 100;
    Point c = panel->Center();
    c.y -= d;
    panel->SetCenter(c);
  }
  return true;
}

bool AreaView::ShouldReturn(TextField& field) {
  field.EndEditing(true);
  return true;
}

}  // namespace accountsdk
