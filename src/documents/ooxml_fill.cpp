/*
 * Fills the main XML part of a Word or spreadsheet template with pugixml. Each function parses the
 * part, finds the goods row (the one holding the line key "%n%"), inserts one copy of it per
 * document line, filling each copy with the line's places before the document values, then drops
 * the template row, fills every remaining place with the document values, and writes the tree back
 * as raw UTF-8. In Word parts a multi-line value becomes w:t runs joined by w:br; in sheets the
 * rows below the goods row are renumbered, merged ranges follow them, tall lines get a fixed
 * height and a manual row break can be added.
 */
#include "documents/ooxml_fill.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace vondrel::documents {
namespace {

// parse_ws_pcdata_single keeps a text node that is only whitespace when it is the element's sole
// child, such as a w:t holding one space, which default parsing drops; parse_declaration keeps the
// XML declaration so Save writes it back.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
constexpr char kLineKey[] = "n";

// Line breaks of a value as "\n" only.
std::string PlainBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Word trims leading and trailing spaces of a w:t without xml:space="preserve"; the attribute is
// added only when absent.
void Preserve(pugi::xml_node t) {
  if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

// Fills one w:t; further lines of the value go after it as w:br + w:t.
void FillWordText(pugi::xml_node t, const Places& first, const Places* second) {
  const std::string text = t.text().get();
  // Texts without '%' hold no place and are left exactly as they are, without the attribute.
  if (text.find('%') == std::string::npos) return;
  const std::string filled = PlainBreaks(FillPlaces(text, first, second));
  size_t start = 0, end = filled.find('\n');
  t.text().set(filled.substr(0, end).c_str());
  Preserve(t);
  // The first line stays in the original w:t; each further line goes after the last inserted node
  // in the same run, so "two\nlines" becomes w:t "two", w:br, w:t "lines".
  pugi::xml_node run = t.parent(), prev = t;
  while (end != std::string::npos) {
    start = end + 1;
    end = filled.find('\n', start);
    pugi::xml_node br = run.insert_child_after("w:br", prev);
    pugi::xml_node next = run.insert_child_after("w:t", br);
    next.text().set(filled.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    Preserve(next);
    prev = next;
  }
}

void FillWordTexts(pugi::xml_node root, const Places& first, const Places* second) {
  // The w:t nodes are collected before filling because FillWordText inserts new w:t siblings;
  // those hold already filled text and are never filled a second time.
  std::vector<pugi::xml_node> texts;
  for (const pugi::xpath_node& x : root.select_nodes(".//w:t")) texts.push_back(x.node());
  for (pugi::xml_node t : texts) FillWordText(t, first, second);
}

std::string Save(const pugi::xml_document& doc) {
  struct Writer : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
  } w;
  // Raw format adds no indentation or line breaks, which would otherwise become new whitespace
  // text in the part.
  doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
  return w.out;
}

// The column letters of a cell reference ("AB12" -> "AB").
std::string Column(std::string_view ref) {
  // Only leading ASCII letters count; a reference with no letters gives "", and RowOf then reads
  // the whole text (0 when it holds no number).
  size_t i = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) ++i;
  return std::string(ref.substr(0, i));
}
int RowOf(std::string_view ref) { return std::atoi(std::string(ref.substr(Column(ref).size())).c_str()); }

// Renumbers the row and every cell reference in it, keeping each cell's column: "B2" in row 4
// becomes "B4".
void SetRow(pugi::xml_node row, int r) {
  row.attribute("r").set_value(r);
  for (pugi::xml_node c : row.children("c"))
    if (pugi::xml_attribute a = c.attribute("r")) a.set_value((Column(a.value()) + std::to_string(r)).c_str());
}

// "A20:C21" with every row below `after` moved by `delta`.
std::string ShiftRange(std::string_view range, int after, int delta) {
  // Each colon-separated reference is shifted only when its row is strictly below `after`: "B4:C4"
  // with after 2 and delta 2 gives "B6:C6".
  std::string out;
  size_t start = 0;
  while (start <= range.size()) {
    const size_t colon = range.find(':', start);
    const std::string_view ref = range.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    const int r = RowOf(ref);
    if (!out.empty()) out += ':';
    out += Column(ref) + std::to_string(r > after ? r + delta : r);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return out;
}

void FillSheetTexts(pugi::xml_node root, const Places& first, const Places* second) {
  // Only inline-string cells (c/is/t) are filled; cells that use the shared string table keep
  // their text.
  for (const pugi::xpath_node& x : root.select_nodes(".//c/is/t")) {
    pugi::xml_node t = x.node();
    const std::string text = t.text().get();
    if (text.find('%') == std::string::npos) continue;
    t.text().set(PlainBreaks(FillPlaces(text, first, second)).c_str());
    Preserve(t);
  }
}

void AddPageBreak(pugi::xml_node sheet, int afterRow) {
  pugi::xml_node at;
  // The break list goes after the last of these elements present, following their order in the
  // sheet schema; without any it is appended at the end.
  for (const char* name : {"pageMargins", "pageSetup", "headerFooter"})
    if (pugi::xml_node n = sheet.child(name)) at = n;
  pugi::xml_node breaks = at ? sheet.insert_child_after("rowBreaks", at) : sheet.append_child("rowBreaks");
  breaks.append_attribute("count") = 1;
  breaks.append_attribute("manualBreakCount") = 1;
  pugi::xml_node brk = breaks.append_child("brk");
  brk.append_attribute("id") = afterRow;
  // 16383 is the last zero-based column of a sheet, so the break spans the whole row.
  brk.append_attribute("max") = 16383;
  brk.append_attribute("man") = 1;
}

}  // namespace

bool FillWordDocument(std::string& xml, const DocumentPlaces& places) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), kParse, pugi::encoding_utf8)) return false;
  // The innermost rows holding the line key: nested tables keep their own.
  const pugi::xpath_node_set rows = doc.select_nodes(
      "//w:tr[.//w:t[contains(., '%n%')] and not(.//w:tr[.//w:t[contains(., '%n%')]])]");
  for (const pugi::xpath_node& x : rows) {
    pugi::xml_node row = x.node();
    for (const Places& line : places.lines) {
      // Copies go before the template row, which stays as the anchor, so the lines keep their
      // order; with no lines the row is simply removed.
      pugi::xml_node copy = row.parent().insert_copy_before(row, row);
      FillWordTexts(copy, line, &places.values);
    }
    row.parent().remove_child(row);
  }
  // Line rows are already filled, so this pass fills the rest with document values only.
  FillWordTexts(doc, places.values, nullptr);
  xml = Save(doc);
  return true;
}

bool FillSheet(std::string& xml, const DocumentPlaces& places) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), kParse, pugi::encoding_utf8)) return false;
  pugi::xml_node sheet = doc.child("worksheet");
  pugi::xml_node data = sheet.child("sheetData");
  pugi::xml_node goodsRow;
  // Only the first row holding the line key is used as the goods row.
  for (pugi::xml_node row : data.children("row")) {
    for (const pugi::xpath_node& t : row.select_nodes("c/is/t"))
      if (HasPlace(t.node().text().get(), kLineKey)) goodsRow = row;
    if (goodsRow) break;
  }
  if (goodsRow) {
    const int first = goodsRow.attribute("r").as_int();
    const int count = static_cast<int>(places.lines.size());
    // The rows below move by count - 1; with no lines delta is -1 and closes the gap left by the
    // removed row.
    const int delta = count - 1;
    // Renumbering happens before the copies exist; the copies carry rows first..first+count-1 and
    // must not be shifted. Example: goods row 2 and 3 lines put the lines in rows 2 to 4 and move
    // row 4 to row 6.
    for (pugi::xml_node row : data.children("row")) {
      const int r = row.attribute("r").as_int();
      if (r > first) SetRow(row, r + delta);
    }
    for (int i = 0; i < count; ++i) {
      pugi::xml_node copy = data.insert_copy_before(goodsRow, goodsRow);
      SetRow(copy, first + i);
      FillSheetTexts(copy, places.lines[static_cast<size_t>(i)], &places.values);
      // tallLines may be shorter than the lines; a line without an entry keeps the template row's
      // height.
      if (static_cast<size_t>(i) < places.tallLines.size() && places.tallLines[static_cast<size_t>(i)]) {
        copy.remove_attribute("ht");
        copy.remove_attribute("customHeight");
        copy.append_attribute("ht") = 24;
        copy.append_attribute("customHeight") = 1;
      }
    }
    data.remove_child(goodsRow);
    for (pugi::xml_node m : sheet.child("mergeCells").children("mergeCell"))
      m.attribute("ref").set_value(ShiftRange(m.attribute("ref").value(), first, delta).c_str());
    if (places.pageBreakBefore > 1 && places.pageBreakBefore <= count)
      AddPageBreak(sheet, first + places.pageBreakBefore - 2);
  }
  sheet.remove_child("dimension");  // stale once rows moved; readers work without it
  FillSheetTexts(doc, places.values, nullptr);
  xml = Save(doc);
  return true;
}

}  // namespace vondrel::documents
