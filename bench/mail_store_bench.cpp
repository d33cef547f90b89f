// The mail store at start-up and in the mail view: a generated data folder
// with 100,000 mails (VONDREL_BENCH_MAILS), one attachment per fifth mail and
// 5,000 address links, written once to /tmp and reused.
// BM_LoadMailStore: what start-up does with it (load the Mail, Link and
// Attachment files, the container sizes, the folder lists sorted by date).
// BM_MailViewPage/<position>: building one page of the received folder at
// the top, middle and end of the list: the cost must not depend on position.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mail/attachments.h"
#include "mail/mail_files.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "mail/mail_view.h"
#include "views/text_fit.h"
#include "views/view_mode.h"
#include "views/view_row.h"

namespace {

using namespace vondrel;

int MailCount() {
  const char* env = std::getenv("VONDREL_BENCH_MAILS");
  const int n = env ? std::atoi(env) : 100000;
  return n > 0 ? n : 100000;
}

std::string Repeat(const std::string& piece, size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += piece;
  s.resize(bytes);
  return s;
}

// Writes the generated folder when its marker file is missing.
bool EnsureMailFolder(const std::string& folder, int count) {
  const std::string marker = folder + "complete";
  if (std::filesystem::exists(marker)) return true;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  mail::MailFiles t(folder, false);
  if (!t.Open()) return false;
  for (int i = 0; i < 5000; ++i) {
    t.links.push_back({1, "Correspondent " + std::to_string(i), "person" + std::to_string(i) + "@example.com"});
    t.store.Save(store::kKindLink, i);
  }
  const std::string body = Repeat("Thank you for the order, the parcel leaves tomorrow. ", 1500);
  const std::string html = "<html><body><p>" + Repeat("Price list attached. ", 3000) + "</p></body></html>";
  const std::string headers = Repeat("Received: from mx.example.com by mail.example.org\r\n", 800);
  const std::string file = Repeat("attachment bytes ", 2048);
  int32_t container = 0;
  int64_t containerSize = 0;
  for (int i = 0; i < count; ++i) {
    store::TMails m;
    m.inUse = 1;
    m.date = 45000.0 + (i * 7919 % count) / 97.0;  // not in table order
    m.folder = m.homeFolder = static_cast<uint8_t>(i % 10 == 0 ? 1 : 0);
    m.unread = static_cast<uint8_t>(i % 3 == 0);
    m.fromLink = i % 5000;
    m.toLinks = {(i + 1) % 5000};
    m.subject = "Order " + std::to_string(i);
    m.body = body;
    if (i % 3 == 0) m.htmlBody = html;
    m.rawHeaders = headers;
    m.rawFrom = t.links[m.fromLink].address;
    if (i % 5 == 0) {
      store::TAttachments a{1, static_cast<int32_t>(containerSize), static_cast<int32_t>(file.size()), container,
                            "price" + std::to_string(i) + ".pdf"};
      t.attachments.push_back(a);
      t.store.Save(store::kKindAttachment, static_cast<int32_t>(t.attachments.size() - 1));
      m.attachmentList.push_back(static_cast<int32_t>(t.attachments.size() - 1));
      containerSize += static_cast<int64_t>(file.size());
    }
    t.mails.push_back(std::move(m));
    t.store.Save(store::kKindMail, i);
    t.mails.back() = {};  // keep memory small while writing
  }
  // The containers' bytes: sparse files of the sizes the records name.
  std::filesystem::resize_file(
      [&] {
        const std::string p = folder + "attachment0.dat";
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f) std::fclose(f);
        return p;
      }(),
      static_cast<uintmax_t>(containerSize));
  std::FILE* f = std::fopen(marker.c_str(), "wb");
  if (f) std::fclose(f);
  return f != nullptr;
}

std::string Folder() { return "/tmp/vondrel-bench-mail-" + std::to_string(MailCount()) + "/"; }

void Load(mail::MailFiles& t) {
  t.Load();
  mail::UpdateMails(t.store);
  mail::SortMails(t.store);
}

void BM_LoadMailStore(benchmark::State& state) {
  const std::string folder = Folder();
  if (!EnsureMailFolder(folder, MailCount())) {
    state.SkipWithError("cannot write the generated mail folder");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    mail::MailFiles t(folder);
    Load(t);
    benchmark::DoNotOptimize(t.mails.data());
    state.counters["mails"] = static_cast<double>(t.mails.size());
    state.counters["attachments"] = static_cast<double>(t.attachments.size());
    bytes += static_cast<int64_t>(std::filesystem::file_size(folder + "Mail.dat"));
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LoadMailStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// One page of 40 rows of the received folder with the cursor on its first
// row (so the shown-mail block is built too), at the top (0), the middle (1)
// and the end (2) of the folder.
void BM_MailViewPage(benchmark::State& state) {
  const std::string folder = Folder();
  if (!EnsureMailFolder(folder, MailCount())) {
    state.SkipWithError("cannot write the generated mail folder");
    return;
  }
  static mail::MailFiles t(folder);
  if (t.mails.empty()) Load(t);
  views::FontMetrics metrics;
  metrics.SetUniform(7);
  views::ViewModes modes;
  views::DefineViewModes(modes);
  mail::MailView view(t.store, metrics, [] { return 1200; });
  views::TViewMode& m = modes[views::kModeMails];
  m.currentTab = mail::kFolderReceived;
  m.listRows = 42;
  m.itemCount = view.ItemCount(views::kModeMails, m.currentTab);
  const int32_t items = m.itemCount;
  m.scrollTop = state.range(0) == 0 ? 0 : state.range(0) == 1 ? items / 2 : items - 40;
  m.currentItem = m.scrollTop + 1;
  view.currentMail = [&] { return view.RecordOf(m.currentTab, m.currentItem); };
  views::ViewPage page;
  for (auto _ : state) {
    page.Clear();
    page.capacity = 60;
    page.Add(views::kRowTabStrip);
    page.Add(views::kRowHeader);
    view.Produce(views::kModeMails, m, page);
    benchmark::DoNotOptimize(page.rows.data());
  }
  state.counters["first_item"] = m.scrollTop + 1;
}
BENCHMARK(BM_MailViewPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
