// vondrel-cli log add SITE FILE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "cli/command.h"
#include "logs/sites/site_ops.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] log add SITE FILE...\n"
    "\n"
    "  Adds the access logs FILE... to the log-file list of SITE (absolute\n"
    "  paths; a file already listed is not added again). Process them with\n"
    "  \"vondrel-cli process SITE\".\n";

// Opens the file with O_NONBLOCK so that a named pipe cannot hang the check, then accepts only a
// regular file; a folder or device fails even when it opens.
bool ReadableFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace

int LogCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty() || c.args[0] != "add") return UsageError("log needs add", kUsage);
  if (c.args.size() < 3) return UsageError("log add needs a SITE and at least one FILE", kUsage);
  // The files start after "add" and SITE.
  const std::vector<std::string> files(c.args.begin() + 2, c.args.end());
  // All files are checked before the data folder is opened, so one bad path changes nothing.
  for (const std::string& f : files)
    if (!ReadableFile(f)) return Fail("cannot read the file " + f);
  core::HeadlessData h(ui);
  const int index = OpenSite(h, c, c.args[1], true);
  if (index < 0) return kFailed;
  const int added = logs::AddLogFiles(h.data.sites[static_cast<size_t>(index)], files);
  if (!SaveData(h)) return kFailed;
  // Files not added are counted as already listed: three files of which one is new print "1 added,
  // 2 already listed".
  std::printf("%d added, %zu already listed\n", added, files.size() - static_cast<size_t>(added));
  return kDone;
}

}  // namespace vondrel::cli
