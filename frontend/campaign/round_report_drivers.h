#pragma once

// Developer scenes that fill the round report with made-up data, so that its layout can be looked
// at without playing a campaign (`game --scene RoundReportTest` in developer builds):
// RoundReportTestDriver fills the purchases, the money graph and the history, ShareChartTestDriver
// the share chart. Both use four fixed participant keys; their data come from the engine's shared
// random generator, the history's amounts and values from a seeded LcgRandom. Main thread only.

#include <array>
#include <string>

#include "frontend/campaign/round_report_panel.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/scene.h"

namespace frontend {

inline constexpr const char* kRoundReportTestScene = "RoundReportTest";
// The definition the drivers take their shop items and rounds from.
inline constexpr const char* kTestDefinitionName = "Short campaign";
inline constexpr std::array<const char*, 4> kTestKeys = {"Player", "Ada", "Bram", "Cleo"};

class RoundReportTestDriver final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundReportTestDriver);
  platform::engine::Ref<PurchaseHistoryView> purchaseHistory;
  platform::engine::Ref<MoneyGraphView> moneyGraph;
  platform::engine::Ref<RoundHistoryView> roundHistory;
  platform::engine::Ref<GuyMapping> guyMapping;

  platform::engine::Color GetColor(const std::string& key) const;
  void FillPurchases();
  void FillMoneyGraph();
  void FillHistory();

 protected:
  void Start() override;
};

class ShareChartTestDriver final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ShareChartTestDriver);
  platform::engine::Ref<ShareChartView> shareChart;
  platform::engine::Ref<GuyMapping> guyMapping;
  float minBest = 500.0f;
  float maxBest = 150000.0f;
  float lineAlpha = 0.5f;
  int32_t roundCount = 12;

 protected:
  void Start() override;
};

// Four looks of the fixed keys.
platform::engine::Ref<GuyMapping> TestLooks();
void BuildRoundReportTestScene(platform::engine::Scene& scene);

}  // namespace frontend
