// A legal text of 200 KB as the agreement panel meets it (paragraphs of Chinese text with
// entities, headings and links, 20 images at its end): its conversion from HTML to rich text
// and the split that finds its image addresses (with the "jpg" removal of the shown copy).
// Budget: 20 ms each.

#include <benchmark/benchmark.h>

#include <string>

#include "accountsdk/compliance/protocol_texts.h"
#include "platform/phone/attributed_string.h"

namespace legal_text_bench {

namespace {

std::string LegalText() {
  std::string text = "<head><style>img{width:305.000000 !important;height:auto}</style></head>";
  const std::string paragraph =
      "<h5>第一条 账号</h5><p>您应妥善保管账号与密码，&amp; 不得出借、转让或出售账号；详见"
      "<a href=\"https://misc.svc.test/switchToPrivacy\">《隐私政策》</a>。&nbsp;本条款适用于"
      "全部游戏服务。</p>\n";
  while (text.size() < 200 * 1024) text += paragraph;
  for (int i = 1; i <= 20; ++i) {
    text += "<img src=\"https://misc.svc.test/img/" + std::to_string(i) + ".jpg\">\n";
  }
  return text;
}

void BM_LegalTextFromHtml(benchmark::State& state) {
  const std::string text = LegalText();
  for (auto _ : state) {
    auto rich = platform::phone::AttributedString::FromHtml(text);
    benchmark::DoNotOptimize(rich);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LegalTextFromHtml)->Unit(benchmark::kMillisecond);

void BM_LegalTextImageSplit(benchmark::State& state) {
  const std::string text = LegalText();
  for (auto _ : state) {
    auto shown = accountsdk::ProtocolTexts::RemoveJpg(text);
    auto addresses = accountsdk::ProtocolTexts::ImageAddresses(text);
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(addresses);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LegalTextImageSplit)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace legal_text_bench
