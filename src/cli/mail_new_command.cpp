// vondrel-cli mail new: one mail written into the outbox ("Созданные"),
// as the compose window stores it; the sending run sends it later.
// Needs the data folder to itself.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/command.h"
#include "mail/compose/compose_form.h"
#include "mail/compose/compose_save.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_table.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::cli {
namespace {

// The body file's bytes as cp1251 text with CR LF line ends; false when it
// cannot be read.
bool ReadBody(const std::string& path, std::string& body) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  const std::string text = util::Utf8ToCp1251(raw);
  body.clear();
  body.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) body += '\r';
    body += text[i];
  }
  return true;
}

}  // namespace

int MailNew(const Command& c, util::Ui& ui, const char* usage) {
  std::string to, cc, bcc, from, subject, bodyFile;
  bool subjectGiven = false;
  std::vector<std::string> attach;
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string& arg = c.args[i];
    std::string* value = arg == "--to" ? &to : arg == "--cc" ? &cc : arg == "--bcc" ? &bcc : arg == "--from" ? &from
                        : arg == "--subject" ? &subject : arg == "--body-file" ? &bodyFile : nullptr;
    if (arg == "--attach") {
      if (i + 1 >= c.args.size() || c.args[i + 1].starts_with("--")) return UsageError("--attach needs a file", usage);
      while (i + 1 < c.args.size() && !c.args[i + 1].starts_with("--")) attach.push_back(c.args[++i]);
      continue;
    }
    if (!value) return UsageError("unknown option \"" + arg + "\"", usage);
    if (i + 1 >= c.args.size()) return UsageError(arg + " needs a value", usage);
    *value = c.args[++i];
    if (value == &subject) subjectGiven = true;
  }
  if (to.empty() || !subjectGiven || bodyFile.empty())
    return UsageError("mail new needs --to, --subject and --body-file", usage);
  std::string body;
  if (!ReadBody(bodyFile, body)) return Fail("cannot read the body file " + util::Utf8ToCp1251(bodyFile));
  for (const std::string& path : attach) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
      return Fail("there is no attachment file " + util::Utf8ToCp1251(path) + "; nothing was stored");
  }

  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  mail::MailFiles m(h.dataFolder());
  m.accounts = h.data.mailAccounts;
  if (const std::vector<std::string> damaged = m.Load(); !damaged.empty())
    return Fail("cannot write the mail: " + util::Utf8ToCp1251(damaged.front()) + " is damaged");
  if (!m.Open()) return Fail("cannot open the mail files in " + util::Utf8ToCp1251(h.dataFolder()));
  m.folderLists = h.data.folderLists.mailFolders;

  // The sender: the account --from names, else the main account.
  int32_t account = h.data.mainMailAccount;
  if (!from.empty()) {
    account = mail::FindAccount(m.store, util::Utf8ToCp1251(from));
    if (account < 0) return Fail("no mail account has the address " + util::Utf8ToCp1251(from));
  }
  mail::ComposeRequest r;
  r.mail = -3;  // prepared: the body is stored as given
  r.kind = RU("Письмо");
  r.recipient = util::Utf8ToCp1251(to);
  r.subject = util::Utf8ToCp1251(subject);
  r.body = body;
  r.attachments = attach;
  // As in the compose window: the main account, else the first one with an address.
  mail::ComposeForm form = mail::OpenCompose(m.store, r, 0, {account, {}});
  if (form.identity < 0) return Fail("there is no mail account with an address");
  form.cc = util::Utf8ToCp1251(cc);
  form.bcc = util::Utf8ToCp1251(bcc);

  const mail::ComposeSaved saved = mail::SaveCompose(m.store, form, util::Now());
  if (saved.mail < 0) return Fail(saved.error);
  mail::SortMails(m.store);
  h.data.folderLists.mailFolders = m.folderLists;
  if (!SaveData(h)) return kFailed;
  std::printf("%d\n", saved.mail);
  return kDone;
}

}  // namespace vondrel::cli
