#!/usr/bin/env python3
"""Serves the page's folder as a static host should (scripts/web.sh serve runs it).

    scripts/web-serve.py FOLDER PORT [--bind ADDRESS]

- HTTP/1.1 with keep-alive: the page's few files come over one connection;
- precompressed files: FILE.br (brotli) or FILE.gz (gzip), written beside FILE by
  `scripts/web.sh build`, are sent with Content-Encoding when the browser accepts that
  encoding and the file is not older than FILE (Vary: Accept-Encoding); FILE itself otherwise;
- the right types: application/wasm (the browser compiles it as it arrives only then),
  application/manifest+json, image/png;
- cache headers: the page's files keep their names from build to build, so each is sent
  with Cache-Control: no-cache and an ETag: the browser keeps its copy and asks each time
  whether it is still the one (304 Not Modified when it is); the icons may be kept a day.
  The service worker (sw.js) keeps the build for offline play on its own.
PORT 0 picks a free port; the first line printed is "serving on PORT".
"""
import argparse
import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
    ".json": "application/json",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))  # preferred first
ICON_SECONDS = 86400


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and float(q[2:] or 0) == 0:
            continue
        out.add(name.strip().lower())
    return out


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    folder = "."

    def do_HEAD(self):
        self.send_page(body=False)

    def do_GET(self):
        self.send_page(body=True)

    def resolve(self):
        """The file a request names inside the folder, or None (no path leaves the folder)."""
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") or "\\" in p or "\0" in p for p in parts):
            return None
        full = os.path.join(self.folder, *parts)
        return full if os.path.isfile(full) else None

    def send_page(self, body):
        full = self.resolve()
        if not full:
            self.send_error(404, "Not Found")
            return
        extension = os.path.splitext(full)[1]
        stat = os.stat(full)
        sent, coding = full, None
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for name, suffix in ENCODINGS:
            candidate = full + suffix
            if name in allowed and os.path.isfile(candidate) and os.stat(candidate).st_mtime >= stat.st_mtime:
                sent, coding = candidate, name
                break
        sent_stat = os.stat(sent)
        etag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, "-" + coding if coding else "")
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(sent_stat.st_size))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        cache = "public, max-age=%d" % ICON_SECONDS if extension == ".png" else "no-cache"
        self.send_header("Cache-Control", cache)
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), format % args))


def main():
    parser = argparse.ArgumentParser(description="Serves the page's folder as a static host should.")
    parser.add_argument("folder")
    parser.add_argument("port", type=int)
    parser.add_argument("--bind", default="0.0.0.0")
    args = parser.parse_args()
    PageHandler.folder = os.path.abspath(args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), PageHandler)
    print("serving on %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
