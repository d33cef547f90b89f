// The template table (TLines): the five lists of the template window
// (all, fragments, letters, miscellaneous, the search result), storing,
// deleting, the name of a template made from a text, the search target of
// the list and the producer of view mode 16. Texts are cp1251. Interface
// thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "views/colour_list.h"
#include "views/search_target.h"
#include "views/view_producer.h"

namespace vondrel::mail {

enum TemplateKind : uint8_t { kTemplateFragment = 1, kTemplateLetter = 2, kTemplateMisc = 3 };
// Tabs of the template window; kTemplateFilter lists a search result.
enum TemplateTab : int { kTemplateAll = 0, kTemplateFilter = 4 };
constexpr int kTemplateTabs = 5;

struct TemplateBook {
  std::vector<store::TLines>& lines;
  const views::ColourList& types;  // the template types
  std::array<std::vector<int32_t>, kTemplateTabs> lists;
  // Runs after every change of the table (the owner writes the Line file).
  std::function<void()> changed;

  // The template at `index` when in use, else nullptr.
  const store::TLines* Get(int32_t index) const;
  // The type entry of a type index, nullptr for none or a free slot.
  const store::TSC* TypeOf(int32_t type) const;
};

// UpdateLines: lists 0-3 rebuilt from the templates in use in table order,
// then every list sorted (SortLines). The filter list keeps its templates
// still in use.
void UpdateLines(TemplateBook& book);
// By name (byte order), then stably by type index: grouped by type, sorted
// by name within a group, untyped (-1) first.
void SortLines(const std::vector<store::TLines>& lines, std::vector<int32_t>& list);
// CreateLine: `staged` into the first free slot or a new one, in use;
// lists rebuilt, changed run. Returns its index.
int32_t CreateLine(TemplateBook& book, store::TLines staged);
// An existing template overwritten in place; false for an index not in use.
bool ReplaceLine(TemplateBook& book, int32_t index, store::TLines staged);
// DeleteLine: the template's slot freed; lists rebuilt, changed run.
void DeleteLine(TemplateBook& book, int32_t index);

// The name of a new template: the subject for a letter; else the text's
// first line, cut to the words within 100 characters when longer.
std::string TemplateName(std::string_view text, int kind, std::string_view subject);
// A new template prefilled from a text (SetAddLine with index -1).
store::TLines NewTemplate(std::string_view text, int kind, std::string_view subject);

// The lower-cased text occurs in the name, subject or text.
bool TemplateMatches(const store::TLines& line, const std::string& lowerText);

class TemplateSearch : public views::SearchTarget {
 public:
  explicit TemplateSearch(TemplateBook& book) : book_(book) {}
  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  // Every template in use that matches goes into the filter list.
  int Filter(const views::SearchQuery& query, int tab) override;
  std::string filterText;  // lower-cased, for the bold marks of the text pane

 private:
  TemplateBook& book_;
};

// Mode 16: per item of the tab's list the kind, the name in the template's
// colour and the text (first line); before the first item of each type
// group a heading row with the type's name in its colour.
class TemplateProducer : public views::ViewProducer {
 public:
  explicit TemplateProducer(TemplateBook& book) : book_(book) {}
  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;
  // The template at 1-based `item` of `tab`, -1 none.
  int32_t RecordOf(int tab, int32_t item) const;

 private:
  const store::TSC* HeadingBefore(int tab, int32_t item) const;
  TemplateBook& book_;
};

}  // namespace vondrel::mail
