#!/usr/bin/python3
"""An order-number server for the tests, on 127.0.0.1 and a free port.

  number_server.py START

Answers a POST by its path:
  /next/<c>   the form must hold company=<c>; answers the next number of a
              sequence that starts after START (one sequence for all), as text
  /slow       answers "77" after 5 seconds
  /long       answers 21 digits
  /word       answers "A-17x"
  /broken     answers status 500
Anything else gets 404. Prints the port on the first line, then serves
until terminated.
"""
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs

lock = threading.Lock()
counter = [int(sys.argv[1]) if len(sys.argv) > 1 else 0]


class Handler(BaseHTTPRequestHandler):
    def reply(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data)
        except OSError:
            pass  # the client gave up waiting

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = parse_qs(self.rfile.read(length).decode())
        if self.path.startswith("/next/"):
            if form.get("company") != [self.path[len("/next/"):]]:
                return self.reply(400, "wrong company")
            with lock:
                counter[0] += 1
                number = counter[0]
            return self.reply(200, f"{number}\r\n")
        if self.path == "/slow":
            time.sleep(5)
            return self.reply(200, "77")
        if self.path == "/long":
            return self.reply(200, "1" * 21)
        if self.path == "/word":
            return self.reply(200, "A-17x")
        if self.path == "/broken":
            return self.reply(500, "")
        return self.reply(404, "")

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
