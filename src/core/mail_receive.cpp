#include "core/mail_receive.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "net/pop3.h"
#include "util/cp1251.h"
#include "util/format.h"

namespace vondrel::core {
namespace {

// The remembered ids: one line "host TAB user TAB uid" per message filed
// with a deletion asked and still listed by its server.
using UidKey = std::tuple<std::string, std::string, std::string>;

bool Printable(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

std::set<UidKey> LoadUids(const std::string& path) {
  std::set<UidKey> out;
  if (path.empty()) return out;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    out.emplace(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
  }
  return out;
}

// Written beside and renamed over, so a crash leaves the old list or the new.
bool SaveUids(const std::string& path, const std::set<UidKey>& uids) {
  if (path.empty()) return true;
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const auto& [host, user, uid] : uids) out << host << '\t' << user << '\t' << uid << '\n';
    out.flush();
    if (!out) return false;
  }
  return ::rename(temp.c_str(), path.c_str()) == 0;
}

std::string Num(int64_t n) { return std::to_string(n); }

// Receives one account; the result's status says why it stopped early.
void ReceiveAccount(const store::TDownloads& account, const ReceiveOptions& options, const std::string& folder,
                    std::set<UidKey>& uids, const FileMessage& file, const StatusLine& status,
                    std::atomic<bool>& cancel, net::Pop3Client& pop, AccountReceipt& r, ReceiveResult& run) {
  status(RU("Подключение: ") + account.pop + ": " + account.user);
  pop.Disconnect();
  pop.Connect(account.pop, account.user, account.password);
  std::vector<net::Pop3Entry> list;
  r.status = pop.List(list, cancel);
  if (!r.status.ok()) return;
  r.listed = static_cast<int32_t>(list.size());
  if (list.empty()) return;
  run.noMail = false;
  int64_t total = 0;
  for (const net::Pop3Entry& e : list) total += e.size;
  status(RU("Получение писем... (Писем на сервере: ") + Num(r.listed) + RU("   Размер: ") + util::SizeToStr2(total) +
         ")");

  // Forget the ids the server no longer lists: their deletion went through.
  std::set<std::string> listedUids;
  for (const net::Pop3Entry& e : list) listedUids.insert(e.uid);
  for (auto it = uids.begin(); it != uids.end();) {
    const auto& [host, user, uid] = *it;
    if (host == account.pop && user == account.user && !listedUids.count(uid)) it = uids.erase(it);
    else ++it;
  }
  SaveUids(options.uidFile, uids);

  for (const net::Pop3Entry& e : list) {
    if (cancel) {
      run.cancelled = true;
      return;
    }
    const UidKey key{account.pop, account.user, e.uid};
    const bool remembered = Printable(e.uid) && uids.count(key);
    if (!remembered) {
      status(Num(e.number) + RU(". Получение... (Размер: ") + util::SizeToStr2(e.size) + ")");
      const std::string path = folder + Num(e.number) + ".eml";
      net::Progress progress;
      if (options.progress) progress = [&](int64_t received) { options.progress(e.number, received, e.size); };
      const net::NetStatus got = pop.Fetch(e.number, e.size, path, progress, cancel);
      if (got.error == net::NetError::Cancelled) {
        run.cancelled = true;
        return;
      }
      if (got.error == net::NetError::Unreachable || got.error == net::NetError::Login) {
        r.status = got;
        return;
      }
      // A message the server refuses or that does not read as one stays
      // on the server; the run goes on with the next.
      const bool filed = got.ok() && file && file(path);
      ::unlink(path.c_str());
      if (!filed) {
        ++r.failed;
        run.errors = true;
        status(RU("Ошибка при получении письма: ") + Num(e.number) + RU(" (Размер: ") + util::SizeToStr2(e.size) +
               ")");
        continue;
      }
      ++r.filed;
    }
    if (!options.deleteOnServer) continue;
    // Remembered before the deletion is sent: should it be lost with the
    // connection, the next run deletes the message without filing it again.
    if (Printable(e.uid) && !remembered) {
      uids.insert(key);
      SaveUids(options.uidFile, uids);
    }
    r.status = pop.Delete(e.number);
    if (!r.status.ok()) return;
    ++r.deleted;
  }
}

}  // namespace

std::vector<size_t> ReceivingAccounts(const std::vector<store::TDownloads>& accounts) {
  std::vector<size_t> out;
  for (size_t i = 0; i < accounts.size(); ++i)
    if (accounts[i].inUse && accounts[i].receive) out.push_back(i);
  return out;
}

ReceiveResult ReceiveMail(const std::vector<store::TDownloads>& accounts, const std::vector<size_t>& which,
                          const ReceiveOptions& options, const FileMessage& file, const StatusLine& status,
                          std::atomic<bool>& cancel) {
  const StatusLine say = [&](const std::string& text) {
    if (status) status(text);
  };
  ReceiveResult run;
  std::string base = options.tempFolder;
  if (base.empty()) base = std::filesystem::temp_directory_path().string() + "/";
  std::string folder = base + "vondrel-pop-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    run.errors = true;
    run.statusText = RU("Ошибки во время получения почты (") + util::Utf8ToCp1251(base) + ")";
    say(run.statusText);
    return run;
  }
  folder += "/";
  std::set<UidKey> uids = LoadUids(options.uidFile);
  net::Pop3Client pop;
  std::string errorList;
  for (size_t index : which) {
    if (index >= accounts.size() || cancel) break;
    AccountReceipt& r = run.accounts.emplace_back();
    r.host = accounts[index].pop;
    ReceiveAccount(accounts[index], options, folder, uids, file, say, cancel, pop, r, run);
    // QUIT: the server carries out the deletions sent.
    pop.Disconnect();
    if (run.cancelled) break;
    if (!r.status.ok()) {
      run.errors = true;
      errorList += " " + r.host + " ";
    } else if (r.failed) {
      run.errors = true;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (run.errors) run.statusText = RU("Ошибки во время получения почты (") + errorList + ")";
  else if (run.noMail) run.statusText = RU("Новых писем нет");
  else run.statusText = RU("Получение почты завершено");
  say(run.statusText);
  return run;
}

TLoadMailR::~TLoadMailR() {
  Cancel();
  Wait();
}

void TLoadMailR::Wait() {
  if (thread_.joinable()) thread_.join();
}

bool TLoadMailR::Start(std::vector<store::TDownloads> accounts, std::vector<size_t> which, ReceiveOptions options,
                       FileMessage file, StatusLine status, std::function<void(const ReceiveResult&)> done) {
  if (running_) return false;
  Wait();
  cancel_ = false;
  running_ = true;
  thread_ = std::thread([this, accounts = std::move(accounts), which = std::move(which),
                         options = std::move(options), file = std::move(file), status = std::move(status),
                         done = std::move(done)]() mutable {
    const ReceiveResult result = ReceiveMail(accounts, which, options, file, status, cancel_);
    for (store::TDownloads& a : accounts) net::Wipe(a.password);
    if (done) done(result);
    running_ = false;
  });
  return true;
}

}  // namespace vondrel::core
