// A computed traffic report as one self-contained HTML page in UTF-8: the
// heading block, every row with its count and amount bars drawn as inline
// SVG, and for the Traffic report a line chart of each period. The page has
// no scripts and loads nothing from elsewhere; it reads without the program.
// Reads util::sizeUnit; any thread that owns the report.
#pragma once
#include <string>

#include "logs/reports/reports.h"

namespace vondrel::logs {

// `report` names the rows' report (8..13; the search report passes the report
// its rows came from); `site` (cp1251) goes into the title, may be empty.
// Every table row carries its kind and raw numbers as data-kind, data-count
// and data-amount (bytes), the same values as ReportAsCsv.
std::string ReportAsHtml(int report, const TReports& r, const std::string& site);

// A cp1251 text as escaped UTF-8 for HTML text and attribute values: control
// bytes become "?", & < > " ' become character references.
std::string HtmlText(const std::string& cp1251);

}  // namespace vondrel::logs
