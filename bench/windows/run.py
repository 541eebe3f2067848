"""Secondary-window benchmark, run inside the end-to-end rig (see run.sh).

vemra-orvane (vemra_open_window from its main window's page) and bench_windows_baseline (a
bare WebKitGTK program whose page posts the address to a script message handler) each open
five further windows, one after the other, on pages of the fake platform. Measured:
- time from the page's call to the first script of the new window's page (both read the
  same clock, Date.now());
- resident memory of the whole process tree (the UI process and WebKit's web and network
  processes) added per window: the tree's summed VmRSS after the five windows have loaded,
  less the sum before the first one, divided by five.
"""

import argparse
import os
import statistics
import sys
import time

import rig
from remote_page import RemotePages

WINDOWS = 5
SAME_FOR_BOTH = {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"}


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def parents():
    found = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    found[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
    return found


def tree_rss_kib(root):
    parent_of = parents()
    tree = {root}
    grew = True
    while grew:
        grew = False
        for pid, parent in parent_of.items():
            if parent in tree and pid not in tree:
                tree.add(pid)
                grew = True
    return sum(rss_kib(pid) for pid in tree)


def open_call(kind, url, label):
    if kind == "shell":
        return (f'await window.__VEMRA_SHELL__.core.invoke("vemra_open_window", '
                f'{{url: "{url}", label: "{label}"}});')
    return f'window.webkit.messageHandlers.open.postMessage("{url}");'


def measure_once(the_rig, kind, binary, env, run):
    the_rig.platform.reset()
    remote = RemotePages(the_rig)
    program = the_rig.start_shell(binary=binary, env={**SAME_FOR_BOTH, **env},
                                  name=f"{kind}-{run}")
    try:
        remote.loaded("main", timeout=60)
        time.sleep(1.5)
        before = tree_rss_kib(program.pid)
        latencies = []
        for n in range(WINDOWS):
            who = f"w{run}x{n}"
            url = f"https://{the_rig.settings.app_host}/app/bench?who={who}"
            body = f"const at = Date.now(); {open_call(kind, url, 'private-' + who)} return at;"
            called = remote.script("main", body)
            if "ok" not in called:
                sys.exit(f"{kind}: the open call failed: {called}")
            loaded = remote.loaded(who, timeout=60)
            latencies.append((loaded["at"] - called["ok"]) / 1000)
        time.sleep(1.5)
        added = (tree_rss_kib(program.pid) - before) / WINDOWS
    except TimeoutError:
        sys.exit(f"{kind}: timed out; standard error:\n{program.stderr()[-3000:]}")
    finally:
        program.stop()
    return statistics.median(latencies), added


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--baseline", required=True)
    options = parser.parse_args()

    results = {"baseline": [], "shell": []}
    with rig.Rig("windows", keyring=False, speech=False) as the_rig:
        programs = {
            "baseline": (options.baseline, {}),
            "shell": (the_rig.binary, {"VEMRA_SHARED_SIGNIN": "0"}),
        }
        for run in range(options.runs + 1):
            for kind, (binary, env) in programs.items():
                measured = measure_once(the_rig, kind, binary, env, run)
                if run:  # the first round warms up and is not counted
                    results[kind].append(measured)

    print(f"Secondary windows: {WINDOWS} opened one after the other; median of {options.runs} "
          f"runs (time: call -> first script of the new page; memory: process-tree RSS added "
          f"per window):")
    figures = {}
    for kind, label in (("baseline", "bare WebKitGTK"), ("shell", "vemra-orvane")):
        seconds = statistics.median(t for t, _ in results[kind])
        kib = statistics.median(m for _, m in results[kind])
        figures[kind] = (seconds, kib)
        print(f"  {label:<16} {seconds * 1000:7.1f} ms per window   "
              f"{kib / 1024:6.1f} MiB per window")
    time_ratio = figures["shell"][0] / figures["baseline"][0]
    memory_ratio = figures["shell"][1] / figures["baseline"][1]
    print(f"vemra-orvane / bare WebKitGTK: time x{time_ratio:.3f} (target <= 1.10), "
          f"memory per window x{memory_ratio:.3f} (target <= 1.10)")


if __name__ == "__main__":
    main()
