// The country database file "country.dat": reading, writing and installing.
// Layout (little-endian): byte highest country index; per country four
// strings (16-bit length + cp1251 bytes) code, code3, fullName, name;
// int32 highest range index; per range from (4), to (4), country (1).
// Beside it "country6.dat" holds the IPv6 ranges: the same layout, each range
// from (16), to (16) as big-endian address bytes and country (1); its country
// list is its own and is matched to country.dat's by code at load.
// Any thread, one call per table at a time.
#pragma once
#include <string>
#include <string_view>

#include "logs/classify/country.h"

namespace vondrel::logs {

enum class CountryFile {
  Loaded,   // the whole file was read
  Missing,  // no file: the tables are empty
  Damaged,  // short or inconsistent: the tables keep what was read before the fault
};

// Replaces `table` by the bytes of a country file. With `fullCountryName` on
// (the "full country name" setting) each name becomes its full name. Counts
// are never trusted beyond the bytes present; a range whose country number is
// beyond the list reads as 255. Never fails otherwise.
CountryFile ParseCountryDat(std::string_view bytes, bool fullCountryName, CountryTable& table);
// Reads the file at `path` into `table` as above; Missing when it cannot be
// opened. Then reads the IPv6 table "country6.dat" from the same folder into
// table.ranges6 when there is one (a missing or damaged one leaves the IPv6
// ranges empty or as read; it never changes the result).
CountryFile LoadCountryDat(const std::string& path, bool fullCountryName, CountryTable& table);

// Replaces table.ranges6 by the ranges of country6.dat bytes, their country
// numbers moved to those of the same codes in table.countries (255 when
// there is none). Damaged: the ranges read before the fault are kept.
CountryFile ParseCountry6Dat(std::string_view bytes, CountryTable& table);
// The country6.dat bytes of table.countries and table.ranges6; "" for an
// empty country list.
std::string EncodeCountry6Dat(const CountryTable& table);
// Writes country6.dat whole as SaveCountryDat does. "" or the error text.
std::string SaveCountry6Dat(const std::string& path, const CountryTable& table);
// The path of "country6.dat" in the folder of the country.dat path `path`.
std::string Country6PathBeside(const std::string& path);

// The file bytes of a table with 1..256 countries (texts longer than 65535
// bytes are cut). Returns "" for an empty country list, which the layout
// cannot express.
std::string EncodeCountryDat(const CountryTable& table);

// Writes the table as the whole file `path` through a temporary file that is
// synced and renamed over it (a failure leaves an existing file as it was).
// Returns "" or the error text (path and the system's reason).
std::string SaveCountryDat(const std::string& path, const CountryTable& table);

// Reads a whole regular file (never blocks on a pipe or device). Returns ""
// or the error text: the path and the system's reason.
std::string ReadFileBytes(const std::string& path, std::string& bytes);

enum class CountryInstall {
  Installed,       // copied from the program's folder
  AlreadyPresent,  // the data folder has its own file: left alone
  NoSource,        // nothing beside the program to copy
  Failed,          // the copy could not be written
};
// Start-up: copies "country.dat" from `programFolder` into `dataFolder` when
// the data folder has none, and "country6.dat" likewise on its own (its
// outcome is not reported). Folder paths may end in "/" or not.
CountryInstall InstallCountryDat(const std::string& dataFolder, const std::string& programFolder);

}  // namespace vondrel::logs
