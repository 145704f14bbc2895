/*
 * Masks texts with two word engines and rebuilds those engines from encrypted list files. Control
 * runs through callbacks: LoadConfig fetches the configuration, OnConfig either builds at once or
 * starts one Download per list file, and ShouldLoadAll starts the build when the last of them
 * reports. A build decrypts a folder into memory with DecryptFolder and hands the result to both
 * engines through LoadLists, under the same mutex that Filter takes. The callbacks hold a shared
 * pointer to the helper, so an instance must be owned by a shared_ptr before LoadConfig is called.
 */
#include "accountsdk/services/word_filter_helper.h"

#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/wordfilter/char_util.h"
#include "accountsdk/services/wordfilter/word_filter.h"
#include "base/logging.h"
#include "platform/phone/aes.h"
#include "platform/phone/bundle.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/text_encoding.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

namespace fs = std::filesystem;
using platform::phone::Bytes;
using platform::phone::Value;

auto WordFilterHelperLog() { return base::GetLogger("WordFilterHelper"); }

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !platform::phone::IsValidUtf8(text)) return std::nullopt;
  return text;
}

}  // namespace

// One list update's downloads: counted on their own, so that the build after the last one of
// this update starts exactly once, whatever other updates do.
struct WordFilterHelper::Update {
  std::mutex mutex;
  int32_t fileCount = 0;
  // Finished downloads, failed ones included; the build is due when this equals fileCount.
  int32_t hasLoadAll = 0;
  bool downloadFail = false;
};

std::optional<std::string> AesHelper::AesDecrypt(std::string_view base64, std::string_view key) {
  const auto cipher = AESUtil::DataWithBase64EncodedString(base64);
  if (!cipher) return std::nullopt;
  std::array<uint8_t, 16> k{};
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), k.size()), k.begin());
  const auto plain = platform::phone::AesCbcDecrypt(k, k, *cipher);
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  // CBC decryption under a different key may still return bytes, so bytes that are not UTF-8 are
  // turned down here before they can reach the engines as words.
  if (!platform::phone::IsValidUtf8(text)) return std::nullopt;
  return text;
}

WordFilterHelper::WordFilterHelper(CWordFilter* names, CWordFilter* chat, fs::path delivered)
    : names_(names), chat_(chat), delivered_(std::move(delivered)) {}

// Defined here, where CWordFilter is complete: the header only forward-declares it, and destroying
// the unique_ptr members needs the full type.
WordFilterHelper::~WordFilterHelper() = default;

std::shared_ptr<WordFilterHelper> WordFilterHelper::Shared() {
  static const std::shared_ptr<WordFilterHelper> shared = [] {
    WordFilterHelperLog()->info("开始初始化");
    std::shared_ptr<WordFilterHelper> h(
        new WordFilterHelper(&GetNameWordFilter(), &GetChatWordFilter(),
                             platform::phone::Bundle::Main().Root() / kDeliveredFolder));
    WordFilterHelperLog()->info("初始化结束");
    return h;
  }();
  return shared;
}

WordFilterHelper& WordFilterHelper::ShareInstance() { return *Shared(); }

std::shared_ptr<WordFilterHelper> WordFilterHelper::MakeForTesting(fs::path delivered) {
  auto names = std::make_unique<CWordFilter>();
  auto chat = std::make_unique<CWordFilter>();
  std::shared_ptr<WordFilterHelper> h(
      new WordFilterHelper(names.get(), chat.get(), std::move(delivered)));
  // Moving the unique_ptrs passes on ownership without relocating the engines, so the raw pointers
  // given to the constructor stay valid.
  h->ownNames_ = std::move(names);
  h->ownChat_ = std::move(chat);
  return h;
}

bool WordFilterHelper::LoadFilesSuccess() const { return loadFilesSuccess_; }
uint64_t WordFilterHelper::Builds() const { return builds_; }

bool WordFilterHelper::IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // With no separator allowed, a name appended to a folder stays directly inside it. The ranges
  // are spelled out so that the answer does not depend on the locale.
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string WordFilterHelper::FileNameOf(std::string_view address) {
  const auto slash = address.rfind('/');
  // "lists/words.txt" gives "words.txt", a text without a slash gives itself, and "lists/" gives
  // an empty name, which IsSafeFileName then refuses. A query stays attached, and its "?" is
  // refused in the same way.
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string WordFilterHelper::Filter(const std::string& text, const std::string& type) {
  const auto start = std::chrono::steady_clock::now();
  const CharUtil& chars = CharUtil::Instance();
  std::u32string wide;
  try {
    wide = chars.Utf8ToWide(text);
  } catch (const CharConversionError&) {
    // Not UTF-8: nothing the engines can judge.
    return {};
  }
  {
    // Held while the engine masks the text in place, since a build may be adding words on another
    // thread. The conversions before and after work on this call's own text and stay outside the
    // lock.
    std::lock_guard lock(engines_);
    if (type == "1") {
      chat_->Filter(wide);
    } else if (type == "2") {
      names_->Filter(wide);
    } else if (type == "3") {
      return {};
    }
  }
  WordFilterHelperLog()->info("查找完成，耗时{:.5f}秒", Seconds(start));
  try {
    return chars.WideToUtf8(wide);
  } catch (const CharConversionError&) {
    return {};
  }
}

void WordFilterHelper::Get(const std::string& address,
                           std::function<void(std::optional<Bytes>)> done) {
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::HttpsOnly(address);
  request.method = "GET";
  request.timeout = kTimeoutSeconds;
  // A locally cached answer could hide a newer "ver" or an updated list file, so the cache is
  // bypassed.
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  request.handleCookies = false;
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      std::move(request), [done = std::move(done)](auto data, auto response, auto error) {
        // Only an error-free answer with status 200 and a body counts; the rest reaches done as
        // nothing, so callers handle a single kind of failure. Without an error, a missing
        // response is logged as status 0.
        if (error || !response || response->status != 200 || !data) {
          WordFilterHelperLog()->warn(
              "error {}", error ? error->description
                                : "status " + std::to_string(response ? response->status : 0));
          done(std::nullopt);
          return;
        }
        done(std::move(*data));
      });
  task->Resume();
}

void WordFilterHelper::LoadConfig() {
  WordFilterHelperLog()->info("读取线上配置");
  Get(SdkEndpoints::Get(SdkEndpoints::kWordListConfigUrl),
      [self = shared_from_this()](std::optional<Bytes> body) { self->OnConfig(body); });
}

void WordFilterHelper::OnConfig(const std::optional<Bytes>& body) {
  if (!body) {
    WordFilterHelperLog()->info("读取线上配置失败，直接构建词库");
    LoadFiles();
    return;
  }
  const auto config = platform::phone::ParseJsonBounded(
      std::string_view(reinterpret_cast<const char*>(body->data()), body->size()), kMaxConfigBytes);
  if (!config || !config->is_object()) {
    WordFilterHelperLog()->info("解析失败，直接构建词库");
    LoadFiles();
    return;
  }
  auto& defaults = UserDefaultManage::ShareInstance();
  const auto stored = defaults.GetValueForKey(kVersionKey);
  const auto ver = config->find("ver");
  const bool hasVer = ver != config->end() && !ver->is_null();
  // The order of the tests matters: ver may be the end iterator, and !hasVer stops the evaluation
  // before *ver is read. With 3 stored, a configured 3 does not download and a configured 4 does.
  const bool download = !stored || !hasVer ||
                        platform::phone::UserDefaults::AsInteger(stored) <
                            platform::phone::UserDefaults::AsInteger(*ver);
  if (hasVer) defaults.SetValue(*ver, kVersionKey);  // written to disk at once
  if (!download) {
    WordFilterHelperLog()->info("不需要更新，直接构建词库");
    LoadFiles();
    return;
  }
  WordFilterHelperLog()->info("需要下载线上词库文件");
  const auto files = EligibleFiles(*config);
  if (files.empty()) {
    // Nothing to wait for: the build runs now, from what the device has.
    LoadFiles();
    return;
  }
  auto update = std::make_shared<Update>();
  // Set before any download starts, because an answer may arrive on another thread while the loop
  // is still starting the others.
  update->fileCount = static_cast<int32_t>(files.size());
  for (const auto& [address, name] : files) Download(update, address, name);
}

std::vector<std::pair<std::string, std::string>> WordFilterHelper::EligibleFiles(
    const Value& config) {
  std::vector<std::pair<std::string, std::string>> files;
  const auto paths = config.is_object() ? config.find("path") : config.end();
  if (!config.is_object() || paths == config.end() || !paths->is_object()) return files;
  for (const auto& [member, address] : paths->items()) {
    if (member.find("channel") != std::string::npos || !address.is_string()) continue;
    std::string name = FileNameOf(address.get_ref<const std::string&>());
    if (!IsSafeFileName(name)) {
      WordFilterHelperLog()->warn("a list file name that is not a plain file name is ignored");
      continue;
    }
    files.emplace_back(address.get<std::string>(), std::move(name));
  }
  return files;
}

void WordFilterHelper::Download(const std::shared_ptr<Update>& update, const std::string& address,
                                const std::string& fileName) {
  Get(address, [self = shared_from_this(), update, fileName](std::optional<Bytes> body) {
    // The failure is recorded before this download is counted, so whichever callback turns out
    // last sees it. The lock ends with this block, as ShouldLoadAll takes the same non-recursive
    // mutex.
    if (!body || !self->SaveData(*body, fileName)) {
      std::lock_guard lock(update->mutex);
      update->downloadFail = true;
    }
    // Called after a failure too; otherwise the count would stop short of fileCount and no build
    // would start.
    self->ShouldLoadAll(update);
  });
}

void WordFilterHelper::ShouldLoadAll(const std::shared_ptr<Update>& update) {
  bool last = false;
  bool failed = false;
  {
    std::lock_guard lock(update->mutex);
    // Counting and comparing under one lock lets exactly one caller see the final number: with 3
    // files, the callers that reach 1 and 2 return and the third builds.
    last = ++update->hasLoadAll == update->fileCount;
    failed = update->downloadFail;
  }
  if (!last) return;
  WordFilterHelperLog()->info("下载线上词库结束");
  if (failed) {
    WordFilterHelperLog()->info("存在下载失败的文件，构建本地词库");
    LoadLocalFiles();
    // LoadLocalFiles does not count itself, whereas LoadFiles does, so this path adds its own.
    ++builds_;
  } else {
    WordFilterHelperLog()->info("所有文件下载成功，开始构建词库");
    LoadFiles();
  }
}

bool WordFilterHelper::SaveData(const Bytes& data, const std::string& fileName) {
  if (!IsSafeFileName(fileName)) return false;
  const fs::path folder = platform::phone::Sandbox::Documents() / kDownloadFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    WordFilterHelperLog()->warn("创建文件夹失败！{}", ec.message());
    return false;
  }
  const fs::path path = folder / fileName;
  // The data goes to a ".part" file first and takes its real name only after writing, so a build
  // reading the folder meanwhile does not take in a half-written list; DecryptFolder passes
  // ".part" files over.
  const fs::path temporary = folder / (fileName + ".part");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) {
      WordFilterHelperLog()->warn("保存失败 {}", fileName);
      fs::remove(temporary, ec);
      return false;
    }
  }
  // A regular file of that name is replaced; anything else there stays and the save fails.
  if (fs::exists(fs::symlink_status(path, ec)) &&
      !fs::is_regular_file(fs::symlink_status(path, ec))) {
    fs::remove(temporary, ec);
    WordFilterHelperLog()->warn("保存失败 {}", fileName);
    return false;
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    WordFilterHelperLog()->warn("保存失败 {}", fileName);
    return false;
  }
  WordFilterHelperLog()->info("保存成功 {}", fileName);
  return true;
}

std::optional<std::map<std::string, std::string>> WordFilterHelper::DecryptFolder(
    const fs::path& folder) const {
  WordFilterHelperLog()->info("生成明文词库，密文词库路径 {}", folder.string());
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A missing, unreadable or empty folder gives nothing, while a folder whose files are all
  // skipped gives an empty map; LoadFiles calls LoadLists only in the second case.
  if (ec || it == fs::directory_iterator()) return std::nullopt;
  const auto key = SdkSettings::Key(SdkSettings::kWordListKeySetting);
  std::map<std::string, std::string> lists;
  // increment(ec) reports trouble through ec where ++ would throw; the lists read up to then are
  // kept.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || name.ends_with(".part")) continue;
    const auto text = ReadText(it->path());
    if (!text) {
      WordFilterHelperLog()->warn("{} cannot be read as text and is skipped", name);
      continue;
    }
    const auto plain = key ? AesHelper::AesDecrypt(*text, key->Reveal()) : std::nullopt;
    if (!plain) {
      WordFilterHelperLog()->warn("{} cannot be decrypted and is skipped", name);
      continue;
    }
    lists.emplace(name, std::move(*plain));
  }
  return lists;
}

bool WordFilterHelper::LoadLists(const std::map<std::string, std::string>& lists) {
  std::lock_guard lock(engines_);
  // Both engines load under one lock, so no filtering runs between them. When the chat engine
  // fails, the names engine is left untouched and the caller gets false.
  if (!chat_->LoadWordLists(lists, false)) return false;
  return names_->LoadWordLists(lists, true);
}

void WordFilterHelper::LoadFiles() {
  WordFilterHelperLog()->info("开始构建加载词库");
  const auto start = std::chrono::steady_clock::now();
  const auto downloads = DecryptFolder(platform::phone::Sandbox::Documents() / kDownloadFolder);
  bool built = false;
  if (downloads) {
    WordFilterHelperLog()->info("使用线上词库加载");
    built = LoadLists(*downloads);
  }
  if (built) {
    loadFilesSuccess_ = true;
  } else {
    LoadLocalFiles();
  }
  // Counts finished attempts, successful or not; loadFilesSuccess_ tells whether one has
  // succeeded.
  ++builds_;
  WordFilterHelperLog()->info("构建加载词库完成，耗时{:.5f}秒", Seconds(start));
}

bool WordFilterHelper::LoadLocalFiles() {
  const auto delivered = DecryptFolder(delivered_);
  if (!delivered) return false;
  WordFilterHelperLog()->info("使用本地词库加载");
  const bool built = LoadLists(*delivered);
  // Only ever set and never cleared, so a later build that fails leaves it true.
  if (built) loadFilesSuccess_ = true;
  return built;
}

}  // namespace accountsdk
