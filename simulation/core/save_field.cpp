#include "simulation/core/save_field.h"

#include <cstdio>
#include <string>

namespace simulation {
namespace {

// At most this much of a wrong header goes into the message, printable ASCII as it stands.
constexpr std::size_t kShownHeaderBytes = 40;

// The columns of a layout line: the field's name, then its type, then its versions.
constexpr std::size_t kLayoutNameColumn = 30;
constexpr std::size_t kLayoutTypeColumn = 48;

std::string Shown(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kShownHeaderBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  if (text.size() > kShownHeaderBytes) out += "...";
  return out;
}

// The text padded to the column with at least one space after it.
void AppendColumn(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  out.append(text.size() < width ? width - text.size() : 1, ' ');
}

}  // namespace

void ReadSaveHeader(BinaryReader& reader, const SaveRecordFormat& format) {
  const std::string header = reader.ReadString();
  if (header != format.Header) {
    throw BinaryReadException("not a " + std::string(format.Name) + " record: the header is \"" +
                              Shown(header) + "\", expected \"" + std::string(format.Header) +
                              "\"");
  }
}

std::string SaveRecordLayoutHeading(const SaveRecordFormat& format) {
  std::string out(format.Name);
  out += ": ";
  out += format.Header.empty() ? "no header" : "header \"" + Shown(format.Header) + "\"";
  if (format.HasVersion) {
    out += ", version " + std::to_string(format.MaxVersion) + " (reads " +
           std::to_string(format.MinVersion) + ".." + std::to_string(format.MaxVersion) + ")";
  } else {
    out += ", no version of its own";
  }
  out += '\n';
  return out;
}

std::string SaveFieldLayoutLine(const SaveFieldLayout& field) {
  std::string out = "  ";
  AppendColumn(out, field.Name, kLayoutNameColumn);
  AppendColumn(out, field.Type, kLayoutTypeColumn);
  out += std::to_string(field.FirstVersion) + "..";
  if (field.LastVersion != kEveryLaterVersion) out += std::to_string(field.LastVersion);
  out += '\n';
  return out;
}

}  // namespace simulation
