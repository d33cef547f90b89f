/*
 * Tests the build from text inputs to table files and the lookups on the loaded tables. Most tests
 * write inputs into a temporary folder, run BuildCountryDat, load the result with LoadCountryDat
 * and compare looked-up codes with expected ones. Others run the data script or the command-line
 * program found beside the test binary, and skip when it is absent; two check a real built table
 * when one can be found.
 */
#include "logs/classify/country_build.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "logs/classify/country_file.h"
#include "testing/temp_dir.h"

namespace vondrel::logs {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Builds an address from its numeric form, so cases can use the same numbers as the range files.
IP N(uint32_t numeric) { return IPFromNumeric(numeric); }

// Covers the name parser's edge cases: a header, CRLF endings, doubled quotes, a row with no
// two-letter code, a line too short for column 7, a blank line, extra columns and a last line
// without an end. Four countries remain.
const char kNames[] =
    "\"Number\";\"Name\";\"x\";\"Full name\";\"\";\"\";\"Code\";\"Code3\"\r\n"
    "\"840\";\"United States\";\"\";\"United States of America\";\"\";\"\";\"US\";\"USA\"\r\n"
    "\"276\";\"Germany\";\"\";\"Federal Republic of \"\"Germany\"\"\";\"\";\"\";\"DE\";\"DEU\"\r\n"
    "\"000\";\"No code\";\"\";\"Nowhere\";\"\";\"\";\"\";\"NOW\"\r\n"
    "short;line\r\n"
    "\r\n"
    "528;Netherlands;;Netherlands;;;NL;NLD;extra;columns\n"
    "643;Russia;;Russian Federation;;;RU;RUS";  // no line end

TEST(CountryBuild, NamesTakeTheirColumnsSortedByCodeWithoutQuotes) {
  std::vector<TCountryD> c = ParseCountryNames(kNames);
  // Only United States, Germany, Netherlands and Russia have a code in column 7; the other rows
  // are dropped.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].code, "DE");
  EXPECT_EQ(c[0].code3, "DEU");
  EXPECT_EQ(c[0].name, "Germany");
  // The doubled quotes around Germany inside the full name are stripped like all other quotes.
  EXPECT_EQ(c[0].fullName, "Federal Republic of Germany");
  EXPECT_EQ(c[1].code, "NL");
  EXPECT_EQ(c[1].code3, "NLD");
  EXPECT_EQ(c[2].code, "RU");
  EXPECT_EQ(c[2].code3, "RUS");
  EXPECT_EQ(c[3].code, "US");
  EXPECT_EQ(c[3].fullName, "United States of America");
}

TEST(CountryBuild, AtMost256CountriesAreKept) {
  std::string text = "header\n";
  for (int i = 0; i < 300; ++i) {
    // Codes run AA, AB and so on, 300 distinct values in ascending order; i=255 gives 255/26=9 and
    // 255%26=21, so 'J' and 'V'.
    char code[3] = {char('A' + i / 26), char('A' + i % 26), 0};
    // Each line puts name "n"+code in column 2, the code in column 7 and an empty column 8.
    text += std::string(";n") + code + ";;;;;" + code + ";\n";
  }
  std::vector<TCountryD> c = ParseCountryNames(text);
  ASSERT_EQ(c.size(), 256u);
  EXPECT_EQ(c[255].code, "JV");
  std::vector<TCountry> ranges;
  ASSERT_EQ(ParseIpToCountry("\"1\",\"1\",\"JU\"\n\"2\",\"2\",\"JV\"\n", c, ranges), "");
  // JU is index 254, the highest number a code can still map to.
  EXPECT_EQ(ranges[0].country, 254);
  EXPECT_EQ(ranges[1].country, kUnknownCountry);  // index 255 cannot be told from unknown
}

TEST(CountryBuild, BuiltFileMapsAddressesWithGapsAndUnknownCodes) {
  TempDir dir;
  WriteAll(dir.file("country-name.txt"), kNames);
  // The range lines mix quoted and bare fields, extra columns, an unknown code ZZ, a blank line,
  // gaps between ranges and a range that ends at the top of the address space.
  WriteAll(dir.file("ip-to-country.csv"),
           "\"16777216\",\"16777471\",\"US\",\"USA\",\"United States\"\r\n"
           "\"16777472\",\"16777472\",\"ZZ\"\r\n"
           "\r\n"
           "\"16777728\",\"16778239\",\"DE\"\r\n"
           "3238002688,3238004735,NL\n"
           "\"4294967040\",\"4294967295\",\"RU\"");
  CountryBuild b = BuildCountryDat(dir.path(), dir.file("out/../country.dat"));
  ASSERT_NE(b.error, "");  // the folder "out" does not exist
  b = BuildCountryDat(dir.path(), dir.file("country.dat"));
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(b.countries, 4u);
  // All five range lines count, including the ZZ range, whose country is 255.
  EXPECT_EQ(b.ranges, 5u);
  CountryTable t;
  ASSERT_EQ(LoadCountryDat(dir.file("country.dat"), false, t), CountryFile::Loaded);
  struct Case { const char* ip; const char* code; };
  // The cases hit both ends of ranges, the ZZ range, the gap after it, an address below the first
  // range and one just below the top range.
  const Case cases[] = {
      {"1.0.0.0", "US"},   {"1.0.0.255", "US"}, {"1.0.1.0", ""},  {"1.0.1.1", ""},
      {"1.0.2.0", "DE"},   {"1.0.3.255", "DE"}, {"1.0.4.0", ""},  {"0.255.255.255", ""},
      {"193.0.6.139", "NL"}, {"255.255.255.255", "RU"}, {"255.255.254.255", ""},
  };
  for (const Case& c : cases) {
    uint8_t n = IPToCountry(t, StrToIP(c.ip).ip);
    // Unknown is compared as an empty code, so one table of cases covers both outcomes.
    EXPECT_EQ(n == kUnknownCountry ? "" : t.countries[n].code, c.code) << c.ip;
  }
}

TEST(CountryBuild, BadInputsFailAndLeaveTheOldOutput) {
  struct Case { const char* what; const char* names; const char* csv; const char* error; };
  // Each case leaves out or breaks one input, and the old output must still read "old" afterwards.
  const Case cases[] = {
      {"names missing", nullptr, "1,2,US\n", "Cannot open"},
      {"ranges missing", kNames, nullptr, "Cannot open"},
      {"no coded country", "h\n;a;;b;;;;c\n", "1,2,US\n", "no country with a code"},
      {"bad number", kNames, "1,2,US\n3,x4,US\n", "line 2: bad range numbers"},
      {"number beyond 32 bits", kNames, "1,4294967296,US\n", "line 1: bad range numbers"},
      {"missing to", kNames, "\"1\"\n", "line 1: bad range numbers"},
      {"reversed", kNames, "5,4,US\n", "line 1: range ends before it starts"},
      {"overlap", kNames, "1,10,US\n10,20,DE\n", "line 2: range not above"},
      {"unsorted", kNames, "10,20,US\n1,5,DE\n", "line 2: range not above"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.names) WriteAll(dir.file("country-name.txt"), c.names);
    if (c.csv) WriteAll(dir.file("ip-to-country.csv"), c.csv);
    WriteAll(dir.file("country.dat"), "old");
    CountryBuild b = BuildCountryDat(dir.path(), dir.file("country.dat"));
    EXPECT_NE(b.error.find(c.error), std::string::npos) << c.what << ": " << b.error;
    EXPECT_EQ(ReadAll(dir.file("country.dat")), "old") << c.what;
  }
}

TEST(CountryBuild, MissingInputNamesTheFileAndTheSystemReason) {
  TempDir dir;
  CountryBuild b = BuildCountryDat(dir.path(), dir.file("country.dat"));
  // The message is "Cannot open " plus what ReadFileBytes reports: the path and the system's text
  // for a missing file.
  EXPECT_EQ(b.error, "Cannot open " + dir.file("country-name.txt") + ": No such file or directory");
}

// The source tree: $VONDREL_SOURCE, else the tree this test was built from.
std::string SourceRoot() {
  // An empty variable is treated as unset.
  if (const char* env = std::getenv("VONDREL_SOURCE"); env && *env) return env;
  return VONDREL_SOURCE_DIR;
}

// The data script splits outer ranges around the ranges nested in them so
// that the build gets sorted, non-overlapping ranges.
TEST(CountryBuild, DataScriptSplitsNestedAndCrossingRanges) {
  std::string script = SourceRoot() + "/scripts/country-data";
  // The test is skipped, not failed, when the script or /usr/bin/python3 cannot be run.
  if (access(script.c_str(), X_OK) != 0 || access("/usr/bin/python3", X_OK) != 0)
    GTEST_SKIP() << "needs " << script << " and /usr/bin/python3";
  TempDir dir;
  WriteAll(dir.file("raw.csv"),
           "100,199,US\n"       // outer
           "120,129,DE\n"       // nested in it
           "125,125,NL\n"       // nested twice
           "150,159,US\n"       // nested, same country: joins the outer pieces
           "190,210,RU\n"       // crosses the outer end: the later start wins
           "300,310,DE\n"
           "300,305,NL\n"       // same start, narrower wins
           "311,320,DE\n"       // touches the previous DE piece: joined
           "400,x,US\n");       // unusable: skipped
  std::string cmd = script + " --normalize " + dir.file("raw.csv") + " " +
                    dir.file("ip-to-country.csv") + " 2>/dev/null";
  // std::system returns 0 only when the shell and the script both exit with 0.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The expected output is quoted, CRLF-ended and ascending, with each nested range cut out of its
  // outer one and the unusable line gone.
  EXPECT_EQ(ReadAll(dir.file("ip-to-country.csv")),
            "\"100\",\"119\",\"US\"\r\n"
            "\"120\",\"124\",\"DE\"\r\n"
            "\"125\",\"125\",\"NL\"\r\n"
            "\"126\",\"129\",\"DE\"\r\n"
            "\"130\",\"189\",\"US\"\r\n"
            "\"190\",\"210\",\"RU\"\r\n"
            "\"300\",\"305\",\"NL\"\r\n"
            "\"306\",\"320\",\"DE\"\r\n");
  WriteAll(dir.file("country-name.txt"), kNames);
  // The script's output must pass the build's own order checks.
  ASSERT_EQ(BuildCountryDat(dir.path(), dir.file("country.dat")).error, "");
  CountryTable t;
  ASSERT_EQ(LoadCountryDat(dir.file("country.dat"), false, t), CountryFile::Loaded);
  auto code = [&](uint32_t n) {
    uint8_t c = IPToCountry(t, N(n));
    return c == kUnknownCountry ? std::string() : t.countries[c].code;
  };
  EXPECT_EQ(code(110), "US");
  EXPECT_EQ(code(125), "NL");
  EXPECT_EQ(code(127), "DE");
  EXPECT_EQ(code(155), "US");
  EXPECT_EQ(code(199), "RU");
  // 211 lies past the RU range, which ends at 210, and nothing else covers it.
  EXPECT_EQ(code(211), "");
  EXPECT_EQ(code(303), "NL");
  EXPECT_EQ(code(320), "DE");
}

// The table made from the real data, beside this program (the build writes it
// there) or at $VONDREL_COUNTRY_DAT.
std::string RealCountryDat() {
  if (const char* env = std::getenv("VONDREL_COUNTRY_DAT"); env && *env) return env;
  std::error_code ec;
  // /proc/self/exe names the running test binary; if it cannot be read, the path is empty and the
  // test skips.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (self.parent_path() / "country.dat").string();
}

TEST(CountryBuild, RealTableKnowsWellKnownAddresses) {
  std::string path = RealCountryDat();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) GTEST_SKIP() << "no built country.dat";
  CountryTable t;
  ASSERT_EQ(LoadCountryDat(path, false, t), CountryFile::Loaded);
  EXPECT_GT(t.countries.size(), 200u);
  EXPECT_GT(t.ranges.size(), 100000u);
  // The built table must keep the order the lookup depends on: each range well formed and starting
  // above the previous end.
  for (size_t i = 1; i < t.ranges.size(); ++i) {
    ASSERT_LE(t.ranges[i].from, t.ranges[i].to);
    ASSERT_GT(t.ranges[i].from, t.ranges[i - 1].to) << i;
  }
  struct Case { const char* ip; const char* code; };
  const Case cases[] = {{"8.8.8.8", "US"}, {"77.88.8.8", "RU"}, {"193.0.6.139", "NL"},
                        {"0.0.0.0", ""}, {"127.0.0.1", ""}, {"10.1.2.3", ""}};
  for (const Case& c : cases) {
    uint8_t n = IPToCountry(t, StrToIP(c.ip).ip);
    EXPECT_EQ(n == kUnknownCountry ? "" : t.countries[n].code, c.code) << c.ip;
  }
  // A three-letter code and an address in that country must give the same country number.
  EXPECT_EQ(StrToCountry(t, "RUS"), StrToCountry(t, "77.88.8.8"));
}

TEST(CountryBuild, RealIPv6TableKnowsWellKnownAddresses) {
  std::string path = RealCountryDat();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(Country6PathBeside(path), ec)) GTEST_SKIP() << "no built country6.dat";
  CountryTable t;
  ASSERT_EQ(LoadCountryDat(path, false, t), CountryFile::Loaded);
  EXPECT_GT(t.ranges6.size(), 50000u);
  for (size_t i = 1; i < t.ranges6.size(); ++i) {
    ASSERT_LE(t.ranges6[i].from, t.ranges6[i].to);
    ASSERT_GT(t.ranges6[i].from, t.ranges6[i - 1].to) << i;
  }
  struct Case { const char* ip; const char* code; };
  const Case cases[] = {{"2001:4860:4860::8888", "US"}, {"2a02:6b8::feed:ff", "RU"},
                        {"2001:67c:2e8:22::c100:68b", "NL"}, {"::1", ""}, {"fe80::1", ""},
                        {"::ffff:77.88.8.8", "RU"}};
  for (const Case& c : cases) {
    // An IP of 0 makes HostToCountry read the text as an IPv6 address.
    uint8_t n = HostToCountry(t, 0, c.ip);
    EXPECT_EQ(n == kUnknownCountry ? "" : t.countries[n].code, c.code) << c.ip;
  }
}

// vondrel-cli, built beside this program.
TEST(CountryBuild, CommandLineReportsUsageErrorsAndSuccess) {
  std::error_code ec;
  auto cli = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "vondrel-cli";
  if (ec || access(cli.c_str(), X_OK) != 0) GTEST_SKIP() << "no vondrel-cli beside the tests";
  TempDir dir;
  WriteAll(dir.file("country-name.txt"), kNames);
  WriteAll(dir.file("ip-to-country.csv"), "1,2,US\n");
  struct Case { std::string args; int exit; const char* out; const char* err; };
  // Usage errors exit with 2, a failed build with 1 and success with 0.
  const Case cases[] = {
      {"", 2, "", "no command given"},
      {"help", 0, "build-country <folder> <output>", ""},
      {"frob", 2, "", "unknown command \"frob\""},
      {"build-country " + dir.path(), 2, "", "needs a folder and an output path"},
      {"build-country " + dir.file("none") + " " + dir.file("c.dat"), 1, "", "Cannot open"},
      {"build-country " + dir.path() + " " + dir.file("c.dat"), 0, "4 countries, 1 ranges", ""},
  };
  for (const Case& c : cases) {
    // Output and error text go to separate files, so each can be searched per case.
    std::string cmd = cli.string() + " " + c.args + " >" + dir.file("out") + " 2>" + dir.file("err");
    int status = std::system(cmd.c_str());
    // WEXITSTATUS takes the program's exit code out of the status that std::system returns.
    EXPECT_EQ(WEXITSTATUS(status), c.exit) << c.args;
    EXPECT_NE(ReadAll(dir.file("out")).find(c.out), std::string::npos) << c.args;
    EXPECT_NE(ReadAll(dir.file("err")).find(c.err), std::string::npos) << c.args;
  }
  CountryTable t;
  // The last, successful case must have left a loadable table.
  EXPECT_EQ(LoadCountryDat(dir.file("c.dat"), false, t), CountryFile::Loaded);
}

}  // namespace
}  // namespace vondrel::logs

namespace vondrel::logs {
namespace {

// A small IPv6 table made here: the build writes country6.dat beside
// country.dat, loading finds it there, and clients kept as IPv6 host text
// get their countries.
TEST(CountryBuild, IPv6RangesGiveCountriesToIPv6Hosts) {
  TempDir dir;
  WriteAll(dir.file("country-name.txt"), kNames);
  WriteAll(dir.file("ip-to-country.csv"), "\"16777216\",\"16777471\",\"NL\"\r\n");
  // Three ranges: a /32 for DE, a short range whose code ZZ is not in the list, and a /32 for RU.
  WriteAll(dir.file("ip6-to-country.csv"),
           "\"2001:db8::\",\"2001:db8:ffff:ffff:ffff:ffff:ffff:ffff\",\"DE\"\r\n"
           "\"2001:db9::\",\"2001:db9::ffff\",\"ZZ\"\r\n"  // a code without a country
           "\"2a02:6b8::\",\"2a02:6b8:ffff:ffff:ffff:ffff:ffff:ffff\",\"RU\"\r\n");
  const CountryBuild b = BuildCountryDat(dir.path(), dir.file("country.dat"));
  ASSERT_EQ(b.error, "");
  EXPECT_TRUE(b.built6);
  // The ZZ range counts as well; it is kept with country 255.
  EXPECT_EQ(b.ranges6, 3u);
  CountryTable t;
  ASSERT_EQ(LoadCountryDat(dir.file("country.dat"), false, t), CountryFile::Loaded);
  ASSERT_EQ(t.ranges6.size(), 3u);
  auto code = [&](IP ip, const char* host) {
    // HostToCountry is used so that the IPv4-first rule and the host-text parsing are tested with
    // the ranges.
    const uint8_t c = HostToCountry(t, ip, host);
    return c == kUnknownCountry ? std::string() : t.countries[c].code;
  };
  struct Case { IP ip; const char* host; const char* code; };
  const Case cases[] = {
      {0, "2001:db8::1", "DE"},
      {0, "2001:0db8:0000:0000:0000:0000:0000:0000", "DE"},  // a range's first address
      {0, "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", "DE"},   // and its last
      {0, "2001:db9::1", ""},                                 // code not in the list
      {0, "2001:db9::1:0", ""},                               // in a gap
      {0, "2a02:6b8:c0e:500:1:27:0:4a1", "RU"},
      {0, "2a03::1", ""},                                     // above the last range
      {0, "::1", ""},                                         // below the first
      {0, "::ffff:1.0.0.7", "NL"},                            // IPv4-mapped: the IPv4 ranges
      {0, "crawl.example.com", ""},
      {0, "", ""},
      {N(16777300), "2001:db8::1", "NL"},                     // an IPv4 address wins
  };
  for (const Case& c : cases) EXPECT_EQ(code(c.ip, c.host), c.code) << c.host;
  // An IPv6 address text goes through StrToCountry's IPv6 branch and must match the code RUS.
  EXPECT_EQ(StrToCountry(t, "2a02:6b8::1"), StrToCountry(t, "RUS"));
  EXPECT_EQ(StrToCountry(t, "1:2:3:4::"), kUnknownCountry);  // not read as 1.2.3.4
}

TEST(CountryBuild, BadIPv6LinesNameTheFileAndLeaveTheOldTable) {
  struct Case { const char* csv; const char* error; };
  const Case cases[] = {
      {"\"2001:db8::\",\"1.2.3.4\",\"DE\"\n", "line 1: bad range numbers"},
      {"\"2001:db8::9\",\"2001:db8::1\",\"DE\"\n", "line 1: range ends before it starts"},
      {"\"2001:db8::\",\"2001:db8::ff\",\"DE\"\n\"2001:db8::ff\",\"2001:db8::1ff\",\"NL\"\n",
       "line 2: range not above"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteAll(dir.file("country-name.txt"), kNames);
    WriteAll(dir.file("ip-to-country.csv"), "1,2,US\n");
    WriteAll(dir.file("ip6-to-country.csv"), c.csv);
    // The file beside the output holds "old", and a failed IPv6 parse must leave it untouched.
    WriteAll(dir.file("country6.dat"), "old");
    const CountryBuild b = BuildCountryDat(dir.path(), dir.file("country.dat"));
    // The error must name the IPv6 input followed by the line's message.
    EXPECT_NE(b.error.find(dir.file("ip6-to-country.csv") + ", " + c.error), std::string::npos) << b.error;
    EXPECT_EQ(ReadAll(dir.file("country6.dat")), "old") << c.csv;
  }
}

// The IPv6 country numbers follow the codes when the country lists of the
// two files differ (an older country.dat beside a newer country6.dat).
TEST(CountryBuild, IPv6CountriesAreMatchedByCode) {
  CountryTable six;
  // In this list RU is index 1, so the range's country 1 means RU.
  six.countries = {{"DE", "DEU", "Germany", "Germany"}, {"RU", "RUS", "Russia", "Russia"}};
  IP6 a, b;
  ASSERT_TRUE(StrToIP6("2001:db8::", a));
  ASSERT_TRUE(StrToIP6("2001:db8::ff", b));
  six.ranges6 = {{a, b, 1}};
  const std::string bytes = EncodeCountry6Dat(six);
  CountryTable main;
  main.countries = {{"AT", "AUT", "Austria", "Austria"}, {"RU", "RUS", "Russia", "Russia"},
                    {"ZA", "ZAF", "South Africa", "South Africa"}};
  // The list here is AT, RU, ZA, and RU is again index 1, which is what matching by code gives.
  ASSERT_EQ(ParseCountry6Dat(bytes, main), CountryFile::Loaded);
  ASSERT_EQ(main.ranges6.size(), 1u);
  EXPECT_EQ(main.ranges6[0].country, 1);
  // Once RU is removed its code cannot be found, so the range becomes unknown.
  main.countries.erase(main.countries.begin() + 1);
  ASSERT_EQ(ParseCountry6Dat(bytes, main), CountryFile::Loaded);
  EXPECT_EQ(main.ranges6[0].country, kUnknownCountry);
  // Cut anywhere: never more than the bytes hold, the ranges read so far kept.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A fresh copy for each cut keeps one cut's result out of the next.
    CountryTable t = main;
    // Every prefix shorter than the whole encoding must be reported as Damaged and leave no IPv6
    // ranges.
    EXPECT_EQ(ParseCountry6Dat(std::string_view(bytes).substr(0, n), t), CountryFile::Damaged) << n;
    EXPECT_TRUE(t.ranges6.empty()) << n;
  }
}

TEST(CountryBuild, DataScriptWritesIPv6RangesAsAddresses) {
  std::string script = SourceRoot() + "/scripts/country-data";
  if (access(script.c_str(), X_OK) != 0 || access("/usr/bin/python3", X_OK) != 0)
    GTEST_SKIP() << "needs " << script << " and /usr/bin/python3";
  TempDir dir;
  // 2001:db8::/32 as numbers, a nested /48 of another country in it.
  WriteAll(dir.file("raw.csv"),
           "42540766411282592856903984951653826560,42540766490510755371168322545197776895,DE\n"
           "42540766411282592856903984951653826560,42540766411283801782723599580828532735,NL\n");
  // --normalize6 takes numeric IPv6 ranges and writes them as address texts.
  std::string cmd = script + " --normalize6 " + dir.file("raw.csv") + " " + dir.file("ip6-to-country.csv") +
                    " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The nested NL range comes first, and the DE range resumes right after it at 2001:db8:1::.
  EXPECT_EQ(ReadAll(dir.file("ip6-to-country.csv")),
            "\"2001:db8::\",\"2001:db8:0:ffff:ffff:ffff:ffff:ffff\",\"NL\"\r\n"
            "\"2001:db8:1::\",\"2001:db8:ffff:ffff:ffff:ffff:ffff:ffff\",\"DE\"\r\n");
  std::vector<TCountry6> ranges;
  // The parser must accept the script's output: ascending, non-overlapping ranges with codes from
  // kNames.
  EXPECT_EQ(ParseIp6ToCountry(ReadAll(dir.file("ip6-to-country.csv")), ParseCountryNames(kNames), ranges), "");
  EXPECT_EQ(ranges.size(), 2u);
}

TEST(CountryBuild, CommandLineBuildsTheIPv6TableBeside) {
  std::error_code ec;
  auto cli = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "vondrel-cli";
  if (ec || access(cli.c_str(), X_OK) != 0) GTEST_SKIP() << "no vondrel-cli beside the tests";
  TempDir dir;
  WriteAll(dir.file("country-name.txt"), kNames);
  WriteAll(dir.file("ip-to-country.csv"), "1,2,US\n");
  WriteAll(dir.file("ip6-to-country.csv"), "\"2001:db8::\",\"2001:db8::ffff\",\"DE\"\n");
  // 2>&1 puts both streams into one file, which is printed if the exit check fails.
  const std::string cmd = cli.string() + " build-country " + dir.path() + " " + dir.file("c.dat") + " >" +
                          dir.file("out") + " 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << ReadAll(dir.file("out"));
  // The program reports the IPv6 file it wrote and its range count.
  EXPECT_NE(ReadAll(dir.file("out")).find("country6.dat: 1 IPv6 ranges"), std::string::npos);
  CountryTable t;
  ASSERT_EQ(LoadCountryDat(dir.file("c.dat"), false, t), CountryFile::Loaded);
  // Follows the whole path from IPv6 host text through the range built beside c.dat to the shown
  // name.
  EXPECT_EQ(CountryName(t, HostToCountry(t, 0, "2001:db8::42")), "Germany");
}

}  // namespace
}  // namespace vondrel::logs
