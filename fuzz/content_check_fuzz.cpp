// The sensitive-word service's readers of outside bytes: the content check's reply, the word
// lists' configuration and an encrypted list file. The reply judged is nothing or a result of
// three texts with a known code; every list file name taken from the configuration is a plain
// file name; a decrypted list is UTF-8. None throws.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "accountsdk/services/word_filter_helper.h"
#include "accountsdk/services/word_filter_manager.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/text_encoding.h"
#include "platform/phone/types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::phone::Value;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto reply = platform::phone::ParseJsonBounded(text, 1 << 20)) {
    if (const auto judged = accountsdk::WordFilterManager::JudgeReply(*reply, "source")) {
      const Value result = Value::parse(*judged);
      static const std::set<std::string> codes = {"", "1", "2", "3", "4"};
      if (!result.is_object() || result.size() != 3) __builtin_trap();
      for (const char* member : {"code", "result", "yd"}) {
        if (!result.contains(member) || !result[member].is_string()) __builtin_trap();
      }
      if (!codes.count(result["code"].get<std::string>())) __builtin_trap();
    }
    for (const auto& [address, name] : accountsdk::WordFilterHelper::EligibleFiles(*reply)) {
      if (!accountsdk::WordFilterHelper::IsSafeFileName(name)) __builtin_trap();
      if (name.find('/') != std::string::npos || name == "." || name == "..") __builtin_trap();
    }
  }

  if (const auto plain = accountsdk::AesHelper::AesDecrypt(text, "fuzz-list-key-16")) {
    if (!platform::phone::IsValidUtf8(*plain)) __builtin_trap();
  }
  return 0;
}
