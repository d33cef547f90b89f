/*
 * Sends the outbox. PlanSending turns each mail waiting in the created folder into SMTP messages
 * grouped by sending account. SendMails writes each message to a temporary file, sends it and
 * reports every outcome as a SendEvent. ApplySendEvent records those events in the mail and client
 * tables. TLoadMail runs SendMails on its own thread and queues the events under a mutex, and the
 * interface thread collects them with TakeEvents. The plan's passwords are wiped when a run ends
 * or is refused.
 */
#include "core/mail/mail_send.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "net/smtp.h"
#include "store/kinds.h"
#include "util/codec_words.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::core {
namespace {

bool InTable(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

// Collects bare addresses for the SMTP envelope, skipping empty ones and duplicates, so an address
// in both To and Cc is sent to once.
void AddAddresses(const mail::MailStore& store, const std::vector<int32_t>& links, std::vector<std::string>& out) {
  for (int32_t link : links) {
    std::string a = mail::FormatLink(store, link, mail::kLinkAddressOnly);
    if (!a.empty() && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(std::move(a));
  }
}

// The form every message of mail `m` shares: sender, copies, subject,
// charset, receipt and attachments.
SendItem CommonItem(const mail::MailStore& store, int32_t index, const store::TMails& m) {
  SendItem item;
  item.mail = index;
  item.sender = mail::FormatLink(store, m.fromLink, mail::kLinkAddressOnly);
  mail::OutgoingMail& o = item.message;
  o.from = mail::FormatLink(store, m.fromLink, mail::kLinkHeader);
  o.cc = mail::FormatLinks(store, m.ccLinks, mail::kLinkHeader);
  o.subject = m.subject;
  o.charset = m.charset;
  o.receipt = m.receiptRequested != 0;
  for (int32_t a : m.attachmentList) {
    // Attachment indexes outside the table or not in use are dropped rather than failing the mail.
    if (!InTable(a, store.attachments.size())) continue;
    const store::TAttachments& att = store.attachments[static_cast<size_t>(a)];
    if (!att.inUse) continue;
    o.attachments.push_back({att.fileName, mail::ContainerPath(store, att.container), att.offset, att.size});
  }
  return item;
}

std::string Shown(const std::string& headerForm) { return util::DecodeWords(headerForm, true); }

// The file a message waits in; "" when it cannot be made.
std::string WriteMessage(const std::string& folder, SendItem item, std::string& headerBlock, std::string& why) {
  // The item is a copy, so the date and message id set here belong to this attempt only and never
  // reach the plan.
  const std::time_t now = std::time(nullptr);
  item.message.date = now;
  item.message.messageId = mail::MessageIdFor(util::Now(), item.sender);
  std::string path = folder + "message-XXXXXX";
  // mkstemp replaces the trailing XXXXXX in place and creates the file exclusively.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) {
    why = "cannot create a file in " + folder;
    return {};
  }
  const mail::BuiltMessage built = mail::WriteOutgoing(item.message, fd);
  ::close(fd);
  if (!built.ok()) {
    ::unlink(path.c_str());
    why = built.error;
    return {};
  }
  headerBlock = built.headerBlock;
  return path;
}

}  // namespace

size_t SendPlan::Items() const {
  size_t n = 0;
  for (const SendGroup& g : groups) n += g.items.size();
  return n;
}

void SendPlan::Wipe() {
  for (SendGroup& g : groups) net::Wipe(g.password);
}

SendPlan PlanSending(const mail::MailStore& store, const FillPlaceholders& fill) {
  const auto filled = [&](const std::string& text, int32_t client, int32_t order) {
    return fill ? fill(text, client, order) : text;
  };
  // The outbox from the table itself, oldest first, as the folder list has it.
  std::vector<int32_t> outbox;
  for (size_t i = 0; i < store.mails.size(); ++i)
    if (store.mails[i].inUse && store.mails[i].folder == mail::kFolderCreated) outbox.push_back(static_cast<int32_t>(i));
  mail::SortMailList(store.mails, outbox);

  SendPlan plan;
  plan.tempFolder = store.tempFolder;
  for (int32_t index : outbox) {
    const store::TMails& m = store.mails[static_cast<size_t>(index)];
    if (m.hold) continue;
    const int32_t account = mail::FindAccountOfLink(store, m.fromLink);
    if (account < 0) continue;  // left waiting: no account sends for this sender
    auto g = std::find_if(plan.groups.begin(), plan.groups.end(), [&](const SendGroup& x) { return x.account == account; });
    if (g == plan.groups.end()) {
      const store::TDownloads& a = store.accounts[static_cast<size_t>(account)];
      // One group per account, made on its first mail; the SMTP host falls back to the POP host
      // when empty.
      plan.groups.push_back({account, a.smtp.empty() ? a.pop : a.smtp, a.user, a.password, {}});
      g = plan.groups.end() - 1;
    }
    const SendItem common = CommonItem(store, index, m);
    if (m.massMode == 0) {
      SendItem item = common;
      item.message.to = mail::FormatLinks(store, m.toLinks, mail::kLinkHeader);
      item.message.body = filled(m.body, m.client, m.order);
      AddAddresses(store, m.toLinks, item.recipients);
      AddAddresses(store, m.ccLinks, item.recipients);
      // Bcc addresses reach only the envelope, since the To and Cc headers are built from their
      // own links alone.
      AddAddresses(store, m.bccLinks, item.recipients);
      item.shownTo = Shown(item.message.to);
      g->items.push_back(std::move(item));
      continue;
    }
    // A mass mailing: one message per recipient still pending, alone in its To.
    const size_t first = g->items.size();
    for (size_t i = 0; i < m.massList.size(); ++i) {
      const store::TMassEntry& e = m.massList[i];
      if (!e.pending) continue;
      SendItem item = common;
      item.massEntry = static_cast<int32_t>(i);
      item.lastOfMail = false;
      // Entry i is sent to To link i, or to -1 when the link list is shorter.
      const int32_t link = i < m.toLinks.size() ? m.toLinks[i] : -1;
      item.message.to = mail::FormatLink(store, link, mail::kLinkHeader);
      item.message.cc.clear();
      // Placeholders are filled per entry, with that entry's client and order.
      item.message.body = filled(m.body, e.client, e.order);
      AddAddresses(store, {link}, item.recipients);
      item.shownTo = Shown(item.message.to);
      g->items.push_back(std::move(item));
    }
    if (g->items.size() > first) {
      // Marks the mail's last message so SendMails knows when to report the whole mail sent; with
      // entries 0 and 2 pending, entry 2's item carries the flag.
      g->items.back().lastOfMail = true;
    } else {
      // Every recipient was served before (a run that ended before the
      // mail moved): nothing to send, the mail only moves.
      SendItem item = common;
      // An item with massEntry -2 is one that SendMails reports without sending.
      item.massEntry = -2;
      g->items.push_back(std::move(item));
    }
  }
  return plan;
}

SendResult SendMails(const SendPlan& plan, const SendListener& listener, util::Ui& ui, std::atomic<bool>& cancel) {
  const auto tell = [&](const SendEvent& e) {
    if (listener) listener(e);
  };
  SendResult r;
  std::string base = plan.tempFolder;
  if (base.empty()) base = std::filesystem::temp_directory_path().string() + "/";
  std::string folder = base + "vondrel-smtp-XXXXXX";
  const size_t total = plan.Items();
  // The private folder is made only when there is something to send; with no items nothing is
  // created or removed.
  if (total > 0 && !::mkdtemp(folder.data())) {
    r.errors = true;
    r.statusText = util::chooseText(RU("Ошибка при отправке"), "Sending failed") + " (" + util::Utf8ToCp1251(base) + ")";
    ui.SetStatus(r.statusText);
    return r;
  }
  folder += "/";
  if (total > 0) ui.StartBar(static_cast<int64_t>(total));
  net::SmtpClient smtp;
  for (const SendGroup& group : plan.groups) {
    if (cancel) {
      r.cancelled = true;
      break;
    }
    ui.SetStatus(util::chooseText(RU("Подключение: "), "Connecting: ") + group.user);
    smtp.Connect(group.host, group.user, group.password);
    bool groupEnded = false;
    int32_t failedMail = -1;  // a mass mailing whose entry failed: its other entries wait
    for (const SendItem& item : group.items) {
      // The bar advances for skipped items too, so it still reaches the total.
      ui.AdvanceBar(1);
      // Skips the rest of an ended account and the other entries of a mass mailing that already
      // failed; those entries get no event and keep their pending mark for a later plan.
      if (groupEnded || item.mail == failedMail) continue;
      if (cancel) {
        r.cancelled = true;
        break;
      }
      SendEvent e;
      e.mail = item.mail;
      e.massEntry = item.massEntry;
      e.when = util::Now();
      if (item.massEntry == -2) {
        tell(e);
        // Counted as sent without any SMTP traffic.
        ++r.sent;
        continue;
      }
      ui.SetStatus((item.massEntry >= 0 ? util::chooseText(RU("Отправка (рассылка): "), "Sending (mass mailing): ")
                                        : util::chooseText(RU("Отправка: "), "Sending: ")) +
                   item.shownTo);
      std::string headerBlock, why;
      const std::string path = WriteMessage(folder, item, headerBlock, why);
      net::NetStatus s;
      if (path.empty()) {
        // A message that cannot be written counts as a bad address, so it fails only its own mail
        // and the account's turn goes on.
        s = {net::NetError::BadAddress, why};
      } else {
        s = smtp.Send(item.sender, item.recipients, path, cancel);
        ::unlink(path.c_str());
      }
      e.when = util::Now();
      if (!s.ok()) {
        if (s.error == net::NetError::Cancelled) {
          r.cancelled = true;
          // A cancel during a send reports no failure for the item.
          break;
        }
        e.kind = SendEvent::kMailFailed;
        e.status = s;
        tell(e);
        ++r.failed;
        r.errors = true;
        failedMail = item.mail;
        // A message refused before it went is that mail's fault alone;
        // any error on the way ends the account's turn.
        if (s.error != net::NetError::BadAddress) groupEnded = true;
        continue;
      }
      if (item.massEntry >= 0) {
        e.kind = SendEvent::kEntrySent;
        tell(e);
        // For a mass mailing, r.sent counts the mail once, on its last entry: three pending
        // entries sent give three kEntrySent events, one kMailSent and one added to sent.
        if (!item.lastOfMail) continue;
        e.kind = SendEvent::kMailSent;
        e.massEntry = -1;
      } else {
        // The headers and body as they went out travel with the event, so the stored mail matches
        // what was sent.
        e.headerBlock = std::move(headerBlock);
        e.body = item.message.body;
      }
      tell(e);
      ++r.sent;
    }
    smtp.Disconnect();
    if (r.cancelled) break;
  }
  if (total > 0) ui.EndBar();
  std::error_code ec;
  // Removes whatever is left in the private folder; errors are ignored.
  if (total > 0) std::filesystem::remove_all(folder, ec);
  r.statusText = r.errors ? util::chooseText(RU("Ошибка при отправке"), "Sending failed")
                          : util::chooseText(RU("Письма отправлены"), "Mail sent");
  ui.SetStatus(r.statusText);
  return r;
}

void UpdateMailCheck(mail::MailStore& store, int32_t mailIndex) {
  if (!InTable(mailIndex, store.mails.size())) return;
  for (size_t i = 0; i < store.mails.size(); ++i) {
    store::TMails& answered = store.mails[i];
    // Only the first unread mail that this one answered is marked read; the loop stops after it.
    if (!answered.inUse || answered.replyMail != mailIndex || !answered.unread) continue;
    answered.unread = 0;
    store.Save(store::kKindMail, static_cast<int32_t>(i));
    const int32_t client = store.mails[static_cast<size_t>(mailIndex)].client;
    mail::UpdateUserCheck(store, client);
    if (answered.client != client) mail::UpdateUserCheck(store, answered.client);
    return;
  }
}

void ApplySendEvent(book::ClientBook& clients, const SendEvent& e) {
  mail::MailStore& store = clients.mailStore();
  if (!InTable(e.mail, store.mails.size())) return;
  store::TMails& m = store.mails[static_cast<size_t>(e.mail)];
  // Events for mails no longer in the created folder are ignored, so a repeated kMailSent changes
  // nothing.
  if (!m.inUse || m.folder != mail::kFolderCreated) return;
  if (e.kind == SendEvent::kEntrySent) {
    if (!InTable(e.massEntry, m.massList.size())) return;
    m.massList[static_cast<size_t>(e.massEntry)].pending = 0;
    store.Save(store::kKindMail, e.mail);
    return;
  }
  if (e.kind != SendEvent::kMailSent) return;
  // Mass mailings keep their stored headers and body, since each entry got its own filled body.
  if (m.massMode == 0) {
    m.rawHeaders = e.headerBlock;
    m.body = e.body;
  }
  m.folder = mail::kFolderSent;
  m.homeFolder = mail::kFolderSent;
  m.date = e.when;
  UpdateMailCheck(store, e.mail);
  if (m.massMode == 2) {
    for (const store::TMassEntry& entry : m.massList) {
      // Entries still pending, or whose client is missing, get no history line.
      if (entry.pending || !clients.Get(entry.client)) continue;
      clients.AddHistory(entry.client, {e.when, e.mail, entry.order, RU("Рассылка"), m.subject});
    }
  }
  store.Save(store::kKindMail, e.mail);
  // A client waiting with a question goes back to the state of its latest order.
  store::TUsers* u = clients.Mutable(m.client);
  if (!u || u->data[store::kState - 1] != RU("Вопрос")) return;
  // Walks the history from its end and takes the first entry whose order is in the table and in
  // use; if none is found, the state stays.
  for (auto h = u->history.rbegin(); h != u->history.rend(); ++h) {
    if (!InTable(h->orderIndex, store.orders.size()) || !store.orders[static_cast<size_t>(h->orderIndex)].inUse)
      continue;
    u->data[store::kState - 1] = store.orders[static_cast<size_t>(h->orderIndex)].data[store::kState - 1];
    clients.Save(m.client);
    return;
  }
}

TLoadMail::~TLoadMail() {
  Cancel();
  Wait();
}

void TLoadMail::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::vector<SendEvent> TLoadMail::TakeEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Moves the events out under the lock, so the worker can keep appending.
  std::vector<SendEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.clear();
  return out;
}

bool TLoadMail::Start(SendPlan plan, util::Ui& ui, std::function<void()> wake,
                      std::function<void(const SendResult&)> done) {
  // A refused plan still has its passwords wiped, because it is consumed here.
  if (running_) {
    plan.Wipe();
    return false;
  }
  // Joins a finished earlier run; assigning over a joinable std::thread would call std::terminate.
  Wait();
  cancel_ = false;
  running_ = true;
  // `ui` is captured by reference and used from the worker thread, so it must outlive the run.
  thread_ = std::thread([this, plan = std::move(plan), &ui, wake = std::move(wake), done = std::move(done)]() mutable {
    const SendListener queue = [&](const SendEvent& e) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(e);
      }
      // wake runs outside the lock, so the interface thread can call TakeEvents without waiting on
      // it.
      if (wake) wake();
    };
    const SendResult result = SendMails(plan, queue, ui, cancel_);
    plan.Wipe();
    // running_ is cleared before done runs, and done runs on the worker thread.
    running_ = false;
    if (done) done(result);
  });
  return true;
}

}  // namespace vondrel::core
