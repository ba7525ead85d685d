#!/usr/bin/env bash
# Runs the randomised tests (ctest label randomised) on fresh seeds, round after round, for
# MINUTES minutes, in the release build of scripts/test.sh (build/, built first), and prints
# every seed that failed with the line that repeats it; exits 1 when any failed. Each round
# draws one seed for all of them (SILTA_EXPLORE_SEED); a failing round's log stays in
# build/explore/. The test command and CI run the tests' fixed seeds only.
#   scripts/explore.sh 20
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -eq 0 ]; then
  echo "usage: scripts/explore.sh MINUTES" >&2
  exit 2
fi

scripts/install-deps.sh
dir=build
cmake -S . -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" -j "$(nproc)"

tests=$(ctest --test-dir "$dir" -N -L '^randomised$' | grep -c 'Test *#' || true)
if [ "$tests" -eq 0 ]; then
  echo "explore.sh: no test carries the label randomised" >&2
  exit 1
fi
logs="$dir/explore"
mkdir -p "$logs"
end=$((SECONDS + minutes * 60))
rounds=0
failures=()
while [ "$SECONDS" -lt "$end" ]; do
  rounds=$((rounds + 1))
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  log="$logs/seed-$seed.log"
  echo "explore.sh: round $rounds, SILTA_EXPLORE_SEED=$seed"
  if SILTA_EXPLORE_SEED=$seed ctest --test-dir "$dir" -L '^randomised$' -j "$tests" --output-on-failure >"$log" 2>&1; then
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
