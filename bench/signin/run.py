"""Sign-in benchmark, run inside the end-to-end rig (see run.sh).

1. Start-up, exec to the panel page's load event, with a stored shared record (refresh,
   ticket, hand-off redirect, panel page) and with VEMRA_SHARED_SIGNIN=0, alternating. The
   fake platform's arrival times of each request show where the difference goes.
2. `vemra-orvane --vemra-signin-state` next to `secret-tool lookup` of the same item: wall time
   and peak RSS of the whole process.
3. The page's round trip of `vemra_signin_state` next to `plugin:app|version` (the bridge's
   floor) and a bare libsecret lookup of the same item (bench_store_lookup), in the same run.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

import rig
from rig.signin_platform import REFRESH, SESSION, TICKET, _record_attributes, store_record

PAGE = """<!doctype html>
<script>
  addEventListener('load', () => {
    const request = new XMLHttpRequest();
    request.open('POST', '/__report/loaded', false);
    request.send('');
  });
</script>
<h1>Panel</h1>
"""

# Times batches of page calls, alternating the two commands; reports the median per call.
ROUND_TRIP_PAGE = """<!doctype html>
<script>
(async function () {
  const core = window.__VEMRA_SHELL__.core;
  async function batch(command, calls) {
    const started = performance.now();
    for (let i = 0; i < calls; i++) await core.invoke(command, {});
    return (performance.now() - started) / calls;
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];
  const state = [], version = [];
  await batch("vemra_signin_state", 20);
  await batch("plugin:app|version", 20);
  for (let round = 0; round < 15; round++) {
    state.push(await batch("vemra_signin_state", 40));
    version.push(await batch("plugin:app|version", 40));
  }
  const answer = await core.invoke("vemra_signin_state", {});
  fetch("/__report/round-trip", { method: "POST",
        body: JSON.stringify({ state: median(state), version: median(version), answer }) });
})();
</script>
"""

WEBKIT = {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"}


def state_fmt(milliseconds):
    return f"{milliseconds:7.3f} ms"


def ms(seconds):
    return f"{seconds * 1000:7.1f} ms"


def start_once(the_rig, env):
    """Arrival times of the requests, relative to exec, for one start."""
    the_rig.platform.reset()
    started = time.monotonic()
    shell = the_rig.start_shell(env={**WEBKIT, **env})
    try:
        loaded = the_rig.wait_report("loaded", timeout=60)
    except TimeoutError:
        sys.exit(f"no load report; standard error:\n{shell.stderr()[-3000:]}")
    finally:
        shell.stop()
    path = the_rig.settings.builtin_path

    def arrival(request_path):
        found = the_rig.platform.requests(path=request_path)
        return found[0].time - started if found else None

    return {"refresh": arrival(REFRESH), "ticket": arrival(TICKET), "session": arrival(SESSION),
            "page": arrival(path), "loaded": loaded.time - started,
            "handed_off": "ticket hand-off" in shell.stderr()}


def run_process(command, env):
    """(wall seconds, peak RSS in KiB, output) of a command: the time of a plain run, the peak
    from a second run under GNU time (a child of this process would inherit its peak)."""
    started = time.perf_counter()
    output = subprocess.run(command, env=env, capture_output=True, check=True).stdout
    seconds = time.perf_counter() - started
    timed = subprocess.run(["/usr/bin/time", "-f", "%M", *command], env=env,
                           capture_output=True, check=True)
    return seconds, int(timed.stderr.decode().split()[-1]), output


def median(values):
    return statistics.median(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    options = parser.parse_args()

    with rig.Rig("signin", keyring=True, speech=False) as the_rig:
        settings = the_rig.settings
        the_rig.platform.page(settings.app_host, settings.builtin_path, PAGE)
        signin = the_rig.platform.serve_signin(settings.app_host)
        store_record(the_rig, "user-1", signin.issue("user-1"))

        on, off = [], []
        start_once(the_rig, {})  # warm-up of both, not counted
        start_once(the_rig, {"VEMRA_SHARED_SIGNIN": "0"})
        for _ in range(options.runs):
            on.append(start_once(the_rig, {}))
            off.append(start_once(the_rig, {"VEMRA_SHARED_SIGNIN": "0"}))
        if not all(run["handed_off"] for run in on):
            sys.exit("a start with the stored record did not hand off")

        env = {k: v for k, v in the_rig.env.items() if k != "DISPLAY"}
        state, lookup = [], []
        for _ in range(3):
            run_process([the_rig.binary, "--vemra-signin-state"], env)
        for _ in range(options.runs * 3):
            state.append(run_process([the_rig.binary, "--vemra-signin-state"], env))
            lookup.append(run_process(["secret-tool", "lookup", *_record_attributes(the_rig)], env))
        if any(run[2] != b"shared sign-in: signed in\n" for run in state):
            sys.exit("the state mode did not report the stored record")
        # The page's round trips, with the record stored; then the bare lookup of the same item.
        the_rig.platform.page(settings.app_host, "/bench-round-trip", ROUND_TRIP_PAGE)
        round_trip_address = f"https://{settings.app_host}/bench-round-trip"
        shell = the_rig.start_shell(args=[round_trip_address],
                                    env={**WEBKIT, "VEMRA_SHARED_SIGNIN": "1"})
        try:
            round_trip = the_rig.wait_report("round-trip", timeout=120).data
        finally:
            shell.stop()
        if round_trip["answer"] != {"signed_in": True}:
            sys.exit(f"vemra_signin_state answered {round_trip['answer']}")
        lookup_program = os.path.join(the_rig.build_dir, "bench", "signin", "bench_store_lookup")
        bare = float(subprocess.run([lookup_program, _record_attributes(the_rig)[1], "300"],
                                    env=env, capture_output=True, check=True).stdout)
        # What one secret-store write costs, on an item of its own.
        other = [a if a != "shared" else "bench" for a in _record_attributes(the_rig)]
        writes = []
        for _ in range(options.runs):
            started = time.perf_counter()
            subprocess.run(["secret-tool", "store", "--label=bench", *other], env=env,
                           input=b'{"v":1}', check=True, capture_output=True)
            writes.append(time.perf_counter() - started)

    print(f"Start-up, exec -> panel page load event, median of {options.runs} runs each:")
    on_loaded = median(r["loaded"] for r in on)
    off_loaded = median(r["loaded"] for r in off)
    print(f"  shared sign-in off            {ms(off_loaded)}")
    print(f"  stored record, hand-off       {ms(on_loaded)}")
    print(f"  ratio x{on_loaded / off_loaded:.3f} (target <= 1.2), "
          f"difference {ms(on_loaded - off_loaded)}")
    print("  where the hand-off start spends its time (arrival at the platform, from exec):")
    steps = [("refresh request sent (start-up, lock, store read, TLS connect)", None, "refresh"),
             ("refresh exchange + renewed record stored", "refresh", "ticket"),
             ("ticket exchange + main window and web view start", "ticket", "session"),
             ("hand-off redirect", "session", "page"),
             ("panel page load", "page", "loaded")]
    for label, begin, end in steps:
        value = median(r[end] - (r[begin] if begin else 0) for r in on)
        print(f"    {label:<64} {ms(value)}")
    print("  the same start with the sign-in off:")
    print(f"    {'panel page requested (start-up, window and web view start)':<64} "
          f"{ms(median(r['page'] for r in off))}")
    print(f"    {'panel page load':<64} {ms(median(r['loaded'] - r['page'] for r in off))}")

    print("  for scale, whole secret-tool processes: "
          f"lookup (a store read) {ms(median(r[0] for r in lookup)).strip()}, "
          f"store (a store write) {ms(median(writes)).strip()}")

    print(f"--vemra-signin-state next to secret-tool lookup, median of {len(state)} runs:")
    state_time, state_rss = median(r[0] for r in state), max(r[1] for r in state)
    lookup_time, lookup_rss = median(r[0] for r in lookup), max(r[1] for r in lookup)
    print(f"  secret-tool lookup            {ms(lookup_time)}   peak RSS {lookup_rss / 1024:5.1f} MiB")
    print(f"  vemra-orvane state mode       {ms(state_time)}   peak RSS {state_rss / 1024:5.1f} MiB")
    print(f"  ratio x{state_time / lookup_time:.3f} (target <= 1.5), "
          f"peak RSS {state_rss / 1024:.1f} MiB (target <= 10 MiB)")

    state_ms, version_ms, bare_ms = round_trip["state"], round_trip["version"], bare / 1000
    print("Round trip from the page, median per call of 15 batches of 40:")
    print(f"  plugin:app|version (the bridge's floor)   {state_fmt(version_ms)}")
    print(f"  bare libsecret lookup of the same item      {state_fmt(bare_ms)}")
    print(f"  vemra_signin_state                          {state_fmt(state_ms)}")
    print(f"  ratio x{state_ms / (bare_ms + version_ms):.3f} of lookup + floor (target <= 1.3)")


if __name__ == "__main__":
    main()
