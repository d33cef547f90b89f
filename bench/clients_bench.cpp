// The client book at start-up and in the client view: a generated data folder
// with 50,000 clients (VONDREL_BENCH_CLIENTS), four history entries each
// (200,000 in all) and one address link each, written once through the
// record store to /tmp and reused.
// BM_LoadClients: what start-up does with it (load the User and Link files,
// the folder lists sorted by last activity).
// BM_ClientViewPage/<position>: one page of the "Все" tab with the cursor on
// its first row (so the client panel and its history lines are built too) at
// the top, middle and end of the list: the cost must not depend on position.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/client_producer.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "views/view_mode.h"
#include "views/view_row.h"

namespace {

using namespace vondrel;

constexpr int kHistoryPerClient = 4;

int ClientCount() {
  const char* env = std::getenv("VONDREL_BENCH_CLIENTS");
  const int n = env ? std::atoi(env) : 50000;
  return n > 0 ? n : 50000;
}

store::BlockStoreOptions Options(bool sync) {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);
  o.sync = sync;
  return o;
}

// The mail tables with the User file beside them.
struct ClientFolder {
  explicit ClientFolder(const std::string& folder, bool sync = true)
      : mail(folder, sync), users(store::kKindUser, folder, store::MakeTable(mail.users), Options(sync)) {
    mail.store.save = [this, inner = mail.store.save](int kind, int32_t index) {
      if (kind == store::kKindUser) users.SaveFileData(index);
      else inner(kind, index);
    };
  }
  mail::MailFiles mail;
  store::BlockStore users;
  book::ClientFolders folders;
  book::ClientBook book{mail.store, folders};
};

// Writes the generated folder when its marker file is missing.
bool EnsureClientFolder(const std::string& folder, int count) {
  const std::string marker = folder + "complete";
  if (std::filesystem::exists(marker)) return true;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ClientFolder f(folder, false);
  if (!f.mail.Open() || !f.users.StartFileData()) return false;
  for (int i = 0; i < count; ++i) {
    f.mail.links.push_back({1, "Client " + std::to_string(i), "client" + std::to_string(i) + "@example.com"});
    f.mail.store.Save(store::kKindLink, i);
    store::TUsers u;
    u.inUse = 1;
    u.group = static_cast<uint8_t>(1 + i % 3);
    u.registered = 44000.0 + i / 50.0;
    u.lastActivity = 45000.0 + (i * 7919 % count) / 37.0;  // not in table order
    u.emails = {i};
    u.data[store::kName - 1] = "Client " + std::to_string(i);
    u.data[store::kCity - 1] = "City " + std::to_string(i % 300);
    u.data[store::kAddress - 1] = "Street " + std::to_string(i % 1000) + ", house " + std::to_string(i % 97);
    u.data[store::kPhone - 1] = "+7 (495) " + std::to_string(1000000 + i);
    u.data[store::kState - 1] = i % 4 == 0 ? "Paid" : "New";
    u.data[store::kGoodsText - 1] = "Program licence x" + std::to_string(1 + i % 5);
    u.data[store::kNotes - 1] = "Asked for an invoice";
    u.lastOrderSum = static_cast<float>(100 + i % 900);
    for (int h = 0; h < kHistoryPerClient; ++h)
      u.history.push_back({u.registered + h, -1, -1, "", "Order request number " + std::to_string(i * 4 + h)});
    f.mail.users.push_back(std::move(u));
    f.book.Save(i);
    f.mail.users.back().history.clear();  // keep memory small while writing
  }
  std::FILE* m = std::fopen(marker.c_str(), "wb");
  if (m) std::fclose(m);
  return m != nullptr;
}

std::string Folder() { return "/tmp/vondrel-bench-clients-" + std::to_string(ClientCount()) + "/"; }

void Load(ClientFolder& f) {
  f.mail.Load();
  f.users.LoadFileData();
  f.book.UpdateUsers();
}

void BM_LoadClients(benchmark::State& state) {
  const std::string folder = Folder();
  if (!EnsureClientFolder(folder, ClientCount())) {
    state.SkipWithError("cannot write the generated client folder");
    return;
  }
  for (auto _ : state) {
    ClientFolder f(folder);
    Load(f);
    benchmark::DoNotOptimize(f.mail.users.data());
    size_t history = 0;
    for (const store::TUsers& u : f.mail.users) history += u.history.size();
    state.counters["clients"] = static_cast<double>(f.folders[book::kAllClients].size());
    state.counters["history"] = static_cast<double>(history);
  }
}
BENCHMARK(BM_LoadClients)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClientViewPage(benchmark::State& state) {
  const std::string folder = Folder();
  if (!EnsureClientFolder(folder, ClientCount())) {
    state.SkipWithError("cannot write the generated client folder");
    return;
  }
  static ClientFolder f(folder);
  if (f.mail.users.empty()) Load(f);
  views::ViewModes modes;
  views::DefineViewModes(modes);
  book::ClientProducer producer(f.book, [] { return 1200; });
  std::vector<store::TSC> states = {{"New", 0x0000FF}, {"Paid", 0x00FF00}};
  producer.sources.states = &states;
  views::TViewMode& m = modes[views::kModeClients];
  m.currentTab = book::kAllClients;
  m.listRows = 40;
  m.itemCount = producer.ItemCount(views::kModeClients, m.currentTab);
  const int32_t items = m.itemCount;
  m.scrollTop = state.range(0) == 0 ? 0 : state.range(0) == 1 ? items / 2 : items - 38;
  m.currentItem = m.scrollTop + 1;
  producer.currentClient = [&] { return producer.RecordOf(m.currentTab, m.currentItem); };
  views::ViewPage page;
  for (auto _ : state) {
    page.Clear();
    page.capacity = 70;
    page.Add(views::kRowTabStrip);
    page.Add(views::kRowHeader);
    producer.Produce(views::kModeClients, m, page);
    benchmark::DoNotOptimize(page.rows.data());
  }
  state.counters["first_item"] = m.scrollTop + 1;
  state.counters["history_rows"] = producer.historyRows;
}
BENCHMARK(BM_ClientViewPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
