// Writes the menus' small generated pictures into the data folder: the ranking rows' medals,
// badges and button faces for ranks 1 to 3, the online challenges' pictures by image key, the
// leaderboard's result icons by result key, the hints' finger pointer, the start screen's logos
// by region, the card game's cards, the profile pictures of the item catalogue, the faces of the
// profile editor's item buttons, the seats of the online campaign set-up, the spending chart's
// ring and the campaign results' banknote.
// They are plain shapes, drawn here so that they can be remade at any size or colour:
//
//   build/rel/tools/generate_menu_images data
//
// writes data/UI/Ranking/*.png, data/UI/Challenges/*.png, data/UI/Leaderboard/*.png,
// data/UI/Hints/finger.png, data/UI/Boot/*.png, data/UI/Cards/*.png, data/UI/Profile/*.png,
// data/UI/Setup/*.png, data/UI/Charts/ring.png, data/UI/Results/note.png and data/Items/*.png
// (data/UI/README.md lists them and who loads them). The output depends on nothing but this file.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/render/png_codec.h"

namespace {

struct Rgba {
  float r, g, b, a;
};

// An RGBA canvas; shapes are drawn with a one-pixel soft edge.
class Canvas {
 public:
  explicit Canvas(int side) : Canvas(side, side) {}
  Canvas(int width, int height)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}) {}

  // Covers each pixel by how far its centre lies inside the shape (distance < 0 inside).
  template <typename Distance>
  void Fill(Rgba colour, Distance distance) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover > 0.0f) Blend(x, y, colour, cover);
      }
    }
  }

  bool Write(const std::filesystem::path& path) const {
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_) {
      for (const float c : {p.r, p.g, p.b, p.a}) {
        rgba.push_back(static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)));
      }
    }
    const std::vector<uint8_t> file = platform::engine::EncodePng(width_, height_, rgba);
    if (file.empty()) return false;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
  }

 private:
  // "Over" compositing with straight alpha.
  void Blend(int x, int y, Rgba colour, float cover) {
    Rgba& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
    const float a = colour.a * cover;
    const float out = a + p.a * (1.0f - a);
    if (out <= 0.0f) return;
    p.r = (colour.r * a + p.r * p.a * (1.0f - a)) / out;
    p.g = (colour.g * a + p.g * p.a * (1.0f - a)) / out;
    p.b = (colour.b * a + p.b * p.a * (1.0f - a)) / out;
    p.a = out;
  }

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

constexpr float kPi = 3.14159265f;

auto Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

auto Ring(float cx, float cy, float radius, float width) {
  return
      [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - width / 2; };
}

auto RoundedBox(float cx, float cy, float halfW, float halfH, float corner) {
  return [=](float x, float y) {
    const float qx = std::abs(x - cx) - (halfW - corner);
    const float qy = std::abs(y - cy) - (halfH - corner);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           corner;
  };
}

// A star of `points` points; the distance is approximate (good enough for a soft edge).
auto Star(float cx, float cy, float outer, float inner, int points) {
  return [=](float x, float y) {
    const float dx = x - cx;
    const float dy = y - cy;
    const float r = std::hypot(dx, dy);
    const float sector = 2 * kPi / static_cast<float>(points);
    float angle = std::atan2(dx, dy);  // points up
    angle = std::fmod(std::fmod(angle, sector) + sector, sector);
    const float t = std::abs(angle - sector / 2) / (sector / 2);  // 0 between points, 1 at one
    return r - (inner + (outer - inner) * t);
  };
}

// A stroke of `radius` around the segment from (ax, ay) to (bx, by).
auto Capsule(float ax, float ay, float bx, float by, float radius) {
  return [=](float x, float y) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - radius;
  };
}

// The inside of a convex or concave polygon (corners in order); the distance is exact.
auto Polygon(std::vector<std::array<float, 2>> corners) {
  return [corners = std::move(corners)](float x, float y) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const auto [ax, ay] = corners[j];
      const auto [bx, by] = corners[i];
      const float dx = bx - ax;
      const float dy = by - ay;
      const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
      if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy) inside = !inside;
    }
    return inside ? -best : best;
  };
}

constexpr std::array<Rgba, 3> kRankColours = {
    {{0.96f, 0.78f, 0.22f, 1.0f}, {0.78f, 0.80f, 0.84f, 1.0f}, {0.80f, 0.50f, 0.26f, 1.0f}}};
constexpr Rgba kDark{0.10f, 0.11f, 0.14f, 1.0f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

Rgba Shade(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

bool WriteRanking(const std::filesystem::path& data) {
  bool ok = true;
  for (int rank = 1; rank <= 3; ++rank) {
    const Rgba colour = kRankColours[static_cast<std::size_t>(rank - 1)];
    const std::string n = std::to_string(rank);
    // The medal: a disc with a darker ring, one to three pips for its rank.
    Canvas medal(64);
    medal.Fill(Shade(colour, 0.7f), Circle(32, 32, 29));
    medal.Fill(colour, Circle(32, 32, 24));
    medal.Fill(Shade(colour, 0.8f), Ring(32, 32, 17, 2));
    for (int pip = 0; pip < rank; ++pip) {
      const float x = 32.0f + (static_cast<float>(pip) - static_cast<float>(rank - 1) / 2) * 10.0f;
      medal.Fill(kWhite, Circle(x, 32, 3.5f));
    }
    ok &= medal.Write(data / "UI/Ranking" / ("medal_" + n + ".png"));
    // The badge: a star of the rank's colour.
    Canvas badge(64);
    badge.Fill(Shade(colour, 0.65f), Star(32, 32, 30, 15, 5));
    badge.Fill(colour, Star(32, 32, 25, 12, 5));
    ok &= badge.Write(data / "UI/Ranking" / ("badge_" + n + ".png"));
    // The row button's face: a tall rounded tab of the rank's colour with a lighter core.
    Canvas button(24, 64);
    button.Fill(Shade(colour, 0.75f), RoundedBox(12, 32, 11, 31, 6));
    button.Fill(colour, RoundedBox(12, 33, 8, 27, 4));
    ok &= button.Write(data / "UI/Ranking" / ("button_" + n + ".png"));
  }
  return ok;
}

bool WriteChallenges(const std::filesystem::path& data) {
  bool ok = true;
  // A one-day challenge: a sun over the field.
  Canvas single(128);
  single.Fill({0.18f, 0.42f, 0.70f, 1.0f}, RoundedBox(64, 64, 62, 62, 12));
  single.Fill({0.98f, 0.82f, 0.30f, 1.0f}, Star(64, 72, 36, 26, 12));
  single.Fill({1.0f, 0.90f, 0.45f, 1.0f}, Circle(64, 72, 22));
  single.Fill({0.24f, 0.55f, 0.28f, 1.0f}, RoundedBox(64, 16, 60, 14, 6));
  ok &= single.Write(data / "UI/Challenges/single.png");
  // A longer challenge: a calendar of seven days.
  Canvas multi(128);
  multi.Fill({0.70f, 0.22f, 0.24f, 1.0f}, RoundedBox(64, 64, 62, 62, 12));
  multi.Fill(kWhite, RoundedBox(64, 56, 50, 44, 6));
  multi.Fill(kDark, RoundedBox(64, 104, 50, 8, 4));
  for (int day = 0; day < 7; ++day) {
    const float x = 26.0f + static_cast<float>(day % 4) * 25.0f;
    const float y = 74.0f - static_cast<float>(day / 4) * 30.0f;
    multi.Fill({0.70f, 0.22f, 0.24f, 1.0f}, RoundedBox(x, y, 9, 9, 3));
  }
  ok &= multi.Write(data / "UI/Challenges/multi.png");
  return ok;
}

bool WriteLeaderboard(const std::filesystem::path& data) {
  bool ok = true;
  const char* names[] = {"gold", "silver", "bronze"};
  for (std::size_t i = 0; i < 3; ++i) {
    Canvas icon(48);
    icon.Fill(Shade(kRankColours[i], 0.7f), Circle(24, 24, 22));
    icon.Fill(kRankColours[i], Star(24, 24, 18, 9, 5));
    ok &= icon.Write(data / "UI/Leaderboard" / (std::string(names[i]) + ".png"));
  }
  // Any other result key: a plain grey disc.
  Canvas other(48);
  other.Fill({0.45f, 0.47f, 0.52f, 1.0f}, Circle(24, 24, 22));
  other.Fill({0.62f, 0.64f, 0.68f, 1.0f}, Circle(24, 24, 10));
  ok &= other.Write(data / "UI/Leaderboard/default.png");
  return ok;
}

bool WriteProfilePictures(const std::filesystem::path& data) {
  constexpr std::array<Rgba, 4> kColours = {{{0.30f, 0.55f, 0.85f, 1.0f},
                                             {0.85f, 0.40f, 0.35f, 1.0f},
                                             {0.40f, 0.70f, 0.40f, 1.0f},
                                             {0.70f, 0.50f, 0.85f, 1.0f}}};
  bool ok = true;
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    // A head and shoulders on the item's colour.
    Canvas picture(96);
    picture.Fill(kColours[i], RoundedBox(48, 48, 46, 46, 14));
    picture.Fill(Shade(kColours[i], 0.55f), Circle(48, 58, 18));
    picture.Fill(Shade(kColours[i], 0.55f), RoundedBox(48, 14, 30, 18, 14));
    ok &= picture.Write(data / "Items" / ("p" + std::to_string(i) + ".png"));
  }
  return ok;
}

// The face of a profile item button, behind the item's name: a dark tile; the selected one is
// framed in gold.
bool WriteProfileItemFaces(const std::filesystem::path& data) {
  constexpr Rgba kTile{0.20f, 0.22f, 0.27f, 1.0f};
  constexpr Rgba kGold{0.96f, 0.78f, 0.22f, 1.0f};
  Canvas normal(64);
  normal.Fill(Shade(kTile, 1.4f), RoundedBox(32, 32, 31, 31, 10));
  normal.Fill(kTile, RoundedBox(32, 32, 28, 28, 8));
  Canvas selected(64);
  selected.Fill(kGold, RoundedBox(32, 32, 31, 31, 10));
  selected.Fill(Shade(kTile, 1.2f), RoundedBox(32, 32, 26, 26, 7));
  return normal.Write(data / "UI/Profile/item_normal.png") &&
         selected.Write(data / "UI/Profile/item_selected.png");
}

// The online campaign set-up's seats: the seat's picture (a dashed ring with a plus while empty,
// a head and shoulders once taken) and the faces of its button by state (empty, taken, the
// player's own locked seat).
bool WriteSetupSeats(const std::filesystem::path& data) {
  constexpr Rgba kEmpty{0.62f, 0.66f, 0.72f, 1.0f};
  constexpr Rgba kTaken{0.40f, 0.72f, 0.45f, 1.0f};
  bool ok = true;
  Canvas empty(64);
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 12;
    empty.Fill(kEmpty, Circle(32 + 26 * std::cos(a), 32 + 26 * std::sin(a), 3));
  }
  empty.Fill(kEmpty, RoundedBox(32, 32, 12, 2.5f, 1.5f));
  empty.Fill(kEmpty, RoundedBox(32, 32, 2.5f, 12, 1.5f));
  ok &= empty.Write(data / "UI/Setup/seat_empty.png");
  Canvas taken(64);
  taken.Fill(kTaken, Circle(32, 32, 30));
  taken.Fill(Shade(kTaken, 0.5f), Circle(32, 38, 11));
  taken.Fill(Shade(kTaken, 0.5f), RoundedBox(32, 12, 18, 10, 8));
  ok &= taken.Write(data / "UI/Setup/seat_taken.png");
  // The faces, by state: normal, highlighted, pressed, disabled.
  const auto faces = [&](const char* name, Rgba colour) {
    const std::pair<const char*, float> states[] = {
        {"", 1.0f}, {"_highlighted", 1.25f}, {"_pressed", 0.75f}, {"_disabled", 0.5f}};
    for (const auto& [suffix, shade] : states) {
      Canvas face(128, 32);
      face.Fill(Shade(colour, shade * 1.3f), RoundedBox(64, 16, 63, 15, 8));
      face.Fill(Shade(colour, shade), RoundedBox(64, 16, 61, 13, 7));
      ok &= face.Write(data / "UI/Setup" / (std::string(name) + suffix + ".png"));
    }
  };
  faces("button_empty", {0.22f, 0.25f, 0.31f, 1.0f});
  faces("button_taken", {0.18f, 0.32f, 0.22f, 1.0f});
  Canvas locked(128, 32);
  locked.Fill({0.60f, 0.48f, 0.16f, 1.0f}, RoundedBox(64, 16, 63, 15, 8));
  locked.Fill({0.30f, 0.26f, 0.14f, 1.0f}, RoundedBox(64, 16, 61, 13, 7));
  ok &= locked.Write(data / "UI/Setup/button_locked.png");
  return ok;
}

// The hints' finger pointer: a hand from the lower left whose fingertip is the picture's centre
// (the point the pointer shows), facing right (the pointer mirrors it to go left), with a touch
// ring around the tip.
bool WriteHintPointer(const std::filesystem::path& data) {
  constexpr Rgba kSkin{0.99f, 0.86f, 0.70f, 1.0f};
  constexpr Rgba kOutline{0.36f, 0.22f, 0.14f, 1.0f};
  Canvas finger(128);
  finger.Fill({1.0f, 1.0f, 1.0f, 0.55f}, Ring(64, 64, 16, 4));
  finger.Fill(kOutline, Capsule(44, 30, 62, 62, 10));
  finger.Fill(kOutline, RoundedBox(38, 22, 24, 20, 11));
  finger.Fill(kSkin, Capsule(44, 30, 62, 62, 7));
  finger.Fill(kSkin, RoundedBox(38, 22, 21, 17, 9));
  // The bent fingers' creases.
  for (int i = 0; i < 3; ++i) {
    const float y = 12.0f + static_cast<float>(i) * 8.0f;
    finger.Fill(Shade(kSkin, 0.75f), RoundedBox(26, y, 7, 1.2f, 1.0f));
  }
  return finger.Write(data / "UI/Hints/finger.png");
}

// The card game's cards, 140 x 200 (y up): the back, and a face per suit with the suit's sign
// in the middle (clubs, diamonds, hearts, spades: the order of the cards' suit numbers); the card
// view writes the rank in the face's corner.
bool WriteCards(const std::filesystem::path& data) {
  constexpr Rgba kBlack{0.12f, 0.12f, 0.14f, 1.0f};
  constexpr Rgba kRed{0.80f, 0.14f, 0.16f, 1.0f};
  const auto blank = [](Rgba back) {
    Canvas card(140, 200);
    card.Fill({0.35f, 0.35f, 0.38f, 1.0f}, RoundedBox(70, 100, 69, 99, 12));
    card.Fill(back, RoundedBox(70, 100, 66, 96, 10));
    return card;
  };
  Canvas back = blank({0.18f, 0.32f, 0.62f, 1.0f});
  back.Fill({0.85f, 0.88f, 0.95f, 1.0f}, Ring(70, 100, 40, 5));
  back.Fill({0.85f, 0.88f, 0.95f, 1.0f}, Polygon({{70, 128}, {92, 100}, {70, 72}, {48, 100}}));
  bool ok = back.Write(data / "UI/Cards/back.png");
  constexpr Rgba kFace{0.98f, 0.97f, 0.93f, 1.0f};
  Canvas clubs = blank(kFace);
  clubs.Fill(kBlack, Circle(70, 118, 15));
  clubs.Fill(kBlack, Circle(54, 94, 15));
  clubs.Fill(kBlack, Circle(86, 94, 15));
  clubs.Fill(kBlack, Polygon({{66, 104}, {74, 104}, {82, 64}, {58, 64}}));
  ok &= clubs.Write(data / "UI/Cards/clubs.png");
  Canvas diamonds = blank(kFace);
  diamonds.Fill(kRed, Polygon({{70, 142}, {100, 100}, {70, 58}, {40, 100}}));
  ok &= diamonds.Write(data / "UI/Cards/diamonds.png");
  Canvas hearts = blank(kFace);
  hearts.Fill(kRed, Circle(56, 114, 16));
  hearts.Fill(kRed, Circle(84, 114, 16));
  hearts.Fill(kRed, Polygon({{41, 108}, {99, 108}, {70, 64}}));
  ok &= hearts.Write(data / "UI/Cards/hearts.png");
  Canvas spades = blank(kFace);
  spades.Fill(kBlack, Circle(56, 90, 15));
  spades.Fill(kBlack, Circle(84, 90, 15));
  spades.Fill(kBlack, Polygon({{42, 96}, {98, 96}, {70, 140}}));
  spades.Fill(kBlack, Polygon({{66, 86}, {74, 86}, {82, 62}, {58, 62}}));
  ok &= spades.Write(data / "UI/Cards/spades.png");
  return ok;
}

// The start screen's logos by region: a derrick over a deposit on a round badge, in the domestic
// red and gold or the overseas blue and white, and the overseas partner's small mark (a ring).
bool WriteBootLogos(const std::filesystem::path& data) {
  const auto logo = [](Rgba back, Rgba front) {
    Canvas badge(256);
    badge.Fill(Shade(back, 0.6f), Circle(128, 128, 124));
    badge.Fill(back, Circle(128, 128, 112));
    // The deposit: a drop below the ground line.
    badge.Fill(front, Circle(128, 96, 30));
    badge.Fill(front, RoundedBox(128, 150, 96, 5, 2));
    // The derrick: two legs and a beam above the ground.
    badge.Fill(front, Capsule(92, 160, 120, 224, 6));
    badge.Fill(front, Capsule(164, 160, 136, 224, 6));
    badge.Fill(front, Capsule(104, 190, 152, 190, 5));
    return badge;
  };
  bool ok = logo({0.78f, 0.20f, 0.18f, 1.0f}, {0.98f, 0.80f, 0.30f, 1.0f})
                .Write(data / "UI/Boot/logo_domestic.png");
  ok &= logo({0.16f, 0.36f, 0.66f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f})
            .Write(data / "UI/Boot/logo_overseas.png");
  Canvas mark(96);
  mark.Fill({1.0f, 1.0f, 1.0f, 1.0f}, Ring(48, 48, 38, 8));
  mark.Fill({0.98f, 0.80f, 0.30f, 1.0f}, Circle(48, 48, 18));
  ok &= mark.Write(data / "UI/Boot/partner_mark.png");
  return ok;
}

// The spending chart's slice: a white ring that the chart tints and fills radially, so a slice
// is an arc of the ring and not a wedge of a square.
bool WriteCharts(const std::filesystem::path& data) {
  Canvas ring(256);
  ring.Fill(kWhite, Ring(128, 128, 98, 56));
  return ring.Write(data / "UI/Charts/ring.png");
}

// The campaign results' banknote, 240 x 108 (y up), that drifts behind the money stacks: a green
// note with a pale frame, the round seal in its middle and a pip in each corner.
bool WriteResultsNote(const std::filesystem::path& data) {
  constexpr Rgba kNoteGreen{0.36f, 0.62f, 0.38f, 1.0f};
  constexpr Rgba kNotePale{0.80f, 0.88f, 0.70f, 1.0f};
  Canvas note(240, 108);
  note.Fill(Shade(kNoteGreen, 0.7f), RoundedBox(120, 54, 119, 53, 6));
  note.Fill(kNoteGreen, RoundedBox(120, 54, 114, 48, 4));
  note.Fill(kNotePale, RoundedBox(120, 54, 104, 38, 3));
  note.Fill(kNoteGreen, RoundedBox(120, 54, 100, 34, 2));
  note.Fill(kNotePale, Circle(120, 54, 26));
  note.Fill(Shade(kNoteGreen, 0.8f), Circle(120, 54, 20));
  note.Fill(kNotePale, Ring(120, 54, 12, 3));
  for (const float x : {36.0f, 204.0f}) {
    for (const float y : {30.0f, 78.0f}) note.Fill(kNotePale, Circle(x, y, 7));
  }
  return note.Write(data / "UI/Results/note.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: generate_menu_images <data folder>\n";
    return 2;
  }
  const std::filesystem::path data(argv[1]);
  const bool ok = WriteRanking(data) && WriteChallenges(data) && WriteLeaderboard(data) &&
                  WriteProfilePictures(data) && WriteHintPointer(data) && WriteBootLogos(data) &&
                  WriteCards(data) && WriteProfileItemFaces(data) && WriteSetupSeats(data) &&
                  WriteCharts(data) && WriteResultsNote(data);
  if (!ok) {
    std::cerr << "generate_menu_images: a picture could not be written under " << data << '\n';
    return 1;
  }
  return 0;
}
