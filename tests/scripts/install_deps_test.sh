#!/usr/bin/env bash
# scripts/install-deps.sh twice at once on a machine that lacks every package, as
# scripts/run.sh beside scripts/test.sh on a fresh machine: both must succeed. The package
# tools are stand-ins: apt-get fails at once on a package lists' lock that is held, as
# apt-get update does, and installs by marking the packages installed for dpkg-query.
#   install_deps_test.sh path/to/install-deps.sh
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/state" "$work/tmp"

cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
[ -e "$STATE/$package" ] && printf 'install ok installed'
exit 0
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
case " $* " in
  *" update "*)
    exec 8>"$STATE/lists.lock"
    if ! flock -n 8; then echo "E: Could not get lock $STATE/lists.lock" >&2; exit 100; fi
    sleep 1
    ;;
  *" install "*)
    for a in "$@"; do
      case $a in -*|*=*|install) ;; *) touch "$STATE/$a" ;; esac
    done
    ;;
esac
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
chmod +x "$work/bin/"*

export STATE=$work/state TMPDIR=$work/tmp PATH=$work/bin:$PATH
bash "$script" > "$work/first.log" 2>&1 & first=$!
bash "$script" > "$work/second.log" 2>&1 & second=$!
failed=0
wait "$first" || { echo "the first set-up failed:"; cat "$work/first.log"; failed=1; }
wait "$second" || { echo "the second set-up failed:"; cat "$work/second.log"; failed=1; }
# Everything is in place afterwards.
bash "$script" > "$work/third.log" 2>&1 || failed=1
[ ! -s "$work/third.log" ] || { echo "a third run still installs:"; cat "$work/third.log"; failed=1; }
exit "$failed"
