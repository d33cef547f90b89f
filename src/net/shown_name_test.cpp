/*
 * Tests ShownName on empty, exact-limit, over-limit and 50 MiB names, and on control and NUL
 * bytes.
 */
#include "net/shown_name.h"

#include <gtest/gtest.h>

namespace vondrel::net {
namespace {

TEST(ShownName, LongNamesAreCutAndControlBytesBlanked) {
  const std::string longest(kShownNameBytes, 'a');
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"access.log", "access.log"},
      {longest, longest},
      {longest + "b", longest + "..."},
      {std::string(50u << 20, 'n'), std::string(kShownNameBytes, 'n') + "..."},
      {"a\r\nDELE x\x7f", "a  DELE x "},
      {std::string("a\0b", 3), "a b"},
  };
  // A failing check prints at most 40 bytes of the name.
  for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.name.substr(0, 40);
}

}  // namespace
}  // namespace vondrel::net
