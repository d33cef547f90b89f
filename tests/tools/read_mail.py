#!/usr/bin/python3
"""Reads a message file with Python's email package, as an independent
reader of what the program sent, and prints what it found, one item a line:

  subject<TAB>text
  from|to|cc<TAB>display name<TAB>address      (one line per address)
  header<TAB>name                              (every header name, in order)
  content-type<TAB>type
  charset<TAB>charset of the text
  body<TAB>text (line ends as \\n)
  attachment<TAB>file name<TAB>base64 of the bytes
  defects<TAB>count

Texts are UTF-8; tabs, CR and LF inside a value are written as \\t, \\r, \\n.
"""
import base64
import email
import email.policy
import sys


def clean(text):
    return str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def out(*fields):
    sys.stdout.write("\t".join(clean(f) for f in fields) + "\n")


with open(sys.argv[1], "rb") as f:
    message = email.message_from_bytes(f.read(), policy=email.policy.default)
out("subject", message["subject"] or "")
for name in ("from", "to", "cc"):
    header = message[name]
    for a in (header.addresses if header is not None else ()):
        out(name, a.display_name, a.addr_spec)
for name in message.keys():
    out("header", name)
out("content-type", message.get_content_type())
text = message.get_body(preferencelist=("plain",))
if text is not None:
    out("charset", text.get_content_charset() or "")
    out("body", text.get_content().replace("\r\n", "\n"))
for part in message.iter_attachments():
    out("attachment", part.get_filename() or "", base64.b64encode(part.get_payload(decode=True)).decode())
defects = len(message.defects) + sum(len(p.defects) for p in message.walk())
out("defects", defects)
