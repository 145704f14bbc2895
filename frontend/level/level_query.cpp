#include "frontend/level/level_query.h"

#include <stdexcept>

#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"

namespace frontend {

const simulation::LevelSimulation& LevelQuery::Level() const {
  if (simulation_ == nullptr) throw std::logic_error("LevelQuery: no level is running");
  return *simulation_;
}

const simulation::LevelState& LevelQuery::State() const { return Level().State(); }
const simulation::LevelConfig& LevelQuery::Config() const { return Level().Config(); }
const simulation::LevelStatistics* LevelQuery::Statistics() const { return Level().Statistics(); }
int32_t LevelQuery::Tick() const { return Level().State().Tick; }
simulation::FixedQ32 LevelQuery::Money() const { return Level().State().Money; }
int32_t LevelQuery::PeriodNumber() const { return Level().CurrentPeriodNumber(); }
int32_t LevelQuery::PeriodIndex() const {
  const int32_t number = Level().CurrentPeriodNumber();
  return number > 0 ? number - 1 : 0;
}
int32_t LevelQuery::DayIndex() const { return Level().DayIndex(); }
bool LevelQuery::IsFinished() const { return Level().State().IsFinished; }
bool LevelQuery::IsStrict() const { return Level().IsStrict(); }
bool LevelQuery::IsRecording() const { return Level().IsRecording(); }
uint64_t LevelQuery::Digest() const { return simulation::LevelDigest(Level()); }

}  // namespace frontend
