#!/usr/bin/python3
"""Servers the download tests talk to, on 127.0.0.1 and a free port.

  log_server.py ftp ROOT USER PASSWORD
      pyftpdlib serving ROOT to USER; a RETR of a name containing "drop"
      closes the connection instead of sending the file; one of a name
      containing "kill" kills (SIGKILL) the process whose id the file
      ROOT/kill.pid holds (waiting for that file) and sends nothing; one of
      a name containing "stall" sends nothing for 20 seconds, then closes.
  log_server.py http FILE USER PASSWORD
      any GET with the right basic login gets FILE; otherwise 401.

Prints the port on the first line, then serves until terminated.
"""
import base64
import os
import signal
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def ftp(root, user, password):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)  # else the server logs every command

    class Handler(FTPHandler):
        def ftp_RETR(self, file):
            if "drop" in file:
                self.close()
                return
            if "stall" in file:
                time.sleep(20)
                self.close()
                return
            if "kill" in file:
                pid_file = os.path.join(root, "kill.pid")
                for _ in range(200):
                    if os.path.exists(pid_file):
                        break
                    time.sleep(0.1)
                with open(pid_file) as f:
                    os.kill(int(f.read()), signal.SIGKILL)
                self.close()
                return
            return super().ftp_RETR(file)

    auth = DummyAuthorizer()
    auth.add_user(user, password, root, perm="elrd")
    Handler.authorizer = auth
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


def http(path, user, password):
    expected = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()

    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            if self.headers.get("Authorization") != expected:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="logs"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/x-gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    kind, target, user, password = sys.argv[1:5]
    (ftp if kind == "ftp" else http)(target, user, password)
