"""One started program (the shell, or any other binary) with its output kept in files."""

import os
import signal
import subprocess
import time


class ShellProcess:
    def __init__(self, command, env, log_dir, name):
        self.command = command
        self.stdout_path = os.path.join(log_dir, f"{name}.stdout")
        self.stderr_path = os.path.join(log_dir, f"{name}.stderr")
        self.started_at = time.monotonic()
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self._process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                             stdout=out, stderr=err)
        self.pid = self._process.pid

    @property
    def returncode(self):
        return self._process.poll()

    def alive(self):
        return self._process.poll() is None

    def wait(self, timeout):
        """Waits for the process to end and returns its exit status (negative: signal)."""
        return self._process.wait(timeout)

    def stop(self, timeout=5):
        """Ends the process (SIGTERM, then SIGKILL) and returns its exit status."""
        if self._process.poll() is None:
            self._process.send_signal(signal.SIGTERM)
            try:
                return self._process.wait(timeout)
            except subprocess.TimeoutExpired:
                self._process.kill()
        return self._process.wait(timeout)

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_stderr(self, text, timeout):
        """Waits until standard error contains `text`; returns all of it."""
        deadline = time.monotonic() + timeout
        while True:
            ended = not self.alive()
            output = self.stderr()
            if text in output:
                return output
            if ended or time.monotonic() > deadline:
                raise TimeoutError(f"{text!r} not on standard error within {timeout} s "
                                   f"(exit status {self.returncode}); got:\n{output[-4000:]}")
            time.sleep(0.05)
