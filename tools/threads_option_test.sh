#!/usr/bin/env bash
# The checks under tools/ as a user meets them: a --threads value that is not a whole number
# from 1 to 64 is a usage error (status 2, at once), never a run with some other count.
# Usage: threads_option_test.sh <check>...
set -uo pipefail

failures=0
for tool in "$@"; do
  for value in 0 abc -1 65 3x " 2" ""; do
    out=$(timeout 20 "$tool" --threads "$value" 2>&1)
    got=$?
    if [ "$got" -ne 2 ] || [[ "$out" != *"usage:"* ]]; then
      echo "FAILED: $(basename "$tool") --threads '$value': expected status 2 and a usage" \
        "line; got status $got" >&2
      failures=$((failures + 1))
    fi
  done
  timeout 20 "$tool" --threads >/dev/null 2>&1
  got=$?
  if [ "$got" -ne 2 ]; then
    echo "FAILED: $(basename "$tool") --threads without a value: status $got, expected 2" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
