#!/usr/bin/env bash
# Runs chosen test programs many times in a row on one core that a busy loop
# shares, so that a test that depends on how its threads are scheduled
# fails now and then instead of passing on an idle machine. Prints, per
# program, how many runs failed, keeps the log of each failing run and
# exits non-zero when any run failed.
#
#   tools/flake-hunt.sh [BUILD_DIR] [-n COUNT] [-L LABEL] [-R REGEX] [--core CORE]
#
# BUILD_DIR defaults to ./build; COUNT (runs of each program) to 30; CORE
# (the CPU the tests and the busy loop are pinned to) to 0. -L and -R choose
# the CTest entries as ctest's own options do (both given: entries that
# match both); neither runs every entry. Each run goes through ctest, so an
# entry keeps its environment, arguments and launcher. The sanitizer
# options are those of .ci/run (a variable already set is kept), which a
# build without sanitizers ignores. The logs of failing runs go to
# BUILD_DIR/flake-hunt/<date-time>/<entry>.<run>.log.
set -euo pipefail

usage() {
  sed -n 's/^#   //p' "$0" >&2
  exit 2
}

build_dir=
count=30
core=0
select=()
while [ $# -gt 0 ]; do
  case $1 in
    -n) [ $# -ge 2 ] || usage; count=$2; shift 2 ;;
    -L|-R) [ $# -ge 2 ] || usage; select+=("$1" "$2"); shift 2 ;;
    --core) [ $# -ge 2 ] || usage; core=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "flake-hunt: unknown option $1" >&2; usage ;;
    *) [ -z "$build_dir" ] || usage; build_dir=$1; shift ;;
  esac
done
build_dir=${build_dir:-build}

case $count in
  ''|*[!0-9]*|0) echo "flake-hunt: the count must be a number above 0, not '$count'" >&2; exit 2 ;;
esac
if [ ! -f "$build_dir/CTestTestfile.cmake" ]; then
  echo "flake-hunt: $build_dir holds no CTest tests; build the project first" >&2
  exit 2
fi
if ! taskset -c "$core" true 2> /dev/null; then
  echo "flake-hunt: core '$core' cannot be used (this process may run on $(taskset -pc $$ | sed 's/.*: //'))" >&2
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

# The busy loop, on the tests' core for as long as the script runs.
taskset -c "$core" bash -c 'while :; do :; done' &
busy=$!
trap 'kill "$busy" 2> /dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "flake-hunt: ${#entries[@]} entries of $build_dir, $count runs each, on core $core beside a busy loop"
failed_entries=0
summary=()
for entry in "${entries[@]}"; do
  # The name as a regular expression that matches only itself.
  pattern="^$(printf '%s' "$entry" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$"
  failures=0
  # A dot per passing run, F per failing one.
  printf '%s ' "$entry"
  for ((run = 1; run <= count; run++)); do
    log="$log_dir/$entry.$run.log"
    if taskset -c "$core" ctest --test-dir "$build_dir" -R "$pattern" --no-tests=error --output-on-failure \
        > "$log" 2>&1; then
      rm -f "$log"
      printf .
    else
      failures=$((failures + 1))
      printf F
    fi
  done
  echo
  [ "$failures" -eq 0 ] || failed_entries=$((failed_entries + 1))
  summary+=("$(printf '%-60s %4d runs %4d failed' "$entry" "$count" "$failures")")
done

rmdir "$log_dir" 2> /dev/null || true
echo
echo "flake-hunt: runs and failures per entry"
printf '%s\n' "${summary[@]}"
if [ "$failed_entries" -gt 0 ]; then
  echo "flake-hunt: $failed_entries of ${#entries[@]} entries failed at least once; logs in $log_dir"
  exit 1
fi
echo "flake-hunt: every run passed"
