#!/usr/bin/env bash
# Runs the randomised tests (ctest label randomised) on fresh seeds, round after round, for
# MINUTES minutes, in the release build of scripts/test.sh (build/; first it builds the test
# programs it runs, and only those), and prints every seed that failed with the line that
# repeats it; exits 1 when any failed. Each round draws one seed for all of them
# (SILTA_EXPLORE_SEED); a failing round's log stays in build/explore/. The minutes count from
# the end of the build, and a round that would end after them (as long as the longest so far)
# is not started. The test command and CI run the tests' fixed seeds only.
#   scripts/explore.sh 20
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
if [ "$minutes" = --help ] || [ "$minutes" = -h ]; then
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
  exit 0
fi
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -eq 0 ]; then
  echo "usage: scripts/explore.sh MINUTES" >&2
  exit 2
fi
# Seconds since the epoch: the rounds are measured by the clock, not by this shell.
now() { date +%s; }

scripts/install-deps.sh
dir=build
# The hang guards as a plain run needs them: a stress run's SILTA_TEST_GUARD_SCALE stays in
# the build folder's cache until set again.
cmake -S . -B "$dir" -G Ninja -DSILTA_TEST_GUARD_SCALE="${SILTA_TEST_GUARD_SCALE:-1}" >/dev/null

# Each test entry is <folder>/<file>, or <folder>/<file>/<k>of<n> for a shard, and runs the
# folder's program tests_<folder> ("/" as "_").
names=$(ctest --test-dir "$dir" -N -L '^randomised$' | sed -n -E 's/^ *Test +#[0-9]+: +([^ ]+).*/\1/p')
tests=$(printf '%s' "$names" | grep -c . || true)
if [ "$tests" -eq 0 ]; then
  echo "explore.sh: no test carries the label randomised" >&2
  exit 1
fi
programs=$(printf '%s\n' "$names" | sed -E 's#/[0-9]+of[0-9]+$##; s#/[^/]*$##; s#/#_#g; s#^#tests_#' | sort -u)
# shellcheck disable=SC2086 # one target a word
cmake --build "$dir" -j "$(nproc)" --target $programs
logs="$dir/explore"
mkdir -p "$logs"
end=$(($(now) + minutes * 60))
rounds=0
longest=0
failures=()
while :; do
  start=$(now)
  [ "$start" -lt "$end" ] || break
  if [ $((start + longest)) -gt "$end" ]; then
    echo "explore.sh: $((end - start)) s left, and a round takes up to $longest s: no round more"
    break
  fi
  rounds=$((rounds + 1))
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  log="$logs/seed-$seed.log"
  echo "explore.sh: round $rounds, SILTA_EXPLORE_SEED=$seed"
  passed=true
  SILTA_EXPLORE_SEED=$seed ctest --test-dir "$dir" -L '^randomised$' -j "$tests" --output-on-failure >"$log" 2>&1 ||
    passed=false
  took=$(($(now) - start))
  [ "$took" -le "$longest" ] || longest=$took
  if $passed; then
    rm -f "$log"
    continue
  fi
  # The failing tests, each with the seed line it printed: that line repeats its run.
  failed=$(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' |
           sed -E 's/^[[:space:]]+[0-9]+ - ([^ ]+).*/\1/' || true)
  for test in ${failed:-unknown}; do
    # The seed lines in that test's output (its own variable repeats it without ctest).
    own=$(awk -v name="$test" '
            /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { inside = ($4 == name) }
            inside && /\[ seed     \]/ { sub(/.*\[ seed     \] /, ""); if (!seen[$0]++) { printf "%s%s", sep, $0; sep = ", " } }' "$log")
    line="seed $seed: $test failed (${own:-no seed line}); repeat: SILTA_EXPLORE_SEED=$seed ctest --test-dir $dir -R '^$test\$' --output-on-failure; log: $log"
    echo "explore.sh: $line"
    failures+=("$line")
  done
done

echo "explore.sh: $rounds rounds of $tests randomised tests in $minutes min, ${#failures[@]} failures"
for line in "${failures[@]}"; do echo "  $line"; done
[ "${#failures[@]}" -eq 0 ]
