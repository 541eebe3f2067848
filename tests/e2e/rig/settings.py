"""Build settings of the binary under test, read from its generated header."""

import dataclasses
import os
import re
import urllib.parse


@dataclasses.dataclass(frozen=True)
class BuildSettings:
    platform_domain: str
    app_host: str
    other_host: str
    builtin_start_address: str
    platform_origin: str

    @property
    def builtin_path_and_query(self):
        parts = urllib.parse.urlsplit(self.builtin_start_address)
        return parts.path + ("?" + parts.query if parts.query else "")

    @property
    def builtin_path(self):
        return urllib.parse.urlsplit(self.builtin_start_address).path

    def test_hosts(self):
        """Host names every rig resolves to 127.0.0.1: the platform's own hosts, a
        deeper subdomain, a look-alike of the platform domain and a foreign host."""
        domain = self.platform_domain
        return [self.app_host, self.other_host, domain, f"x.y.{domain}",
                f"evil{domain}", "evil.example"]


_LINE = re.compile(r'inline constexpr std::string_view (\w+) = "([^"\\]*)";')


def read_build_settings(build_dir):
    header = os.path.join(build_dir, "generated", "config", "build_settings.h")
    with open(header, encoding="utf-8") as f:
        values = dict(_LINE.findall(f.read()))
    fields = [field.name for field in dataclasses.fields(BuildSettings)]
    missing = [name for name in fields if name not in values]
    if missing:
        raise RuntimeError(f"{header}: missing {', '.join(missing)}")
    return BuildSettings(**{name: values[name] for name in fields})
