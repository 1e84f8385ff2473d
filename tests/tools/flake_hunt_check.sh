#!/usr/bin/env bash
# Runs tools/flake-hunt.sh on a CTest folder of its own whose entries pass,
# fail now and then, are skipped (exit 77) or match nothing, and checks the
# script's counts and exit status: a skipped run is never counted as a pass,
# and a hunt in which any run was skipped or none passed fails.
#
#   flake_hunt_check.sh FLAKE_HUNT_SCRIPT WORK_DIR
set -uo pipefail

script=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# The flaky entry fails every second run, counted in a file.
cat > "$work/CTestTestfile.cmake" <<CTEST
add_test(passes "/bin/true")
add_test(skipped "/bin/sh" "-c" "exit 77")
set_tests_properties(skipped PROPERTIES SKIP_RETURN_CODE 77)
add_test(flaky "/bin/sh" "-c" "n=\\\$(cat '$work/count' 2>/dev/null || echo 0); echo \\\$((n + 1)) > '$work/count'; exit \\\$((n % 2))")
CTEST

failures=0
# check NAME EXPECTED_STATUS PATTERN... : runs the hunt with the arguments
# after "--" and checks its status and that each pattern is in its output.
check() {
  local name=$1 expected=$2
  shift 2
  local patterns=()
  while [ "$1" != "--" ]; do
    patterns+=("$1")
    shift
  done
  shift
  local output status
  output=$(bash "$script" "$work" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: status $status, expected $expected"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
    return
  fi
  local pattern
  for pattern in "${patterns[@]}"; do
    if ! printf '%s\n' "$output" | grep -Eq "$pattern"; then
      echo "FAIL $name: no line matches '$pattern'"
      printf '%s\n' "$output" | sed 's/^/    /'
      failures=$((failures + 1))
      return
    fi
  done
  echo "ok   $name"
}

check "passing entry" 0 'passes +3 runs +3 passed +0 failed +0 skipped' 'every run passed' -- -n 3 -R '^passes$'
check "skipped entry" 1 'skipped +3 runs +0 passed +0 failed +3 skipped' 'were skipped' 'no run passed' -- -n 3 -R '^skipped$'
check "skipped beside passing" 1 'passes +2 runs +2 passed' 'skipped +2 runs +0 passed +0 failed +2 skipped' \
  '1 of 2 entries were skipped' -- -n 2 -R '^(passes|skipped)$'
rm -f "$work/count"
check "flaky entry" 1 'flaky +4 runs +2 passed +2 failed +0 skipped' '1 of 1 entries failed' -- -n 4 -R '^flaky$'
check "nothing matches" 2 'no CTest entry' -- -n 1 -R '^nothing$'
# The default core is not core 0 where another can be had.
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
if [ "$allowed" != "0" ]; then
  check "default core" 0 'on core [1-9][0-9]* beside a busy loop' -- -n 1 -R '^passes$'
fi
# A list of cores with several busy loops; the loops end with the hunt.
last=$(printf '%s' "$allowed" | sed 's/.*[-,]//')
check "cores and load" 0 "on cores $last,$last beside 3 busy loops" 'passes +2 runs +2 passed' -- \
  -n 2 -R '^passes$' --cores "$last,$last" --load 3
check "load not a number" 2 'the load must be a number' -- -n 1 -R '^passes$' --load many

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "every check passed"
