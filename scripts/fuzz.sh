#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs every target for a bounded time from a seed corpus of valid
# messages, two targets at a time: the total is the seconds per target times half the
# number of targets.
#   scripts/fuzz.sh            60 seconds per target
#   scripts/fuzz.sh 300        300 seconds per target
#   scripts/fuzz.sh --build    builds the targets and writes the seeds only
# SILTA_FUZZ_BUILD_DIR names another build folder, SILTA_FUZZ_JOBS how many targets run at
# once (each target's output goes to $dir/<target>.log, shown when it fails). Every target
# starts from one fixed random seed, printed, so one commit fuzzes the same inputs in every
# run as far as its time reaches; SILTA_FUZZ_SEED=<n> sets another, 0 draws one each run.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
if [ "${1:-}" = --build ]; then build_only=true; shift; fi
seconds=${1:-60}
dir=${SILTA_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${SILTA_FUZZ_JOBS:-2}
seed=${SILTA_FUZZ_SEED:-20261217}
# Every tests/fuzz/*_fuzz.cpp is a target; a target without seeds of its own starts from
# those of a target that reads the same messages.
targets=()
for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
declare -A shared_seeds=([session_process_fuzz]=notification_fuzz [script_reader_diff_fuzz]=script_text_fuzz)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

# Line tables are enough for a crash's stack trace; full debug info only slows the build.
cmake -S . -B "$dir" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DSILTA_SANITIZE=fuzzer-no-link,address,undefined \
  -DSILTA_FUZZ=ON -DSILTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target "${targets[@]}" request_fuzz_seeds client_fuzz_seeds tqc_fuzz_seeds

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

seeds="$dir/seeds"
mkdir -p "$seeds/request_fuzz" "$seeds/reply_fuzz" "$seeds/notification_fuzz" "$seeds/tqc_fuzz"
"$dir/tests/fuzz/request_fuzz_seeds" "$seeds/request_fuzz"
"$dir/tests/fuzz/client_fuzz_seeds" "$seeds/reply_fuzz" "$seeds/notification_fuzz" >/dev/null
"$dir/tests/fuzz/tqc_fuzz_seeds" "$seeds/tqc_fuzz" >/dev/null
# Phase texts: a clock output byte and a unit byte, then the text in UTF-16.
mkdir -p "$seeds/rax55_phase_shift_fuzz"
n=0
for text in "+1,5 fr" "−90 deg" "50 Percent" "0.0019048 frame" "1716 pixel" "0.6857°" "1.2.3 line"; do
  n=$((n + 1))
  { printf '\004\001'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE; } \
    >"$seeds/rax55_phase_shift_fuzz/seed$n"
done

# Script texts: a configuration and a macro file, with literals, escapes and comments.
mkdir -p "$seeds/script_text_fuzz"
n=0
for text in $'\uFEFF#define ScriptVersion 1.1.0\r\nDefaultConfiguration(x){\r\n   SetChannelName(ID1, In1, "A \\"b\\" \\\\");\r\n   SetChannelName(ID2, In2, str0); // again\r\n}\r\n' \
    $'\uFEFF#define ScriptVersion 1.1.0\r\nMacroConfiguration(x){ }\r\n/* one */ Macro("Name", "Text") { SetConfigurationName("x"); }\r\n'; do
  n=$((n + 1))
  printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE >"$seeds/script_text_fuzz/seed$n"
done

if $build_only; then exit 0; fi

# New finds go to each target's corpus folder; the seeds stay as written. A crash leaves
# its input in $dir/ as <target>-crash-*; after the first failing target no other starts.
fuzz_target() {
  local target=$1 corpus="$dir/corpus/$1"
  mkdir -p "$corpus"
  local folders=("$corpus")
  for from in "$target" "${shared_seeds[$target]:-}"; do
    if [ -n "$from" ] && [ -d "$seeds/$from" ]; then folders+=("$seeds/$from"); fi
  done
  "$dir/tests/fuzz/$target" -seed="$seed" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$dir/$target-" "${folders[@]}" >"$dir/$target.log" 2>&1
}

declare -A running=()
failed=()
# Waits for one running target and reports it.
reap() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local target=${running[$pid]}
  unset "running[$pid]"
  if [ "$status" -eq 0 ]; then
    echo "fuzz.sh: $target passed: $(grep -E '^Done [0-9]+ runs' "$dir/$target.log" || tail -1 "$dir/$target.log")"
  else
    echo "fuzz.sh: $target FAILED (status $status); its log, $dir/$target.log, ends:"
    tail -60 "$dir/$target.log"
    failed+=("$target")
  fi
}

for target in "${targets[@]}"; do
  while [ "${#running[@]}" -ge "$jobs" ]; do reap; done
  [ "${#failed[@]}" -eq 0 ] || break
  echo "fuzz.sh: $target for $seconds s from seed $seed (SILTA_FUZZ_SEED=$seed repeats it)"
  fuzz_target "$target" &
  running[$!]=$target
done
while [ "${#running[@]}" -gt 0 ]; do reap; done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
