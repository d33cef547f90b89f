/*
 * Checks the RTF escaping and the written file.
 */
#include "mail/compose/body_document.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

TEST(BodyDocument, WritesRtfUnderTheDocName) {
  // A "\r\n" pair gives one \par, and byte 0xE0 gives \'e0.
  EXPECT_EQ(BodyToRtf("a{b}\\\r\n\xE0"),
            "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}}\\f0\\fs24 "
            "a\\{b\\}\\\\\\par\r\n\\'e0}");
  vondrel::testing::TempDir dir;
  std::string path;
  ASSERT_TRUE(WriteBodyDocument(RU("Привет"), dir.path() + "7/", path).ok());
  EXPECT_EQ(path, dir.path() + "7/письмо.doc");
  // The body's cp1251 bytes appear as \' escapes.
  EXPECT_NE(vondrel::testing::ReadAll(path).find("\\'cf\\'f0"), std::string::npos);
}

}  // namespace
}  // namespace vondrel::mail
