// The legal entities of a client's companyData text: ten lines per entity
// (name, phone, postal code, address, bank, tax number, OKPO code, director,
// two spare lines) and a last line "/%CompanyNumber%/" + the entity used in
// documents. Pure functions; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::book {

inline constexpr std::string_view kCompanyNumberMarker = "/%CompanyNumber%/";
constexpr int kCompanyEntityLines = 10;
// Line positions within one entity.
enum CompanyLine : int {
  kCompanyName = 0, kCompanyPhone, kCompanyZip, kCompanyAddress, kCompanyBank,
  kCompanyTaxNumber, kCompanyOkpo, kCompanyDirector,
};

struct CompanyData {
  std::vector<std::string> lines;  // the entities' lines, without the number line
  int32_t number = 0;              // the entity used in documents, 0-based
};

// Splits the text into lines (CR LF, CR or LF; a final line break makes no
// empty line). The number is the first number of the last line (0 when it
// has none or the text has no lines); that last line is dropped, whatever it
// holds.
CompanyData ParseCompanyData(std::string_view text);
// The lines, each ended by CR LF, then kCompanyNumberMarker + number.
std::string ComposeCompanyData(const CompanyData& data);
// Number of entities: lines / 10, rounded up.
int32_t CompanyEntityCount(const CompanyData& data);
// Line `line` of entity `entity`; "" beyond the lines.
std::string CompanyLineText(const CompanyData& data, int32_t entity, int line);
// Sets that line, filling the lines up with empty ones to whole entities.
void SetCompanyLine(CompanyData& data, int32_t entity, int line, std::string_view text);
// Appends an entity: a copy of entity `from` when it exists, else ten empty
// lines (the lines are first filled up to whole entities). Returns its number.
int32_t AddCompanyEntity(CompanyData& data, int32_t from);
// Removes the ten lines of `entity`; nothing when it does not exist.
void RemoveCompanyEntity(CompanyData& data, int32_t entity);

// The text before kCompanyNumberMarker (the whole text when it is absent)
// and the first number within the 20 characters after the marker (0 when
// none), as the merge of clients collects them.
struct CompanyMarkerSplit {
  std::string before;
  int32_t number = 0;
};
CompanyMarkerSplit SplitAtCompanyMarker(std::string_view text);

}  // namespace vondrel::book
