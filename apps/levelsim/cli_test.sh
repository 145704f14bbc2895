#!/usr/bin/env bash
# levelsim as a user meets it: for each case the exit status and a text that standard output
# or standard error must hold. Run from the repository root: cli_test.sh <levelsim>.
set -uo pipefail

levelsim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cases=0

# check NAME STATUS TEXT -- ARGS...: runs levelsim ARGS, expects STATUS and TEXT in its output.
check() {
  local name=$1 status=$2 text=$3
  shift 4
  cases=$((cases + 1))
  local out
  out=$("$levelsim" "$@" 2>&1)
  local got=$?
  if [ "$got" -ne "$status" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAILED: $name: expected status $status and '$text'; got status $got and:" >&2
    echo "$out" | head -n 20 | sed 's/^/    /' >&2
    failures=$((failures + 1))
  fi
}

# check_quiet NAME -- ARGS...: expects status 0 and no output at all.
check_quiet() {
  local name=$1
  shift 2
  cases=$((cases + 1))
  local out
  out=$("$levelsim" "$@" 2>&1)
  local got=$?
  if [ "$got" -ne 0 ] || [ -n "$out" ]; then
    echo "FAILED: $name: expected status 0 and no output; got status $got and:" >&2
    echo "$out" | head -n 20 | sed 's/^/    /' >&2
    failures=$((failures + 1))
  fi
}

small=data/levels/small.json
setup=data/levels/small.setup.json

printf '0 TakeLoan -1\n# a comment\n\n40 BuyNextTier -1\n' >"$work/good.commands"
printf '0 TakeLoan -1\n0 TakeLoan -1\n5 Foo -1\n' >"$work/bad-line.commands"
printf '0 BeginEnding -1\n10 BeginEnding -1\n' >"$work/refused.commands"
printf '0 AddMoney -1 100q\n' >"$work/debug.commands"
printf '0 TakeLoan -1\n500 TakeLoan -1\n' >"$work/late.commands"
printf '0 BuyNextTier -1\n0 BuyNextTier -1\n' >"$work/two-tiers.commands"
printf '{"StartMoney": 1500, "Seed": 4}\n' >"$work/seeded.setup.json"
printf '{"StartMoney": "lots"}\n' >"$work/bad.setup.json"
printf '{"LavaWellCount": 5000}\n' >"$work/lava.setup.json"
printf '{"StartMoney": 2147483647}\n' >"$work/rich.setup.json"
# Room for the 100 loans of 500 below the top of the range, and none for what the level earns.
printf '{"StartMoney": 2147433647}\n' >"$work/richer.setup.json"
printf '{"StartMoney": 1073691824}\n' >"$work/richest.setup.json"
for _ in $(seq 33000); do echo '0 AddMoney -1 32767q'; done >"$work/money.commands"
printf '0 MarketActions -1 999q 1q\n' >"$work/bad-action.commands"
printf '0 MarketActions -1 151q 0q\n' >"$work/no-actions.commands"
printf '0 150 -1 0q\n0 150 -1 20q\n0 150 -1 -20q\n1 156 -1 151q 1q\n1 156 -1 153q 1q\n1 156 -1 152q 1q\n' \
  >"$work/third-action.commands"
printf '1 156 -1 151q 1q\n' >"$work/idle-action.commands"
sed '/"WagonPrice"/d' "$small" >"$work/no-wagon-price.json"
sed 's/"WagonPrice"/"WagonPrise"/' "$small" >"$work/misspelt.json"
cp "$small" "$work/config.json"
mkfifo "$work/fifo"
mkdir "$work/directory"
printf '{"SecondsPerTick": 0.0625,\n' >"$work/malformed.json"
sed 's/"PeriodDays": \[3, 3\]/"PeriodDays": []/' "$small" >"$work/no-periods.json"
echo '{"Format": "saved-game"}' >"$work/other.level.json"

# --- help and usage ---
check "help" 0 "Usage: levelsim <command>" -- --help
check "help command" 0 "Usage: levelsim verify" -- help verify
check "play help" 0 "Commands this build can issue:" -- play --help
check "replay help" 0 "Usage: levelsim replay" -- replay --help
check "no command" 2 "missing a command" --
check "unknown command" 2 "unknown command 'frobnicate'" -- frobnicate
check "unknown option" 2 "unknown option --speed" -- play "$small" --seed 1 --speed 3
check "missing seed" 2 "missing --seed N" -- play "$small"
check "bad seed" 2 "--seed takes a whole number from 0 to 18446744073709551615, not '-1'" \
  -- play "$small" --seed -1
check "bad ticks" 2 "--ticks takes a whole number" -- play "$small" --seed 1 --ticks 1e3
check "two files" 2 "one configuration file, not 2 arguments" -- play "$small" "$small" --seed 1

# --- bad input ---
check "missing file" 2 "cannot read $work/none.json: No such file or directory" \
  -- play "$work/none.json" --seed 1
check "malformed configuration" 2 "malformed.json: LevelConfig: malformed JSON" \
  -- play "$work/malformed.json" --seed 1
check "refused configuration" 2 "no-periods.json: LevelConfig.PeriodDays: must not be empty" \
  -- play "$work/no-periods.json" --seed 1
check "seed in the set-up" 2 "the seed comes from --seed" \
  -- play "$small" --setup "$work/seeded.setup.json" --seed 1
check "bad set-up field" 2 "bad.setup.json: LevelSetup.StartMoney: must be a whole number" \
  -- play "$small" --setup "$work/bad.setup.json" --seed 1
check "refused set-up" 2 "the simulation refuses the level: LevelSetup.LavaWellCount" \
  -- play "$small" --setup "$work/lava.setup.json" --seed 1
check "start money the loans would wrap" 2 \
  "the start money 2147483647 is outside -1073741824..1073691824" \
  -- play "$small" --setup "$work/rich.setup.json" --seed 1
check "start money without room for the earnings" 2 \
  "the start money 2147433647 is outside -1073741824..1073691824" \
  -- play "$small" --setup "$work/richer.setup.json" --seed 1
check "money that would leave its range" 2 \
  "money.commands:32771: AddMoney: the level cannot go on: the money would leave its range" \
  -- play "$small" --setup "$work/richest.setup.json" --seed 1 --allow-debug \
  --commands "$work/money.commands"
check "a missing member" 2 "no-wagon-price.json: LevelConfig.WagonPrice: is missing" \
  -- play "$work/no-wagon-price.json" --seed 1
check "a misspelt member" 2 "misspelt.json: LevelConfig.WagonPrise: names no member" \
  -- play "$work/misspelt.json" --seed 1
check "an unknown market action" 2 \
  "bad-action.commands:1: MarketActions refused: the market action's code is 999; it must be one of 151 to 154" \
  -- play "$small" --seed 1 --commands "$work/bad-action.commands"
check "a market action repeated 0 times" 2 \
  "no-actions.commands:1: MarketActions refused: the count is 0; it must be 1 or more" \
  -- play "$small" --seed 1 --commands "$work/no-actions.commands"
check "a third market action by records" 2 \
  "third-action.commands:6: MarketActions refused: CallBackFromMarket0 x 1: two other market actions" \
  -- play "$small" --seed 1 --commands "$work/third-action.commands"
check "a market action record without a wagon" 2 \
  "idle-action.commands:1: MarketActions refused: SendToMarket0 x 1: no wagon can take" \
  -- play "$small" --seed 1 --commands "$work/idle-action.commands"
check "contract price beyond a FixedQ16" 2 \
  "--contract-price takes a whole number from -32768 to 32767, not '40000'" \
  -- play "$small" --seed 1 --contract-price 40000
check "bad script line" 2 "bad-line.commands:3: unknown command code 'Foo'" \
  -- play "$small" --seed 1 --commands "$work/bad-line.commands"
check "refused command" 2 "refused.commands:2: BeginEnding refused: the ending has already begun" \
  -- play "$small" --seed 1 --commands "$work/refused.commands"
check "debug command" 2 "debug.commands:1: AddMoney (900) is a debug command; pass --allow-debug" \
  -- play "$small" --seed 1 --commands "$work/debug.commands"
check "not a recorded level" 2 "Format is \"saved-game\", not \"recorded-level\"" \
  -- replay "$work/other.level.json"
check "missing recording" 2 "cannot read $work/none.level.json" -- verify "$work/none.level.json"

# --- play, record, replay, verify ---
check "play" 0 "digest: " -- play "$small" --setup "$setup" --seed 5 \
  --commands "$work/good.commands" --record "$work/good.level.json"
check "spending by kind" 0 "spending on tiers: 300.00" -- play "$small" --setup "$setup" --seed 5 \
  --commands "$work/good.commands"
check "no spending" 0 "spending by kind: none" -- play "$small" --seed 5 --ticks 3
check_quiet "verify" -- verify "$work/good.level.json"
check "verify report" 0 "profit: " -- verify --report "$work/good.level.json"
played=$("$levelsim" play "$small" --setup "$setup" --seed 5 --commands "$work/good.commands")
replayed=$("$levelsim" replay "$work/good.level.json")
cases=$((cases + 1))
if [ "$played" != "$replayed" ]; then
  echo "FAILED: replay prints what play printed:" >&2
  diff <(echo "$played") <(echo "$replayed") >&2
  failures=$((failures + 1))
fi
check "unreached commands" 0 "late.commands:2: the run ended at tick 100; 1 command(s)" \
  -- play "$small" --seed 1 --ticks 100 --commands "$work/late.commands" \
  --record "$work/short.level.json"
check_quiet "verify a short run" -- verify "$work/short.level.json"

# A claim that the replay does not reach.
sed 's/"Profit": [-0-9]*/"Profit": 123456/' "$work/good.level.json" >"$work/profit.level.json"
check "differing profit" 1 "profit: recorded 123456, replayed" -- verify "$work/profit.level.json"
sed 's/"Digest": "[0-9a-f]*"/"Digest": "0123456789abcdef"/' "$work/good.level.json" \
  >"$work/digest.level.json"
check "differing digest" 1 "digest: recorded 0123456789abcdef, replayed" \
  -- verify "$work/digest.level.json"

# --record replaces a regular file only, and never one of the run's inputs.
printf '0 TakeLoan -1\n' >"$work/own.commands"
check "record over the script" 2 "--record $work/own.commands: is the run's command script" \
  -- play "$small" --seed 1 --ticks 3 --commands "$work/own.commands" --record "$work/own.commands"
check "record over the configuration" 2 "is the run's configuration" \
  -- play "$work/config.json" --seed 1 --ticks 3 --record "$work/config.json"
check "record over the set-up" 2 "is the run's set-up" \
  -- play "$small" --setup "$work/config.json" --seed 1 --ticks 3 --record "$work/config.json"
check "record into a FIFO" 2 "fifo: exists and is not a regular file" \
  -- play "$small" --seed 1 --ticks 3 --record "$work/fifo"
check "record over a directory" 2 "directory: exists and is not a regular file" \
  -- play "$small" --seed 1 --ticks 3 --record "$work/directory"
cases=$((cases + 1))
if [ "$(cat "$work/own.commands")" != "0 TakeLoan -1" ] || ! cmp -s "$small" "$work/config.json" ||
  [ ! -p "$work/fifo" ] || [ ! -d "$work/directory" ]; then
  echo "FAILED: a refused --record changed what was at its path" >&2
  failures=$((failures + 1))
fi

# Debug commands: recorded with --allow-debug, verified only with it.
check "debug play" 0 "money: " -- play "$small" --seed 1 --ticks 10 --allow-debug \
  --commands "$work/debug.commands" --record "$work/debug.level.json"
check "debug verify" 2 "holds debug commands (900-905); pass --allow-debug" \
  -- verify "$work/debug.level.json"
check_quiet "debug verify allowed" -- verify --allow-debug "$work/debug.level.json"

# A log that the level refuses on replay: two tiers recorded on the large level, replayed on
# the small one, which has one tier.
check "two tiers" 0 "digest: " -- play data/levels/large.json --seed 1 --ticks 10 \
  --commands "$work/two-tiers.commands" --record "$work/two-tiers.level.json"
"$levelsim" play "$small" --seed 1 --ticks 10 --record "$work/small-short.level.json" >/dev/null
commands=$(grep '"Commands": ' "$work/two-tiers.level.json")
grep -v '"Commands": ' "$work/small-short.level.json" |
  sed "s|\"EndTick\": 10,|\"EndTick\": 10,\n$commands|" >"$work/transplant.level.json"
check "refused on replay" 1 "the recording does not replay" -- verify "$work/transplant.level.json"

if [ "$failures" -ne 0 ]; then
  echo "$failures of $cases levelsim cases failed" >&2
  exit 1
fi
echo "$cases passed, 0 failed"
