#include "core/mail_receive.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "mail/mime_message.h"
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

// Ids of messages filed with a deletion asked: they join the remembered
// list only after a checkpoint put their mails on the disk.
struct UidLedger {
  std::set<UidKey> remembered;
  std::vector<UidKey> waiting;
  int filedSinceCheckpoint = 0;
};

// Puts the filed mails on the disk and then remembers the ids waiting for
// it; false when the disk refused (the ids keep waiting).
bool Checkpoint(const ReceiveOptions& options, UidLedger& ledger) {
  ledger.filedSinceCheckpoint = 0;
  if (options.checkpoint && !options.checkpoint()) return false;
  if (ledger.waiting.empty()) return true;
  ledger.remembered.insert(ledger.waiting.begin(), ledger.waiting.end());
  ledger.waiting.clear();
  SaveUids(options.uidFile, ledger.remembered);
  return true;
}

// The raw "Subject" of a header block.
std::string SubjectOf(const std::string& headers) {
  mail::MimeMessage m;
  return m.ReadBytes(headers) ? m.Header("Subject") : std::string();
}

// Reads the headers of every listed message for the preview and lets the
// user choose; false when the run was cancelled.
bool Preview(size_t index, const std::vector<net::Pop3Entry>& list, const ReceiveOptions& options,
             const StatusLine& status, std::atomic<bool>& cancel, net::Pop3Client& pop, AccountReceipt& r,
             std::vector<ListedMessage>& listed, std::vector<MessageChoice>& choices) {
  int64_t total = 0;
  for (const net::Pop3Entry& e : list) total += e.size;
  status(RU("Получение заголовков... (Писем на сервере: ") + Num(r.listed) + RU("   Размер: ") +
         util::SizeToStr2(total) + ")");
  for (const net::Pop3Entry& e : list) {
    ListedMessage m{e.number, e.size, e.uid, {}, {}};
    r.status = pop.Headers(e.number, m.headers, cancel);
    if (r.status.error == net::NetError::Cancelled) return false;
    if (!r.status.ok()) return true;
    m.subject = SubjectOf(m.headers);
    if (options.listed) options.listed(index, m);
    listed.push_back(std::move(m));
  }
  status(RU("Заголовки получены"));
  choices.assign(list.size(), MessageChoice{true, false});
  return options.choose(index, choices) && !cancel;
}

// Receives one account; the result's status says why it stopped early.
void ReceiveAccount(size_t index, const store::TDownloads& account, const ReceiveOptions& options,
                    const std::string& folder, UidLedger& ledger, const FileMessage& file, const StatusLine& status,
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

  std::vector<ListedMessage> listed;
  std::vector<MessageChoice> choices(list.size(), MessageChoice{true, options.deleteOnServer});
  if (options.choose) {
    if (!Preview(index, list, options, status, cancel, pop, r, listed, choices)) {
      run.cancelled = true;
      return;
    }
    if (!r.status.ok()) return;
  } else {
    int64_t total = 0;
    for (const net::Pop3Entry& e : list) total += e.size;
    status(RU("Получение писем... (Писем на сервере: ") + Num(r.listed) + RU("   Размер: ") +
           util::SizeToStr2(total) + ")");
  }

  // Forget the ids the server no longer lists: their deletion went through.
  std::set<std::string> listedUids;
  for (const net::Pop3Entry& e : list) listedUids.insert(e.uid);
  for (auto it = ledger.remembered.begin(); it != ledger.remembered.end();) {
    const auto& [host, user, uid] = *it;
    if (host == account.pop && user == account.user && !listedUids.count(uid)) it = ledger.remembered.erase(it);
    else ++it;
  }
  SaveUids(options.uidFile, ledger.remembered);

  for (size_t k = 0; k < list.size(); ++k) {
    const net::Pop3Entry& e = list[k];
    const MessageChoice choice = k < choices.size() ? choices[k] : MessageChoice{};
    if (cancel) {
      run.cancelled = true;
      return;
    }
    const UidKey key{account.pop, account.user, e.uid};
    // Filed by an earlier run whose deletion was lost: not filed twice (in
    // the preview only when it is to be deleted: the user may want it again).
    const bool remembered =
        (choice.del || !options.choose) && Printable(e.uid) && ledger.remembered.count(key);
    if (choice.get && !remembered) {
      const std::string subject = k < listed.size() ? RU("; Тема: ") + listed[k].subject : std::string();
      status(Num(e.number) + RU(". Получение... (Размер: ") + util::SizeToStr2(e.size) + ")" + subject);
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
      const bool filed = got.ok() && !cancel && file && file(path);
      ::unlink(path.c_str());
      if (cancel) {
        run.cancelled = true;
        return;
      }
      if (!filed) {
        ++r.failed;
        run.errors = true;
        status(RU("Ошибка при получении письма: ") + Num(e.number) + RU(" (Размер: ") + util::SizeToStr2(e.size) +
               ")" + subject);
        if (options.errorPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.errorPauseMs));
        continue;
      }
      ++r.filed;
      if (choice.del && Printable(e.uid)) ledger.waiting.push_back(key);
      if (++ledger.filedSinceCheckpoint >= std::max(options.batch, 1)) Checkpoint(options, ledger);
    }
    if (!choice.del) continue;
    // Sent now, carried out at QUIT, which waits for the checkpoint that
    // puts the mail on the disk and remembers its id.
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
  UidLedger ledger;
  ledger.remembered = LoadUids(options.uidFile);
  net::Pop3Client pop;
  pop.SetCaFile(options.caFile);
  std::string errorList;
  for (size_t index : which) {
    if (index >= accounts.size() || cancel) break;
    AccountReceipt& r = run.accounts.emplace_back();
    r.host = accounts[index].pop;
    ReceiveAccount(index, accounts[index], options, folder, ledger, file, say, cancel, pop, r, run);
    // The filed mails on the disk and their ids remembered, then QUIT: the
    // server carries out the deletions sent. A cancelled run files nothing
    // more, but what it filed must still reach the disk.
    // Mails the disk did not take must stay on the server.
    if (!Checkpoint(options, ledger) && pop.connected()) {
      pop.Undelete();
      run.errors = true;
      if (r.status.ok()) r.status = {net::NetError::Transfer, "the filed mails could not be written to the disk"};
    }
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
