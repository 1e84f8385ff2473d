#!/usr/bin/env bash
# Runs chosen test programs many times in a row on cores that busy loops
# share (by default one core and one loop), so that a test that depends on
# how its threads are scheduled fails now and then instead of passing on an
# idle machine. Prints, per
# program, how many runs passed, failed and were skipped, keeps the log of
# each failing or skipped run and exits non-zero when any run failed, any
# run was skipped (a test that did not run proves nothing) or no run
# passed.
#
#   tools/flake-hunt.sh [BUILD_DIR] [-n COUNT] [-L LABEL] [-R REGEX] [--core CORE | --cores LIST] [--load LOOPS]
#
# BUILD_DIR defaults to ./build; COUNT (runs of each program) to 30; CORE
# (the CPU the tests and the busy loops are pinned to) to the highest CPU
# this process may run on, not core 0, which takes most of the system's
# interrupts and housekeeping (core 0 only when it is the only one).
# --cores pins them to a list of CPUs instead, as taskset reads it ("6,7",
# "4-7"); LOOPS (busy loops, each free to run on any of those CPUs)
# defaults to 1: with --cores 6,7 --load 4 the tests run beside a load of
# twice their cores. -L and -R choose
# the CTest entries as ctest's own options do (both given: entries that
# match both); neither runs every entry. Each run goes through ctest, so an
# entry keeps its environment, arguments and launcher. The sanitizer
# options are those of .ci/run (a variable already set is kept), which a
# build without sanitizers ignores. The logs of failing runs go to
# BUILD_DIR/flake-hunt/<date-time>/<entry>.<run>.log, those of skipped runs
# to <entry>.<run>.skipped.log. A run is skipped when CTest says its entry
# did not run (exit 77 of a launcher that lacks Xvfb or a window manager,
# an unmet requirement) or ran no test at all.
set -euo pipefail

usage() {
  sed -n 's/^#   //p' "$0" >&2
  exit 2
}

build_dir=
count=30
core=
loops=1
select=()
while [ $# -gt 0 ]; do
  case $1 in
    -n) [ $# -ge 2 ] || usage; count=$2; shift 2 ;;
    -L|-R) [ $# -ge 2 ] || usage; select+=("$1" "$2"); shift 2 ;;
    --core|--cores) [ $# -ge 2 ] || usage; core=$2; shift 2 ;;
    --load) [ $# -ge 2 ] || usage; loops=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "flake-hunt: unknown option $1" >&2; usage ;;
    *) [ -z "$build_dir" ] || usage; build_dir=$1; shift ;;
  esac
done
build_dir=${build_dir:-build}
if [ -z "$core" ]; then
  # The last CPU of this process's affinity list ("0-7", "0,2-3", "5").
  core=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | sed 's/.*[-,]//')
  core=${core:-0}
fi

case $count in
  ''|*[!0-9]*|0) echo "flake-hunt: the count must be a number above 0, not '$count'" >&2; exit 2 ;;
esac
case $loops in
  ''|*[!0-9]*) echo "flake-hunt: the load must be a number of busy loops, not '$loops'" >&2; exit 2 ;;
esac
if [ ! -f "$build_dir/CTestTestfile.cmake" ]; then
  echo "flake-hunt: $build_dir holds no CTest tests; build the project first" >&2
  exit 2
fi
if ! taskset -c "$core" true 2> /dev/null; then
  echo "flake-hunt: cores '$core' cannot be used (this process may run on $(taskset -pc $$ | sed 's/.*: //'))" >&2
  exit 2
fi

# As .ci/run sets them for its sanitizer passes.
export ASAN_OPTIONS=${ASAN_OPTIONS-detect_leaks=1:intercept_tls_get_addr=0:malloc_context_size=5}
export UBSAN_OPTIONS=${UBSAN_OPTIONS-print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS-halt_on_error=1 second_deadlock_stack=1}

mapfile -t entries < <(ctest --test-dir "$build_dir" -N "${select[@]}" | sed -n 's/^ *Test *#[0-9]*: //p')
if [ ${#entries[@]} -eq 0 ]; then
  echo "flake-hunt: no CTest entry of $build_dir matches ${select[*]:-}" >&2
  exit 2
fi

log_dir="$build_dir/flake-hunt/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$log_dir"

# The busy loops, on the tests' cores for as long as the script runs.
busy=()
for ((loop = 0; loop < loops; loop++)); do
  taskset -c "$core" bash -c 'while :; do :; done' &
  busy+=("$!")
done
trap '[ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2> /dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ "$loops" -eq 1 ] && [[ $core != *[,-]* ]]; then
  beside="on core $core beside a busy loop"
else
  beside="on cores $core beside $loops busy loops"
fi
echo "flake-hunt: ${#entries[@]} entries of $build_dir, $count runs each, $beside"
failed_entries=0
skipped_entries=0
total_passed=0
summary=()
for entry in "${entries[@]}"; do
  # The name as a regular expression that matches only itself.
  pattern="^$(printf '%s' "$entry" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$"
  passes=0
  failures=0
  skips=0
  # A dot per passing run, F per failing one, S per skipped one.
  printf '%s ' "$entry"
  for ((run = 1; run <= count; run++)); do
    log="$log_dir/$entry.$run.log"
    if taskset -c "$core" ctest --test-dir "$build_dir" -R "$pattern" --no-tests=error --output-on-failure \
        > "$log" 2>&1; then
      # CTest exits 0 for an entry that was skipped or did not run; it
      # then lists it under "The following tests did not run". A pass is
      # one test run and passed.
      if grep -q 'The following tests did not run' "$log" || ! grep -q '^100% tests passed, 0 tests failed out of 1$' "$log"; then
        skips=$((skips + 1))
        mv "$log" "$log_dir/$entry.$run.skipped.log"
        printf S
      else
        passes=$((passes + 1))
        rm -f "$log"
        printf .
      fi
    else
      failures=$((failures + 1))
      printf F
    fi
  done
  echo
  total_passed=$((total_passed + passes))
  [ "$failures" -eq 0 ] || failed_entries=$((failed_entries + 1))
  [ "$skips" -eq 0 ] || skipped_entries=$((skipped_entries + 1))
  summary+=("$(printf '%-60s %4d runs %4d passed %4d failed %4d skipped' "$entry" "$count" "$passes" "$failures" "$skips")")
done

rmdir "$log_dir" 2> /dev/null || true
echo
echo "flake-hunt: runs per entry"
printf '%s\n' "${summary[@]}"
status=0
if [ "$failed_entries" -gt 0 ]; then
  echo "flake-hunt: $failed_entries of ${#entries[@]} entries failed at least once; logs in $log_dir"
  status=1
fi
if [ "$skipped_entries" -gt 0 ]; then
  echo "flake-hunt: $skipped_entries of ${#entries[@]} entries were skipped at least once (not run, so not shown to pass); logs in $log_dir"
  status=1
fi
if [ "$total_passed" -eq 0 ]; then
  echo "flake-hunt: no run passed"
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "flake-hunt: every run passed"
fi
exit "$status"
