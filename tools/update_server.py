#!/usr/bin/env python3
"""Fondalia update service: answers the version check and serves update packages over HTTPS.

Small enough to self-host and to start from the test suite. Only the Python standard
library is needed.

    update_server.py --root DIR --cert CERT.pem --key KEY.pem [--host 127.0.0.1] [--port 0]

DIR holds `manifest.json` (read again on every request) and the packages in `packages/`:

    {"releases": [{"version": "1.2.0", "changelog": "...", "package": "fondalia-1.2.0.zip",
                   "size_mb": 12.4, "sha256": "...", "signature": "..."}],
     "download_base": "https://actualizaciones.example/packages/"}

`size_mb`, `sha256` and `signature` are what `fondalia-sign firmar` prints. A release may
give a full `download_url` instead of `package`. Without `download_base`, package
addresses point back at this server.

GET /api/updates/check?v=1.1.0 answers {"update_available": false} when no release is
newer than the version asked about, else {"update_available": true, "version",
"changelog", "size_mb", "download_url", "sha256", "signature"} for the newest one
(members the release lacks are left out).

Path prefixes make the service misbehave on purpose, and can be combined:
    /delay/<ms>/...       wait before answering
    /status/<code>/...    answer with that HTTP status
    /garbage/...          answer 200 with a body that is not JSON
    /raw/<file>/...       answer 200 with the bytes of DIR/raw/<file>
    /echo/...             answer with what was asked: {"path", "query", "user_agent"}
    /redirect/<scheme>/...  redirect (302) to the rest of the path with that scheme
    /drip/<bytes_per_s>/... send the body at about that rate

Once bound, the server prints "PORT <n>" on stdout. It stops by itself after
--max-lifetime seconds (when given) or when the process that started it goes away
(--exit-with-parent).
"""

import argparse
import json
import os
import re
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

PACKAGE_NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9._-]*$")


def version_key(text):
    parts = []
    for piece in str(text).split("."):
        digits = re.match(r"\d*", piece).group(0)
        parts.append(int(digits) if digits else 0)
    return tuple(parts)


class Handler(BaseHTTPRequestHandler):
    server_version = "FondaliaUpdates/1"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s - %s\n" % (self.address_string(), fmt % args))

    def send_body(self, status, body, content_type="application/json; charset=utf-8",
                  extra_headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        cut = getattr(self, "cut_after", None)
        if cut is not None:
            # Announce the whole body, send only its first bytes, then hang up.
            self.wfile.write(body[:cut])
            self.wfile.flush()
            self.close_connection = True
            return
        rate = getattr(self, "drip_rate", 0)
        if not rate:
            self.wfile.write(body)
            return
        step = max(1, rate // 10)
        for start in range(0, len(body), step):
            self.wfile.write(body[start:start + step])
            self.wfile.flush()
            time.sleep(0.1)

    def send_json(self, status, value):
        self.send_body(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))

    def do_GET(self):
        parts = urlsplit(self.path)
        path = parts.path
        self.drip_rate = 0
        self.cut_after = None
        while True:
            m = re.match(r"^/cut/(\d+)(/.*)$", path)
            if m:
                self.cut_after = int(m.group(1))
                path = m.group(2)
                continue
            m = re.match(r"^/drip/(\d+)(/.*)$", path)
            if m:
                self.drip_rate = int(m.group(1))
                path = m.group(2)
                continue
            m = re.match(r"^/delay/(\d+)(/.*)$", path)
            if m:
                time.sleep(int(m.group(1)) / 1000.0)
                path = m.group(2)
                continue
            m = re.match(r"^/status/(\d{3})(/.*)$", path)
            if m:
                return self.send_json(int(m.group(1)), {"error": "fallo provocado"})
            m = re.match(r"^/garbage(/.*)$", path)
            if m:
                return self.send_body(200, b"<html>esto no es JSON</html>", "text/html")
            m = re.match(r"^/raw/([A-Za-z0-9][A-Za-z0-9._-]*)(/.*)$", path)
            if m:
                try:
                    with open(os.path.join(self.server.root, "raw", m.group(1)), "rb") as f:
                        return self.send_body(200, f.read())
                except OSError:
                    return self.send_json(404, {"error": "no encontrado"})
            m = re.match(r"^/echo(/.*)$", path)
            if m:
                return self.send_json(200, {"path": m.group(1), "query": parts.query,
                                            "user_agent": self.headers.get("User-Agent", "")})
            m = re.match(r"^/redirect/(https?)(/.*)$", path)
            if m:
                target = "%s://%s%s" % (m.group(1), self.headers.get("Host", ""), m.group(2))
                if parts.query:
                    target += "?" + parts.query
                return self.send_body(302, b"", "text/plain", [("Location", target)])
            break

        if path == "/api/updates/check":
            asked = parse_qs(parts.query).get("v", [""])[0]
            return self.answer_check(asked)
        if path.startswith("/packages/"):
            return self.serve_package(path[len("/packages/"):])
        return self.send_json(404, {"error": "no encontrado"})

    def load_manifest(self):
        with open(os.path.join(self.server.root, "manifest.json"), encoding="utf-8") as f:
            return json.load(f)

    def answer_check(self, asked):
        try:
            manifest = self.load_manifest()
        except (OSError, ValueError) as e:
            return self.send_json(500, {"error": "manifiesto no disponible: %s" % e})
        newer = [r for r in manifest.get("releases", [])
                 if version_key(r.get("version", "0")) > version_key(asked)]
        if not newer:
            return self.send_json(200, {"update_available": False})
        release = max(newer, key=lambda r: version_key(r.get("version", "0")))
        reply = {"update_available": True}
        for key in ("version", "changelog", "size_mb"):
            if key in release:
                reply[key] = release[key]
        if "download_url" in release:
            reply["download_url"] = release["download_url"]
        elif "package" in release:
            base = manifest.get("download_base") or "https://%s/packages/" % self.headers.get(
                "Host", "")
            reply["download_url"] = base + release["package"]
        for key in ("sha256", "signature"):
            if key in release:
                reply[key] = release[key]
        return self.send_json(200, reply)

    def serve_package(self, name):
        if not PACKAGE_NAME.match(name):
            return self.send_json(404, {"error": "no encontrado"})
        try:
            with open(os.path.join(self.server.root, "packages", name), "rb") as f:
                body = f.read()
        except OSError:
            return self.send_json(404, {"error": "no encontrado"})
        return self.send_body(200, body, "application/zip")


def main():
    parser = argparse.ArgumentParser(description="Fondalia update service")
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--max-lifetime", type=float, default=0)
    parser.add_argument("--exit-with-parent", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    server = ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    server.root = args.root
    server.verbose = args.verbose
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    # The handshake happens in each request's thread, so a silent client blocks no one.
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)

    parent = os.getppid()
    started = time.monotonic()

    def watchdog():
        while True:
            time.sleep(0.2)
            if args.max_lifetime and time.monotonic() - started > args.max_lifetime:
                os._exit(0)
            if args.exit_with_parent and os.getppid() != parent:
                os._exit(0)

    threading.Thread(target=watchdog, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
