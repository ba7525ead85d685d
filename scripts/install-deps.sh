#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the product need. Idempotent and quiet
# when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsodium-dev libudev-dev librtmidi-dev
  iproute2
  desktop-file-utils shared-mime-info
  qt6-base-dev qt6-base-dev-tools libgl-dev qtkeychain-qt6-dev fonts-liberation2
)

find_missing() {
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0

# Two set-ups at once (scripts/run.sh beside scripts/test.sh or CI) take turns: apt-get update
# does not wait for the package lists' lock, it fails. The second finds the packages in place.
# Readable by every user, so any of them can take the lock.
lock=${TMPDIR:-/tmp}/siltavox-install-deps.lock
exec 9>>"$lock" 2>/dev/null || exec 9<"$lock"
flock 9
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another package tool at work (unattended upgrades) is waited for, not failed on.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${wait_for_lock[@]}" update -qq
$SUDO apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
