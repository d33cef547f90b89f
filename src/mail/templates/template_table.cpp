/*
 * Keeps the template table and its five index lists in step: each create, replace or delete
 * changes a slot of `lines`, rebuilds the lists with UpdateLines, then runs `changed` if it is
 * set. The lists hold indices into `lines`, so deleting only marks a slot free and never shifts
 * other templates. TemplateSearch and TemplateProducer read the same lists. The producer turns
 * 1-based item numbers of a tab into table indices and adds a heading row wherever the type
 * changes between neighbours.
 */
#include "mail/templates/template_table.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/text.h"

namespace vondrel::mail {
namespace {

// Limit in bytes on a name taken from a text's first line; in cp1251 one byte is one character.
constexpr size_t kNameLength = 100;

// An empty field never matches. The field is lower-cased on each call, while the search text is
// expected to be lower-cased already.
bool Contains(const std::string& field, const std::string& lowerText) {
  return !field.empty() && util::LowerCase(field).find(lowerText) != std::string::npos;
}

// The first line of a text (up to CR or LF).
std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

const store::TLines* TemplateBook::Get(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= lines.size() || !lines[static_cast<size_t>(index)].inUse)
    return nullptr;
  return &lines[static_cast<size_t>(index)];
}

const store::TSC* TemplateBook::TypeOf(int32_t type) const {
  if (type < 0 || static_cast<size_t>(type) >= types.size() || types[static_cast<size_t>(type)].name.empty())
    return nullptr;
  return &types[static_cast<size_t>(type)];
}

// The two stable passes make the order: after the name pass, the type pass keeps name order inside
// each type. The list ends up grouped by ascending type index, with untyped (-1) first. Names
// compare bytewise, so "Alpha" comes before "alpha".
void SortLines(const std::vector<store::TLines>& lines, std::vector<int32_t>& list) {
  auto at = [&](int32_t i) -> const store::TLines* {
    return i >= 0 && static_cast<size_t>(i) < lines.size() ? &lines[static_cast<size_t>(i)] : nullptr;
  };
  std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) {
    const store::TLines *x = at(a), *y = at(b);
    return x && y && x->name < y->name;
  });
  std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) {
    const store::TLines *x = at(a), *y = at(b);
    return x && y && x->type < y->type;
  });
}

void UpdateLines(TemplateBook& book) {
  // Only lists 0 to 3 are cleared; the filter list keeps its last search result.
  for (int tab = 0; tab < kTemplateFilter; ++tab) book.lists[static_cast<size_t>(tab)].clear();
  for (size_t i = 0; i < book.lines.size(); ++i) {
    const store::TLines& l = book.lines[i];
    if (!l.inUse) continue;
    book.lists[kTemplateAll].push_back(static_cast<int32_t>(i));
    // Kinds 1 to 3 go to the list with the same index; any other kind shows only under "all".
    if (l.kind >= kTemplateFragment && l.kind <= kTemplateMisc) book.lists[l.kind].push_back(static_cast<int32_t>(i));
  }
  // Templates deleted since the search leave the filter list, which is then sorted with the rest.
  std::erase_if(book.lists[kTemplateFilter], [&](int32_t i) { return !book.Get(i); });
  for (std::vector<int32_t>& list : book.lists) SortLines(book.lines, list);
}

int32_t CreateLine(TemplateBook& book, store::TLines staged) {
  staged.inUse = 1;
  // Reusing the first freed slot keeps the table from growing: after slot 1 is deleted, the next
  // template gets index 1.
  auto free = std::find_if(book.lines.begin(), book.lines.end(), [](const store::TLines& l) { return !l.inUse; });
  int32_t index;
  if (free == book.lines.end()) {
    index = static_cast<int32_t>(book.lines.size());
    book.lines.push_back(std::move(staged));
  } else {
    index = static_cast<int32_t>(free - book.lines.begin());
    *free = std::move(staged);
  }
  UpdateLines(book);
  if (book.changed) book.changed();
  return index;
}

// The slot keeps its index, so record numbers held by the window stay valid; `inUse` is forced
// whatever `staged` carried.
bool ReplaceLine(TemplateBook& book, int32_t index, store::TLines staged) {
  if (!book.Get(index)) return false;
  staged.inUse = 1;
  book.lines[static_cast<size_t>(index)] = std::move(staged);
  UpdateLines(book);
  if (book.changed) book.changed();
  return true;
}

void DeleteLine(TemplateBook& book, int32_t index) {
  if (!book.Get(index)) return;
  // The slot stays in the vector and is saved with the rest; only the flag frees it for
  // CreateLine.
  book.lines[static_cast<size_t>(index)].inUse = 0;
  UpdateLines(book);
  if (book.changed) book.changed();
}

std::string TemplateName(std::string_view text, int kind, std::string_view subject) {
  // A letter takes its subject as its name, even an empty one.
  if (kind == kTemplateLetter) return std::string(subject);
  std::string_view line = FirstLine(text);
  if (line.size() <= kNameLength) return std::string(line);
  line = line.substr(0, kNameLength);
  // Cutting at the last space drops a partial word. For 150 bytes of "word word ...", the 100-byte
  // cut has its last space at 99, which leaves the first 99 bytes.
  const size_t space = line.rfind(' ');
  if (space != std::string_view::npos) {
    std::string words = util::DeleteSEChar(line.substr(0, space));
    if (!words.empty()) return words;
  }
  // Without a space, or when nothing remains, the name is a hard cut at 100 bytes.
  return std::string(line);
}

store::TLines NewTemplate(std::string_view text, int kind, std::string_view subject) {
  store::TLines l;
  l.inUse = 1;
  // Untyped, so it sorts into the first group and gets no heading row.
  l.type = -1;
  l.kind = static_cast<uint8_t>(kind);
  l.text = std::string(text);
  l.subject = std::string(subject);
  l.name = TemplateName(text, kind, subject);
  return l;
}

bool TemplateMatches(const store::TLines& l, const std::string& lowerText) {
  // An empty search matches nothing, so Filter leaves the list alone and FindNext returns -1.
  if (lowerText.empty()) return false;
  return Contains(l.name, lowerText) || Contains(l.subject, lowerText) || Contains(l.text, lowerText);
}

int TemplateSearch::FindNext(const views::SearchQuery& query, int tab, int start) {
  if (tab < 0 || tab >= kTemplateTabs) return -1;
  const std::string text = util::LowerCase(query.text);
  const std::vector<int32_t>& list = book_.lists[static_cast<size_t>(tab)];
  // `start` is a 0-based position in the list and the result is a 1-based item. Passing the
  // previous result back therefore continues just after that hit. A negative start counts as 0.
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < list.size(); ++i)
    if (const store::TLines* l = book_.Get(list[i]); l && TemplateMatches(*l, text)) return static_cast<int>(i) + 1;
  return -1;
}

// The tab is ignored: the whole table is scanned in table order, then sorted like the other lists.
int TemplateSearch::Filter(const views::SearchQuery& query, int) {
  filterText = util::LowerCase(query.text);
  std::vector<int32_t> found;
  for (size_t i = 0; i < book_.lines.size(); ++i)
    if (book_.lines[i].inUse && TemplateMatches(book_.lines[i], filterText)) found.push_back(static_cast<int32_t>(i));
  // With no match the filter list keeps its previous content, though filterText already holds the
  // new text.
  if (found.empty()) return 0;
  SortLines(book_.lines, found);
  book_.lists[kTemplateFilter] = std::move(found);
  return static_cast<int>(book_.lists[kTemplateFilter].size());
}

int32_t TemplateProducer::RecordOf(int tab, int32_t item) const {
  if (tab < 0 || tab >= kTemplateTabs || item < 1) return -1;
  const std::vector<int32_t>& list = book_.lists[static_cast<size_t>(tab)];
  // An item of 0, a negative item or one beyond the list's size yields -1.
  return static_cast<size_t>(item) <= list.size() ? list[static_cast<size_t>(item - 1)] : -1;
}

int TemplateProducer::ItemCount(int, int tab) {
  return tab >= 0 && tab < kTemplateTabs ? static_cast<int>(book_.lists[static_cast<size_t>(tab)].size()) : 0;
}

const store::TSC* TemplateProducer::HeadingBefore(int tab, int32_t item) const {
  // There is no heading for an untyped template or one whose type slot is free. Otherwise a
  // heading appears when the previous item is missing (item 1) or has another type. For "one"
  // (-1), "three" (0), "two" (0), only "three" gets one.
  const store::TLines* l = book_.Get(RecordOf(tab, item));
  if (!l) return nullptr;
  const store::TSC* type = book_.TypeOf(l->type);
  if (!type) return nullptr;
  const store::TLines* previous = book_.Get(RecordOf(tab, item - 1));
  return previous && previous->type == l->type ? nullptr : type;
}

void TemplateProducer::Produce(int, views::TViewMode& view, views::ViewPage& page) {
  const int tab = view.currentTab;
  // Fills from the first item below the scroll position until the page refuses a row.
  for (int32_t item = view.scrollTop + 1; item <= view.itemCount; ++item) {
    if (const store::TSC* type = HeadingBefore(tab, item)) {
      views::TDataS* heading = page.Add(views::kRowGroupHeading);
      if (!heading) return;
      heading->cells[1].text = type->name;
      heading->cells[1].textColour = type->colour;
    }
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    row->itemNumber = item;
    row->rowRecord = RecordOf(tab, item);
    const store::TLines* l = book_.Get(row->rowRecord);
    // A row whose record is gone keeps its item number and record but stays blank.
    if (!l) continue;
    static const std::string kKinds[] = {"", RU("Шаблон"), RU("Письмо"), RU("Разные")};
    // The first cell shows the first letter of the kind's word; kind 0 or any kind above 3 shows
    // nothing.
    row->cells[0].text = l->kind <= kTemplateMisc ? kKinds[l->kind].substr(0, 1) : std::string();
    row->cells[1].text = l->name;
    row->cells[1].textColour = l->colour;
    row->cells[2].text = std::string(FirstLine(l->text));
  }
}

}  // namespace vondrel::mail
