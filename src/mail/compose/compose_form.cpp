/*
 * Builds the state of a compose window from a ComposeRequest and rebuilds requests from stored
 * mails for the answer, quote, repeat and edit commands. The request builders fill in the fields,
 * and OpenCompose turns a request into a ComposeForm. That means picking the sender identity, then
 * the body, the recipients and the charset. New mails and mass mailings also get the sender's
 * header and signature with the placeholders filled. ChangeIdentity and FillPlaceholders later
 * change the open form. ComposeRegistry numbers the open windows with the lowest free number.
 */
#include "mail/compose/compose_form.h"

#include <algorithm>

#include "mail/attachments.h"
#include "mail/compose/compose_text.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/text.h"

namespace vondrel::mail {
namespace {

// A one-based field number, read as data[29].
constexpr int kOrderEmailField = 30;

// Negative indices, used as "none" throughout, and indices past the end both fail.
bool InTable(int32_t i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// The address an identity or recipient text names: what stands in angle
// brackets, else the edge-trimmed text. Creates no link.
std::string AddressOf(const std::string& text) {
  const size_t open = text.find('<');
  const size_t close = open == std::string::npos ? std::string::npos : text.find('>', open);
  if (close != std::string::npos) return text.substr(open + 1, close - open - 1);
  return util::DeleteSEChar(text);
}

// Splits a CR-separated list.
std::vector<std::string> SplitCr(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The `<=` lets a last part after the final CR be read. Empty parts are dropped, so "a\r\rb\r"
  // gives {"a", "b"}.
  while (start <= text.size()) {
    const size_t end = text.find('\r', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Returns an index into `ids`, not an account number. Identities never holds account -1, so an
// account of -1 always gives -1.
int IdentityOfAccount(const std::vector<Identity>& ids, int32_t account) {
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i].account == account) return static_cast<int>(i);
  return -1;
}

// The mass list of mail `m` rebuilt: one address per toLinks element.
void MassFromMail(const MailStore& store, const store::TMails& m, ComposeForm& form) {
  form.massAddresses.clear();
  form.massList.clear();
  for (size_t i = 0; i < m.massList.size(); ++i) {
    // When toLinks is shorter than massList, the remaining entries get link -1.
    const int32_t link = i < m.toLinks.size() ? m.toLinks[i] : -1;
    form.massAddresses.push_back(FormatLinks(store, {link}, kLinkFirstOnly));
    form.massList.push_back(m.massList[i]);
  }
  form.massHistory = m.massHistory;
}

}  // namespace

std::vector<Identity> Identities(const MailStore& store) {
  std::vector<Identity> ids;
  for (size_t i = 0; i < store.accounts.size(); ++i) {
    const store::TDownloads& a = store.accounts[i];
    // Skipped accounts leave gaps, so an identity's index can differ from its account number.
    if (!a.inUse || a.email.empty()) continue;
    std::string text = FormatLink(store, a.identity, 0);
    if (text.empty()) text = a.name.empty() ? a.email : a.name + " <" + a.email + ">";
    ids.push_back({static_cast<int32_t>(i), text});
  }
  return ids;
}

std::string ComposeForm::From() const {
  return identity >= 0 && static_cast<size_t>(identity) < identities.size()
             ? identities[static_cast<size_t>(identity)].text
             : std::string();
}

std::string ComposeForm::Caption() const {
  // An empty subject in window 3 gives the localized "new mail" text followed by " 3".
  return (subject.empty() ? util::chooseText(RU("Новое письмо"), "New mail") : subject) + " " +
         std::to_string(windowNumber);
}

// Tried in this order: client, then order, then mail. The first one in range wins, and a mail
// gives no name.
std::pair<std::string, std::string> GetMailName(const MailStore& store, int32_t client, int32_t mail, int32_t order) {
  if (InTable(client, store.users.size())) {
    const store::TUsers& u = store.users[static_cast<size_t>(client)];
    // The table fields are one-based, hence the `- 1`.
    return {FormatLinks(store, u.emails, kLinkFirstOnly), u.data[store::kName - 1]};
  }
  if (InTable(order, store.orders.size())) {
    const store::TOrders& o = store.orders[static_cast<size_t>(order)];
    return {o.data[kOrderEmailField - 1], o.data[store::kName - 1]};
  }
  if (InTable(mail, store.mails.size())) return {FormatLink(store, store.mails[static_cast<size_t>(mail)].fromLink, 0), {}};
  return {};
}

std::string MailUpSign(const MailStore& store, const std::string& identity) {
  const int32_t account = FindAccount(store, AddressOf(identity));
  if (account < 0) return {};
  const store::TDownloads& a = store.accounts[static_cast<size_t>(account)];
  // The three CR LF pairs leave two blank lines between the header and the signature.
  return a.header + "\r\n\r\n\r\n" + a.signature;
}

ComposeForm OpenCompose(const MailStore& store, const ComposeRequest& r, int windowNumber,
                        const ComposeContext& context) {
  ComposeForm f;
  f.windowNumber = windowNumber;
  f.mail = r.mail;
  f.client = r.client;
  f.order = r.order;
  f.replyTo = r.replyTo;
  f.kind = r.kind;
  f.attachments = r.attachments;
  // Only an in-use mail inside the table counts as existing. Its stored charset and flags are used
  // below.
  const bool existing = InTable(r.mail, store.mails.size()) && store.mails[static_cast<size_t>(r.mail)].inUse;
  // Step 2: the sender.
  f.identities = Identities(store);
  // The identity comes from the account of the request's sender link, else the main account, else
  // the first identity.
  f.identity = IdentityOfAccount(f.identities, FindAccountOfLink(store, r.senderLink));
  if (f.identity < 0) f.identity = IdentityOfAccount(f.identities, context.mainAccount);
  if (f.identity < 0 && !f.identities.empty()) f.identity = 0;
  // Step 3: the body.
  if (r.mail == -1 || r.mail == -2) {
    // The test shows "Hello %name%," becoming "Hello Ivan," for the client.
    f.body = InsertUD(store, MailUpSign(store, f.From()), r.client, r.order, context.countryName);
    if (!r.body.empty()) f.body += "\r\n" + r.body;
    // Only a mail opened with no body of its own is untouched, so only such a mail has its body
    // swapped by ChangeIdentity.
    f.untouched = r.body.empty();
  } else {
    f.body = r.body;
  }
  // Step 4: the recipient.
  const bool client = InTable(r.client, store.users.size()) && store.users[static_cast<size_t>(r.client)].inUse;
  if (client) {
    const store::TUsers& u = store.users[static_cast<size_t>(r.client)];
    // The client's addresses are formatted one per line and then split into the drop-down entries.
    f.toList = SplitCr(FormatLinks(store, u.emails, kLinkLines));
  } else if (!r.recipient.empty()) {
    f.toList = {r.recipient};
  }
  f.to = !r.recipient.empty() ? r.recipient : (f.toList.empty() ? std::string() : f.toList.front());
  // For a new mail to a client, a typed address that equals one of the client's stored addresses
  // is replaced by that link's full display form.
  if (r.mail == -1 && client && !r.recipient.empty()) {
    const std::string address = AddressOf(r.recipient);
    for (int32_t link : store.users[static_cast<size_t>(r.client)].emails)
      if (!address.empty() && FormatLink(store, link, kLinkAddressOnly) == address) {
        f.to = FormatLink(store, link, 0);
        break;
      }
  }
  // Step 5.
  f.subject = r.subject;
  // Steps 6 to 8.
  if (existing) {
    const store::TMails& m = store.mails[static_cast<size_t>(r.mail)];
    // A stored charset outside the known range falls back to windows-1251.
    f.charset = m.charset < util::kCharsetCount ? m.charset : util::kCharsetWindows1251;
    f.receipt = m.receiptRequested != 0;
    f.hold = m.hold != 0;
    f.mass = m.massMode != 0;
    // Users are hidden only for massMode 1.
    f.massShowUsers = m.massMode != 1;
    if (f.mass) MassFromMail(store, m, f);
  } else {
    // An empty prepared body always gets windows-1251. A non-empty body gets ISO-8859-1 when
    // CodeChar128 reports false, as it does for the test's ASCII-only text.
    f.charset = !f.body.empty() && !util::CodeChar128(f.body) ? util::kCharsetIso88591 : util::kCharsetWindows1251;
    f.mass = r.mail == -2;
    if (f.mass) {
      f.massHistory = r.massHistory;
      for (const MassAddress& a : r.massAddresses) {
        f.massAddresses.push_back(a.address);
        // Each entry is built from the request's client and order, with its first field set to 1.
        f.massList.push_back({1, a.client, a.order});
      }
    }
  }
  return f;
}

void ChangeIdentity(const MailStore& store, ComposeForm& form, int identity, const ComposeContext& context) {
  // An out-of-range index changes nothing, not even the chosen identity.
  if (identity < 0 || static_cast<size_t>(identity) >= form.identities.size()) return;
  form.identity = identity;
  // Once the body has been edited, only the sender changes.
  if (!form.untouched) return;
  form.body = MailUpSign(store, form.From());
  // The subject gets its placeholders filled as well, not just the new body.
  FillPlaceholders(store, form, context);
}

void FillPlaceholders(const MailStore& store, ComposeForm& form, const ComposeContext& context) {
  form.subject = InsertUD(store, form.subject, form.client, form.order, context.countryName);
  form.body = InsertUD(store, form.body, form.client, form.order, context.countryName);
}

// The subject is copied without a reply prefix, unlike AnswerQuoteRequest, and replyTo is set only
// for a mail inside the table.
ComposeRequest AnswerRequest(const MailStore& store, int32_t mail, int32_t client, int32_t order) {
  ComposeRequest r;
  r.client = client;
  r.order = order;
  r.kind = RU("Письмо");
  r.recipient = GetMailName(store, client, mail, order).first;
  if (InTable(mail, store.mails.size())) {
    r.subject = SubjectText(store.mails[static_cast<size_t>(mail)]);
    r.replyTo = mail;
  }
  return r;
}

ComposeRequest AnswerQuoteRequest(const MailStore& store, int32_t mail) {
  ComposeRequest r;
  r.kind = RU("Письмо");
  if (!InTable(mail, store.mails.size())) return r;
  const store::TMails& m = store.mails[static_cast<size_t>(mail)];
  r.body = QuoteOf(store, mail);
  // Only received mails get a recipient. The sender is taken from the first address the mail came
  // to.
  if (m.homeFolder == kFolderReceived) r.recipient = FormatLink(store, m.fromLink, 0);
  r.senderLink = m.toLinks.empty() ? -1 : m.toLinks.front();
  r.subject = ReplySubject(SubjectText(m));
  r.client = m.client;
  r.order = m.order;
  r.replyTo = mail;
  return r;
}

// A mass mailing is repeated as a new mass mailing (-2) with the same list. Any other mail becomes
// a prepared mail (-3) sent to its recipients' bare addresses.
ComposeRequest RepeatRequest(const MailStore& store, int32_t mail, int windowNumber) {
  ComposeRequest r;
  r.kind = RU("Письмо");
  if (!InTable(mail, store.mails.size())) return r;
  const store::TMails& m = store.mails[static_cast<size_t>(mail)];
  r.subject = SubjectText(m) + RU(" (ПОВТОР)");
  r.body = BodyText(m);
  // The attachments are extracted into the temporary folder of window `windowNumber`. The test
  // shows them landing in tmp/5/ for window 5.
  r.attachments = SplitCr(LoadFileToTMP(store, m.attachmentList, windowNumber));
  r.client = m.client;
  r.order = m.order;
  if (m.massMode != 0) {
    r.mail = -2;
    r.massHistory = m.massHistory;
    for (size_t i = 0; i < m.massList.size(); ++i) {
      const int32_t link = i < m.toLinks.size() ? m.toLinks[i] : -1;
      r.massAddresses.push_back({FormatLinks(store, {link}, kLinkFirstOnly), {}, m.massList[i].client,
                                 m.massList[i].order});
    }
  } else {
    r.mail = -3;
    r.recipient = FormatLinks(store, m.toLinks, kLinkAddressOnly);
  }
  return r;
}

ComposeRequest EditRequest(const MailStore& store, int32_t mail, int windowNumber) {
  ComposeRequest r;
  if (!InTable(mail, store.mails.size())) {
    r.kind = RU("Письмо");
    return r;
  }
  const store::TMails& m = store.mails[static_cast<size_t>(mail)];
  // Keeping the mail's index means saving overwrites this mail rather than creating a new one.
  r.mail = mail;
  r.client = m.client;
  r.order = m.order;
  r.recipient = FormatLinks(store, m.toLinks, 0);
  r.subject = SubjectText(m);
  r.body = BodyText(m);
  r.attachments = SplitCr(LoadFileToTMP(store, m.attachmentList, windowNumber));
  r.senderLink = m.fromLink;
  r.kind = RU("Письмо");
  return r;
}

// A linear search from 0 upward, which always ends because there are finitely many entries. With
// windows 0 and 2 open, it returns 1.
int ComposeRegistry::NextNumber() const {
  for (int n = 0;; ++n)
    if (std::none_of(entries_.begin(), entries_.end(), [n](const Entry& e) { return e.number == n; })) return n;
}

int ComposeRegistry::Open(int32_t client, int32_t order, int32_t mail) {
  const int n = NextNumber();
  entries_.push_back({client, order, mail, n});
  return n;
}

// Every entry with this number is updated, and an unknown number changes nothing.
void ComposeRegistry::SetMail(int number, int32_t mail) {
  for (Entry& e : entries_)
    if (e.number == number) e.mail = mail;
}

void ComposeRegistry::Close(int number) {
  // Closing an unknown number changes nothing, and the number becomes free for NextNumber.
  std::erase_if(entries_, [number](const Entry& e) { return e.number == number; });
}

}  // namespace vondrel::mail
