#!/usr/bin/env bash
# Sets up, builds and starts SiltaServer in the console (-debug) against a simulated ring
# served on a pseudo-terminal, all in a temporary folder. Ctrl+C stops both.
#   SILTAVOX_RING=path/to/file.ring   another simulated ring (default: three devices)
#   SILTAVOX_PORT=27031               another TCP port for clients (default 27030)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target SiltaServer silta-sim

work=$(mktemp -d -t siltavox-XXXXXX)
ring=${SILTAVOX_RING:-tests/sim/rings/three_devices.ring}
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

build/tests/silta-sim "$ring" --pty >"$work/pty" &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/pty" ] && break; sleep 0.1; done
pty=$(head -n 1 "$work/pty")
[ -n "$pty" ] || { echo "run.sh: the simulator did not start" >&2; exit 1; }

# Machine settings of this run only: COM1 is the simulator's pseudo-terminal.
mkdir -p "$work/etc/Software/Siltavox" "$work/data"
cat >"$work/etc/Software/Siltavox/Server.ini" <<INI
InterfacePort=str:COM1
COM1Path=str:$pty
SocketPort=dword:${SILTAVOX_PORT:-27030}
INI
export SILTAVOX_SYSTEM_DIR="$work/etc"

cat <<MSG
Simulated ring $ring on $pty.
Starting SiltaServer -debug in $work/data (clients: 127.0.0.1:${SILTAVOX_PORT:-27030}).
The Administrator password is generated on first start into
  $work/etc/Software/Siltavox/Accounts.ini
Stop with Ctrl+C.
MSG
cd "$work/data"
set +e
"$top/build/server/SiltaServer" -debug
status=$?
exit "$status"
