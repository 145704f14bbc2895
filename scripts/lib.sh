# What scripts/test, scripts/run and scripts/fuzz share; sourced, never run. Each function says
# what it needs; none changes the caller's options or working folder.

# progress <name> <log> <began>: every 30 s, one line saying how far the step that logs into <log>
# got: ninja's last [done/total] or ctest's last done/total, and the time since <began> (a value
# of $SECONDS). Runs until killed.
progress() {
  local name=$1 log=$2 began=$3 step
  trap - EXIT
  while sleep 30 >/dev/null 2>&1; do
    step=$(grep -oE '^\[[0-9]+/[0-9]+\]|^ *[0-9]+/[0-9]+ Test' "$log" 2>/dev/null | tail -n 1 |
      tr -d '[] ' | sed 's/Test$//') || true
    echo "    $name: ${step:-started}, $((SECONDS - began)) s"
  done
}

# with_progress <name> <log> <command...>: runs the command with its output in <log>, a progress
# line every 30 s, and returns its status.
with_progress() {
  local name=$1 log=$2 status=0 watcher
  shift 2
  : >"$log"
  progress "$name" "$log" "$SECONDS" &
  watcher=$!
  "$@" >"$log" 2>&1 </dev/null || status=$?
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  return "$status"
}

# jobs_for_memory <MB a job may take> [<MB kept for what runs beside>]: how many compile jobs to
# run at once: one a core, but no more than the memory available now holds at that size, beside
# what is kept. A sanitized batch of combined sources takes up to about 3 GB to compile (1.7 GB
# on average), so a machine with more cores than memory for them had compilers killed by the
# kernel for want of memory (one a core on 16 cores and 24 GB). At least one.
jobs_for_memory() {
  local per_job=$1 kept=${2:-0} jobs available
  jobs=$(nproc)
  available=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null) || true
  if [ -n "$available" ] && [ $(((available - kept) / per_job)) -lt "$jobs" ]; then
    jobs=$(((available - kept) / per_job))
  fi
  if [ "$jobs" -lt 1 ]; then jobs=1; fi
  echo "$jobs"
}

# The fuzz targets' build (clang, ASan/UBSan, -O1 with line tables, combined batches): the cmake
# arguments, with the folder. scripts/test and scripts/fuzz build the same.
fuzz_build=build/fuzz
fuzz_cmake_args=(-S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DDEPOSITS_FUZZ=ON -DDEPOSITS_TESTS=OFF -DDEPOSITS_BENCH=OFF
  -DDEPOSITS_TOOLS=OFF -DDEPOSITS_UNITY=ON)

# The mutations of scripts/test's fuzz phase for a target that scripts/fuzz-runs does not list.
fuzz_default_runs=20000

# fuzz_names: the fuzz targets' names (fuzz/<name>_fuzz.cpp), one a line.
fuzz_names() {
  local source
  for source in fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    source=$(basename "$source" .cpp)
    echo "${source%_fuzz}"
  done
}

# fuzz_names_slowest_first: the same names, those that scripts/fuzz-runs lists first in its order
# (the slowest first), then the others.
fuzz_names_slowest_first() {
  { awk '!/^#/ && NF == 2 { print $1 }' scripts/fuzz-runs; fuzz_names; } | awk '!seen[$0]++' |
    grep -Fxf <(fuzz_names)
}

# fuzz_options <name>: the options every run of the target takes, one a line: inputs may grow to
# 4 KiB, or to its largest seed when a seed is larger (recorded levels); its dictionary, when a
# target that reads a structured text has one (fuzz/<name>.dict).
fuzz_options() {
  local name=$1 max_len=4096 seed size
  for seed in "fuzz/corpus/$name"/*; do
    [ -f "$seed" ] || continue
    size=$(stat -c %s "$seed")
    if [ "$size" -gt "$max_len" ]; then max_len=$size; fi
  done
  echo "-max_len=$max_len"
  if [ -f "fuzz/$name.dict" ]; then echo "-dict=fuzz/$name.dict"; fi
}
