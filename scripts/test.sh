#!/usr/bin/env bash
# Sets up (the Debian packages, scripts/install-deps.sh), builds and runs every test.
#   scripts/test.sh              release build in build/, all tests
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/, all tests
#                                but silta-shots and the scripts' tests
#   scripts/test.sh --tsan       ThreadSanitizer build in build-tsan/: the server, the client core, the platform
#                                layer, the script compiler and the simulator with their tests (the threaded code)
#   --build-only                 builds and stops (CI builds the next step while tests run)
#   --help                       prints this and exits
# Randomised tests run their fixed seeds (scripts/explore.sh tries new ones). The build and the
# tests each print their time and CPU-seconds, what they cost CI (CONTRIBUTING.md).
# Environment:
#   SILTA_TEST_JOBS=N            how many tests run at once (default four a core: they mostly wait)
#   SILTA_TEST_GUARD_SCALE=N     how many suites share the cores at once (default 1): every test's hang
#                                guard grows by it (each run sets it again)
#   SILTA_BUILD_BENCH=OFF        the release build leaves out the benchmarks (CI, which runs none)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=release
build_only=false
for arg in "$@"; do
  case "$arg" in
    --sanitize) mode=asan ;;
    --tsan) mode=tsan ;;
    --build-only) build_only=true ;;
    --help | -h)
      awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
      exit 0 ;;
    *) echo "usage: scripts/test.sh [--sanitize | --tsan] [--build-only] (--help: what each does)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh

jobs=$(nproc)
# The tests mostly wait (server start-ups, polls, time-outs), so several share a core.
test_jobs=${SILTA_TEST_JOBS:-$((jobs * 4))}
# Several suites at once on the same cores (a stress of the waits) set
# SILTA_TEST_GUARD_SCALE to how many: every hang guard grows by it.
guard=(-DSILTA_TEST_GUARD_SCALE="${SILTA_TEST_GUARD_SCALE:-1}")
targets=()
labels=()
runner=()
case "$mode" in
  asan)
    dir=build-asan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DSILTA_SANITIZE=address,undefined -DSILTA_BUILD_BENCH=OFF "${guard[@]}" >/dev/null
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    # The scripts' tests run no code of ours, so they have nothing for the sanitizers to
    # check (silta-shots, which renders every screen once in the release run, is not built).
    labels=(-LE '^scripts$')
    ;;
  tsan)
    dir=build-tsan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DSILTA_SANITIZE=thread -DSILTA_BUILD_BENCH=OFF "${guard[@]}" >/dev/null
    targets=(--target tests_platform tests_sim tests_server_devicelink tests_server_core tests_client_core tests_script)
    labels=(-L '^(platform|sim|server_devicelink|server_core|client_core|script)$')
    # halt_on_error makes a race fail its test; second_deadlock_stack names both lock orders.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
    # Kernels with high mmap randomisation break TSan's fixed memory layout; run without it.
    if setarch "$(uname -m)" -R true 2>/dev/null; then runner=(setarch "$(uname -m)" -R); fi
    ;;
  *)
    dir=build
    cmake -S . -B "$dir" -G Ninja "${guard[@]}" -DSILTA_BUILD_BENCH="${SILTA_BUILD_BENCH:-ON}" >/dev/null
    ;;
esac
source scripts/cpu_time.sh
start=$SECONDS
cpu_ticks cpu
cmake --build "$dir" -j "$jobs" "${targets[@]}"
cpu_seconds_since cpu "$cpu"
echo "test.sh: build in $dir took $((SECONDS - start)) s, $cpu CPU-seconds"
if $build_only; then exit 0; fi
start=$SECONDS
cpu_ticks cpu
status=0
${runner[@]+"${runner[@]}"} ctest --test-dir "$dir" -j "$test_jobs" --output-on-failure "${labels[@]}" || status=$?
cpu_seconds_since cpu "$cpu"
echo "test.sh: tests in $dir ($test_jobs at a time) took $((SECONDS - start)) s, $cpu CPU-seconds"
exit "$status"
