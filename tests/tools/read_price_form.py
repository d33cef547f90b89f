#!/usr/bin/python3
"""Reads a generated price page (windows-1251) with Python's own HTML parser
and prints what a buyer's browser would take from its order form, one line
each, in UTF-8:

  select NAME                 a drop-down list, followed by its options:
  option VALUE | TEXT
  input TYPE NAME VALUE
  a HREF | TEXT
  img SRC WIDTH HEIGHT
  h2 TEXT / p TEXT / b TEXT

Usage: read_price_form.py PAGE. Exits 1 (naming the problem on stderr) when
select, option, form, a or div elements are not properly closed.
"""
import html.parser
import sys

CHECKED = {"select", "option", "form", "a", "div", "h2", "p", "b"}


class Form(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines, self.stack, self.problems = [], [], []
        self.text, self.pending = None, None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in CHECKED:
            self.stack.append(tag)
        if tag == "select":
            self.lines.append("select " + a.get("name", ""))
        elif tag in ("option", "a", "h2", "p", "b"):
            self.pending = (tag, a)
            self.text = ""
        elif tag == "input":
            self.lines.append("input %s %s %s" % (a.get("type", ""), a.get("name", ""), a.get("value", "")))
        elif tag == "img":
            self.lines.append("img %s %s %s" % (a.get("src", ""), a.get("width", ""), a.get("height", "")))

    def handle_data(self, data):
        if self.text is not None:
            self.text += data

    def handle_endtag(self, tag):
        if tag in CHECKED:
            if not self.stack or self.stack[-1] != tag:
                self.problems.append("</%s> closes %s" % (tag, self.stack[-1] if self.stack else "nothing"))
            else:
                self.stack.pop()
        if self.pending and self.pending[0] == tag:
            name, a = self.pending
            text = " ".join(self.text.split())
            if name == "option":
                self.lines.append("option %s | %s" % (a.get("value", ""), text))
            elif name == "a":
                self.lines.append("a %s | %s" % (a.get("href", ""), text))
            else:
                self.lines.append("%s %s" % (name, text))
            self.pending, self.text = None, None


page = Form()
with open(sys.argv[1], "rb") as f:
    page.feed(f.read().decode("cp1251"))
page.close()
if page.stack:
    page.problems.append("not closed: " + ", ".join(page.stack))
if page.problems:
    sys.stderr.write("\n".join(page.problems) + "\n")
    sys.exit(1)
sys.stdout.buffer.write(("\n".join(page.lines) + "\n").encode("utf-8"))
