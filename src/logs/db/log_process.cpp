// Processing run. The readers are merged line by line (smallest time first,
// the lower reader on ties) into a buffer of at most 5000 lines; a flush
// turns the buffered lines that can no longer gain hits into visitors and
// hands them to the open month. The boundary of a flush is the midnight after
// the newest line plus the visitor window, so a visit that runs past midnight
// stays one visitor.
//
// A line more than a day and the visitor window away from the newest
// buffered line, earlier or later (a year 9999 in a 2015 log, a 15 October
// after a 1 November), first empties the buffer as at the end of the logs and
// starts a new boundary. So one stray line cuts the visits around it in two
// (their hits before and after it become separate visitors) rather than
// moving the boundary and with it every later line; each visitor still goes
// to the month of its own first hit, a month written earlier in the run
// being continued. Lines of closed months are left out and counted.
//
// Months are written to temporaries beside their month files and renamed
// over them only when the whole run has gone well: a cancelled, failed or
// killed run leaves every month file as it was, and the next run removes the
// temporaries a killed one left.
//
// With the writer thread, the visitors of each flush go as one batch to a
// second thread that finishes them (classification) and writes them to the
// month files, while this one reads on. With the parser thread (LineFeed) a
// third one parses the readers' lines ahead of the merge. The batches and
// each reader's lines are taken in order and every step works on them as
// the single thread would, so the files are the same byte for byte.
#include "logs/db/log_process.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

#include "logs/parse/line_parser.h"
#include "logs/db/classify_cache.h"
#include "logs/db/line_feed.h"
#include "logs/db/log_catalogue.h"
#include "logs/db/log_process_internal.h"
#include "logs/parse/log_time.h"
#include "logs/db/month_writer.h"
#include "logs/parse/unpack.h"
#include "logs/db/visitor_batches.h"
#include "logs/db/visitor_build.h"
#include "logs/db/visitor_pack.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

constexpr size_t kProbeBytes = 500;
constexpr size_t kHeadBytes = 256;
constexpr int64_t kProgressEvery = 4096;  // lines between progress updates
// The chunk buffers of all readers together stay within this; a reader
// still reads at least kMinChunk at a time.
constexpr uint32_t kChunkBudget = 32u << 20;
constexpr uint32_t kMinChunk = 64u << 10;
// Batches going round between the threads: one being filled, one being
// written, one waiting.
constexpr size_t kWriterBatches = 3;
// Descriptors left to the rest of the program when the readers take theirs.
constexpr int64_t kSpareDescriptors = 32;

// How many log files may keep a descriptor open: the open-file limit less
// the descriptors open now and a reserve.
int64_t ReaderDescriptorBudget() {
  struct rlimit lim;
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return 1 << 20;
  int64_t open = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++open;
    ::closedir(d);
  } else {
    open = 16;
  }
  return std::max<int64_t>(0, static_cast<int64_t>(lim.rlim_cur) - open - kSpareDescriptors);
}

// Creates folder and its missing parents owner-only. A folder that exists
// keeps its mode. False when folder is not a folder afterwards.
bool MakeOwnerFolders(const std::string& folder) {
  std::string path;
  size_t from = 0;
  while (from < folder.size()) {
    size_t slash = folder.find('/', from);
    if (slash == std::string::npos) slash = folder.size();
    path = folder.substr(0, slash);
    from = slash + 1;
    if (path.empty()) continue;
    // mkdir's mode passes the umask; the folder we made gets 0700 itself.
    if (::mkdir(path.c_str(), 0700) == 0) ::chmod(path.c_str(), 0700);
  }
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The parser's record takes over the buffers of the buffered lines; one that
// held a rare long text gives it up, so that long buffers do not spread over
// the whole merge buffer.
void TrimLoad(TLoad& r) {
  constexpr size_t kKeep = 1024;
  for (std::string* s : {&r.clientHost, &r.request, &r.referer, &r.userAgent})
    if (s->capacity() > kKeep) std::string().swap(*s);
}

// The texts of a line were written by the parsing thread on another core;
// asked into this core's cache as the line is buffered, they are there when
// the grouping reads them.
void PrefetchTexts(const TLoad& r) {
  for (const std::string* s : {&r.request, &r.referer, &r.userAgent}) {
    __builtin_prefetch(s->data());
    if (s->size() > 64) __builtin_prefetch(s->data() + 64);
  }
}

int MonthKey(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return p.year * 12 + (p.month - 1);
}

// The first day of the month of the time stamp between `[` and `]`, 0 when
// there is none or it cannot be read.
double ProbeMonth(std::string_view text, bool last) {
  size_t open, close;
  if (last) {
    close = text.rfind(']');
    if (close == std::string_view::npos) return 0;
    open = text.rfind('[', close);
    if (open == std::string_view::npos) return 0;
  } else {
    open = text.find('[');
    if (open == std::string_view::npos) return 0;
    close = text.find(']', open + 1);
    if (close == std::string_view::npos) return 0;
  }
  const double t = StrToDate2L(text.substr(open + 1, close - open - 1));
  return t == 0 ? 0 : MonthStart(t);
}

// Months closed in the month catalogue, with a one-month cache for the
// lines of the merge.
class ClosedMonths {
 public:
  explicit ClosedMonths(const std::vector<store::TLogFile2>& bases) {
    for (const store::TLogFile2& e : bases)
      if (e.active && e.date != 0) keys_.push_back(MonthKey(e.date));
  }
  bool ContainsMonth(double monthStart) const {
    if (monthStart == 0) return false;
    const int key = MonthKey(monthStart);
    for (int k : keys_)
      if (k == key) return true;
    return false;
  }
  bool Contains(double time) {
    if (!(time >= from_ && time < to_)) {
      from_ = MonthStart(time);
      to_ = NextMonthStart(time);
      closed_ = ContainsMonth(from_);
    }
    return closed_;
  }

 private:
  std::vector<int> keys_;
  double from_ = 1, to_ = 0;
  bool closed_ = false;
};

class Run {
 public:
  Run(store::TAccounts& site, const LogOptions& options, std::atomic<bool>& cancel, util::Ui& ui,
      VisitorGrouper& grouper, bool plainFinish)
      : site_(site), options_(options), cancel_(cancel), ui_(ui), grouper_(grouper),
        plainFinish_(plainFinish),
        writer_(SiteFolder(site, options), options.countries, options.monthBytesLimit) {
    l2ip_.domain = site.domain;
    l2ip_.hideSmallPictures = options.hideSmallPictures;
    l2ip_.smallPictureBytes = options.smallPictureBytes;
  }
  ProcessResult Go();

 private:
  void Unpack(const std::string& folder);
  void OpenReaders(ClosedMonths& closed);
  bool Merge(ClosedMonths& closed);
  void Flush(bool moreToCome);
  void FlushAll();
  void WriteBatch(VisitorBatch& batch);
  void CloseMonth();
  bool Interrupt(RunPoint point);
  bool Stopping() const {
    return cancel_.load(std::memory_order_relaxed) || halt_.load(std::memory_order_relaxed);
  }
  ProcessResult Killed();
  void WriterLoop();
  void StartWriter();
  void StopWriter();
  void UpdateCatalogue();
  // Reader k's current line and the step to its next one (false: none
  // left), through the line feed when it runs.
  TLoad& Current(size_t k) { return fed_ ? feed_.Current(k) : readers_[k].current; }
  bool Advance(size_t k) {
    if (fed_) return feed_.Advance(k);
    TLogFile& f = readers_[k];
    return !f.atEnd && ReadLogLine(f, processed_);
  }
  uint64_t Processed() const { return processed_ + (fed_ ? feed_.processed() : 0); }

  store::TAccounts& site_;
  const LogOptions& options_;
  std::atomic<bool>& cancel_;
  util::Ui& ui_;
  VisitorGrouper& grouper_;
  const bool plainFinish_;
  ClassifyCache classified_;
  MonthWriter writer_;
  Load2IPOptions l2ip_;
  ProcessResult result_;
  std::vector<TLogFile> readers_;
  LineFeed feed_;     // parses the readers' lines ahead on a thread of its own
  bool fed_ = false;  // the feed runs
  std::vector<TLoad> buffer_;  // lines [0, count_) are buffered, the rest spare
  size_t count_ = 0;
  VisitorUnpacker unpacker_;           // reads the batches' visitors for writing
  VisitorBatch single_;                // the one batch without a writer thread
  std::unique_ptr<BatchQueue> queue_;  // the batches with one
  std::thread writerThread_;
  std::atomic<bool> halt_{false};  // the writer stopped the run (too large, interrupted)
  bool interrupted_ = false;       // interruptAt stopped the run: nothing is cleaned up
  bool boundarySet_ = false;
  double midnight_ = 0;
  double newest_ = -std::numeric_limits<double>::infinity();
  uint64_t processed_ = 0;
  int64_t total_ = 0;
};

void Run::Unpack(const std::string& folder) {
  if (!options_.unpack) return;
  for (store::TLogFile2& e : site_.logFiles) {
    if (!e.active || !FileExists(e.path) || !CheckGZip(e.path)) continue;
    ui_.SetStatus(chooseText(RU("Распаковка файла: "), "Unpacking file: ") + e.path);
    UnpackResult u = options_.unpack(e.path, folder);
    if (const std::string m = UnpackMessage(u, e.path); !m.empty()) result_.unpackErrors += m + "\r";
    if (u.result == kUnpackFailed) {
      e.active = 0;
    } else {
      e.path = std::move(u.outPath);  // a damaged archive's readable part is used
    }
  }
}

void Run::OpenReaders(ClosedMonths& closed) {
  std::string probe;
  uint32_t files = 0;
  for (const store::TLogFile2& e : site_.logFiles) files += e.active && FileExists(e.path);
  const uint32_t chunk = std::clamp(kChunkBudget / std::max(files, 1u), kMinChunk, kLogChunkSize);
  // Readers past the budget give their descriptor back between chunks.
  const int64_t keepOpen = ReaderDescriptorBudget();
  int64_t held = 0;
  for (const store::TLogFile2& e : site_.logFiles) {
    if (!e.active) continue;
    TLogFile f;
    if (!FileExists(e.path) || !f.Open(e.path)) {
      result_.unreadableLogs.push_back(e.path);  // left out of the run, and said
      continue;
    }
    ui_.SetStatus(chooseText(RU("Обработка лог файла: "), "Processing log file: ") + e.path);
    f.fileName = e.path;
    f.chunkSize = chunk;
    ++result_.readers;
    if (f.fileSize == 0) {
      f.atEnd = f.done = true;
      f.LetGo();
      readers_.push_back(std::move(f));
      continue;
    }
    f.ReadAt(0, kProbeBytes, probe);
    f.firstMonth = ProbeMonth(probe, false);
    const int64_t tail = f.fileSize > static_cast<int64_t>(kProbeBytes)
                             ? f.fileSize - static_cast<int64_t>(kProbeBytes)
                             : 0;
    f.ReadAt(tail, kProbeBytes, probe);
    f.lastMonth = ProbeMonth(probe, true);
    f.skipped = f.firstMonth == f.lastMonth && closed.ContainsMonth(f.firstMonth);
    if (f.skipped) {
      ++result_.skipped;
      f.atEnd = f.done = true;
    } else {
      if (!ReadLogLine(f, processed_)) f.done = true;
      total_ += f.fileSize;
    }
    if (f.done || held >= keepOpen)
      f.LetGo();
    else
      ++held;
    readers_.push_back(std::move(f));
  }
}

void Run::Flush(bool moreToCome) {
  double oldest = std::numeric_limits<double>::infinity();
  for (size_t j = 0; j < count_; ++j) oldest = std::min(oldest, buffer_[j].time);
  FlushParams params;
  params.moreToCome = moreToCome;
  params.overflow = count_ >= kMergeBufferLines && newest_ - oldest > kVisitorWindow;
  params.midnight = midnight_;
  params.newest = newest_;
  params.smartCounter = options_.smartCounter;
  VisitorBatch& batch = queue_ ? queue_->TakeFree() : single_;
  batch.count = grouper_.Group(std::span<TLoad>(buffer_.data(), count_), params, batch.packed);

  midnight_ = std::floor(newest_) + 1;
  // Keep the lines not taken, in order; the taken ones become spares.
  size_t kept = 0;
  newest_ = -std::numeric_limits<double>::infinity();
  for (size_t j = 0; j < count_; ++j) {
    if (buffer_[j].consumed) continue;
    newest_ = std::max(newest_, buffer_[j].time);
    if (kept != j) swap(buffer_[kept], buffer_[j]);
    ++kept;
  }
  for (size_t j = kept; j < count_; ++j) buffer_[j].consumed = false;
  count_ = kept;

  if (queue_)
    queue_->Pass(batch);
  else
    WriteBatch(batch);
}

bool Run::Interrupt(RunPoint point) {
  if (!options_.interruptAt || !options_.interruptAt(point)) return false;
  interrupted_ = true;
  halt_ = true;
  return true;
}

// A month too large to store stops the run; another failure leaves that
// month out and the run goes on.
void Run::CloseMonth() {
  if (writer_.Close()) return;
  if (writer_.tooLarge())
    halt_ = true;
  else
    result_.writeFailed = true;
}

// Finishes the batch's visitors and adds each to the month of its first hit,
// in order.
void Run::WriteBatch(VisitorBatch& batch) {
  size_t at = 0;
  for (size_t k = 0; k < batch.count && !halt_.load(std::memory_order_relaxed); ++k) {
    TVisitor& v = unpacker_.Next(batch.packed, at);
    if (plainFinish_)
      FinishVisitor(v, options_.noRobotCounter, l2ip_);
    else
      FinishVisitorForMonth(v, options_.noRobotCounter, l2ip_, classified_);
    if (!writer_.IsOpen() || v.firstTime < writer_.month() || v.firstTime >= writer_.nextMonth()) {
      if (writer_.IsOpen()) {
        if (Interrupt(RunPoint::kMonthClose)) return;
        CloseMonth();
      }
      if (halt_ || Interrupt(RunPoint::kMonthOpen)) return;
      writer_.Open(v.firstTime);
    }
    writer_.Add(v);
    TrimEntries(v);
    if (writer_.tooLarge()) CloseMonth();
  }
  batch.Empty();
}

void Run::WriterLoop() {
  while (VisitorBatch* batch = queue_->TakeFilled()) {
    // A cancelled or stopped run writes nothing more; the batches still go round.
    if (!Stopping()) WriteBatch(*batch);
    queue_->GiveBack(*batch);
  }
}

// Without a thread to spare the run stays on this one.
void Run::StartWriter() {
  queue_ = std::make_unique<BatchQueue>(kWriterBatches);
  try {
    writerThread_ = std::thread([this] { WriterLoop(); });
  } catch (const std::system_error&) {
    queue_.reset();
  }
}

void Run::StopWriter() {
  if (!queue_) return;
  queue_->Finish();
  writerThread_.join();
  queue_.reset();
}

bool Run::Merge(ClosedMonths& closed) {
  std::vector<size_t> live;  // readers with a line left, in reader order
  for (size_t k = 0; k < readers_.size(); ++k)
    if (!readers_[k].done) live.push_back(k);
  ui_.StartBar(total_);
  buffer_.reserve(kMergeBufferLines + 1);
  int64_t sinceProgress = 0;
  while (!live.empty()) {
    size_t pick = 0;
    for (size_t p = 1; p < live.size(); ++p)
      if (Current(live[p]).time < Current(live[pick]).time) pick = p;
    TLogFile& f = readers_[live[pick]];
    TLoad& line = Current(live[pick]);
    // Lines without a readable time have no month and no place among visitors.
    if (line.time != 0 && closed.Contains(line.time)) {
      ++result_.skippedLines;
    } else if (line.time != 0) {
      if (count_ > 0 && std::fabs(line.time - newest_) > 1 + kVisitorWindow) FlushAll();
      if (count_ == buffer_.size()) buffer_.emplace_back();
      swap(buffer_[count_], line);
      PrefetchTexts(buffer_[count_]);
      TrimLoad(line);
      buffer_[count_].consumed = false;
      newest_ = std::max(newest_, buffer_[count_].time);
      ++count_;
      f.contributed = true;
      ++result_.lines;
    }
    if (!Advance(live[pick])) {
      f.done = true;
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    if (!boundarySet_ && count_ > 0) {
      midnight_ = std::floor(newest_) + 1;
      boundarySet_ = true;
    }
    if (count_ > 0 && (live.empty() || newest_ > midnight_ + kVisitorWindow ||
                       count_ >= kMergeBufferLines))
      Flush(!live.empty());
    if (++sinceProgress == kProgressEvery) {
      sinceProgress = 0;
      ui_.SetBar(static_cast<int64_t>(Processed()));
      if (Stopping()) return false;
    }
  }
  // The last flush stops after 1000 visitors; the rest follow.
  while (count_ > 0) {
    if (Stopping()) return false;
    Flush(false);
  }
  ui_.SetBar(static_cast<int64_t>(Processed()));
  return !Stopping();
}

// Turns every buffered line into visitors, as at the end of the logs, and
// lets the next line set a new boundary.
void Run::FlushAll() {
  while (count_ > 0 && !Stopping()) Flush(false);
  boundarySet_ = false;
}

void Run::UpdateCatalogue() {
  std::string head;
  for (TLogFile& f : readers_) {
    for (store::TLogFile2& e : site_.logFiles) {
      if (e.path != f.fileName) continue;
      if (!f.contributed) e.active = 0;
      e.seen = 1;
      e.fileSize = f.fileSize;
      if (f.firstMonth != 0) e.date = f.firstMonth;
      f.ReadAt(0, kHeadBytes, head);
      e.head = head;
      break;
    }
    f.Close();
  }
}

// A run stopped by interruptAt: like a killed process it cleans nothing up.
ProcessResult Run::Killed() {
  writer_.Abandon();
  for (TLogFile& f : readers_) f.Close();
  result_.cancelled = true;
  return result_;
}

ProcessResult Run::Go() {
  const auto start = std::chrono::steady_clock::now();
  for (store::TLogFile2& e : site_.logFiles) e.seen = 0;

  ui_.SetStatus(chooseText(RU("Обработка лог файлов..."), "Processing log files..."));
  const std::string folder = SiteFolder(site_, options_);
  if (!MakeOwnerFolders(folder)) {
    result_.status = chooseText(RU("Ошибка при создании папки: "), "Folder creation error: ") + "\r" + folder;
    ui_.SetStatus(result_.status);
    result_.folderError = true;
    return result_;
  }
  // What a killed run left; the month files themselves are as before it.
  RemoveStaleMonthTemporaries(folder);
  Unpack(folder);
  SortLogFile2(site_.logFiles, false);

  ClosedMonths closed(site_.logBases);
  OpenReaders(closed);
  if (options_.writerThread) StartWriter();
  if (options_.parserThread) fed_ = feed_.Start(readers_);
  const bool merged = Merge(closed);
  feed_.Stop();
  StopWriter();
  if (interrupted_) return Killed();
  if (!merged && !writer_.tooLarge()) {
    result_.cancelled = true;
    writer_.RemoveTemporaries();
    for (TLogFile& f : readers_) f.Close();
    ui_.EndBar();
    return result_;
  }
  if (writer_.IsOpen()) {
    if (Interrupt(RunPoint::kMonthClose)) return Killed();
    CloseMonth();
  }
  if (Interrupt(RunPoint::kRenamesStart)) return Killed();
  if (!writer_.Commit([this] { return Interrupt(RunPoint::kRename); })) result_.writeFailed = true;
  if (interrupted_) return Killed();
  result_.visitors = writer_.visitorsWritten();
  result_.monthsWritten = writer_.monthsWritten();

  result_.elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // A file that could not be read to its end (gone or cut while being read).
  for (const TLogFile& f : readers_)
    if (f.readFailed) result_.unreadableLogs.push_back(f.fileName);
  if (writer_.tooLarge()) {
    // The catalogue stays as it was: the logs were not all read.
    result_.monthTooLarge = writer_.tooLargePath();
    result_.status = chooseText(RU("Обработка остановлена: месячный файл превысил бы 4 ГБ: "),
                                "Processing stopped: the month file would pass 4 GB: ") +
                     result_.monthTooLarge;
    for (TLogFile& f : readers_) f.Close();
  } else {
    result_.status = chooseText(RU("Обработка завершена"), "Process is complete") + " (" +
                     util::TimeToStr2(result_.elapsedMs) + ")";
    UpdateCatalogue();
  }
  if (result_.skippedLines > 0)
    result_.status += chooseText(RU("; строк закрытых месяцев пропущено: "), "; lines of closed months left out: ") +
                      util::GroupDigits(result_.skippedLines);
  if (!result_.unreadableLogs.empty())
    result_.status += chooseText(RU("; не прочитано лог файлов: "), "; log files not read: ") +
                      std::to_string(result_.unreadableLogs.size());
  ui_.SetStatus(result_.status);
  ui_.EndBar();
  return result_;
}

}  // namespace

std::string RunProblems(const ProcessResult& result) {
  std::string out = result.unpackErrors;
  for (const std::string& path : result.unreadableLogs)
    out += chooseText(RU("Лог файл не найден или не читается: "), "Log file missing or unreadable: ") + path + "\r";
  if (!result.monthTooLarge.empty())
    out += chooseText(RU("Обработка остановлена: месячный файл превысил бы 4 ГБ: "),
                      "Processing stopped: the month file would pass 4 GB: ") +
           result.monthTooLarge + "\r";
  return out;
}

std::string SiteFolder(const store::TAccounts& site, const LogOptions& options) {
  return options.logFolder + site.name + "/";
}

ProcessResult ProcessLogsWith(store::TAccounts& site, const LogOptions& options,
                              std::atomic<bool>& cancel, util::Ui& ui, VisitorGrouper& grouper,
                              bool plainFinish) {
  Run run(site, options, cancel, ui, grouper, plainFinish);
  return run.Go();
}

ProcessResult ProcessLogs(store::TAccounts& site, const LogOptions& options,
                          std::atomic<bool>& cancel, util::Ui& ui) {
  std::unique_ptr<VisitorGrouper> grouper = MakeFastGrouper();
  return ProcessLogsWith(site, options, cancel, ui, *grouper);
}

}  // namespace vondrel::logs
