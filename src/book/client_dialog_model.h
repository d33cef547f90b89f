// The client dialog (TUser) without widgets: the client's fields as the
// dialog shows them (UpdateUserWI), the name composed from first and last
// name, the legal-entity section with its selector and buttons, and what
// "Ok" stores (Button1Click). The Qt dialog (app/book/client_dialog.h) shows
// this model. Multi-line fields hold their lines separated by "\n".
// Interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/client_company.h"
#include "views/colour_list.h"

namespace vondrel::book {

struct ClientDialogFields {
  std::string state;         // "Состояние:"
  std::string registered;    // "Дата регистации:" dd.mm.yyyy hh:mm (read-only)
  std::string lastActivity;  // "Дата посл. активн.:" (read-only)
  std::string timeOffset;    // "Разница во времени:" hours; "" when unknown
  std::string name, firstName, lastName, company, site;
  std::string emails;        // "Email:" one address per line
  std::string country;       // "Страна:" a name of the sorted list
  std::string region, city, zip, address, phone;
  std::string notes;
  std::string ips;           // "IP:" one dotted address per line
  std::string cookies;       // "Cookie:" one value per line
};

// The eight shown lines of a legal entity: name ("Название:"), "Телефон:",
// "Индекс:", "Адрес:", "Банк:", "ИНН/КПП:", "ОКПО:", "Директор:".
constexpr int kEntityFields = 8;
using EntityFields = std::array<std::string, kEntityFields>;

class ClientDialogModel {
 public:
  // UpdateUserWI: loads client `client` of `book` (which must be in use).
  // `states` is the client-state list; `countryNames` the country names by
  // country number.
  ClientDialogModel(ClientBook& book, int32_t client, const views::ColourList& states,
                    std::vector<std::string> countryNames);

  // First Name or Last Name changed: with both set, the name becomes
  // first + " " + last. True when the name changed.
  bool NamePartChanged();

  // The entity selector's entries: the name line of each entity; one empty
  // entry when there is none.
  std::vector<std::string> EntityNames() const;
  int32_t EntityCount() const { return CompanyEntityCount(company_); }
  int32_t selectedEntity() const { return selected_; }
  // The selector opens: the shown fields go back into the selected entity's
  // lines (filled up to whole entities).
  void WriteBackEntity();
  // An entry of the selector was chosen: its lines are shown.
  void ChooseEntity(int32_t entity);
  // "Создать": writes back, then asks "Создать на основе выделенного " +
  // name + " ?" (Yes: a copy of the shown fields, No: ten empty lines) and
  // shows the new entity.
  void CreateEntity(const AskFn& ask);
  // "Удалить": asks "Удалить " + name + " ?"; on Yes the selected entity's
  // lines go and entity 0 is shown. True when deleted.
  bool DeleteEntity(const AskFn& ask);
  // The raw lines of the read-only memo beside the section.
  std::string RawCompanyLines() const;

  // Button1Click: stores every field into the client and saves it.
  // Nothing when the client is no longer in use.
  void Store();

  ClientDialogFields fields;
  EntityFields entity;               // the selected entity's shown lines
  bool useInDocuments = false;       // "Использовать в документах"
  std::vector<views::PickerEntry> states;  // the state drop-down, in list colours
  std::vector<std::string> countries;      // the country drop-down, sorted

 private:
  void ShowEntity();

  ClientBook& book_;
  int32_t client_;
  std::vector<std::string> countryNames_;
  CompanyData company_;
  int32_t selected_ = 0;
};

// Minutes as hours with at most two decimals ("2,5" for 150); "" for 1000.
std::string TimeOffsetText(int32_t minutes);
// The time-difference field as minutes: round(hours x 60), 1000 when empty;
// an unreadable number gives 0.
int32_t TimeOffsetMinutes(const std::string& text);

}  // namespace vondrel::book
