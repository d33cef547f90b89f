// The links of a visitor read for the log view: the first client whose
// addresses or cookies name it, and the first note that matches it.
// Pure functions over tables the caller owns; any thread that may read them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "logs/classify/ip6_address.h"
#include "logs/db/visitor.h"
#include "store/records.h"

namespace vondrel::logs {

// How many leading numbers of the two addresses are equal; 0 when either
// is 0.0.0.0.
int EqualLeadingParts(const std::array<uint8_t, 4>& a, const std::array<uint8_t, 4>& b);

// An IPv6 client is kept as host text; a note on it keeps that text and
// `parts` 4, 3, 2, 1 for the prefixes of 128, 64, 48, 32 bits.
int NoteIP6Bits(uint8_t parts);
// True (and `ip` set) when `host` is an IPv6 address text.
bool HostIP6(const std::string& host, IP6& ip);

// A note with a text matches when at least `parts` leading numbers of the
// addresses agree, or the visitor's non-empty host or cookie equals the
// note's, or both hosts are IPv6 addresses with the same prefix of
// NoteIP6Bits(parts) bits.
bool NoteMatches(const store::TNote& note, const TVisitor& v);
// The index of the first matching note, -1 when none.
int32_t FindNote(const std::vector<store::TNote>& notes, const TVisitor& v);

struct ClientLink {
  int32_t client = -1;       // index of the client record, -1 none
  bool cookieMatch = false;  // the cookie, not the address, made the link
};
// The first client in use (table order) one of whose addresses equals the
// visitor's or one of whose cookies equals its non-empty cookie. A walk over
// every client: the reference that ClientIndex (client_index.h) answers
// like, in a time that does not grow with the clients.
ClientLink FindClient(const std::vector<store::TUsers>& users, const TVisitor& v);

}  // namespace vondrel::logs
