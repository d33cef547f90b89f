// The address lists of mass mailings: the main list kept while the program
// runs and the working copy of the address-list dialog, each with the
// history of how it was put together (numbered lines). Texts are cp1251.
// Interface thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/client_book.h"
#include "mail/compose_request.h"

namespace vondrel::book {

struct MassList {
  std::vector<mail::MassAddress> entries;
  std::string history;  // numbered lines separated by CR LF

  bool HasClient(int32_t client) const;
  bool HasOrder(int32_t order) const;
  bool AnyClient() const;
  bool AnyOrder() const;
};

// AddSL: appends n + ". " + line (n the smallest number whose n + ". " the
// history does not contain yet) unless the last line already contains `line`.
void AddSL(std::string& history, std::string_view line);

// "Добавить в рассылку": each picked entry removes the entry with the same
// client (>= 0), order (>= 0) or address text (the last entry takes its
// place), else is appended. Then "Ручной выбор." joins the history, or the
// history is emptied when the list became empty.
void ToggleEntries(MassList& list, const std::vector<mail::MassAddress>& picked);

// The entries of marked rows: a mail's sender with the mail's client; a
// client; an order. Records outside their tables give nothing.
mail::MassAddress MailEntry(const mail::MailStore& store, int32_t mail);
mail::MassAddress ClientEntry(int32_t client);
mail::MassAddress OrderEntry(int32_t order);

// The list of a stored mass mailing: one entry per massList element with
// its toLinks address, client and order, and the mail's massHistory.
// Empty for a mail outside the table.
MassList MailMassList(const mail::MailStore& store, int32_t mail);

// Adds one entry per piece of `text` split at every CR and comma (LF is
// trimmed with the edges); empty pieces too, Normalise removes them.
void AddAddressText(MassList& list, std::string_view text);

// The working list made consistent after a change: clients and orders
// without an address get theirs, addresses are cut before a comma,
// duplicate addresses go (the entry with a client, else with an order,
// stays), entries without "@" go, and entries without a client get the
// client owning the address with its name.
void Normalise(const ClientBook& book, MassList& list);

// Removes the entries at `positions` (any order, out-of-range ignored).
void DeleteEntries(MassList& list, std::vector<size_t> positions);

// The address texts joined by CR LF (`commas` false) or ", ".
std::string ExportText(const MassList& list, bool commas);

// A new mass mailing (-2) of kind "Рассылка" with the list's addresses and history.
mail::ComposeRequest MassRequest(const MassList& list);

// One marked row of "Ответить" with several rows.
struct MarkedRow {
  int32_t client = -1, mail = -1, order = -1;
};
// The mass mailing to marked rows: one entry per row with the address
// GetMailName gives and the row's client and order, not normalised, and the
// history "1. Созданние рассылки по выделенным".
mail::ComposeRequest MarkedRowsRequest(const mail::MailStore& store, const std::vector<MarkedRow>& rows);

}  // namespace vondrel::book
