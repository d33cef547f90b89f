/*
 * Turns a compose form into one stored mail record. The header fields are checked first, then the
 * charset is settled and the record is filled with the sender, attachments and either mass-mailing
 * rows or to, cc and bcc links. CreateMail then stores it as a new record or over an existing
 * index. After a successful store of a new answer, the answered received mail is linked to it and
 * saved. The form is pointed at the stored index, so the next save replaces the record instead of
 * adding another.
 */
#include "mail/compose/compose_save.h"

#include "mail/attachments.h"
#include "mail/compose/compose_text.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "store/kinds.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::mail {

// The subject is checked before the sender, so when both hold a break only the subject's text
// comes back.
std::string HeaderFieldError(const ComposeForm& form) {
  if (HasLineBreak(form.subject))
    return util::chooseText(RU("Тема письма не может содержать перевод строки."),
                            "The subject can not hold a line break.");
  if (HasLineBreak(form.From()))
    return util::chooseText(RU("Отправитель не может содержать перевод строки."),
                            "The sender can not hold a line break.");
  return {};
}

ComposeSaved SaveCompose(MailStore& store, ComposeForm& form, double now) {
  ComposeSaved result;
  result.error = HeaderFieldError(form);
  if (!result.error.empty()) return result;
  // A charset outside 0..kCharsetCount-1 falls back to 0; for example, -1 or kCharsetCount becomes
  // 0.
  int charset = form.charset >= 0 && form.charset < util::kCharsetCount ? form.charset : 0;
  // The texts are windows-1251: labelled ISO-8859-1 their Cyrillic letters
  // would arrive as Latin ones, so 8-bit text keeps windows-1251.
  if (charset == util::kCharsetIso88591 && (util::CodeChar128(form.subject) || util::CodeChar128(form.body)))
    charset = util::kCharsetWindows1251;

  store::TMails m;
  m.inUse = 1;
  m.unread = 0;
  m.folder = kFolderCreated;
  m.homeFolder = kFolderCreated;
  m.hold = form.hold ? 1 : 0;
  m.rawFrom = form.From();
  m.rawRecipients = LineBreaksToCommas(form.cc);
  m.fromLink = ParseLink(store, m.rawFrom, nullptr);
  m.charset = static_cast<uint8_t>(charset);
  // The form's text is windows-1251 and is re-coded into the chosen charset; when that charset is
  // windows-1251 the text is stored as typed.
  m.subject = util::StrCode(form.subject, util::kCharsetWindows1251, charset);
  m.body = util::StrCode(form.body, util::kCharsetWindows1251, charset);
  m.date = now;
  m.receiptRequested = form.receipt ? 1 : 0;
  // A path that CreateAttachment rejects with a negative result only raises the count, and the
  // save goes on without that file.
  for (const std::string& path : form.attachments)
    if (CreateAttachment(store, {}, path, m.attachmentList) < 0) ++result.missingAttachments;
  if (form.mass) {
    // toLinks and massList are filled pairwise by address index. When form.massList is shorter,
    // the extra rows start from a default entry, and every row, copied or default, is set pending.
    m.massMode = form.massShowUsers ? 2 : 1;
    for (size_t i = 0; i < form.massAddresses.size(); ++i) {
      m.toLinks.push_back(ParseLink(store, LineBreaksToCommas(form.massAddresses[i]), nullptr));
      store::TMassEntry e = i < form.massList.size() ? form.massList[i] : store::TMassEntry{};
      e.pending = 1;
      m.massList.push_back(e);
    }
    m.massHistory = form.massHistory;
  } else {
    ParseLink(store, LineBreaksToCommas(form.to), &m.toLinks);
    ParseLink(store, LineBreaksToCommas(form.cc), &m.ccLinks);
    ParseLink(store, LineBreaksToCommas(form.bcc), &m.bccLinks);
  }
  // Only an index inside the mail table is replaced; any other value, such as -1, passes -1 so
  // that CreateMail adds a new record.
  const bool replaces = form.mail >= 0 && static_cast<size_t>(form.mail) < store.mails.size();
  const int32_t index = CreateMail(store, m, replaces ? form.mail : -1, form.client, form.kind, form.order);
  // A negative index from CreateMail means nothing was stored, so the form keeps its old mail
  // index.
  if (index < 0) {
    result.error = util::chooseText(RU("Письмо не сохранено."), "The mail was not saved.");
    return result;
  }
  // The link is set only for a newly added mail, and only on a mail still in use in the received
  // folder; store.Save writes just that record.
  if (!replaces && form.replyTo >= 0 && static_cast<size_t>(form.replyTo) < store.mails.size()) {
    store::TMails& answered = store.mails[static_cast<size_t>(form.replyTo)];
    if (answered.inUse && answered.folder == kFolderReceived) {
      answered.replyMail = index;
      store.Save(store::kKindMail, form.replyTo);
    }
  }
  // Remembering the index makes the next SaveCompose of the same form overwrite this record.
  form.mail = index;
  result.mail = index;
  return result;
}

}  // namespace vondrel::mail
