#!/usr/bin/env python3
"""A library host for the tests, on the loopback: serves the files of ROOT and
a few answers a real host may give (redirects, errors, slow or broken bodies).
Prints its port on the first line of stdout; ends on SIGTERM or when its
parent's pipe closes."""
import http.server
import os
import socketserver
import sys
import time

ROOT = sys.argv[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ROOT, **kwargs)

    def log_message(self, *args):
        pass

    def body(self, code, data, ctype="text/plain", headers=()):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        path = self.path
        port = self.server.server_address[1]
        if path.startswith("/redirect/"):
            # The location is the last header.
            self.send_response(302)
            self.send_header("Content-Length", "0")
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (port, path[len("/redirect/"):]))
            self.end_headers()
        elif path.startswith("/redirect-relative/"):
            self.send_response(302)
            self.send_header("location", "/" + path[len("/redirect-relative/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/redirect-none":
            self.body(302, b"")
        elif path == "/redirect-twice":
            self.body(302, b"", headers=[("Location", "/redirect-none")])
        elif path == "/redirect-away":
            self.body(302, b"", headers=[("Location", "http://127.0.0.2:%d/files/a.png" % port)])
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.body(code, b"<html>error %d</html>" % code, "text/html")
        elif path.startswith("/bytes/"):
            n = int(path[len("/bytes/"):])
            self.body(200, bytes((i * 7) % 251 for i in range(n)), "image/png")
        elif path.startswith("/big/"):
            n = int(path[len("/big/"):])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            block = b"x" * (1 << 20)
            sent = 0
            try:
                while sent < n:
                    part = block[: min(len(block), n - sent)]
                    self.wfile.write(part)
                    sent += len(part)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path.startswith("/slow/"):
            n = int(path[len("/slow/"):])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            try:
                for _ in range(0, n, 1000):
                    self.wfile.write(b"s" * 1000)
                    self.wfile.flush()
                    time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path == "/short":
            # Promises more than it sends, then closes.
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"y" * 5000)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/garbage":
            self.wfile.write(b"this is no answer\r\n\r\n")
            self.close_connection = True
        elif path == "/nothing":
            self.close_connection = True
        elif path == "/agent":
            self.body(200, (self.headers.get("User-Agent") or "").encode() + b"|" +
                      (self.headers.get("Accept") or "").encode())
        elif os.path.exists(ROOT + path + ".redirect"):
            # A file that has moved: ".redirect" beside it names the new path.
            with open(ROOT + path + ".redirect") as f:
                self.body(302, b"", headers=[("Location", "http://127.0.0.1:%d%s" % (port, f.read().strip()))])
        elif os.path.exists(ROOT + path + ".slow"):
            # A file served slowly: its bytes are in ".slow" beside it.
            with open(ROOT + path + ".slow", "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for at in range(0, len(data), 1000):
                    self.wfile.write(data[at:at + 1000])
                    self.wfile.flush()
                    time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError):
                pass
        else:
            super().do_GET()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
