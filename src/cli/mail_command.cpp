// vondrel-cli mail list | mail show N | mail attachments N [--save DIR]
//             mail import FILE... [--sent] | mail receive [ACCOUNT] [--delete]
//             mail send (mail_send_command.cpp)
//             mail account add NAME ...
// list, show and attachments read the mail records of the data folder in
// either edition and never write them, so they run beside the program;
// import and receive file messages and, with account add, need the data
// folder to itself.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/eml_import.h"
#include "book/mail_filing.h"
#include "book/order_import/order_import.h"
#include "cli/book_files.h"
#include "cli/command.h"
#include "cli/interrupt.h"
#include "core/mail/filing_batch.h"
#include "core/mail_receive.h"
#include "mail/mime_message.h"
#include "net/transfer.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "views/colour_list.h"
#include "mail/attachments.h"
#include "mail/html_text.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "util/charsets.h"
#include "util/convert.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"

namespace vondrel::cli {
namespace {

// Ids of messages filed with a deletion asked, kept until their server no
// longer lists them.
constexpr char kFiledUidsFile[] = "MailFiledIds.txt";

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] mail list [--folder N] [--csv]\n"
    "       vondrel-cli [--data DIR] mail show N\n"
    "       vondrel-cli [--data DIR] mail attachments N [--save DIR]\n"
    "       vondrel-cli [--data DIR] mail import FILE... [--sent]\n"
    "       vondrel-cli [--data DIR] mail receive [ACCOUNT] [--delete]\n"
    "       vondrel-cli [--data DIR] mail send\n"
    "       vondrel-cli [--data DIR] mail new --to ADDR [--cc ADDR] [--bcc ADDR] [--from ADDR]\n"
    "                   --subject S --body-file F [--attach FILE...]\n"
    "       vondrel-cli [--data DIR] mail account add NAME --pop HOST[:PORT] --smtp HOST[:PORT]\n"
    "                   --user USER --email ADDRESS [--password-file FILE]\n"
    "\n"
    "  list         the mails: index, folder, date, from, subject, attachments.\n"
    "               --folder N keeps one folder (0 received, 1 sent, 2 created,\n"
    "               3 deleted); --csv writes CSV with a header line.\n"
    "  show         the headers and the plain body of mail N (the HTML body as\n"
    "               text when there is no plain one).\n"
    "  attachments  lists the attachments of mail N: index, size, file name;\n"
    "               --save DIR writes them into DIR under their names made safe,\n"
    "               never over an existing file.\n"
    "  import       files each message file (EML) as a received mail, or with\n"
    "               --sent as a sent one, with its client found by address;\n"
    "               prints per file its path and the new mail's index.\n"
    "  receive      gets every message of the accounts with receiving on (or of\n"
    "               ACCOUNT) over POP3 and files it as a received mail; with\n"
    "               --delete each message filed is deleted on the server. Prints\n"
    "               per account: host, listed, filed, deleted, failed. Ctrl+C stops.\n"
    "  send         sends every mail of the outbox that is not held over SMTP,\n"
    "               by the account of its sender; prints per mail its index and\n"
    "               sent, failed: REASON, held, no account for ADDRESS or not sent.\n"
    "  new          writes a mail into the outbox (folder 2) from the main\n"
    "               account, or from the account whose address --from names;\n"
    "               the body file is UTF-8 text. A missing attachment file is an\n"
    "               error and nothing is stored. Prints the new mail's index.\n"
    "  account add  adds the mail account NAME, or changes the one of that name.\n"
    "               The password is read from the first line of FILE, else of\n"
    "               standard input; never from the command line.\n";

// Opens the data folder and reads its mail files; a damaged one is named
// on stderr and reads as empty.
bool OpenMail(std::unique_ptr<mail::MailFiles>& m, const Command& c, util::Ui& ui) {
  // The HeadlessData lives only for this call; the accounts are assigned into m before Load reads
  // the mail files.
  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return false;
  m = std::make_unique<mail::MailFiles>(h.dataFolder());
  m->accounts = h.data.mailAccounts;
  // Load returns the paths of the files it could not read; these are reported, but they do not
  // fail the command.
  for (const std::string& path : m->Load())
    std::fprintf(stderr, "vondrel-cli: %s is damaged; nothing of it was read\n", path.c_str());
  return true;
}

// A mail text in UTF-8 from the charset the mail names.
std::string Utf8Of(const std::string& text, int charset) {
  // UTF-8 passes through unchanged and Latin-1 is widened byte by byte. Any other charset is
  // converted to windows-1251 first, then to UTF-8.
  switch (charset) {
    case util::kCharsetUtf8:
      return text;
    case util::kCharsetIso88591: {
      std::string out;
      for (unsigned char c : text) {
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          // Each byte at or above 0x80 becomes two UTF-8 bytes: 0xE9 gives 0xC3 (0xC0 | 3) and
          // then 0xA9 (0x80 | 0x29).
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      return out;
    }
    default:
      return util::Cp1251ToUtf8(util::StrCode(text, charset, util::kCharsetWindows1251));
  }
}

// Index argument: a mail in use, else -1 after the message.
int32_t MailArgument(const mail::MailFiles& m, const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // Refuses empty text, trailing characters, negatives, an index past the list and a slot that is
  // not in use. With five mails, "5" and "2x" fail, and so does "2" when slot 2 is not in use.
  if (text.empty() || *end != '\0' || n < 0 || n >= static_cast<long>(m.mails.size()) ||
      m.mails[static_cast<size_t>(n)].inUse == 0) {
    std::fprintf(stderr, "vondrel-cli: there is no mail %s\n", text.c_str());
    return -1;
  }
  return static_cast<int32_t>(n);
}

// One line of text: line breaks inside a field become spaces.
std::string OneLine(std::string s) {
  // Tabs are replaced too, so a field cannot break the tab-separated columns of list and
  // attachments.
  for (char& ch : s)
    if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
  return s;
}

// Prints one line for each mail in use, optionally kept to one folder.
int List(const Command& c, util::Ui& ui) {
  // -1 keeps every folder. A --folder that comes last, with no value after it, falls through to
  // the unknown-option error.
  int folder = -1;
  bool csv = false;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--csv") {
      csv = true;
    } else if (c.args[i] == "--folder" && i + 1 < c.args.size()) {
      const std::string& v = c.args[++i];
      if (v.size() != 1 || v[0] < '0' || v[0] > '3') return UsageError("--folder takes 0, 1, 2 or 3", kUsage);
      folder = v[0] - '0';
    } else {
      return UsageError("unknown option \"" + c.args[i] + "\"", kUsage);
    }
  }
  std::unique_ptr<mail::MailFiles> files;
  if (!OpenMail(files, c, ui)) return kFailed;
  const mail::MailFiles& m = *files;
  // The CSV header is printed even when no mail matches.
  if (csv) std::printf("index,folder,date,from,subject,attachments\n");
  // i is the record index, the one that show and attachments take, so the numbers skip slots that
  // are not in use.
  for (size_t i = 0; i < m.mails.size(); ++i) {
    const store::TMails& mail = m.mails[i];
    if (mail.inUse == 0 || (folder >= 0 && mail.folder != folder)) continue;
    const std::string date = util::FormatDateTime("yyyy-mm-dd hh:nn", mail.date);
    // Addresses are formatted in cp1251 and then converted; the subject is converted from the
    // mail's own charset.
    const std::string from = util::Cp1251ToUtf8(mail::FormatLink(m.store, mail.fromLink, 0));
    const std::string subject = OneLine(Utf8Of(mail.subject, mail.charset));
    if (csv) {
      std::printf("%zu,%d,%s,%s,%s,%zu\n", i, mail.folder, date.c_str(), CsvField(from).c_str(),
                  CsvField(subject).c_str(), mail.attachmentList.size());
    } else {
      // from is made one line only for the tab output; the CSV branch passes it through CsvField
      // instead.
      std::printf("%zu\t%d\t%s\t%s\t%s\t%zu\n", i, mail.folder, date.c_str(), OneLine(from).c_str(),
                  subject.c_str(), mail.attachmentList.size());
    }
  }
  return kDone;
}

int Show(const Command& c, util::Ui& ui) {
  if (c.args.size() != 2) return UsageError("mail show needs one mail index", kUsage);
  std::unique_ptr<mail::MailFiles> files;
  if (!OpenMail(files, c, ui)) return kFailed;
  const mail::MailFiles& m = *files;
  const int32_t n = MailArgument(m, c.args[1]);
  if (n < 0) return kFailed;
  const store::TMails& mail = m.mails[static_cast<size_t>(n)];
  // Empty fields, such as a missing Cc, are left out entirely.
  const auto line = [](const char* name, const std::string& utf8) {
    if (!utf8.empty()) std::printf("%s: %s\n", name, OneLine(utf8).c_str());
  };
  line("From", util::Cp1251ToUtf8(mail::FormatLink(m.store, mail.fromLink, 0)));
  line("To", util::Cp1251ToUtf8(mail::FormatLinks(m.store, mail.toLinks, 0)));
  line("Cc", util::Cp1251ToUtf8(mail::FormatLinks(m.store, mail.ccLinks, 0)));
  line("Bcc", util::Cp1251ToUtf8(mail::FormatLinks(m.store, mail.bccLinks, 0)));
  line("Date", util::FormatDateTime("yyyy-mm-dd hh:nn:ss", mail.date));
  line("Subject", Utf8Of(mail.subject, mail.charset));
  line("Attachments", util::Cp1251ToUtf8(mail::AttachmentToStr(m.store, mail.attachmentList)));
  std::printf("\n");
  // The plain body wins. Only when it is empty is the HTML body turned into text, and either one
  // is then converted from the mail's charset.
  const std::string& body = mail.body.empty() ? mail::HtmlToText(mail.htmlBody, mail.charset) : mail.body;
  std::string text = Utf8Of(body, mail.charset);
  // The output then ends in a line break, unless the body is empty, in which case nothing is
  // printed.
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::fputs(text.c_str(), stdout);
  return kDone;
}

int Attachments(const Command& c, util::Ui& ui) {
  std::string saveFolder;
  // Only two shapes are accepted: "attachments N" and "attachments N --save DIR", with --save
  // after the index.
  if (c.args.size() == 4 && c.args[2] == "--save") {
    saveFolder = c.args[3];
    if (saveFolder.empty()) return UsageError("--save needs a folder", kUsage);
    // DIR gets a trailing slash before it is passed on, so "out" and "out/" act alike.
    if (saveFolder.back() != '/') saveFolder += '/';
  } else if (c.args.size() != 2) {
    return UsageError("mail attachments needs one mail index and may take --save DIR", kUsage);
  }
  std::unique_ptr<mail::MailFiles> files;
  if (!OpenMail(files, c, ui)) return kFailed;
  const mail::MailFiles& m = *files;
  const int32_t n = MailArgument(m, c.args[1]);
  if (n < 0) return kFailed;
  const std::vector<int32_t>& list = m.mails[static_cast<size_t>(n)].attachmentList;
  if (saveFolder.empty()) {
    for (int32_t a : list) {
      // Attachment indexes outside the table are skipped instead of shown.
      if (a < 0 || a >= static_cast<int32_t>(m.attachments.size())) continue;
      const store::TAttachments& att = m.attachments[static_cast<size_t>(a)];
      std::printf("%d\t%d\t%s\n", a, att.size, OneLine(util::Cp1251ToUtf8(att.fileName)).c_str());
    }
    return kDone;
  }
  std::error_code ec;
  // The error_code form keeps a failed check from throwing; such a failure simply reads as no
  // folder.
  if (!std::filesystem::is_directory(saveFolder, ec)) return Fail("there is no folder " + util::Utf8ToCp1251(saveFolder));
  const mail::SaveResult r = mail::SaveAttachments(m.store, list, saveFolder);
  // Files written before a failure are still printed, and then the failure reason ends the
  // command.
  for (const std::string& path : r.written) std::printf("%s\n", path.c_str());
  if (!r.status) return Fail(r.status.reason());
  return kDone;
}

// Opens the data folder for filing, runs `work` with a filer over its mail
// and client tables, whose record files wait for the disk once per batch,
// and saves what it filed. `work` returns whether all went well; the exit
// code follows it.
int WithFiler(const Command& c, util::Ui& ui, const char* what,
              const std::function<bool(core::HeadlessData&, book::MailFiler&, core::FilingBatch&)>& work) {
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  BookFiles f(h.dataFolder());
  // The accounts go in before Load, and the mail folder lists from the Data file go in after it.
  f.mail.accounts = h.data.mailAccounts;
  if (!f.Load(ui, true, true)) return kFailed;
  f.mail.folderLists = h.data.folderLists.mailFolders;
  Books b(f, h);
  OrderRecognition recognition(f, b, h);
  book::MailFiler filer(b.clients);
  book::InstallOrderRecognition(filer, recognition.import);
  const views::ColourList& states = h.data.colourLists[views::kClientStates];
  if (states.size() > 7) filer.webFormKind = states[7].name;
  bool ok = false;
  {
    std::vector<store::BlockStore*> stores = f.mail.stores();
    for (store::BlockStore* s : f.Stores()) stores.push_back(s);
    // The batch gets the mail stores and the book's stores together, so one checkpoint syncs all
    // of them. It lives only in this block, so it is gone before the orders are updated and the
    // Data file is saved.
    core::FilingBatch batch(f.mail.store, stores);
    ok = work(h, filer, batch);
    // A failed final checkpoint turns even a successful work into a failure.
    if (!batch.Checkpoint()) {
      Fail(std::string("cannot ") + what + ": the records could not be synced to the disk");
      ok = false;
    }
  }
  // The orders are brought up to date, the mails are sorted and the mail folder lists are copied
  // back into the data, all before the Data file is saved.
  b.orders.UpdateOrders();
  mail::SortMails(f.mail.store);
  h.data.folderLists.mailFolders = f.mail.folderLists;
  // A failed save fails the command, whatever work returned.
  if (!SaveData(h)) return kFailed;
  return ok ? kDone : kFailed;
}

// Files each EML argument into the received folder, or into the sent one with --sent, and prints
// the path and new index for each file.
int Import(const Command& c, util::Ui& ui) {
  std::vector<std::string> files;
  uint8_t folder = mail::kFolderReceived;
  // --sent may stand anywhere and applies to every file. Any other argument starting with -- is
  // refused, and the rest are file paths.
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--sent") {
      folder = mail::kFolderSent;
    } else if (c.args[i].starts_with("--")) {
      return UsageError("unknown option \"" + c.args[i] + "\"", kUsage);
    } else {
      files.push_back(c.args[i]);
    }
  }
  if (files.empty()) return UsageError("mail import needs at least one file", kUsage);
  return WithFiler(c, ui, "import", [&](core::HeadlessData&, book::MailFiler& filer, core::FilingBatch& batch) {
    bool failed = false;
    // Each filed message is counted into the batch through the callback. Every result is then
    // reported: errors go to stderr through Fail, and successes print as path and index.
    for (const book::EmlImport& r : book::ImportEmlFiles(filer, files, folder, false, [&](size_t) { batch.Filed(); })) {
      if (r.mail < 0) {
        Fail(r.error);
        failed = true;
      } else {
        std::printf("%s\t%d\n", r.path.c_str(), r.mail);
      }
    }
    return !failed;
  });
}

int Receive(const Command& c, util::Ui& ui) {
  std::string name;
  core::ReceiveOptions options;
  // The first plain argument names the account and is converted to cp1251 to match the stored
  // names; a second one is refused.
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--delete") options.deleteOnServer = true;
    else if (c.args[i].starts_with("--")) return UsageError("unknown option \"" + c.args[i] + "\"", kUsage);
    else if (name.empty()) name = util::Utf8ToCp1251(c.args[i]);
    else return UsageError("mail receive takes one ACCOUNT", kUsage);
  }
  return WithFiler(c, ui, "receive", [&](core::HeadlessData& h, book::MailFiler& filer, core::FilingBatch& batch) {
    const std::vector<store::TDownloads>& accounts = h.data.mailAccounts;
    std::vector<size_t> which;
    if (name.empty()) {
      which = core::ReceivingAccounts(accounts);
    } else {
      // Every account in use with that name is taken; when there is none, the command fails before
      // anything is received.
      for (size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].inUse && accounts[i].name == name) which.push_back(i);
      if (which.empty()) {
        Fail("there is no mail account \"" + name + "\"");
        return false;
      }
    }
    // The filed-ids file sits in the data folder, and ReceiveMail is handed the batch's checkpoint
    // to call.
    options.uidFile = h.dataFolder() + kFiledUidsFile;
    options.checkpoint = [&] { return batch.Checkpoint(); };
    // A message counts as filed only when its file reads and the filer gives it a mail index; only
    // then is the batch told.
    const core::FileMessage file = [&](const std::string& path) {
      mail::MimeMessage message;
      if (!message.ReadFile(path)) return false;
      const book::FilingResult r = filer.MessageMail(message, mail::kFolderReceived);
      if (r.mail < 0) return false;
      batch.Filed();
      return true;
    };
    const core::StatusLine status = [](const std::string& text) {
      std::fprintf(stderr, "%s\n", util::Cp1251ToUtf8(text).c_str());
    };
    const core::ReceiveResult r = RunInterruptible([&](std::atomic<bool>& cancel) {
      return core::ReceiveMail(accounts, which, options, file, status, cancel);
    });
    // UpdateUsers runs once, after every account is done, whether or not the receive was
    // cancelled.
    filer.book().UpdateUsers();
    for (const core::AccountReceipt& a : r.accounts) {
      std::printf("%s\t%d listed\t%d filed\t%d deleted\t%d failed\n", a.host.c_str(), a.listed, a.filed, a.deleted,
                  a.failed);
      // Each account's line is printed before its error, and a failing account does not stop the
      // others from being listed.
      if (!a.status.ok()) Fail(a.host + ": " + util::Utf8ToCp1251(a.status.text));
    }
    if (r.cancelled) Fail("cancelled");
    // A cancel reports itself and fails the command even when no account had an error.
    return !r.errors && !r.cancelled;
  });
}

// The account NAME (cp1251) of the list; a new one when there is none.
int AccountAdd(const Command& c) {
  // NAME is the third argument, after "account add", and the options follow it.
  if (c.args.size() < 3 || c.args[2].empty() || c.args[2][0] == '-')
    return UsageError("mail account add needs a NAME", kUsage);
  store::TDownloads a;
  a.name = util::Utf8ToCp1251(c.args[2]);
  std::string passwordFile;
  struct Option {
    const char* flag;
    std::string* value;
    bool given;
  } options[] = {{"--pop", &a.pop, false},   {"--smtp", &a.smtp, false},
                 {"--user", &a.user, false}, {"--email", &a.email, false},
                 {"--password-file", &passwordFile, false}};
  for (size_t i = 3; i < c.args.size(); ++i) {
    const std::string& arg = c.args[i];
    if (arg == "--password" || arg.rfind("--password=", 0) == 0)
      return UsageError("the password is read from standard input or --password-file, never from the command line",
                        kUsage);
    // Option values are stored as typed; only NAME is converted to cp1251.
    Option* o = nullptr;
    for (Option& candidate : options)
      if (arg == candidate.flag) o = &candidate;
    if (!o) return UsageError("unknown option \"" + arg + "\"", kUsage);
    if (i + 1 >= c.args.size()) return UsageError(arg + " needs a value", kUsage);
    *o->value = c.args[++i];
    o->given = true;
  }
  // The first four table entries are the required ones, and --password-file, the last entry, stays
  // optional, so the order of the table matters.
  for (size_t k = 0; k < 4; ++k)
    if (!options[k].given) return UsageError("mail account add needs --pop, --smtp, --user and --email", kUsage);
  if (!ReadPassword(passwordFile, a.password)) return Fail("cannot read the password file " + passwordFile);

  util::NullUi quiet;
  core::HeadlessData h(quiet);
  bool saved = false;
  bool changed = false;
  if (OpenData(h, c, true, true)) {
    std::vector<store::TDownloads>& list = h.data.mailAccounts;
    // Matches only accounts in use, by their cp1251 name.
    auto it = std::find_if(list.begin(), list.end(), [&](const store::TDownloads& x) { return x.inUse && x.name == a.name; });
    changed = it != list.end();
    if (changed) {
      // The rest of the account (header, signature, identity) stays.
      it->pop = a.pop;
      it->smtp = a.smtp;
      it->user = a.user;
      it->email = a.email;
      it->password = a.password;
    } else {
      // A new account starts in use, with its receive field set to 1.
      a.inUse = 1;
      a.receive = 1;
      list.push_back(a);
    }
    saved = SaveData(h);
  }
  // The local copy of the password is wiped whether or not the save worked.
  net::Wipe(a.password);
  if (!saved) return kFailed;
  std::printf("%s %s\n", c.args[2].c_str(), changed ? "changed" : "added");
  return kDone;
}

}  // namespace

int MailNew(const Command& c, util::Ui& ui, const char* usage);  // mail_new_command.cpp

// Dispatches on the first argument; "account" must be followed by "add".
int MailCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty()) return UsageError("mail needs list, show, attachments, import, receive, new or account", kUsage);
  if (c.args[0] == "list") return List(c, ui);
  if (c.args[0] == "show") return Show(c, ui);
  if (c.args[0] == "attachments") return Attachments(c, ui);
  if (c.args[0] == "import") return Import(c, ui);
  if (c.args[0] == "receive") return Receive(c, ui);
  if (c.args[0] == "send") return MailSendCommand(c, ui);
  if (c.args[0] == "new") return MailNew(c, ui, kUsage);
  if (c.args[0] == "account") {
    if (c.args.size() > 1 && c.args[1] == "add") return AccountAdd(c);
    return UsageError("mail account needs add", kUsage);
  }
  return UsageError("unknown mail command \"" + c.args[0] + "\"", kUsage);
}

}  // namespace vondrel::cli
