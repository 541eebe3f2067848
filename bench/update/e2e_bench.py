"""Page-to-shell throughput of vemra_update_chunk and the shell's peak memory, in the e2e
rig: a page sends 1 MiB base64 chunks through the bridge. Run by run-e2e.sh."""

import sys

import rig

PAGE = """<!doctype html>
<script src="/__rig/report.js"></script>
<script>
(async function () {
  const api = window.__VEMRA_SHELL__;
  const params = new URLSearchParams(location.search);
  const chunks = Number(params.get("chunks"));
  const raw = new Uint8Array(786432);  // 1 MiB of base64 text
  for (let i = 0; i < raw.length; i += 65536) crypto.getRandomValues(raw.subarray(i, i + 65536));
  let text = "";
  for (let i = 0; i < raw.length; i += 8192) text += String.fromCharCode(...raw.subarray(i, i + 8192));
  const data = btoa(text);
  await api.core.invoke("vemra_update_begin", { filename: "warm.deb", total: 0 });
  for (let i = 0; i < 8; i++) await api.core.invoke("vemra_update_chunk", { data });
  await rigReport("warm", {});
  await new Promise((resolve) => setTimeout(resolve, 2000));
  await api.core.invoke("vemra_update_begin", { filename: "bench.deb", total: chunks * raw.length });
  const start = performance.now();
  let received = 0;
  for (let i = 0; i < chunks; i++) received = await api.core.invoke("vemra_update_chunk", { data });
  const ms = performance.now() - start;
  await rigReport("done", { ms, received });
})();
</script>
"""


def kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def main():
    for mib in [int(a) for a in sys.argv[1:]] or [64, 256]:
        chunks = mib * 4 // 3  # chunks of 1 MiB text carry 0.75 MiB each
        with rig.Rig("update-bench") as r:
            s = r.settings
            r.platform.page(s.app_host, s.builtin_path, PAGE)
            shell = r.start_shell(args=[f"https://{s.app_host}{s.builtin_path_and_query}&chunks={chunks}"],
                                  env={"VEMRA_SHARED_SIGNIN": "0"})
            r.wait_report("warm", timeout=120)
            warm_peak = kib(shell.pid, "VmHWM")
            done = r.wait_report("done", timeout=600).data
            peak = kib(shell.pid, "VmHWM")
            mb = done["received"] / 1e6
            print(f"stream {done['received'] / 1048576:.0f} MiB in {chunks} chunks: "
                  f"{mb / (done['ms'] / 1000):.0f} MB/s; shell peak RSS {warm_peak / 1024:.0f} MiB "
                  f"after warm-up, {peak / 1024:.0f} MiB after the stream "
                  f"(+{(peak - warm_peak) / 1024:.1f} MiB)", flush=True)
            shell.stop()


if __name__ == "__main__":
    main()
