#!/usr/bin/env bash
# The options of the test scripts as a person uses them: scripts/test.sh --help prints every
# option and variable and exits 0 without building; scripts/explore.sh, against stand-ins of
# cmake, ctest and the clock, resets the hang guards a stress run left in the build folder,
# builds only the programs of the randomised tests, and starts no round that would end after
# its minutes.
#   script_options_test.sh path/to/scripts
set -euo pipefail
scripts=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# test.sh --help, and an unknown option still refused.
if help=$(bash "$scripts/test.sh" --help 2>&1); then
  for word in --sanitize --tsan --build-only SILTA_TEST_JOBS SILTA_TEST_GUARD_SCALE; do
    grep -q -- "$word" <<<"$help" || fail "test.sh --help does not name $word: $help"
  done
else
  fail "test.sh --help exits $?: $help"
fi
status=0
bash "$scripts/test.sh" --no-such-option >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "test.sh --no-such-option exits $status, not 2"

# explore.sh in a tree of its own: the set-up step does nothing, and the tools are stand-ins.
# The clock is a file: each round of tests moves it on by ROUND_SECONDS.
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$scripts/explore.sh" "$work/tree/scripts/"
printf '#!/usr/bin/env bash\n' >"$work/tree/scripts/install-deps.sh"
chmod +x "$work/tree/scripts/"*
cat >"$work/bin/date" <<'STUB'
#!/usr/bin/env bash
cat "$STATE/clock"
STUB
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$STATE/cmake.log"
STUB
cat >"$work/bin/ctest" <<'STUB'
#!/usr/bin/env bash
case " $* " in
  *" -N "*)
    # Two programs' entries, one of them a file in shards.
    echo "Test project $PWD/build"
    echo "  Test  #12: server/core/process_ring_setup_random_e2e_test/1of2"
    echo "  Test  #13: server/core/process_ring_setup_random_e2e_test/2of2"
    echo "  Test #220: client/core/session/devices_random_e2e_test"
    echo ""
    echo "Total Tests: 3" ;;
  *)
    echo "$SILTA_EXPLORE_SEED" >>"$STATE/rounds"
    echo $(($(cat "$STATE/clock") + ROUND_SECONDS)) >"$STATE/clock" ;;
esac
STUB
chmod +x "$work/bin/"*

# minutes, rounds of this many seconds, SILTA_TEST_GUARD_SCALE (- unset), rounds expected,
# guard scale expected at configure, whether it says it starts no round more.
cases=(
  "1 25 - 2 1 yes"  # 0-25, 25-50; 10 s left, less than a round
  "1 20 4 3 4 no"   # 0-20, 20-40, 40-60 ends on the minute
  "2 70 - 1 1 yes"  # the first round takes 70 s; 50 s left, less than it
)
for row in "${cases[@]}"; do
  read -r minutes seconds guard want_rounds want_guard says <<<"$row"
  state=$work/state-$minutes-$seconds
  mkdir -p "$state"
  echo 1000 >"$state/clock"
  : >"$state/rounds"
  environment=(-u SILTA_TEST_GUARD_SCALE STATE="$state" ROUND_SECONDS="$seconds" PATH="$work/bin:$PATH")
  [ "$guard" = - ] || environment+=(SILTA_TEST_GUARD_SCALE="$guard")
  status=0
  output=$(cd "$work" && env "${environment[@]}" timeout 120 bash tree/scripts/explore.sh "$minutes" 2>&1) || status=$?
  output=$(tail -n 4 <<<"$output")  # the end says why it stopped
  what="explore.sh $minutes with rounds of $seconds s"
  [ "$status" -eq 0 ] || fail "$what exits $status: $output"
  rounds=$(grep -c . "$state/rounds" || true)
  [ "$rounds" -eq "$want_rounds" ] || fail "$what ran $rounds rounds, not $want_rounds: $output"
  touch "$state/cmake.log"
  configure=$(grep -- '-S . -B build' "$state/cmake.log" || true)
  grep -q -- "-DSILTA_TEST_GUARD_SCALE=$want_guard\( \|$\)" <<<"$configure" ||
    fail "$what configures without SILTA_TEST_GUARD_SCALE=$want_guard: $configure"
  build=$(grep -- '--build' "$state/cmake.log" || true)
  [ "${build#*--target }" = "tests_client_core_session tests_server_core" ] ||
    fail "$what builds other than the randomised tests' programs: $build"
  if [ "$says" = yes ]; then
    grep -q "no round more" <<<"$output" || fail "$what does not say why it stops: $output"
  fi
done
exit "$failed"
