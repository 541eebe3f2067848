"""Start-up benchmark, run inside the end-to-end rig (see run.sh).

For vemra-orvane and for bench_startup_baseline (a bare WebKitGTK window), both opening the
built-in start address served by the fake platform, it measures:
- time from exec to the page's load event, which the page reports with a synchronous
  request (the load cannot finish before the report has reached the server);
- peak resident memory (VmHWM) of the UI process, read while that report is pending.
  WebKit's web and network processes are children of the UI process and are shown apart.
"""

import argparse
import os
import statistics
import sys
import time

import rig

PAGE = """<!doctype html>
<meta charset="utf-8">
<title>start-up</title>
<script>
  addEventListener('load', () => {
    const request = new XMLHttpRequest();
    request.open('POST', '/__report/loaded', false);
    request.send(String(performance.now()));
  });
</script>
<h1>Start-up benchmark</h1>
"""

SAME_FOR_BOTH = {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"}


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
            with open(f"/proc/{entry}/comm") as f:
                comm = f.read().strip()
        except OSError:
            continue
        if int(stat.rsplit(")", 1)[1].split()[1]) == pid:
            found.append((int(entry), comm))
    return found


class Measurement:
    def __init__(self, seconds, ui_kib, helpers_kib):
        self.seconds = seconds
        self.ui_kib = ui_kib
        self.helpers_kib = helpers_kib


class PeakAtLoad:
    """Reads the peaks of the measured process while its load report is pending."""

    def __init__(self):
        self.pid = None
        self.ui_kib = 0
        self.helpers_kib = {}

    def __call__(self, report):
        if self.pid is not None and report.name == "loaded" and not self.ui_kib:
            self.ui_kib = peak_kib(self.pid)
            self.helpers_kib = {comm: peak_kib(child) for child, comm in children(self.pid)}


def measure_once(the_rig, peaks, binary, env):
    the_rig.platform.reset()
    peaks.pid, peaks.ui_kib, peaks.helpers_kib = None, 0, {}
    started = time.monotonic()
    program = the_rig.start_shell(binary=binary, env={**SAME_FOR_BOTH, **env},
                                  name=os.path.basename(binary))
    peaks.pid = program.pid
    try:
        report = the_rig.wait_report("loaded", timeout=60)
    except TimeoutError:
        sys.exit(f"{binary}: no load report; standard error:\n{program.stderr()[-3000:]}")
    finally:
        program.stop()
    return Measurement(report.time - started, peaks.ui_kib, peaks.helpers_kib)


def summary(label, runs):
    seconds = statistics.median(m.seconds for m in runs)
    ui = statistics.median(m.ui_kib for m in runs)
    helpers = {}
    for m in runs:
        for comm, kib in m.helpers_kib.items():
            helpers.setdefault(comm, []).append(kib)
    helper_text = ", ".join(f"{comm} {statistics.median(v) / 1024:.1f} MiB"
                            for comm, v in sorted(helpers.items()))
    spread = f"{min(m.seconds for m in runs) * 1000:.0f}-{max(m.seconds for m in runs) * 1000:.0f}"
    print(f"  {label:<28} {seconds * 1000:7.1f} ms (range {spread} ms)   "
          f"UI process peak RSS {ui / 1024:6.1f} MiB   [{helper_text}]")
    return seconds, ui


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--baseline", required=True)
    options = parser.parse_args()

    with rig.Rig("startup", keyring=True, speech=False) as the_rig:
        settings = the_rig.settings
        the_rig.platform.page(settings.app_host, settings.builtin_path, PAGE)
        peaks = PeakAtLoad()
        the_rig.platform.on_report(peaks)
        programs = {
            "baseline": (options.baseline, {}),
            "vemra-orvane": (the_rig.binary, {"VEMRA_SHARED_SIGNIN": "0"}),
            "vemra-orvane, sign-in on": (the_rig.binary, {}),
        }
        results = {label: [] for label in programs}
        for label, (binary, env) in programs.items():
            measure_once(the_rig, peaks, binary, env)  # warm-up, not counted
        for _ in range(options.runs):
            for label, (binary, env) in programs.items():
                results[label].append(measure_once(the_rig, peaks, binary, env))

    print(f"Start-up, exec -> page load event; median of {options.runs} runs "
          f"(peak RSS = VmHWM of the UI process at the load event; WebKit helpers apart):")
    base_time, base_rss = summary("baseline", results["baseline"])
    shell_time, shell_rss = summary("vemra-orvane", results["vemra-orvane"])
    summary("vemra-orvane, sign-in on", results["vemra-orvane, sign-in on"])
    time_ratio = shell_time / base_time
    extra_mib = (shell_rss - base_rss) / 1024
    print(f"vemra-orvane / baseline: time x{time_ratio:.3f} (target <= 1.10), "
          f"UI peak RSS {extra_mib:+.1f} MiB (target <= +10 MiB)")


if __name__ == "__main__":
    main()
