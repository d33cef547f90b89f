/*
 * Tests the note dialog rules and the visitor links: the address choices for IPv4, IPv6 and
 * host-only visitors, cleaning and saving notes up to kMaxNotes, note matching by address prefix,
 * host or cookie, and client lookup order. Each case builds its notes and visitors in place and
 * checks the returned index or match.
 */
#include "logs/view/note_dialog_model.h"

#include <gtest/gtest.h>

#include "logs/classify/ip_address.h"
#include "logs/view/visitor_links.h"

namespace vondrel::logs {
namespace {

// Builds a visitor with only an address, host and cookie, which is all the matching rules below
// read.
TVisitor Visitor(std::array<uint8_t, 4> ip, std::string host = "", std::string cookie = "") {
  TVisitor v;
  v.ip = ip;
  v.host = std::move(host);
  v.cookie = std::move(cookie);
  return v;
}

TEST(NoteDialog, AddressChoices) {
  store::TNote v;
  v.ip = {212, 107, 1, 2};
  const std::vector<NoteChoice> c = NoteAddressChoices(v);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].text, "212.107.1.2");
  EXPECT_EQ(c[1].text, "212.107.1.---");
  EXPECT_EQ(c[2].text, "212.107.---.---");
  // Parts 2 is the third choice, so its position is 2.
  EXPECT_EQ(NoteChoiceOf(c, 2), 2);
  store::TNote h;
  h.host = "proxy.example.net";
  const std::vector<NoteChoice> one = NoteAddressChoices(h);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].text, "proxy.example.net");
}

// An IPv6 client has only its host text; the note offers its prefixes.
TEST(NoteDialog, AddressChoicesOfAnIPv6Client) {
  store::TNote v;
  v.host = "2a02:6b8:c0e:500:1:27:0:4a1";
  const std::vector<NoteChoice> c = NoteAddressChoices(v);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].text, "2a02:6b8:c0e:500:1:27:0:4a1");
  EXPECT_EQ(c[1].text, "2a02:6b8:c0e:500::/64");
  EXPECT_EQ(c[2].text, "2a02:6b8:c0e::/48");
  EXPECT_EQ(c[3].text, "2a02:6b8::/32");
  EXPECT_EQ(c[1].parts, 3);
  EXPECT_EQ(c[3].parts, 1);
  // Parts 1 is the last of the four IPv6 choices, at position 3.
  EXPECT_EQ(NoteChoiceOf(c, 1), 3);
}

TEST(NoteDialog, SavingCleansTheTextAndKeepsAtMostAThousand) {
  std::vector<store::TNote> notes;
  store::TNote v;
  v.ip = {1, 2, 3, 4};
  EXPECT_EQ(SaveNote(notes, -1, v, "", 4, 100), -1);
  // Tab and carriage return become spaces, and the first note goes to index 0.
  EXPECT_EQ(SaveNote(notes, -1, v, "a\tb\rc", 3, 100), 0);
  EXPECT_EQ(notes[0].text, "a b c");
  EXPECT_EQ(notes[0].parts, 3);
  EXPECT_EQ(notes[0].day, 100);
  // Fills the table to kMaxNotes with days 200 to 206, all later than the day set below.
  for (int i = 1; i < store::kMaxNotes; ++i) SaveNote(notes, -1, v, "n" + std::to_string(i), 4, 200 + i % 7);
  ASSERT_EQ(notes.size(), static_cast<size_t>(store::kMaxNotes));
  notes[500].day = 50;  // the oldest
  // The table is full, so the new note replaces the one with the oldest day.
  EXPECT_EQ(SaveNote(notes, -1, v, "newest", 4, 900), 500);
  EXPECT_EQ(notes.size(), static_cast<size_t>(store::kMaxNotes));
  EXPECT_EQ(notes[500].text, "newest");
  // Changing a note writes it in place.
  EXPECT_EQ(SaveNote(notes, 7, v, "changed", 2, 901), 7);
  EXPECT_EQ(notes[7].text, "changed");
}

TEST(VisitorLinks, NoteMatching) {
  store::TNote note;
  note.ip = {212, 107, 1, 2};
  note.text = "x";
  // Parts 2 compares the first two numbers, 3 the first three and 4 all four; 212.108 differs in
  // the second.
  const struct {
    uint8_t parts;
    TVisitor v;
    bool match;
  } cases[] = {
      {2, Visitor({212, 107, 9, 9}), true},  {2, Visitor({212, 108, 1, 2}), false},
      {4, Visitor({212, 107, 1, 2}), true},  {4, Visitor({212, 107, 1, 3}), false},
      {3, Visitor({212, 107, 1, 200}), true}, {2, Visitor({0, 0, 0, 0}), false},
  };
  for (const auto& c : cases) {
    note.parts = c.parts;
    EXPECT_EQ(NoteMatches(note, c.v), c.match) << int(c.parts) << " " << int(c.v.ip[2]);
  }
  store::TNote byHost;
  byHost.host = "h.example";
  byHost.cookie = "ck";
  byHost.text = "y";
  // A note with a host and a cookie matches a visitor by either one.
  EXPECT_TRUE(NoteMatches(byHost, Visitor({}, "h.example")));
  EXPECT_TRUE(NoteMatches(byHost, Visitor({5, 5, 5, 5}, "", "ck")));
  EXPECT_FALSE(NoteMatches(byHost, Visitor({5, 5, 5, 5})));
  // Clearing the text marks the note deleted.
  byHost.text.clear();  // a deleted note matches nothing
  EXPECT_FALSE(NoteMatches(byHost, Visitor({}, "h.example")));
}

// Notes on IPv6 clients keep the stored form (no address, the host text and
// parts) and match by the prefix that parts selects.
TEST(VisitorLinks, NoteMatchingOfIPv6Prefixes) {
  store::TNote note;
  note.host = "2a02:6b8:c0e:500:1:27:0:4a1";
  note.text = "x";
  const struct {
    uint8_t parts;
    const char* host;
    bool match;
  } cases[] = {
      {4, "2a02:6b8:c0e:500:1:27:0:4a1", true},
      {4, "2a02:06b8:0c0e:0500:0001:0027:0000:04a1", true},  // the same address written longer
      {4, "2a02:6b8:c0e:500:1:27:0:4a2", false},
      {3, "2a02:6b8:c0e:500::1", true},
      {3, "2a02:6b8:c0e:501::1", false},
      {2, "2a02:6b8:c0e:ffff::1", true},
      {2, "2a02:6b8:c0f::1", false},
      {1, "2a02:6b8:ffff::1", true},
      {1, "2a02:6b9::1", false},
      {0, "2a02:6b8:1::1", true},   // a damaged 0 counts as 1, never as "everything"
      {0, "2a03::1", false},
      {1, "proxy.example.net", false},
      {1, "", false},
  };
  for (const auto& c : cases) {
    note.parts = c.parts;
    EXPECT_EQ(NoteMatches(note, Visitor({}, c.host)), c.match) << int(c.parts) << " " << c.host;
  }
  // An IPv4 visitor never matches an IPv6 note, however short its prefix.
  note.parts = 1;
  // Even parts 1 does not let an IPv4 visitor match.
  EXPECT_FALSE(NoteMatches(note, Visitor({42, 2, 6, 8})));
  std::vector<store::TNote> notes(2, note);
  notes[0].host = "2001:db8::1";
  // FindNote returns the first matching note; notes[0] now holds another prefix, so the answer is
  // 1.
  EXPECT_EQ(FindNote(notes, Visitor({}, "2a02:6b8::99")), 1);
}

TEST(VisitorLinks, FirstClientInOrderByAddressOrCookie) {
  std::vector<store::TUsers> users(3);
  // Only clients marked in use are searched.
  for (auto& u : users) u.inUse = 1;
  const TVisitor v = Visitor({9, 8, 7, 6}, "", "cookie1");
  users[1].cookies = {"cookie1"};
  users[2].ips = {static_cast<int32_t>(IPFromBytes(v.ip))};
  // Client 1 matches by cookie and comes before client 2, which matches by address, so the first
  // in order wins.
  ClientLink l = FindClient(users, v);
  EXPECT_EQ(l.client, 1);
  EXPECT_TRUE(l.cookieMatch);
  users[0].ips = users[2].ips;
  l = FindClient(users, v);
  // An address match at client 0 now comes first, so cookieMatch is false.
  EXPECT_EQ(l.client, 0);
  EXPECT_FALSE(l.cookieMatch);
  users[0].inUse = 0;
  users[1].inUse = 0;
  // With clients 0 and 1 unused, only the address match at 2 is left.
  EXPECT_EQ(FindClient(users, v).client, 2);
}

}  // namespace
}  // namespace vondrel::logs
