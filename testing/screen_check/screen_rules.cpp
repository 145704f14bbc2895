#include "testing/screen_check/screen_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "base/line_breaks.h"
#include "base/utf16.h"

namespace testing_support {
namespace {

using base::ScreenColor;
using base::ScreenElement;
using base::ScreenRecord;
using base::ScreenRect;

std::string Pixels(float value) { return std::to_string(static_cast<int>(std::lround(value))); }

std::string Hex(const ScreenColor& c) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", c.r, c.g, c.b);
  return out;
}

// The text in quotes, its lines joined, cut after about 40 bytes at a character's start (UTF-8).
std::string Quoted(std::string_view text) {
  std::size_t end = std::min<std::size_t>(text.size(), 40);
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  std::string out = "\"";
  for (const char c : text.substr(0, end)) out += c == '\n' ? ' ' : c;
  if (end < text.size()) out += "...";
  return out + "\"";
}

// How far `inner` runs past `outer` on its worst side, and which side.
std::pair<float, const char*> Overrun(const ScreenRect& outer, const ScreenRect& inner) {
  const std::array<std::pair<float, const char*>, 4> sides = {{
      {outer.x - inner.x, "left"},
      {inner.Right() - outer.Right(), "right"},
      {outer.y - inner.y, "top"},
      {inner.Bottom() - outer.Bottom(), "bottom"},
  }};
  return *std::max_element(sides.begin(), sides.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::u32string Decoded(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) out.push_back(base::DecodeUtf8(text, at));
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == 0x3000; }

// The text without spaces: how its lines and its characters are matched.
std::u32string Unspaced(std::u32string_view text) {
  std::u32string out;
  for (const char32_t c : text) {
    if (!IsSpace(c)) out.push_back(c);
  }
  return out;
}

// For each of a text's laid-out lines, whether a wrap started it (not the text's start nor a line
// break of its own). Nothing when the lines are not its characters laid out (a text cut short
// shows its lines, ellipsis and all, as its value).
std::optional<std::vector<bool>> WrapStarts(const base::ScreenText& text) {
  if (text.lines.empty()) return std::nullopt;
  std::vector<std::u32string> paragraphs;
  const std::u32string value = Decoded(text.value);
  for (std::size_t at = 0;;) {
    const std::size_t end = value.find(U'\n', at);
    paragraphs.push_back(Unspaced(std::u32string_view(value).substr(at, end - at)));
    if (end == std::u32string::npos) break;
    at = end + 1;
  }
  std::vector<bool> starts;
  std::size_t paragraph = 0;
  std::u32string sofar;  // of the paragraph, on the lines up to this one
  for (const std::string& line : text.lines) {
    if (paragraph >= paragraphs.size()) return std::nullopt;
    starts.push_back(!sofar.empty());
    sofar += Unspaced(Decoded(line));
    if (sofar == paragraphs[paragraph]) {
      ++paragraph;
      sofar.clear();
    } else if (!paragraphs[paragraph].starts_with(sofar) || sofar.empty()) {
      return std::nullopt;
    }
  }
  if (paragraph != paragraphs.size()) return std::nullopt;
  return starts;
}

// Lines [from, to) of a text, each quoted, with "..." for those left out before and after.
std::string QuotedLines(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string out = "[";
  if (from > 0) out += "..., ";
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ", ";
    std::string_view line = lines[i];
    std::size_t end = std::min<std::size_t>(line.size(), 40);
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    out += "\"" + std::string(line.substr(0, end)) + (end < line.size() ? "...\"" : "\"");
  }
  if (to < lines.size()) out += ", ...";
  return out + "]";
}

bool HasLetters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (static_cast<unsigned char>(c) >= 0x80);
  });
}

bool LooksLikeKey(std::string_view text) {
  if (text.empty() || text.find('.') == std::string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  });
}

float Area(const ScreenRect& r) { return r.Empty() ? 0.0f : r.width * r.height; }

// The engine's images, and the phone layer's (its panels' icons).
bool IsImage(const ScreenElement& e) {
  return e.kind == "Image" || e.kind == "RawImage" || e.kind == "SpriteRenderer" ||
         e.kind == "ImageView";
}

// An element a player sees on the screen's overlay (not drawn into the world).
bool Shown(const ScreenElement& e) { return !e.world && !e.visible.Empty(); }

// Where a text's glyphs are on the screen: a scrolling page only where its viewport shows it
// (the rest of the page is scrolled away, as a table's rows past its edge are).
ScreenRect Glyphs(const ScreenElement& e) {
  return e.text->scrolls ? e.text->extent.Intersection(e.visible).Intersection(e.rect)
                         : e.text->extent;
}

class Checker {
 public:
  Checker(const ScreenRecord& record, const ScreenPixels* pixels,
          const ScreenRules::Context& context)
      : record_(record), pixels_(pixels), context_(context) {
    window_ =
        ScreenRect{0.0f, 0.0f, static_cast<float>(record.width), static_cast<float>(record.height)};
  }

  std::vector<ScreenFinding> Run() {
    Texts();
    Lines();
    Controls();
    TextsOverTexts();
    Containment();
    RawKeys();
    Contrast();
    SeeThrough();
    // One finding per element path and rule: a list's cloned rows share a path.
    std::vector<ScreenFinding> kept;
    std::map<std::pair<std::string, std::string>, std::pair<std::size_t, int>> seen;
    for (ScreenFinding& f : findings_) {
      auto [it, added] = seen.try_emplace({f.element, f.rule}, kept.size(), 0);
      if (added) {
        kept.push_back(std::move(f));
      } else {
        it->second.second += 1;
      }
    }
    for (const auto& [key, at] : seen) {
      if (at.second > 0) {
        kept[at.first].detail += " (and " + std::to_string(at.second) + " more like it)";
      }
    }
    return kept;
  }

 private:
  void Add(const std::string& element, const char* rule, std::string detail) {
    findings_.push_back({context_.screen, context_.language, element, rule, std::move(detail)});
  }

  void Texts() {
    const float toReference =
        record_.height > 0 ? ScreenRules::kReferenceHeight / static_cast<float>(record_.height)
                           : 1.0f;
    for (const ScreenElement& e : record_.elements) {
      if (!Shown(e) || !e.text || !HasLetters(e.text->value)) continue;
      const bool fits =
          e.text->scrolls ? e.rect.Encloses(Glyphs(e), ScreenRules::kSlack) : e.text->fits;
      if (!fits) {
        const auto [by, side] = Overrun(e.rect, Glyphs(e));
        Add(e.path, "text-fit",
            Quoted(e.text->value) + " runs past its box at the " + side + " by " +
                Pixels(std::max(by, 0.0f)) + " px (font " + Pixels(e.text->fontPixels) + " px)");
      }
      const float reference = e.text->fontPixels * toReference;
      if (reference + 0.05f < ScreenRules::kMinReferencePixels) {
        char size[32];
        std::snprintf(size, sizeof size, "%.1f", static_cast<double>(reference));
        Add(e.path, "text-size",
            Quoted(e.text->value) + " is " + size + " px at the reference height, below " +
                Pixels(ScreenRules::kMinReferencePixels));
      }
    }
  }

  // Where a wrapped text breaks: its last line is more than one character, and no line a wrap
  // started begins with a character that never starts a line.
  void Lines() {
    for (const ScreenElement& e : record_.elements) {
      if (!Shown(e) || !e.text || !HasLetters(e.text->value)) continue;
      const std::optional<std::vector<bool>> wrapped = WrapStarts(*e.text);
      if (!wrapped) continue;
      const std::vector<std::string>& lines = e.text->lines;
      std::size_t first = 0;  // the line that starts the paragraph
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!(*wrapped)[i]) first = i;
        const std::u32string line = Unspaced(Decoded(lines[i]));
        if ((*wrapped)[i] && !line.empty() && !base::MayStartLine(line.front())) {
          Add(e.path, "line-start",
              "line " + std::to_string(i + 1) + " of " + QuotedLines(lines, i - 1, i + 1) +
                  " starts with a character that never starts a line");
        }
        const bool last = i + 1 == lines.size() || !(*wrapped)[i + 1];
        if (last && i > first && base::IsLoneLine(line)) {
          Add(e.path, "lone-char",
              QuotedLines(lines, i >= first + 3 ? i - 3 : first, i + 1) +
                  " wraps its last character onto a line of its own");
        }
      }
    }
  }

  struct Control {
    std::string path;
    std::string kind;
    std::string label;  // its first text
    ScreenRect own;     // what its own object drew
    ScreenRect all;     // what all its elements drew
    bool reachable = false;
    bool interactable = false;
    bool hasImage = false;  // an image of its own besides its background
    bool spoken = false;    // a label a screen reader says
  };

  void Controls() {
    std::map<int32_t, Control> controls;
    std::vector<int32_t> order;
    for (const ScreenElement& e : record_.elements) {
      if (!Shown(e) || !e.control) continue;
      auto [it, added] = controls.try_emplace(e.control->id);
      Control& c = it->second;
      if (added) {
        order.push_back(e.control->id);
        c.path = e.control->path;
        c.kind = e.control->kind;
      }
      c.interactable = c.interactable || e.control->interactable;
      c.reachable = c.reachable || e.reachable;
      c.spoken = c.spoken || !e.control->spoken.empty();
      c.all = c.all.Union(e.visible);
      if (e.path == c.path) c.own = c.own.Union(e.visible);
      const bool blank = !e.text || e.text->value.find_first_not_of(" \n\t") == std::string::npos;
      if (!blank && c.label.empty()) c.label = e.text->value;
      if (e.path != c.path && IsImage(e)) c.hasImage = true;
    }
    const float windowArea = Area(window_);
    std::vector<const Control*> live;
    for (const int32_t id : order) {
      Control& c = controls[id];
      if (c.own.Empty()) c.own = c.all;
      // A toggle's label is the text beside it; a button shows its own.
      if (c.kind == "button" && c.label.empty() && !c.hasImage && !c.spoken) {
        Add(c.path, "no-label",
            "a " + c.kind + " with neither a text, an image nor a spoken label");
      }
      // A blocker over the whole window takes every press by design: not a control beside others.
      if (c.interactable && c.reachable && Area(c.own) < 0.9f * windowArea) live.push_back(&c);
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
      for (std::size_t j = i + 1; j < live.size(); ++j) {
        const Control& a = *live[i];
        const Control& b = *live[j];
        if (b.path.starts_with(a.path + "/") || a.path.starts_with(b.path + "/")) continue;
        const ScreenRect common = a.own.Intersection(b.own);
        const float by = common.Empty() ? 0.0f : std::min(common.width, common.height);
        if (by <= ScreenRules::kSlack) continue;
        Add(b.path, "overlap",
            Quoted(b.label) + " overlaps " + a.path + " (" + Quoted(a.label) + ") by " +
                Pixels(by) + " px");
      }
    }
  }

  // Two texts drawn over each other, unless an opaque image drawn between them hides the lower.
  void TextsOverTexts() {
    const auto& elements = record_.elements;
    std::vector<std::size_t> texts;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const ScreenElement& e = elements[i];
      if (Shown(e) && e.text && HasLetters(e.text->value) && e.color.a >= 40) texts.push_back(i);
    }
    const auto glyphs = [&](std::size_t i) {
      return elements[i].text->extent.Intersection(elements[i].visible);
    };
    for (std::size_t a = 0; a < texts.size(); ++a) {
      for (std::size_t b = a + 1; b < texts.size(); ++b) {
        const std::size_t lower = texts[a];
        const std::size_t upper = texts[b];
        const ScreenRect common = glyphs(lower).Intersection(glyphs(upper));
        const float by = common.Empty() ? 0.0f : std::min(common.width, common.height);
        if (by <= ScreenRules::kSlack) continue;
        bool hidden = false;
        for (std::size_t k = lower + 1; k < upper && !hidden; ++k) {
          const ScreenElement& cover = elements[k];
          hidden = Shown(cover) && IsImage(cover) && cover.color.a >= 250 &&
                   cover.visible.Encloses(common, 0.5f);
        }
        if (hidden) continue;
        Add(elements[upper].path, "text-overlap",
            Quoted(elements[upper].text->value) + " is drawn over " + elements[lower].path + " (" +
                Quoted(elements[lower].text->value) + ") by " + Pixels(by) + " px");
      }
    }
  }

  void Containment() {
    for (const ScreenElement& e : record_.elements) {
      if (!Shown(e) || !(e.text || e.control)) continue;
      if (e.text && !HasLetters(e.text->value)) continue;
      // A text is where its glyphs are (its box may be wider than what it shows); a control is
      // its rectangle.
      const ScreenRect at = e.text && !e.control ? Glyphs(e) : e.rect;
      if (at.Empty() && e.text && e.text->scrolls) continue;  // scrolled to a blank stretch
      const auto [outBy, outSide] = Overrun(window_, at);
      if (outBy > ScreenRules::kSlack) {
        Add(e.path, "outside-window",
            std::string("runs past the window's ") + outSide + " edge by " + Pixels(outBy) + " px");
        continue;
      }
      if (e.parent < 0 || static_cast<std::size_t>(e.parent) >= record_.elements.size()) continue;
      const ScreenElement& panel = record_.elements[static_cast<std::size_t>(e.parent)];
      // The panel is an image the element lies on; a smaller one is a decoration beside it.
      if (panel.world || !IsImage(panel) || Area(panel.rect) <= Area(at)) continue;
      const auto [by, side] = Overrun(panel.rect, at);
      if (by > ScreenRules::kSlack) {
        Add(e.path, "outside-panel",
            std::string("runs past its panel ") + panel.path + " at the " + side + " by " +
                Pixels(by) + " px");
      }
    }
  }

  void RawKeys() {
    for (const ScreenElement& e : record_.elements) {
      if (!Shown(e) || !e.text) continue;
      const std::string& value = e.text->value;
      const bool missing = value.size() > 1 && value[0] == '#' && LooksLikeKey(value.substr(1));
      const bool bare = context_.keys != nullptr && LooksLikeKey(value) &&
                        context_.keys->find(value) != context_.keys->end();
      if (missing || bare) {
        Add(e.path, "raw-key", "shows the key " + Quoted(value) + " instead of its text");
      }
    }
  }

  void Contrast() {
    if (pixels_ == nullptr || pixels_->width <= 0 || pixels_->height <= 0) return;
    const float sx = record_.width > 0
                         ? static_cast<float>(pixels_->width) / static_cast<float>(record_.width)
                         : 1.0f;
    const float sy = record_.height > 0
                         ? static_cast<float>(pixels_->height) / static_cast<float>(record_.height)
                         : 1.0f;
    const auto& elements = record_.elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const ScreenElement& e = elements[i];
      // A fading text is on its way in or out: judged once it shows.
      if (!Shown(e) || !e.text || !HasLetters(e.text->value) || e.color.a < 200) continue;
      // A text that a panel or a modal screen's shade, drawn later, lies over whole is not read
      // there: its pixels are the cover's.
      const auto covers = [&](const ScreenElement& cover) {
        if (!Shown(cover) || !IsImage(cover) || !cover.visible.Encloses(e.visible, 0.5f)) {
          return false;
        }
        const bool shade = Area(cover.visible) >= 0.9f * Area(window_);
        return cover.color.a >= (shade ? ScreenRules::kShadeAlpha : ScreenRules::kCoverAlpha);
      };
      if (std::any_of(elements.begin() + static_cast<std::ptrdiff_t>(i) + 1, elements.end(),
                      covers)) {
        continue;
      }
      const ScreenRect at{e.visible.x * sx, e.visible.y * sy, e.visible.width * sx,
                          e.visible.height * sy};
      const std::optional<ScreenColor> behind = ScreenRules::Background(*pixels_, at);
      if (!behind) continue;
      const double ratio = ScreenRules::Contrast(e.color, *behind);
      if (ratio + 1e-9 < ScreenRules::kMinContrast) {
        char detail[96];
        std::snprintf(detail, sizeof detail, "%.2f:1, below 4.5:1 (text %s on %s)", ratio,
                      Hex(e.color).c_str(), Hex(*behind).c_str());
        Add(e.path, "contrast", Quoted(e.text->value) + " " + detail);
      }
    }
  }

  void SeeThrough() {
    const float windowArea = Area(window_);
    std::vector<bool> holdsContent(record_.elements.size(), false);
    for (const ScreenElement& e : record_.elements) {
      if (!Shown(e) || !(e.text || e.control) || e.parent < 0) continue;
      if (static_cast<std::size_t>(e.parent) < holdsContent.size()) {
        holdsContent[static_cast<std::size_t>(e.parent)] = true;
      }
    }
    for (std::size_t i = 0; i < record_.elements.size(); ++i) {
      const ScreenElement& e = record_.elements[i];
      if (!Shown(e) || !IsImage(e) || !holdsContent[i]) continue;
      if (Area(e.visible) < 0.9f * windowArea || e.color.a >= 250) continue;
      Add(e.path, "see-through",
          "a panel over the whole window, with texts and controls on it, drawn at alpha " +
              std::to_string(e.color.a) + "/255 over the screen behind");
    }
  }

  const ScreenRecord& record_;
  const ScreenPixels* pixels_;
  const ScreenRules::Context& context_;
  ScreenRect window_;
  std::vector<ScreenFinding> findings_;
};

double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::string ScreenFinding::Line() const {
  return screen + " / " + language + " / " + element + ": " + rule + ": " + detail;
}

std::vector<ScreenFinding> ScreenRules::Check(const base::ScreenRecord& record,
                                              const ScreenPixels* pixels, const Context& context) {
  return Checker(record, pixels, context).Run();
}

double ScreenRules::Luminance(uint8_t r, uint8_t g, uint8_t b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double ScreenRules::Contrast(const base::ScreenColor& text, const base::ScreenColor& behind) {
  // A translucent text shows mixed with what is behind it.
  const double a = text.a / 255.0;
  const auto mix = [a](uint8_t over, uint8_t under) {
    return static_cast<uint8_t>(std::lround(over * a + under * (1.0 - a)));
  };
  const double l1 = Luminance(mix(text.r, behind.r), mix(text.g, behind.g), mix(text.b, behind.b));
  const double l2 = Luminance(behind.r, behind.g, behind.b);
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

std::optional<base::ScreenColor> ScreenRules::Background(const ScreenPixels& pixels,
                                                         const base::ScreenRect& rect) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() <
          static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4) {
    return std::nullopt;
  }
  const auto clampTo = [](float v, int32_t limit) {
    if (!(v > 0.0f)) return 0;
    return static_cast<int32_t>(std::min(static_cast<float>(limit), std::floor(v)));
  };
  const int32_t x0 = clampTo(rect.x, pixels.width);
  const int32_t y0 = clampTo(rect.y, pixels.height);
  const int32_t x1 = clampTo(std::ceil(rect.Right()), pixels.width);
  const int32_t y1 = clampTo(std::ceil(rect.Bottom()), pixels.height);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  // The pixels along the rectangle's edges: a text's glyphs seldom reach them, its background
  // does.
  std::map<uint32_t, std::pair<int, std::array<uint32_t, 3>>> counts;
  const auto count = [&](int32_t x, int32_t y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    const uint8_t r = pixels.rgba[at];
    const uint8_t g = pixels.rgba[at + 1];
    const uint8_t b = pixels.rgba[at + 2];
    const uint32_t bucket = (uint32_t{r} >> 4) << 8 | (uint32_t{g} >> 4) << 4 | (uint32_t{b} >> 4);
    auto& [n, sum] = counts[bucket];
    n += 1;
    sum[0] += r;
    sum[1] += g;
    sum[2] += b;
  };
  for (int32_t x = x0; x < x1; ++x) {
    count(x, y0);
    if (y1 - 1 > y0) count(x, y1 - 1);
  }
  for (int32_t y = y0 + 1; y < y1 - 1; ++y) {
    count(x0, y);
    if (x1 - 1 > x0) count(x1 - 1, y);
  }
  const auto most = std::max_element(
      counts.begin(), counts.end(),
      [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  const auto& [n, sum] = most->second;
  const auto mean = [n = n](uint32_t s) {
    return static_cast<uint8_t>(s / static_cast<uint32_t>(n));
  };
  return base::ScreenColor{mean(sum[0]), mean(sum[1]), mean(sum[2]), 255};
}

std::vector<std::string> ScreenRules::MissingKeys(std::string_view log) {
  constexpr std::string_view kMarker = "missing key ";
  std::vector<std::string> keys;
  for (std::size_t at = log.find(kMarker); at != std::string_view::npos;
       at = log.find(kMarker, at)) {
    at += kMarker.size();
    std::size_t end = at;
    while (end < log.size() && log[end] != '\n' && log[end] != '\r' && log[end] != ' ' &&
           log[end] != '"') {
      ++end;
    }
    std::string key(log.substr(at, end - at));
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

}  // namespace testing_support
