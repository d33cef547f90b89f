/*
 * Backs the client dialog. The constructor copies one client record into editable string fields,
 * the state and country drop-downs and the legal-entity section. Store writes everything back and
 * saves the client. The section keeps the parsed text in company_ and shows the selected entity's
 * eight lines in `entity`. WriteBackEntity must run before the selection changes or the data is
 * stored, or edits to `entity` never reach company_. Multi-line fields use "\n", and e-mail text
 * is switched to and from CR around the mail link functions.
 */
#include "book/client_dialog_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "logs/classify/ip_address.h"
#include "mail/links.h"
#include "util/convert.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::book {
namespace {

using namespace store;  // the contact codes

// Contact codes are 1-based, so code 1 maps to data[0].
std::string& Field(store::TUsers& u, int code) { return u.data[static_cast<size_t>(code - 1)]; }
const std::string& Field(const store::TUsers& u, int code) { return u.data[static_cast<size_t>(code - 1)]; }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` makes an empty text yield one empty line and a trailing break yield an empty last
  // line.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string Trim(std::string_view s) {
  // Only spaces and tabs are trimmed, and all-blank text becomes "".
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}

}  // namespace

std::string TimeOffsetText(int32_t minutes) {
  if (minutes == kUnknownTimeOffset) return {};
  std::string s = util::FloatToStr2(2, minutes / 60.0);
  const size_t sep = s.find(util::decimalSeparator);
  // Trailing zeros after the separator are dropped, then a bare separator. -180 minutes gives "-3"
  // and 20 minutes gives "0,33" with a comma separator.
  if (sep != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.size() == sep + 1) s.pop_back();
  }
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

int32_t TimeOffsetMinutes(const std::string& text) {
  if (Trim(text).empty()) return kUnknownTimeOffset;
  // Hours are scaled and rounded to the nearest minute, so "0,33" is 19.8 and stores 20.
  return static_cast<int32_t>(std::lround(static_cast<double>(util::StrToFloatE(text)) * 60.0));
}

ClientDialogModel::ClientDialogModel(ClientBook& book, int32_t client, const views::ColourList& stateList,
                                     std::vector<std::string> countryNames)
    : book_(book), client_(client), countryNames_(std::move(countryNames)) {
  const store::TUsers* u = book_.Get(client_);
  // A missing record leaves every field at its default and skips ShowEntity.
  if (!u) return;
  ClientDialogFields& f = fields;
  f.state = Field(*u, kState);
  // Only picker entries with a non-negative position reach the drop-down. The test's list with an
  // empty middle entry yields two states.
  for (const views::PickerEntry& e : views::UpdateType(f.state, stateList).entries)
    if (e.position >= 0) states.push_back(e);
  f.registered = util::FormatDateTime("dd.mm.yyyy hh:nn", u->registered);
  f.lastActivity = util::FormatDateTime("dd.mm.yyyy hh:nn", u->lastActivity);
  f.timeOffset = TimeOffsetText(u->timeOffset);
  f.name = Field(*u, kName);
  f.firstName = Field(*u, kFirstName);
  f.lastName = Field(*u, kLastName);
  f.company = Field(*u, kCompany);
  f.site = Field(*u, kSite);
  f.emails = mail::FormatLinks(book_.mailStore(), u->emails, mail::kLinkLines);
  // The formatted links are CR-separated; LF matches the model's multi-line rule, and Store
  // converts back.
  std::replace(f.emails.begin(), f.emails.end(), '\r', '\n');

  for (const std::string& n : countryNames_)
    if (!n.empty()) countries.push_back(n);
  std::sort(countries.begin(), countries.end(),
            [](const std::string& a, const std::string& b) { return util::LowerCase(a) < util::LowerCase(b); });
  // Blank names are dropped and the rest sorted ignoring case. std::unique then removes only
  // adjacent exact duplicates, so names differing only in case both stay.
  countries.erase(std::unique(countries.begin(), countries.end()), countries.end());
  // The stored index refers to the unsorted countryNames_, so 255 or any index past its end leaves
  // the field empty.
  if (u->country < countryNames_.size()) f.country = countryNames_[u->country];

  f.region = Field(*u, kRegion);
  f.city = Field(*u, kCity);
  f.zip = Field(*u, kZip);
  f.address = Field(*u, kAddress);
  f.phone = Field(*u, kPhone);
  f.notes = Field(*u, kNotes);
  std::vector<std::string> lines;
  for (int32_t ip : u->ips) lines.push_back(logs::IPToStr(static_cast<logs::IP>(ip), 4));
  f.ips = Join(lines);
  f.cookies = Join(u->cookies);

  company_ = ParseCompanyData(Field(*u, kCompanyData));
  // Entity 0 is shown first, so a client without entities shows blank lines. The box is checked
  // whenever the stored number is 0.
  selected_ = 0;
  ShowEntity();
}

bool ClientDialogModel::NamePartChanged() {
  // Nothing is composed until both parts are non-empty.
  if (fields.firstName.empty() || fields.lastName.empty()) return false;
  std::string composed = fields.firstName + " " + fields.lastName;
  if (composed == fields.name) return false;
  fields.name = std::move(composed);
  return true;
}

std::vector<std::string> ClientDialogModel::EntityNames() const {
  std::vector<std::string> names;
  for (int32_t e = 0; e < EntityCount(); ++e) names.push_back(CompanyLineText(company_, e, kCompanyName));
  // Keeps the selector non-empty so entity 0 can be edited before any entity exists.
  if (names.empty()) names.emplace_back();
  return names;
}

void ClientDialogModel::ShowEntity() {
  for (int i = 0; i < kEntityFields; ++i) entity[static_cast<size_t>(i)] = CompanyLineText(company_, selected_, i);
  useInDocuments = selected_ == company_.number;
}

void ClientDialogModel::WriteBackEntity() {
  // Only the first eight lines are written, so the two spare lines keep their text. Writing to
  // empty data pads it to ten lines.
  for (int i = 0; i < kEntityFields; ++i) SetCompanyLine(company_, selected_, i, entity[static_cast<size_t>(i)]);
}

void ClientDialogModel::ChooseEntity(int32_t e) {
  // Index 0 stays choosable even with no entities.
  if (e < 0 || e >= std::max<int32_t>(EntityCount(), 1)) return;
  selected_ = e;
  ShowEntity();
}

void ClientDialogModel::CreateEntity(const AskFn& ask) {
  WriteBackEntity();
  const std::string& name = entity[kCompanyName];
  // Without an ask function the new entity copies the selected one. The write-back above means the
  // copy includes unsaved edits.
  const bool copy = !ask || ask(RU("Создать на основе выделенного ") + name + " ?");
  // AddCompanyEntity returns the new index, which becomes the selection.
  selected_ = AddCompanyEntity(company_, copy ? selected_ : -1);
  ShowEntity();
}

bool ClientDialogModel::DeleteEntity(const AskFn& ask) {
  // No write-back happens here, so the shown entity's unsaved edits go with it. Entity 0 is shown
  // afterwards.
  if (ask && !ask(RU("Удалить ") + entity[kCompanyName] + " ?")) return false;
  RemoveCompanyEntity(company_, selected_);
  selected_ = 0;
  ShowEntity();
  return true;
}

std::string ClientDialogModel::RawCompanyLines() const { return Join(company_.lines); }

void ClientDialogModel::Store() {
  store::TUsers* u = book_.Mutable(client_);
  if (!u) return;
  const ClientDialogFields& f = fields;
  // An empty field stores kUnknownTimeOffset.
  u->timeOffset = TimeOffsetMinutes(f.timeOffset);
  Field(*u, kName) = f.name;
  Field(*u, kFirstName) = f.firstName;
  Field(*u, kLastName) = f.lastName;
  Field(*u, kCompany) = f.company;
  Field(*u, kSite) = f.site;

  WriteBackEntity();
  // An unchecked box keeps the stored number instead of clearing it.
  if (useInDocuments) company_.number = selected_;
  Field(*u, kCompanyData) = ComposeCompanyData(company_);

  std::string addresses = f.emails;
  // Lines go back to CR separators before ParseLink reads them.
  std::replace(addresses.begin(), addresses.end(), '\n', '\r');
  mail::ParseLink(book_.mailStore(), addresses, &u->emails);

  u->country = 255;
  // Same exact-match lookup as SetClientField: an empty or unknown name stores 255.
  if (!f.country.empty())
    for (size_t i = 0; i < countryNames_.size() && i < 255; ++i)
      if (countryNames_[i] == f.country) {
        u->country = static_cast<uint8_t>(i);
        break;
      }
  Field(*u, kRegion) = f.region;
  Field(*u, kCity) = f.city;
  Field(*u, kZip) = f.zip;
  Field(*u, kAddress) = f.address;
  Field(*u, kPhone) = f.phone;
  Field(*u, kState) = f.state;
  Field(*u, kNotes) = f.notes;

  // IPs and cookies are rebuilt from scratch, one trimmed line at a time, through the book.
  u->ips.clear();
  for (const std::string& line : SplitLines(f.ips)) book_.StrToIPU(client_, Trim(line));
  u = book_.Mutable(client_);
  u->cookies.clear();
  for (const std::string& line : SplitLines(f.cookies)) book_.StrToCookieU(client_, Trim(line));
  // Save runs last so it sees every field, including the rebuilt IP and cookie lists.
  book_.Save(client_);
}

}  // namespace vondrel::book
