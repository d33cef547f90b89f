// Filing message files as EML import does: 10,000 messages
// (VONDREL_BENCH_EML) of the sizes of the fixture mails, written once to
// /tmp and reused, imported into a fresh data folder whose Mail, Link and
// Attachment files are written as the program writes them, with 1,000
// clients to find; once with every record block and attachment flushed to
// the disk one by one, once in batches (one sync of each file per 200
// messages and at the end, as receiving and EML import do), once without
// any flushing. The messages are the fixture mails of
// VONDREL_BENCH_FIXTURES (a folder of .eml files) taken in turn, else
// generated ones of the same kinds: plain windows-1251, UTF-8 alternative,
// KOI8-R HTML, a mixed one with a 30 KB attachment, and every 500th a
// 250 KB one with two attachments.
// The data folder is made in VONDREL_BENCH_DATA (default /tmp).
// Counters: messages per second, the largest message, and how far the
// process's peak memory grew beyond what the filed tables hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/eml_import.h"
#include "book/mail_filing.h"
#include "core/mail/filing_batch.h"
#include "core/mail/mail_runs.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"

namespace {

using namespace vondrel;

int MessageCount() {
  const char* env = std::getenv("VONDREL_BENCH_EML");
  const int n = env ? std::atoi(env) : 10000;
  return n > 0 ? n : 10000;
}

std::string Repeat(const std::string& piece, size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += piece;
  s.resize(bytes);
  return s;
}

std::string Base64Lines(size_t bytes) {
  const std::string line = Repeat("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODkwYWJjZGVmZ2hpamts", 76) + "\r\n";
  std::string s;
  while (s.size() < bytes) s += line;
  return s;
}

std::string Generated(int i) {
  const std::string from = "From: Client " + std::to_string(i % 1500) + " <client" + std::to_string(i % 1500) +
                           "@example.com>\r\nTo: shop@seller.example\r\nDate: Tue, 14 Dec 2004 10:20:30 +0300\r\n"
                           "Message-ID: <" + std::to_string(i) + "@example.com>\r\n"
                           "Received: from [10.0.0." + std::to_string(i % 250 + 1) + "] by mx.seller.example\r\n";
  const std::string text = Repeat("Добрый день! Пришлите, пожалуйста, счёт на программу. ", 1800);
  if (i % 500 == 499)
    return from + "Subject: big\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n--q\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text +
           "\r\n--q\r\nContent-Type: application/pdf; name=a.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(150000) + "--q\r\nContent-Type: image/png; name=b.png\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(100000) + "--q--\r\n";
  switch (i % 4) {
    case 0:
      return from + "Subject: =?windows-1251?B?z+ju/+zu?=\r\nContent-Type: text/plain; charset=windows-1251\r\n\r\n" +
             Repeat("\xC4\xEE\xE1\xF0\xFB\xE9 \xE4\xE5\xED\xFC! ", 1200) + "\r\ntimezone: 180\r\n";
    case 1:
      return from + "Subject: =?utf-8?Q?=D0=97=D0=B0=D0=BA=D0=B0=D0=B7?=\r\n"
                    "Content-Type: multipart/alternative; boundary=a\r\n\r\n--a\r\n"
                    "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + text +
             "\r\n--a\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>" + text +
             "</p></body></html>\r\n--a--\r\n";
    case 2:
      return from + "Subject: =?koi8-r?B?8NLJ18XU?=\r\nContent-Type: text/html; charset=koi8-r\r\n\r\n<p>" +
             Repeat("\xF0\xD2\xC9\xD7\xC5\xD4 \x9A ", 800) + "</p>\r\n";
    default:
      return from + "Subject: price list\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n--q\r\n"
                    "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
             Repeat("Price list attached, caf=E9 cr=E8me.\r\n", 2000) +
             "\r\n--q\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"list.xls\"\r\n"
             "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(30000) + "--q--\r\n";
  }
}

std::vector<std::string> Fixtures() {
  std::vector<std::string> out;
  const char* env = std::getenv("VONDREL_BENCH_FIXTURES");
  if (!env || !*env || !std::filesystem::is_directory(env)) return out;
  for (const auto& e : std::filesystem::directory_iterator(env)) {
    if (e.path().extension() != ".eml") continue;
    std::ifstream in(e.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string EmlFolder() {
  const char* env = std::getenv("VONDREL_BENCH_FIXTURES");
  return "/tmp/vondrel-bench-eml-" + std::to_string(MessageCount()) + (env && *env ? "-fixtures" : "") + "/";
}

// Writes the message files when their marker is missing; returns the paths
// and the size of the largest.
bool EnsureEml(const std::string& folder, std::vector<std::string>& paths, size_t& largest) {
  const int count = MessageCount();
  const bool ready = std::filesystem::exists(folder + "complete");
  if (!ready) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  const std::vector<std::string> fixtures = ready ? std::vector<std::string>() : Fixtures();
  largest = 0;
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + std::to_string(i) + ".eml";
    if (!ready) {
      std::ofstream out(path, std::ios::binary);
      const std::string m = fixtures.empty() ? Generated(i) : fixtures[static_cast<size_t>(i) % fixtures.size()];
      out << m;
      if (!out) return false;
    }
    largest = std::max<size_t>(largest, std::filesystem::file_size(path));
    paths.push_back(path);
  }
  if (!ready) std::ofstream(folder + "complete") << "";
  return true;
}

// The peak resident size of the process so far, in bytes.
int64_t PeakRss() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return 0;
}

int64_t TableBytes(const mail::MailFiles& t) {
  int64_t n = 0;
  for (const store::TMails& m : t.mails)
    n += static_cast<int64_t>(sizeof m + m.subject.size() + m.body.size() + m.htmlBody.size() + m.rawHeaders.size() +
                              m.rawFrom.size() + m.rawRecipients.size());
  return n;
}

void BM_FileEmlMessages(benchmark::State& state) {
  std::vector<std::string> paths;
  size_t largest = 0;
  if (!EnsureEml(EmlFolder(), paths, largest)) {
    state.SkipWithError("cannot write the message files");
    return;
  }
  const bool sync = state.range(0) != 0;
  const bool batched = state.range(0) == 2;
  const char* where = std::getenv("VONDREL_BENCH_DATA");
  const std::string data = std::string(where && *where ? where : "/tmp") + "/vondrel-bench-filing/";
  int64_t files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data + "tmp");
    auto t = std::make_unique<mail::MailFiles>(data, sync);
    t->Load();
    store::BlockStoreOptions options;
    options.startPause = std::chrono::milliseconds(0);
    options.sync = sync;
    store::BlockStore users(store::kKindUser, data, store::MakeTable(t->users), options);
    if (!t->Open() || !users.StartFileData()) {
      state.SkipWithError("cannot open the record files");
      return;
    }
    const mail::SaveRecord save = t->store.save;
    t->store.save = [&](int kind, int32_t i) { kind == store::kKindUser ? users.SaveFileData(i) : save(kind, i); };
    book::ClientFolders folders;
    book::ClientBook clients(t->store, folders);
    for (int c = 0; c < 1000; ++c) clients.CreateUser(false, "client" + std::to_string(c) + "@example.com", -1);
    book::MailFiler filer(clients);
    filer.tempFolder = data + "tmp/";
    const int64_t before = PeakRss();
    state.ResumeTiming();

    std::vector<book::EmlImport> r;
    if (batched) {
      std::vector<store::BlockStore*> stores = t->stores();
      stores.push_back(&users);
      core::FilingBatch batch(t->store, stores);
      util::NullUi quiet;
      r = core::ImportEml(filer, batch, quiet, paths, mail::kFolderReceived, false);
    } else {
      r = book::ImportEmlFiles(filer, paths, mail::kFolderReceived, false);
    }

    state.PauseTiming();
    const int64_t grown = PeakRss() - before;
    int filed = 0;
    for (const book::EmlImport& e : r) filed += e.mail >= 0;
    if (filed != static_cast<int>(paths.size())) state.SkipWithError("a message was not filed");
    state.counters["filed"] = filed;
    state.counters["attachments"] = static_cast<double>(t->attachments.size());
    state.counters["largest_KB"] = static_cast<double>(largest) / 1024;
    state.counters["tables_MB"] = static_cast<double>(TableBytes(*t)) / (1 << 20);
    state.counters["rss_growth_MB"] = static_cast<double>(grown) / (1 << 20);
    files += filed;
    t.reset();
    state.ResumeTiming();
  }
  state.counters["messages_per_s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
}
// Argument: 1 flushes each appended block and attachment to the disk, 2
// flushes in batches as the program's filing runs do, 0 leaves the
// flushing to the system.
BENCHMARK(BM_FileEmlMessages)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
