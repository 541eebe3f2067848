"""End-to-end rig: the real binary under Xvfb + openbox, a fake platform over HTTPS,
private /etc/hosts and CA bundle, a D-Bus session with gnome-keyring, a fake spd-say."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from connect_proxy import ConnectProxy  # noqa: E402

from .display import WindowInfo
from .fake_platform import Report, Request, Response
from .rig import ProbeTestCase, Rig, RigTestCase, binary_path, build_dir, main
from .settings import BuildSettings, read_build_settings
from .shell_process import ShellProcess

__all__ = ["BuildSettings", "ConnectProxy", "ProbeTestCase", "Report", "Request", "Response", "Rig",
           "RigTestCase", "ShellProcess", "WindowInfo", "binary_path", "build_dir", "main",
           "read_build_settings"]
