// Filling the main part of a template: the goods row (the table or sheet
// row that holds "%n%") repeated once per document line, then every place
// replaced. Texts and values are UTF-8; the XML writer escapes them. Any
// thread.
#pragma once
#include <string>

#include "documents/places.h"

namespace vondrel::documents {

// word/document.xml: every w:t is filled; a value's line breaks become
// w:br inside its run; the innermost table row holding "%n%" is the goods
// row. False, with `xml` unchanged, when it does not parse.
bool FillWordDocument(std::string& xml, const DocumentPlaces& places);

// xl/worksheets/sheetN.xml with inline-string cells: the row holding "%n%"
// is the goods row, rows below it move down (merged ranges with them);
// tall lines get a 24-point row; a page break goes before line
// places.pageBreakBefore. False, with `xml` unchanged, when it does not parse.
bool FillSheet(std::string& xml, const DocumentPlaces& places);

}  // namespace vondrel::documents
