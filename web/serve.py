#!/usr/bin/env python3
"""Serves the built page (a site folder) over HTTP, as a static server with the right types.

A file with a compressed copy beside it (FILE.gz, made at build time by web/precompress.py) is
sent as that copy to a browser that accepts gzip, with its own type and Content-Encoding: gzip.

Usage: serve.py SITE_DIR [--host HOST] [--port PORT] [--port-file FILE]

Prints the address on this machine and, when the host is all interfaces, the address a phone on
the same network opens. --port 0 takes a free port; --port-file writes the port taken there (the
browser test starts the server this way)."""
import argparse
import email.utils
import functools
import http.server
import os
import socket
import sys


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip (and not with q=0)."""
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() not in ("gzip", "*"):
            continue
        q = params.strip()
        if q.startswith("q="):
            try:
                return float(q[2:]) > 0
            except ValueError:
                return False
        return True
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
        ".mp3": "audio/mpeg",
        ".plist": "application/xml",
        ".csv": "text/csv; charset=utf-8",
        ".csb": "application/octet-stream",
        ".ttf": "font/ttf",
    }

    def end_headers(self):
        # The page and the game are one build: a reload must never mix an old script with a new
        # wasm; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        # What is sent depends on Accept-Encoding: a cache must not hand the gzip copy to a
        # client that did not ask for it.
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        packed = path + ".gz"
        if (not os.path.isfile(path) or not os.path.isfile(packed) or os.path.getmtime(packed) < os.path.getmtime(path)
                or not accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        f = open(packed, "rb")
        try:
            # Revalidation by the file's own date (the copy is made from it).
            modified = int(os.path.getmtime(path))
            since = self.headers.get("If-Modified-Since")
            if since and not self.headers.get("If-None-Match"):
                try:
                    if modified <= email.utils.parsedate_to_datetime(since).timestamp():
                        self.send_response(http.HTTPStatus.NOT_MODIFIED)
                        self.end_headers()
                        f.close()
                        return None
                except (TypeError, ValueError, IndexError, OverflowError):
                    pass
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def log_message(self, format, *args):
        if os.environ.get("JB_SERVE_QUIET"):
            return
        super().log_message(format, *args)


def lan_address():
    """The address other machines on the network reach this one by (no packet is sent)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))
            return s.getsockname()[0]
    except OSError:
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--host", default="0.0.0.0")
    parser.add_argument("--port", type=int, default=8032)
    parser.add_argument("--port-file")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit("serve.py: %s has no index.html (build the page first: scripts/web.sh)" % args.site)
    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("jarbloom: serving %s" % os.path.abspath(args.site))
    print("  on this machine: http://localhost:%d/" % port)
    if args.host in ("0.0.0.0", ""):
        lan = lan_address()
        if lan:
            print("  on a phone on the same network: http://%s:%d/" % (lan, port))
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
