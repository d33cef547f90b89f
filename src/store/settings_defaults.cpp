/*
 * Builds the starting settings table: every entry begins as TSetting's defaults and only the
 * entries set below are switched on or given values or texts.
 */
#include "store/data_file.h"

namespace vondrel::store {

std::array<TSetting, kSettingsCount> DefaultSettings() {
  std::array<TSetting, kSettingsCount> s{};
  s[kSetPercentage].on = 1;
  s[kSetHideSmallImages].on = 1;
  s[kSetHideSmallImages].value = 40000;
  s[kSetReportShowBlank].on = 1;
  s[kSetReportHideSmallVisitors].on = 1;
  s[kSetReportHideSmallVisitors].value = 1;
  s[kSetSmartCounter].on = 1;
  s[kSetNoBotCounter].on = 1;
  s[kSetBotsGray].on = 1;
  s[kSetExternalUnpacker].on = 1;
  s[kSetExternalUnpacker].text = "gzip";
  s[kSetExternalUnpacker].text2 = "-df \"%file%\"";
  s[kSetToolbarText].on = 1;
  s[kSetLastNameFirst].on = 1;
  s[kSetSizeUnit].value = 1048576;
  // 20 << 10 is 20,480, in the MiB the comment names.
  s[kSetUnpackLimit].value = 20 << 10;  // MiB
  return s;
}

}  // namespace vondrel::store
