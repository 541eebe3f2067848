"""A throw-away certificate authority and one server certificate for the test hosts."""

import dataclasses
import os
import subprocess


@dataclasses.dataclass
class TestCertificates:
    ca_cert: str
    server_cert: str
    server_key: str


def _openssl(*args, cwd):
    result = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True,
                            timeout=30)
    if result.returncode != 0:
        raise RuntimeError(f"openssl {args[0]} failed: {result.stderr.strip()}")


def make_test_certificates(directory, dns_names):
    """Writes an EC P-256 CA and a server certificate whose subjectAltName lists every
    name of `dns_names` (wildcards allowed) plus 127.0.0.1; returns their paths."""
    os.makedirs(directory, exist_ok=True)
    san = ",".join([f"DNS:{name}" for name in dns_names] + ["IP:127.0.0.1"])
    with open(os.path.join(directory, "server.ext"), "w") as ext:
        ext.write("basicConstraints=critical,CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectKeyIdentifier=hash\n"
                  "authorityKeyIdentifier=keyid\n"
                  f"subjectAltName={san}\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    _openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.crt", "-days", "3",
             "-subj", "/CN=Vemra e2e test CA",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign",
             "-addext", "subjectKeyIdentifier=hash", cwd=directory)
    _openssl("req", "-new", *ec, "-keyout", "server.key", "-out", "server.csr",
             "-subj", f"/CN={dns_names[0]}", cwd=directory)
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.crt", "-days", "2",
             "-extfile", "server.ext", cwd=directory)
    return TestCertificates(ca_cert=os.path.join(directory, "ca.crt"),
                            server_cert=os.path.join(directory, "server.crt"),
                            server_key=os.path.join(directory, "server.key"))
