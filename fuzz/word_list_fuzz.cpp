// The word filter over an arbitrary list file: the load keeps what it read before a bad line,
// and filtering the same bytes (when they are UTF-8) keeps the text's length and only masks.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "accountsdk/services/wordfilter/char_util.h"
#include "accountsdk/services/wordfilter/word_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("word_list_fuzz-" + std::to_string(::getpid()) + ".txt"))
                                      .string();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  accountsdk::CWordFilter engine;
  engine.LoadWordFile(path);
  std::u32string text;
  try {
    text = accountsdk::CharUtil::Instance().Utf8ToWide(bytes);
  } catch (const accountsdk::CharConversionError&) {
    return 0;
  }
  std::u32string filtered = text;
  if (!engine.Filter(filtered)) __builtin_trap();
  if (filtered.size() != text.size()) __builtin_trap();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (filtered[i] != text[i] && filtered[i] != accountsdk::CWordFilter::kMask) __builtin_trap();
  }
  return 0;
}
