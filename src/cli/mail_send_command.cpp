// vondrel-cli mail send: sends the outbox ("Созданные") over SMTP as the
// program's sending run does, and prints one line per outbox mail: its
// index, then "sent", "failed: <reason>", "held", "no account for <sender>"
// or "not sent" (its account's turn ended at an earlier failure, or Ctrl+C).
// Needs the data folder to itself.
#include <cstdio>
#include <map>
#include <string>

#include "book/client_book.h"
#include "cli/command.h"
#include "cli/interrupt.h"
#include "core/mail/mail_send.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_table.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"

namespace vondrel::cli {
namespace {

store::BlockStoreOptions NoPause() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);  // the lock is held: no second writer
  return o;
}

// What became of each outbox mail, for its line.
std::string Outcome(const mail::MailStore& store, int32_t index, const std::map<int32_t, core::SendEvent>& last) {
  const store::TMails& m = store.mails[static_cast<size_t>(index)];
  if (const auto it = last.find(index); it != last.end()) {
    if (it->second.kind == core::SendEvent::kMailSent) return "sent";
    if (it->second.kind == core::SendEvent::kMailFailed) return "failed: " + it->second.status.text;
  }
  if (m.hold) return "held";
  if (mail::FindAccountOfLink(store, m.fromLink) < 0)
    return "no account for " + util::Cp1251ToUtf8(mail::FormatLink(store, m.fromLink, mail::kLinkAddressOnly));
  return "not sent";
}

}  // namespace

int MailSendCommand(const Command& c, util::Ui& ui) {
  if (c.args.size() != 1) return UsageError("mail send takes no arguments", "Usage: vondrel-cli [--data DIR] mail send\n");
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  mail::MailFiles m(h.dataFolder());
  m.accounts = h.data.mailAccounts;
  if (const std::vector<std::string> damaged = m.Load(); !damaged.empty())
    return Fail("cannot send: " + util::Utf8ToCp1251(damaged.front()) + " is damaged");
  store::BlockStore users(store::kKindUser, h.dataFolder(), store::MakeTable(m.users), NoPause());
  store::BlockStore orders(store::kKindOrder, h.dataFolder(), store::MakeTable(m.orders), NoPause());
  if (!users.Open(ui)) return Fail("cannot open " + util::Utf8ToCp1251(users.DatPath()));
  if (!orders.Open(ui)) return Fail("cannot open " + util::Utf8ToCp1251(orders.DatPath()));
  if (!m.Open()) return Fail("cannot open the mail files in " + util::Utf8ToCp1251(h.dataFolder()));
  const mail::SaveRecord mailSave = m.store.save;
  m.store.save = [&](int kind, int32_t index) {
    if (kind == store::kKindUser) users.SaveFileData(index);
    else if (kind == store::kKindOrder) orders.SaveFileData(index);
    else mailSave(kind, index);
  };
  m.folderLists = h.data.folderLists.mailFolders;
  book::ClientBook clients(m.store, h.data.folderLists.clientFolders);

  std::vector<int32_t> outbox;
  for (size_t i = 0; i < m.mails.size(); ++i)
    if (m.mails[i].inUse && m.mails[i].folder == mail::kFolderCreated) outbox.push_back(static_cast<int32_t>(i));
  mail::SortMailList(m.mails, outbox);

  // Mails are sent with their texts as stored: no placeholder fill here.
  core::SendPlan plan = core::PlanSending(m.store, {});
  std::map<int32_t, core::SendEvent> last;
  const core::SendResult r = RunInterruptible([&](std::atomic<bool>& cancel) {
    return core::SendMails(plan, [&](const core::SendEvent& e) {
      core::ApplySendEvent(clients, e);
      last[e.mail] = e;
    }, ui, cancel);
  });
  plan.Wipe();
  for (int32_t index : outbox) std::printf("%d\t%s\n", index, Outcome(m.store, index, last).c_str());

  mail::UpdateMails(m.store);
  mail::SortMails(m.store);
  clients.UpdateUsers();
  h.data.folderLists.mailFolders = m.folderLists;
  if (!SaveData(h)) return kFailed;
  if (r.cancelled) Fail("cancelled");
  return r.errors || r.cancelled ? kFailed : kDone;
}

}  // namespace vondrel::cli
