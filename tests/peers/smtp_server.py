#!/usr/bin/python3
"""An SMTP server for the tests (aiosmtpd), on 127.0.0.1 and a free port.

  smtp_server.py FOLDER USER PASSWORD [--refuse ADDR]... [--drop ADDR]...
                 [--tls CERT KEY]

Asks for a login (AUTH LOGIN or PLAIN, offered without TLS) of USER with
PASSWORD before MAIL FROM. Each message received is saved as FOLDER/<n>.eml
(the bytes as they came) with FOLDER/<n>.rcpt (the envelope: the sender on
the first line, one recipient per line after it); n counts from 1. Each
login tried is appended to FOLDER/auth.log as "<mechanism> <user> ok|refused".
--refuse ADDR answers RCPT TO:<ADDR> with 550; --drop ADDR closes the
connection without an answer when a message for ADDR comes (after DATA).
--tls offers STARTTLS with that certificate. Prints the port on the first
line, then serves until terminated.
"""
import asyncio
import logging
import os
import warnings
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

warnings.filterwarnings("ignore")
logging.getLogger("mail.log").setLevel(logging.CRITICAL)  # the tests read the files, not the log

folder, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
refused, dropped, tls = set(), set(), None
args = sys.argv[4:]
while args:
    if args[0] == "--refuse":
        refused.add(args[1].lower())
        args = args[2:]
    elif args[0] == "--drop":
        dropped.add(args[1].lower())
        args = args[2:]
    elif args[0] == "--tls":
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args[1], args[2])
        args = args[3:]
    else:
        sys.exit("unknown option " + args[0])
count = [0]


def note_login(mechanism, login, ok):
    with open(os.path.join(folder, "auth.log"), "a") as f:
        f.write("%s %s %s\n" % (mechanism, login, "ok" if ok else "refused"))


def authenticator(server, session, envelope, mechanism, auth_data):
    if not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    login = auth_data.login.decode(errors="replace")
    ok = login == user and auth_data.password.decode(errors="replace") == password
    note_login(mechanism, login, ok)
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in refused:
            return "550 5.1.1 <%s>: recipient refused" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(a.lower() in dropped for a in envelope.rcpt_tos):
            server.transport.abort()
            return "451 dropped"
        count[0] += 1
        base = os.path.join(folder, str(count[0]))
        with open(base + ".rcpt.tmp", "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".rcpt.tmp", base + ".rcpt")
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted"


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Handler(), hostname="peer.test", auth_required=True, auth_require_tls=False,
                     authenticator=authenticator, tls_context=tls, timeout=30),
        "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
