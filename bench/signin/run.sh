#!/usr/bin/env bash
# Sign-in benchmark, run in the end-to-end rig's namespaces against the fake platform:
# start-up to the panel page through the session hand-off next to the same start with the
# shared sign-in off, and --vemra-signin-state next to `secret-tool lookup` of the same item.
#   bench/signin/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-${VEMRA_BUILD_DIR:-$root/build}}")
runs=${2:-9}
cmake --build "$build" --target vemra-orvane bench_store_lookup >/dev/null
VEMRA_E2E_TEST=bench_signin exec "$root/tests/e2e/rig/in-namespace.sh" \
  --binary "$build/vemra-orvane" --build-dir "$build" --timeout 900 -- \
  /usr/bin/python3 "$root/bench/signin/run.py" --runs "$runs"
