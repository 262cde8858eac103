"""A certificate authority that lives for one benchmark run, and the site's certificate from it.

Both peers trust it for the run only: the site server serves the certificate, the WebKit
programs find the authority where GnuTLS looks for the system's (the system's bundle with the
authority added, in a file bind-mounted over it in the run's own mount namespace, so the
machine's store is not changed and the programs load as many authorities as on a user's
machine), and Chromium is told the certificate's key (`--ignore-certificate-errors-spki-list`).
"""

import base64
import hashlib
import os
import ssl
import subprocess

# Where Debian's GnuTLS (and so glib-networking, and so WebKitGTK's network process) reads the
# authorities it trusts; compiled in, no environment variable moves it.
SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


class TestAuthority:
    def __init__(self, folder, host="127.0.0.1"):
        self.folder = folder
        self.ca = os.path.join(folder, "ca.pem")
        self.cert = os.path.join(folder, "site.pem")
        self.key = os.path.join(folder, "site.key")
        _openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                 "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=qiro bench authority",
                 "-addext", "basicConstraints=critical,CA:true", "-addext", "keyUsage=critical,keyCertSign",
                 cwd=folder)
        _openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                 "-keyout", "site.key", "-out", "site.csr", "-subj", f"/CN={host}", cwd=folder)
        san = f"IP:{host}" if host.replace(".", "").isdigit() or ":" in host else f"DNS:{host}"
        with open(os.path.join(folder, "site.ext"), "w") as f:
            f.write(f"subjectAltName={san}\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:false\n")
        _openssl("x509", "-req", "-in", "site.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                 "-out", "site.pem", "-days", "2", "-extfile", "site.ext", cwd=folder)

    def server_context(self):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.cert, self.key)
        return context

    def spki_sha256(self):
        """Base64 of the SHA-256 of the site certificate's public key, as Chromium takes it."""
        der = ssl.PEM_cert_to_DER_cert(open(self.cert).read())
        key = subprocess.run(["openssl", "x509", "-inform", "der", "-pubkey", "-noout"], input=der,
                             capture_output=True, check=True).stdout
        spki = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=key,
                              capture_output=True, check=True).stdout
        return base64.b64encode(hashlib.sha256(spki).digest()).decode()

    def trust_in_this_namespace(self):
        """Adds the authority to the bundle where GnuTLS looks, for this mount namespace only.
        The system's authorities stay: loading them is part of every first TLS connection."""
        bundle = os.path.join(self.folder, "bundle.pem")
        with open(SYSTEM_BUNDLE, "rb") as system, open(self.ca, "rb") as ca, open(bundle, "wb") as out:
            out.write(system.read().rstrip(b"\n") + b"\n" + ca.read())
        subprocess.run(["mount", "--bind", bundle, SYSTEM_BUNDLE], check=True)
