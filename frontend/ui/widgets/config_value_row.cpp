/*
 * Keeps one configuration value, the kind it is read as and the input rows that show it in step
 * with one another. SetValue has to run first, because Show, AddElement, RemoveElement and
 * SetElementText all branch on the stored kind. An edit goes from a row's OnEndEdit to
 * SetElementText, which parses into a copy, and from there through Report to onChanged and back
 * into the inputs by Show. AddElement and RemoveElement fit the list to the number of rows, while
 * Show fits the number of rows to the list.
 */
#include "frontend/ui/widgets/config_value_row.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "frontend/core/wait_cache.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

using namespace platform::engine;

namespace {

using Kind = ConfigOverrideKind;

bool Is(uint8_t kind, Kind k) { return kind == static_cast<uint8_t>(k); }

// The result is a view into the caller's characters, so it must not outlive them. Spaces and tabs
// are cut, other white space stays and makes the parsers throw.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// from_chars takes no leading plus sign, so one is skipped by hand. It also stops quietly at the
// first character it can't use, hence the check that the end was reached: "12x" throws instead of
// giving 12. The range is that of T: "2147483648" throws for int32_t and is read for int64_t.
template <typename T>
T ParseWhole(std::string_view text) {
  const std::string_view t = Trimmed(text);
  T v{};
  const auto* first = t.data();
  if (!t.empty() && t.front() == '+') ++first;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    throw ConfigValueFormatError("\"" + std::string(text) + "\" is not a whole number in range");
  }
  return v;
}

// Reads with a point as the decimal sign whatever the locale, and takes exponents too: "1e3" gives
// 1000. The finite check is needed because from_chars accepts "inf" and "nan" as floats.
float ParseFloat(std::string_view text) {
  const std::string_view t = Trimmed(text);
  float v = 0.0f;
  const auto* first = t.data();
  if (!t.empty() && t.front() == '+') ++first;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) {
    throw ConfigValueFormatError("\"" + std::string(text) + "\" is not a number");
  }
  return v;
}

bool ParseBool(std::string_view text) {
  std::string t(Trimmed(text));
  // Lower case first, so that the "True" and "False" written by FormatElement can be read back.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  throw ConfigValueFormatError("\"" + std::string(text) + "\" is not true or false");
}

void LogKind(const char* what, uint8_t kind) {
  Debug::LogError(std::string("ConfigValueRow: ") + what + " for kind " + std::to_string(kind));
}

// A missing row or input is skipped. Every validation other than kIntegerValidation, the initial 0
// included, selects decimal input.
void SetValidation(const Ref<ConfigOverrideRow>& row, uint8_t validation) {
  if (!row || !row->input) return;
  row->input->contentType = validation == ConfigValueRow::kIntegerValidation
                                ? InputField::ContentType::IntegerNumber
                                : InputField::ContentType::DecimalNumber;
}

}  // namespace

void ConfigOverrideRow::Setup(Ref<ConfigValueRow> owner, int32_t rowIndex, uint8_t validation) {
  editor = std::move(owner);
  index = rowIndex;
  SetValidation(Ref<ConfigOverrideRow>(this), validation);
}

void ConfigOverrideRow::OnToggleChanged(bool on) {
  if (editor) editor->SetBool(on);
}

// The index given in Setup tells the editor which list element the text belongs to. A format error
// thrown by the editor passes through to the caller.
void ConfigOverrideRow::OnEndEdit(const std::string& text) {
  if (editor) editor->SetElementText(text, index);
}

// Stores the value and prepares the inputs without writing any text into them; that is left to
// Show.
void ConfigValueRow::SetValue(uint8_t entryKind, const ConfigOverrideEntry& entry) {
  value = entry;
  kind = entryKind;
  const auto hideToggle = [this] {
    if (boolToggle) boolToggle->gameObject()->SetActive(false);
  };
  // A flag keeps its toggle visible and needs no character validation, so it leaves before either
  // is touched.
  if (Is(kind, Kind::Bool)) return;
  if (Is(kind, Kind::Fix32) || Is(kind, Kind::Fix64)) {
    hideToggle();
    validation = kDecimalValidation;
    if (!rows.empty()) SetValidation(rows.front(), validation);
  } else if (Is(kind, Kind::Int) || Is(kind, Kind::Long)) {
    hideToggle();
    validation = kIntegerValidation;
    if (!rows.empty()) SetValidation(rows.front(), validation);
  } else if (Is(kind, Kind::Fix32Array)) {
    hideToggle();
    // For lists the validation is just remembered here; AddElement passes it to the Setup of the
    // rows it makes later.
    validation = kDecimalValidation;
  } else if (Is(kind, Kind::IntList)) {
    hideToggle();
    validation = kIntegerValidation;
  } else {
    LogKind("no inputs", kind);
  }
}

// Goes by the entry's own kind, not by that of a row. The index matters for lists alone, and one
// past the end gives an empty text.
std::string ConfigValueRow::FormatElement(const ConfigOverrideEntry& entry, std::size_t index) {
  switch (static_cast<Kind>(entry.kind)) {
    case Kind::Fix32:
      return entry.fix32Value.ToString();
    case Kind::Fix64:
      return entry.fix64Value.ToString();
    case Kind::Bool:
      return entry.boolValue ? "True" : "False";
    case Kind::Int:
      return std::to_string(entry.intValue);
    case Kind::Long:
      return std::to_string(entry.longValue);
    case Kind::Fix32Array:
      return index < entry.fix32Array.size() ? entry.fix32Array[index].ToString() : std::string();
    case Kind::IntList:
      return index < entry.intList.size() ? std::to_string(entry.intList[index]) : std::string();
  }
  return {};
}

void ConfigValueRow::Show(const ConfigOverrideEntry& entry) {
  if (Is(kind, Kind::Fix32) || Is(kind, Kind::Fix64) || Is(kind, Kind::Int) ||
      Is(kind, Kind::Long)) {
    if (!rows.empty() && rows.front() && rows.front()->input) {
      // The copy takes on this row's kind, since FormatElement picks the field by the entry's kind
      // and the two may differ.
      ConfigOverrideEntry shown = entry;
      shown.kind = kind;
      rows.front()->input->SetTextWithoutNotify(FormatElement(shown, 0));
    }
  } else if (Is(kind, Kind::Bool)) {
    if (boolToggle) boolToggle->SetIsOn(entry.boolValue);
  } else if (Is(kind, Kind::Fix32Array) || Is(kind, Kind::IntList)) {
    // With the value replaced before the loops, AddElement finds a list already long enough and
    // RemoveElement one already short enough. Neither then changes it, so neither calls Report,
    // which would come back into Show.
    const std::size_t count =
        Is(kind, Kind::Fix32Array) ? entry.fix32Array.size() : entry.intList.size();
    // The value itself is shown below: adding and removing rows here reports nothing.
    value = entry;
    while (count > rows.size()) AddElement();
    while (count < rows.size()) RemoveElement();
    ConfigOverrideEntry shown = entry;
    shown.kind = kind;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] && rows[i]->input) rows[i]->input->SetTextWithoutNotify(FormatElement(shown, i));
    }
  } else {
    LogKind("nothing to show", kind);
  }
}

// Listeners hear of the value before it is shown again. Showing it also tidies what was typed: "
// +7 " in an integer row becomes "7".
void ConfigValueRow::Report() {
  if (onChanged) onChanged(value);
  Show(value);
}

void ConfigValueRow::AddElement() {
  Ref<ConfigOverrideRow> row = rowFactory ? rowFactory(rowParent) : Ref<ConfigOverrideRow>();
  if (row) {
    rows.push_back(row);
    // The index is the place just filled: the third row gets 2. RemoveElement takes rows from the
    // end, so the indices of the remaining rows stay right.
    row->Setup(Ref<ConfigValueRow>(this), static_cast<int32_t>(rows.size()) - 1, validation);
  }
  bool appended = false;
  if (Is(kind, Kind::Fix32Array)) {
    // Zeros are added until the list is as long as the rows: with two elements and a third row,
    // one zero is appended and reported once, after the loop.
    while (value.fix32Array.size() < rows.size()) {
      value.fix32Array.push_back(simulation::FixedQ16::Zero);
      appended = true;
    }
  } else if (Is(kind, Kind::IntList)) {
    while (value.intList.size() < rows.size()) {
      value.intList.push_back(0);
      appended = true;
    }
  } else {
    LogKind("no elements to add", kind);
  }
  if (appended) Report();
  if (gameObject()->activeInHierarchy()) StartCoroutine(Relayout());
}

void ConfigValueRow::RemoveElement() {
  if (!rows.empty()) {
    // The object is destroyed before pop_back drops the reference through which it is reached.
    if (rows.back()) Object::Destroy(rows.back()->gameObject());
    rows.pop_back();
  }
  bool removed = false;
  if (Is(kind, Kind::Fix32Array)) {
    while (value.fix32Array.size() > rows.size()) {
      value.fix32Array.pop_back();
      removed = true;
    }
  } else if (Is(kind, Kind::IntList)) {
    while (value.intList.size() > rows.size()) {
      value.intList.pop_back();
      removed = true;
    }
  } else {
    LogKind("no elements to remove", kind);
  }
  if (removed) Report();
  if (gameObject()->activeInHierarchy()) StartCoroutine(Relayout());
}

void ConfigValueRow::Remove() {
  if (onRemove) onRemove();
}

// Replaces the whole entry and takes its kind from the new one. The toggle is set without
// notification, so that following the value does not report it a second time.
void ConfigValueRow::SetBool(bool on) {
  value = ConfigOverrideEntry::FromBool(on);
  kind = value.kind;
  if (onChanged) onChanged(value);
  if (boolToggle && boolToggle->isOn() != on) boolToggle->SetIsOnWithoutNotify(on);
}

void ConfigValueRow::SetElementText(const std::string& text, int32_t index) {
  // Parsing works on a copy, so a text that throws leaves value as it was and reports nothing.
  ConfigOverrideEntry next = value;
  next.kind = kind;
  switch (static_cast<Kind>(kind)) {
    case Kind::Fix32:
      next.fix32Value = simulation::FixedQ16::FromFloat(ParseFloat(text));
      break;
    case Kind::Fix64:
      next.fix64Value = simulation::FixedQ32::FromFloat(ParseFloat(text));
      break;
    case Kind::Bool:
      next.boolValue = ParseBool(text);
      break;
    case Kind::Int:
      next.intValue = ParseWhole<int32_t>(text);
      break;
    case Kind::Long:
      next.longValue = ParseWhole<int64_t>(text);
      break;
    case Kind::Fix32Array:
      // The index is checked against the list, not the rows, and negative values are caught before
      // the cast to an unsigned type.
      if (index < 0 || static_cast<std::size_t>(index) >= next.fix32Array.size()) {
        throw std::out_of_range("ConfigValueRow: no element " + std::to_string(index));
      }
      next.fix32Array[static_cast<std::size_t>(index)] =
          simulation::FixedQ16::FromFloat(ParseFloat(text));
      break;
    case Kind::IntList:
      if (index < 0 || static_cast<std::size_t>(index) >= next.intList.size()) {
        throw std::out_of_range("ConfigValueRow: no element " + std::to_string(index));
      }
      next.intList[static_cast<std::size_t>(index)] = ParseWhole<int32_t>(text);
      break;
    default:
      LogKind("no text to read", kind);
      return;
  }
  value = std::move(next);
  Report();
}

void ConfigValueRow::SetLabel(const std::string& text) {
  if (label) label->SetText(text);
}

// Waits first, then switches the topmost object off and on, so that code run on enabling, such as
// a layout group's OnEnable, runs again with the new set of rows.
IEnumerator ConfigValueRow::Relayout() {
  co_await WaitCache::FrameWaitA();
  const Ref<Transform> top = transform()->root();
  // A root that is already inactive is left alone; otherwise this would switch it on.
  if (top && top->gameObject()->activeSelf()) {
    top->gameObject()->SetActive(false);
    top->gameObject()->SetActive(true);
  }
}

// Dropping the callbacks also releases whatever they captured, and a later Remove or edit calls
// nobody.
void ConfigValueRow::OnDestroy() {
  onRemove = nullptr;
  onChanged = nullptr;
}

}  // namespace frontend
