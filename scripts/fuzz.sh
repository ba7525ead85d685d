#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a bounded time from a seed corpus of valid messages.
#   scripts/fuzz.sh            60 seconds per target
#   scripts/fuzz.sh 300        300 seconds per target
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
dir=build-fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

cmake -S . -B "$dir" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSILTA_SANITIZE=fuzzer-no-link,address,undefined \
  -DSILTA_FUZZ=ON -DSILTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target request_fuzz request_fuzz_seeds

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

corpus="$dir/corpus/request"
seeds="$dir/seeds/request"
mkdir -p "$corpus" "$seeds"
"$dir/tests/fuzz/request_fuzz_seeds" "$seeds"
# New finds go to the corpus folder; the seeds stay as written. A crash leaves its input
# in $dir/ as crash-*.
"$dir/tests/fuzz/request_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -artifact_prefix="$dir/" "$corpus" "$seeds"
