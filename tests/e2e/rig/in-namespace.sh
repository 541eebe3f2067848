#!/usr/bin/env bash
# Runs one end-to-end test in private mount, network and pid namespaces:
#   in-namespace.sh --binary PATH --build-dir DIR [--timeout SECONDS] -- COMMAND...
# Inside: loopback plus one veth address (WebKit resolves with AI_ADDRCONFIG, which
# ignores loopback), a private X socket directory, a private D-Bus session bus, and the
# rig package on PYTHONPATH. When the namespaces' first process ends, the kernel ends
# everything left in them; when this script is killed, so is that process.
# Exit status 77 (CTest: skipped) when the namespaces cannot be made; 1 when CI is set.
set -euo pipefail

rig_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ "${VEMRA_E2E_INSIDE:-}" = 1 ]; then
  ip link set lo up
  ip link add v0 type veth peer name v1
  ip addr add 192.0.2.1/32 dev v0
  ip link set v0 up
  ip link set v1 up
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
  # Not exec: this shell stays the namespace's first process until the test ends.
  status=0
  timeout --kill-after=10 "$VEMRA_E2E_TIMEOUT" dbus-run-session -- "$@" || status=$?
  if [ "$status" -eq 124 ]; then
    echo "in-namespace: timed out after $VEMRA_E2E_TIMEOUT s" >&2
  fi
  exit "$status"
fi

usage() {
  echo "usage: $0 --binary PATH --build-dir DIR [--timeout SECONDS] -- COMMAND..." >&2
  exit 2
}
binary= build_dir= timeout_s=240
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --timeout) timeout_s=$2; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ $# -gt 0 ] && [ -n "$build_dir" ] || usage

missing=()
for tool in unshare ip mount timeout dbus-run-session dbus-send Xvfb openbox xprop xwininfo \
    gnome-keyring-daemon openssl; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "in-namespace: missing tools: ${missing[*]} (run tools/install-deps)" >&2
  exit 1
fi

namespaces=(--mount --net --pid --fork --kill-child --mount-proc)
if [ "$(id -u)" -ne 0 ]; then
  namespaces=(--map-root-user "${namespaces[@]}")
fi
if ! unshare "${namespaces[@]}" true 2>/dev/null; then
  echo "SKIP: cannot create private namespaces (unshare ${namespaces[*]}): run as root" \
    "or allow unprivileged user namespaces" >&2
  [ -n "${CI:-}" ] && exit 1
  exit 77
fi

mkdir -p /tmp/.X11-unix 2>/dev/null || true
# Temporary files of the test live here and go when the test ends, however it ends.
work_dir=$(mktemp -d "${TMPDIR:-/tmp}/vemra-e2e-XXXXXX")
trap 'rm -rf "$work_dir"' EXIT
export VEMRA_E2E_WORK=$work_dir
export VEMRA_E2E_INSIDE=1
# Displays of tests running side by side must differ even in their own namespaces: Xvfb
# compiles its keymap to a file named after the display in a folder they share.
export VEMRA_E2E_DISPLAY_BASE=$((1000 + ($$ % 1000) * 50))
export VEMRA_E2E_BINARY=${binary:-$build_dir/vemra-orvane}
export VEMRA_E2E_BUILD_DIR=$build_dir
export VEMRA_E2E_TIMEOUT=$timeout_s
export VEMRA_E2E_TEST=${VEMRA_E2E_TEST:-$(basename "${@: -1}" .py)}
export PYTHONPATH=$(dirname "$rig_dir")${PYTHONPATH:+:$PYTHONPATH}
export PYTHONDONTWRITEBYTECODE=1
unshare "${namespaces[@]}" /bin/bash "${BASH_SOURCE[0]}" "$@" &
child=$!
# unshare ignores SIGTERM while it waits; killing it makes --kill-child end everything
# in the namespaces.
trap 'kill -KILL "$child" 2>/dev/null' TERM INT HUP
status=0
wait "$child" || status=$?
if kill -0 "$child" 2>/dev/null; then
  status=0
  wait "$child" || status=$?
fi
exit "$status"
