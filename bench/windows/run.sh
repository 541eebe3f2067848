#!/usr/bin/env bash
# Secondary-window benchmark of vemra-orvane against a bare WebKitGTK program
# (bench_windows_baseline), both run in the end-to-end rig's namespaces against the fake
# platform.
#   bench/windows/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-${VEMRA_BUILD_DIR:-$root/build}}")
runs=${2:-3}
cmake --build "$build" --target vemra-orvane bench_windows_baseline >/dev/null
VEMRA_E2E_TEST=bench_windows exec "$root/tests/e2e/rig/in-namespace.sh" \
  --binary "$build/vemra-orvane" --build-dir "$build" --timeout 900 -- \
  /usr/bin/python3 "$root/bench/windows/run.py" --runs "$runs" \
  --baseline "$build/bench/windows/bench_windows_baseline"
