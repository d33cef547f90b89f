// The address book of links: parsing address-list texts into links, and
// formatting links back into header or display text. Interface thread only
// (ParseLink may add and save links).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_store.h"

namespace vondrel::mail {

// Flags of FormatLink / FormatLinks; combinations are sums.
enum LinkFormat : int {
  kLinkAddressOnly = 1,  // the address alone
  kLinkHeader = 4,       // header form: quoted name, 8-bit names as an encoded-word
  kLinkLines = 8,        // FormatLinks: one element per line (CR)
  kLinkFirstOnly = 32,   // FormatLinks: the first element only
};

// Parses an address-list text (items end at a comma or CR outside quotes)
// and finds or creates one link per item that has a name or an address;
// a created link takes the first free slot and is saved. When `list` is
// given it is emptied first and gets every link index in order (duplicates
// kept). Returns the first link that has an address, else the last one
// parsed; -1 when the text yields no link.
int32_t ParseLink(MailStore& store, std::string_view text, std::vector<int32_t>* list);

// The text of link `link` ("" for an index outside the table): with
// kLinkAddressOnly the address; else the name and " <address>" (either part
// alone when the other is empty). With kLinkHeader the name is quoted, an
// 8-bit name as "=?windows-1251?B?...?=", and no CR or LF gets through, so
// that the text can never start a header line of its own.
std::string FormatLink(const MailStore& store, int32_t link, int flags);
// Each element formatted with the same flags; the non-empty results joined
// with ",  " (or CR with kLinkLines); with kLinkFirstOnly only the first.
std::string FormatLinks(const MailStore& store, const std::vector<int32_t>& list, int flags);

// The first mail account whose e-mail address equals `address` exactly; -1
// for an empty text or no match.
int32_t FindAccount(const MailStore& store, std::string_view address);
// FindAccount(FormatLink(link, kLinkAddressOnly)).
int32_t FindAccountOfLink(const MailStore& store, int32_t link);

// Rebuilds store.identitiesList: FormatLink(identity, 0) of every account
// that has an e-mail address, in account order.
void UpdateMailServer(MailStore& store);

// The standard base64 form of `bytes` (no line breaks).
std::string EncodeBase64(std::string_view bytes);

}  // namespace vondrel::mail
