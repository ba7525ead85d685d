#!/usr/bin/env bash
# Builds and starts the product against a simulated ring, all in a temporary folder: the
# simulator on a pseudo-terminal, SiltaServer -debug, and SiltaClient on the ring's
# configuration script, in workstation mode (or client-server mode), going online at
# start-up. Without a session D-Bus it starts one for the run. Closing the client,
# Ctrl+C or SIGTERM stops all three, each within a few seconds, and deletes the folder with
# everything the server saved in it. Without a display, or with QT_QPA_PLATFORM=offscreen
# (whose start-up dialog no one could answer), the client is not started: its command is
# printed instead and the server runs until Ctrl+C.
#   SILTAVOX_RING=path/to/file.ring   another simulated ring (default: three devices)
#   SILTAVOX_PORT=27031               another TCP port for clients (default 27030)
#   SILTAVOX_BUILT=path/to/build      the programs already built there: no install, no build
#   SILTAVOX_MODE=client-server       the client in client-server mode (default: workstation)
# Relative paths are taken from the folder run.sh is started in.
set -euo pipefail
# Started where Ctrl+C is ignored (in the background of another script), this shell could
# trap nothing, while the server and the client still end on Ctrl+C: the run would end
# with their status, 0. Run again with Ctrl+C as a terminal delivers it.
sigign=$(awk '/^SigIgn:/ { print $2 }' /proc/$$/status 2>/dev/null || true)
if [ -n "$sigign" ] && (( 16#$sigign & 2 )); then
  exec env --default-signal=INT bash "$0" "$@"
fi
caller=$PWD
cd "$(dirname "$0")/.."
top=$PWD
port=${SILTAVOX_PORT:-27030}
case ${SILTAVOX_MODE:-workstation} in
  workstation) workstation=1 ;;
  client-server) workstation=0 ;;
  *) echo "run.sh: SILTAVOX_MODE is workstation or client-server, not $SILTAVOX_MODE" >&2; exit 2 ;;
esac

from_caller() {
  case $1 in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$caller/$1" ;;
  esac
}
if [ -n "${SILTAVOX_RING:-}" ]; then
  ring=$(from_caller "$SILTAVOX_RING")
else
  ring=$top/tests/sim/rings/three_devices.ring
fi
[ -f "$ring" ] || { echo "run.sh: no ring file $ring (SILTAVOX_RING)" >&2; exit 2; }

if [ -n "${SILTAVOX_BUILT:-}" ]; then
  built=$(from_caller "$SILTAVOX_BUILT")
  [ -d "$built" ] || { echo "run.sh: no build folder $built (SILTAVOX_BUILT)" >&2; exit 2; }
  built=$(cd "$built" && pwd)
else
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j "$(nproc)" --target SiltaServer silta-sim silta-ring-tqs SiltaClient
  built=$top/build
fi
client="$built/client/SiltaClient"

work=$(mktemp -d -t siltavox-XXXXXX)
sim_pid=""
server_pid=""
client_pid=""
bus_pid=""
# Stops whatever still runs, the client first; the server's SIGINT is its Ctrl+C, which
# saves everything. Each gets a few seconds to end, then SIGKILL.
grace_tenths=50
stop() {
  local pid signal
  # Once stopping, nothing ends this shell before its programs: not a second Ctrl+C or
  # SIGTERM (a test killed while stopping the run sends its death signal), nor a write to
  # a terminal or test that is gone.
  trap '' INT TERM PIPE
  for entry in "$client_pid:TERM" "$bus_pid:TERM" "$server_pid:INT" "$sim_pid:TERM"; do
    pid=${entry%:*}
    signal=${entry#*:}
    [ -n "$pid" ] || continue
    # A Ctrl+C on the terminal reached the server too: give it a moment to end alone.
    if [ "$interrupted" = 1 ] && [ "$signal" = INT ]; then
      for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    kill -"$signal" "$pid" 2>/dev/null || true
    for _ in $(seq "$grace_tenths"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      echo "run.sh: process $pid did not end after SIG$signal; killing it" >&2 || true
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
}
interrupted=0
trap 'stop; rm -rf "$work"' EXIT
trap 'interrupted=1; exit 130' INT
trap 'exit 143' TERM

# The ring's network as the client's configuration script.
"$built/tests/silta-ring-tqs" "$ring" "$work/ring.tqs"

"$built/tests/silta-sim" "$ring" --pty >"$work/pty" &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/pty" ] && break; sleep 0.1; done
pty=$(head -n 1 "$work/pty")
[ -n "$pty" ] || { echo "run.sh: the simulator did not start" >&2; exit 1; }

# Machine settings of this run only: COM1 is the simulator's pseudo-terminal; the client
# works on this server in the mode chosen and goes online at start-up. The user scope
# (the client's own values, the window layout) is here too.
mkdir -p "$work/etc/Software/Siltavox" "$work/config" "$work/data"
# Every option the server reads at start, at its default but the port and the line: one
# missing is named in the log at every start (ClientUpdateTimeout is only ever set by hand).
cat >"$work/etc/Software/Siltavox/Server.ini" <<INI
InterfacePort=str:COM1
COM1Path=str:$pty
UpdatePeriod=dword:200
ReconnectionPeriod=dword:60000
SocketPort=dword:$port
RemoteServer=dword:0
InternalCommunication=dword:0
AbsentDevices=dword:2
INI
cat >"$work/etc/Software/Siltavox/Client.ini" <<INI
Server=str:127.0.0.1
SocketPort=dword:$port
WorkstationMode=dword:$workstation
CheckOnlineModeAtStartup=dword:1
OnlineMode=dword:1
INI
# The ring's script is the client's last document: start-up reopens it, asks for the
# mode and goes online (a file named on the command line opens without either).
mkdir -p "$work/config/siltavox/Software/Siltavox/Client"
cat >"$work/config/siltavox/Software/Siltavox/Client/Recent File List.ini" <<INI
File1=str:$work/ring.tqs
INI
export SILTAVOX_SYSTEM_DIR="$work/etc"
export XDG_CONFIG_HOME="$work/config"

cat <<MSG
Simulated ring $ring on $pty.
Starting SiltaServer -debug in $work/data (clients: 127.0.0.1:$port).
The Administrator password is generated on first start into
  $work/etc/Software/Siltavox/Accounts.ini
Everything of this run is in $work, deleted when the run ends.
MSG
(cd "$work/data" && exec "$built/server/SiltaServer" -debug) &
server_pid=$!

# The client logs in with the generated password: wait for it and for the listener.
for _ in $(seq 100); do
  [ -s "$work/etc/Software/Siltavox/Accounts.ini" ] && [ -n "$(ss -Hltn "sport = :$port")" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$server_pid" 2>/dev/null; then
  set +e
  wait "$server_pid"
  status=$?
  server_pid=""
  echo "run.sh: SiltaServer ended (status $status)" >&2
  exit "$status"
fi

# Without a session bus the client's keyring lookup would have D-Bus start one of its own,
# which outlives the run: the run starts the client's bus and ends it.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" &
  bus_pid=$!
  for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
fi

command="SILTAVOX_SYSTEM_DIR=$work/etc XDG_CONFIG_HOME=$work/config"
if [ -n "$bus_pid" ]; then command="$command DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; fi
command="$command $client"
why=""
case ${QT_QPA_PLATFORM:-} in
  offscreen* | minimal*)
    why="QT_QPA_PLATFORM=$QT_QPA_PLATFORM shows no window, so no one could answer the client's start-up dialog" ;;
  *)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      why="No display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
    fi ;;
esac
if [ -z "$why" ]; then
  echo "Starting SiltaClient on $work/ring.tqs (OK in the start-up dialog goes online)."
  echo "Closing the client or Ctrl+C stops everything."
  "$client" &
  client_pid=$!
else
  cat <<MSG
$why: the client is not started.
From a terminal of a desktop session on this machine, start it with
  $command
MSG
fi
echo "Stop with Ctrl+C."

# Whichever ends first ends the run; the EXIT trap stops the others.
set +e
if [ -n "$client_pid" ]; then
  wait -n "$client_pid" "$server_pid"
else
  wait "$server_pid"
fi
status=$?
if ! kill -0 "$server_pid" 2>/dev/null; then server_pid=""; fi
if [ -n "$client_pid" ] && ! kill -0 "$client_pid" 2>/dev/null; then client_pid=""; fi
exit "$status"
