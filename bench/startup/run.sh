#!/usr/bin/env bash
# Start-up benchmark of vemra-orvane against a bare WebKitGTK window (bench_startup_baseline),
# both run in the end-to-end rig's namespaces against the fake platform.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-${VEMRA_BUILD_DIR:-$root/build}}")
runs=${2:-7}
cmake --build "$build" --target vemra-orvane bench_startup_baseline >/dev/null
VEMRA_E2E_TEST=bench_startup exec "$root/tests/e2e/rig/in-namespace.sh" \
  --binary "$build/vemra-orvane" --build-dir "$build" --timeout 900 -- \
  /usr/bin/python3 "$root/bench/startup/run.py" --runs "$runs" \
  --baseline "$build/bench/startup/bench_startup_baseline"
