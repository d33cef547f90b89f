#!/usr/bin/python3
"""Checks a report page against the CSV of the same report, reading the page
with Python's own HTML parser (independent of the program).

Usage: check_report_page.py PAGE.html REPORT.csv

The page must be UTF-8 with a meta charset, self-contained (no scripts, no
frames, objects or images, no attribute or style that loads anything), and
its report table must hold the CSV's rows: the same kinds, labels, counts and
amounts, each data row with its two bars, each period heading's totals the
sums of its rows. Prints "rows N charts M" and exits 0, else names the first
problems on stderr and exits 1.
"""
import csv
import html.parser
import io
import re
import sys

FORBIDDEN_TAGS = {"script", "iframe", "frame", "object", "embed", "link", "img", "image", "base", "form",
                  "audio", "video", "source", "use", "foreignobject", "meta-refresh"}
LOADING_ATTRS = {"src", "href", "xlink:href", "srcset", "action", "formaction", "background", "poster", "data"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.charset = None
        self.stack = []
        self.rows = []          # rows of the report table's body
        self.row = None         # the row being read: attrs and cell texts
        self.cell = None        # text of the cell being read
        self.in_report = False
        self.in_style = False
        self.style = ""
        self.charts = 0
        self.svg_in_row = 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in FORBIDDEN_TAGS:
            self.problems.append(f"forbidden element <{tag}>")
        for name, value in attrs:
            if name in LOADING_ATTRS:
                self.problems.append(f"<{tag}> has a loading attribute {name}={value!r}")
            if name.startswith("on"):
                self.problems.append(f"<{tag}> has an event handler {name}")
            if name == "style" and value and re.search(r"url\s*\(|@import", value, re.I):
                self.problems.append(f"<{tag}> style loads something: {value!r}")
        if tag == "meta":
            if "charset" in a:
                self.charset = a["charset"]
            if a.get("http-equiv", "").lower() == "refresh":
                self.problems.append("meta refresh")
        if tag == "style":
            self.in_style = True
        if tag == "table" and "report" in a.get("class", "").split():
            self.in_report = True
        if tag == "figure":
            self.charts += 1
        if self.in_report and tag == "tr" and "data-kind" in a:
            self.row = {"attrs": a, "cells": [], "svgs": 0, "rects": []}
        if self.row is not None and tag == "td":
            self.cell = ""
        if self.row is not None and tag == "svg":
            self.row["svgs"] += 1
        if self.row is not None and tag == "rect":
            self.row["rects"].append(a.get("width", ""))
        if tag not in ("meta", "br", "rect", "line", "polyline", "circle", "path"):
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if self.stack and self.stack[-1] == tag:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in ("rect", "line", "polyline", "circle", "path"):
            return
        if tag == "style":
            self.in_style = False
        if tag == "table":
            self.in_report = False
        if tag == "td" and self.row is not None and self.cell is not None:
            self.row["cells"].append(self.cell)
            self.cell = None
        if tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None
        if not self.stack or self.stack[-1] != tag:
            self.problems.append(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
        else:
            self.stack.pop()

    def handle_data(self, data):
        if self.in_style:
            self.style += data
        if self.cell is not None:
            self.cell += data


def number_text(text):
    return text.replace(" ", "").replace("\u00a0", "")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    raw = open(sys.argv[1], "rb").read()
    problems = []
    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        print(f"page is not UTF-8: {e}", file=sys.stderr)
        return 1
    page = Page()
    page.feed(text)
    page.close()
    problems += page.problems
    if (page.charset or "").lower() != "utf-8":
        problems.append(f"meta charset is {page.charset!r}")
    if re.search(r"url\s*\(|@import", page.style, re.I):
        problems.append("the style sheet loads something")

    with open(sys.argv[2], newline="", encoding="utf-8") as f:
        table = list(csv.reader(f))
    if not table or table[0][:4] != ["kind", "label", "count", "amount"]:
        problems.append(f"CSV header is {table[:1]}")
    expected = table[1:]
    if len(page.rows) != len(expected):
        problems.append(f"page has {len(page.rows)} rows, CSV {len(expected)}")

    for i, (row, rec) in enumerate(zip(page.rows, expected)):
        a = row["attrs"]
        kind, label, count, amount = rec[0], rec[1], int(rec[2]), int(rec[3])
        got = (a.get("data-kind"), row["cells"][0] if row["cells"] else None,
               int(a.get("data-count", "-1")), int(a.get("data-amount", "-1")))
        if got != (kind, label, count, amount):
            problems.append(f"row {i + 1}: page {got}, CSV {(kind, label, count, amount)}")
            continue
        shown = number_text(row["cells"][1]) if len(row["cells"]) > 1 else None
        if shown != ("" if count == 0 else str(count)):
            problems.append(f"row {i + 1}: count cell {row['cells'][1:2]} for {count}")
        if kind == "row":
            if row["svgs"] != 2:
                problems.append(f"row {i + 1}: {row['svgs']} bars")
            for w in row["rects"]:
                if not w.isdigit() or int(w) > 1000:
                    problems.append(f"row {i + 1}: bar width {w!r}")

    # Totals: a period heading with a count suffix sums its rows.
    def totals(rows):
        out, current = [], None
        for kind, label, count, amount in rows:
            if kind == "period":
                current = [label, count, amount, 0, 0, 0]
                out.append(current)
            elif kind == "row" and current is not None:
                current[3] += count
                current[4] += amount
                current[5] += 1
        return out
    page_rows = [(r["attrs"].get("data-kind"), r["cells"][0] if r["cells"] else "",
                  int(r["attrs"].get("data-count", "0")), int(r["attrs"].get("data-amount", "0")))
                 for r in page.rows]
    csv_rows = [(r[0], r[1], int(r[2]), int(r[3])) for r in expected]
    for source, rows in (("page", page_rows), ("CSV", csv_rows)):
        for label, count, amount, sum_count, sum_amount, n in totals(rows):
            if n >= 2 and (count, amount) != (sum_count, sum_amount):
                problems.append(f"{source}: heading {label!r} says {count}/{amount}, its {n} rows sum "
                                f"to {sum_count}/{sum_amount}")
    if totals(page_rows) != totals(csv_rows):
        problems.append("the page's period totals differ from the CSV's")

    if problems:
        for p in problems[:20]:
            print(p, file=sys.stderr)
        return 1
    print(f"rows {len(page.rows)} charts {page.charts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
