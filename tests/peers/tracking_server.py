#!/usr/bin/python3
"""Delivery-service tracking pages for the tests, on 127.0.0.1 and a free port.

  tracking_server.py FOLDER

Serves the pages of four services from files in FOLDER, named by the service
and the parcel number the request carries:
  GET  /components/monitoring/monitoring.php?usernumlist=N   spsr-N
  GET  /tracking/N                                           ems-N
  POST /trace.php  trace_mode=1&trace1=N&trace_submit=...    pony-N
       (the submit value must be "Отследить" in windows-1251, else 400)
  GET  /servlet/post_item?action=search&searchType=barCode&barCode=N  post-N
A file's bytes are sent as they are. A missing file gets 404. A number that
starts with "slow" is answered after 5 seconds; one that starts with "huge"
gets a page of 50 MB, sent in pieces, that ends with the file's content.
Prints the port on the first line, then serves until terminated.
"""
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote_to_bytes, urlsplit

folder = sys.argv[1]
HUGE = 50 * 1024 * 1024


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def send(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass  # the client gave up

    def page(self, name):
        key = name.split("-", 1)[1]
        if key.startswith("slow"):
            time.sleep(5)
        path = os.path.join(folder, name)
        body = b""
        if os.path.isfile(path):
            with open(path, "rb") as f:
                body = f.read()
        elif not key.startswith("huge"):
            return self.send(404, b"not found")
        if key.startswith("huge"):
            return self.huge(body)
        self.send(200, body)

    def huge(self, tail):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(HUGE + len(tail)))
        self.end_headers()
        piece = b"<p>" + b"x" * 65529 + b"</p>\n"
        try:
            for _ in range(HUGE // len(piece)):
                self.wfile.write(piece)
            self.wfile.write(b" " * (HUGE % len(piece)) + tail)
        except OSError:
            pass  # the client stopped reading

    def do_GET(self):
        url = urlsplit(self.path)
        query = parse_qs(url.query, encoding="latin-1")
        if url.path == "/components/monitoring/monitoring.php" and "usernumlist" in query:
            return self.page("spsr-" + query["usernumlist"][0])
        if url.path.startswith("/tracking/"):
            return self.page("ems-" + unquote_to_bytes(url.path[len("/tracking/"):]).decode("latin-1"))
        if url.path == "/servlet/post_item" and query.get("action") == ["search"] \
                and query.get("searchType") == ["barCode"] and "barCode" in query:
            return self.page("post-" + query["barCode"][0])
        self.send(404, b"not found")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = parse_qs(self.rfile.read(length).decode("latin-1"), encoding="cp1251")
        if urlsplit(self.path).path != "/trace.php":
            return self.send(404, b"not found")
        if form.get("trace_mode") != ["1"] or form.get("trace_submit") != ["Отследить"] or "trace1" not in form:
            return self.send(400, b"bad form")
        self.page("pony-" + form["trace1"][0])

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
