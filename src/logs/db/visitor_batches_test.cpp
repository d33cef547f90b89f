// A batch keeps its buffer from round to round, but not one a rare batch of
// long lines grew.
#include "logs/db/visitor_batches.h"

#include <gtest/gtest.h>

namespace vondrel::logs {
namespace {

TEST(VisitorBatch, EmptyKeepsAUsualBufferAndGivesUpAGrownOne) {
  struct Case {
    size_t bytes;
    bool kept;
  };
  for (const Case c : {Case{600 << 10, true}, Case{VisitorBatch::kKeepBytes, true},
                       Case{VisitorBatch::kKeepBytes + 1, false}}) {
    VisitorBatch b;
    b.packed.assign(c.bytes, 'x');
    b.count = 7;
    const size_t capacity = b.packed.capacity();
    b.Empty();
    EXPECT_EQ(b.count, 0u);
    EXPECT_TRUE(b.packed.empty());
    EXPECT_EQ(b.packed.capacity() == capacity, c.kept) << c.bytes;
    EXPECT_LE(b.packed.capacity(), VisitorBatch::kKeepBytes);
  }
}

}  // namespace
}  // namespace vondrel::logs
