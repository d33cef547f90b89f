// Arbitrary bytes as a month file: the statistics block, the index and the
// visitor records must be ignored or read within bounds. The bytes are also
// decoded directly as a visitor record (which must re-encode to bytes that
// decode the same) and as a statistics block, and a processing run continues
// them as an existing month file.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "logs/db/log_data.h"
#include "logs/db/month_file.h"
#include "logs/db/month_writer.h"
#include "logs/view/visitor_cache.h"
#include "util/dates.h"
#include "util/ui.h"

using namespace vondrel::logs;

namespace {

std::string Folder() {
  static const std::string folder = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string f = std::string(base) + "/month_file_fuzz_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

void CheckRecordRoundTrip(std::string_view bytes, bool hasHost) {
  TVisitor v;
  if (!ReadVisitorRecord(bytes, hasHost, v)) return;
  if (!hasHost) v.host.clear();
  std::string once;
  AppendVisitorRecord(once, v);
  TVisitor again;
  if (!ReadVisitorRecord(once, true, again)) std::abort();
  std::string twice;
  AppendVisitorRecord(twice, again);
  if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckRecordRoundTrip(bytes, true);
  CheckRecordRoundTrip(bytes, false);
  for (VisitorPart part : {VisitorPart::kAddress, VisitorPart::kLinks, VisitorPart::kTimes}) {
    TVisitor head;
    ReadVisitorHead(bytes, true, part, head);
  }
  TMonthDays days;
  ReadStatistics(bytes, days, true);

  const std::string folder = Folder();
  const std::string path = folder + "2024-March.dat";
  WriteFile(path, bytes);
  vondrel::store::TAccounts site;
  LogDatabase db;
  std::atomic<bool> cancel{false};
  vondrel::util::NullUi ui;
  ReadLogBases(site, folder, db, cancel, ui);
  TVisitor v;
  for (const TLogData& d : db.logData) {
    const int32_t n = d.visitors < 2000 ? d.visitors : 2000;
    for (int32_t i = 0; i < n; ++i) ReadLogVisitor(d, i, v);
    ReadLogVisitor(d, d.visitors, v);
    ReadLogVisitor(d, -1, v);
    if (FindLogData(db, d.firstVisitor, true) < 0 && d.visitors > 0) std::abort();
  }
  // The log view's reads: early stops, the index kept per file, rows to visitors.
  static VisitorCache cache;
  VisitorCache::Sources sources;
  sources.db = &db;
  cache.SetSources(sources);
  cache.started = true;
  const int32_t visitors = db.totalVisitors < 500 ? static_cast<int32_t>(db.totalVisitors) : 500;
  for (int32_t i = -1; i <= visitors; ++i)
    for (int flags : {int{kLoadAddress}, int{kLoadLinks}, int{kLoadTimes}, 0}) cache.LoadIP(i, flags);
  const int64_t rows = db.totalRows < 500 ? db.totalRows : 500;
  for (int64_t r = -1; r <= rows; ++r) cache.VisitorOfRow(r);
  cache.Clear();
  FreeLogData(db);

  // Continue the file as the open month of a run and close it again.
  static MonthWriter writer(folder, nullptr);  // keeps its 8 MiB area between runs
  writer.Open(vondrel::util::EncodeDate(2024, 3, 1));
  TVisitor visitor;
  visitor.firstTime = vondrel::util::EncodeDateTime(2024, 3, 9, 12, 0, 0);
  visitor.requests.emplace_back().text = "GET /a.html HTTP/1.1";
  writer.Add(visitor);
  if (!writer.Close()) std::abort();
  TLogData reread;
  if (!OpenLogData(path, reread)) std::abort();
  return 0;
}
