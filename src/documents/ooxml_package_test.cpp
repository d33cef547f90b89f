/*
 * Checks that ReadPackage lays a template folder over a common folder and that WritePackage and
 * ReadZip round-trip the parts with "[Content_Types].xml" first. It also checks that damaged
 * archives and unwritable targets fail, leaving no parts and no new folders behind.
 */
#include "documents/ooxml_package.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace vondrel::documents {
namespace {

namespace fs = std::filesystem;

// common holds three files and own holds two, and "word.xml" is in both, so 3 + 2 - 1 gives four
// parts, with own's copy winning.
TEST(OoxmlPackage, TemplatePartsReplaceCommonOnesAndTheZipReadsBack) {
  testing::TempDir dir;
  fs::create_directories(dir.file("common/_rels"));
  fs::create_directories(dir.file("own/word"));
  testing::WriteAll(dir.file("common/[Content_Types].xml"), "types");
  testing::WriteAll(dir.file("common/_rels/.rels"), "common rels");
  testing::WriteAll(dir.file("common/word.xml"), "common");
  testing::WriteAll(dir.file("own/word.xml"), "own");
  testing::WriteAll(dir.file("own/word/document.xml"), std::string(100000, 'x'));
  Package p;
  ASSERT_TRUE(ReadPackage(dir.file("common/"), dir.file("own/"), p));
  ASSERT_EQ(p.parts.size(), 4u);
  EXPECT_EQ(p.Find("word.xml")->bytes, "own");
  EXPECT_EQ(p.Find("_rels/.rels")->bytes, "common rels");

  ASSERT_TRUE(WritePackage(p, dir.file("out.docx")));
  Package back;
  ASSERT_TRUE(ReadZip(dir.file("out.docx"), back));
  ASSERT_EQ(back.parts.size(), 4u);
  // WritePackage puts the content-types part first in the zip, whatever its position in `p.parts`.
  EXPECT_EQ(back.parts[0].name, "[Content_Types].xml");
  for (const PackagePart& part : p.parts) {
    ASSERT_NE(back.Find(part.name), nullptr) << part.name;
    EXPECT_EQ(back.Find(part.name)->bytes, part.bytes);
  }
  // `p` still holds the four parts read above, so this also checks that a failed read leaves `out`
  // empty rather than keeping earlier parts.
  EXPECT_FALSE(ReadPackage(dir.file("common/"), dir.file("missing/"), p));
  EXPECT_TRUE(p.parts.empty());
}

TEST(OoxmlPackage, DamagedArchivesFailWithNothingRead) {
  testing::TempDir dir;
  Package p;
  p.parts = {{"[Content_Types].xml", "types"}, {"word/document.xml", std::string(5000, 'w')}};
  ASSERT_TRUE(WritePackage(p, dir.file("good.docx")));
  const std::string good = testing::ReadAll(dir.file("good.docx"));
  // An empty file, text that is no zip, the first half of a good archive, and the archive without
  // its last 10 bytes.
  const std::string damaged[] = {
      "",
      "not a zip at all",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 10),
  };
  for (const std::string& bytes : damaged) {
    testing::WriteAll(dir.file("bad.docx"), bytes);
    Package back;
    // The stale part shows that a failing ReadZip clears `out` rather than leaving what it held
    // before.
    back.parts = {{"stale", "x"}};
    EXPECT_FALSE(ReadZip(dir.file("bad.docx"), back)) << bytes.size();
    EXPECT_TRUE(back.parts.empty()) << bytes.size();
  }
  // A part whose stored data is changed fails its check instead of giving other bytes.
  std::string flipped = good;
  // One byte a third of the way in is changed; either the read fails or the part comes back
  // unchanged, and both pass.
  flipped[flipped.size() / 3] ^= 0x55;
  testing::WriteAll(dir.file("flipped.docx"), flipped);
  Package back;
  if (ReadZip(dir.file("flipped.docx"), back)) {
    ASSERT_NE(back.Find("word/document.xml"), nullptr);
    EXPECT_EQ(back.Find("word/document.xml")->bytes, std::string(5000, 'w'));
  }
  // The parent folders do not exist; the write must fail without creating any of them.
  EXPECT_FALSE(WritePackage(p, dir.file("no/such/folder/x.docx")));
  EXPECT_FALSE(fs::exists(dir.file("no")));
}

}  // namespace
}  // namespace vondrel::documents
