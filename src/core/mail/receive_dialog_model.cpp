/*
 * Backs the dialog that lists the messages waiting on a server before they are received. Add turns
 * each listed message into a row, reading its date and sender from the headers and finding the
 * sender's client by address. Text, ClientIcon and Checked read rows for display; Toggle flips a
 * row's get or delete mark; Choices returns the marks in row order, and AsksDeleteUnread tells
 * whether a row is to be deleted without being fetched.
 */
#include "core/mail/receive_dialog_model.h"

#include "book/book_icons.h"
#include "mail/links.h"
#include "mail/mime_message.h"
#include "util/codec_words.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/mail_date.h"

namespace vondrel::core {
namespace {

struct ColumnSpec {
  const char* title;  // UTF-8 source text, cp1251 through RU
  int width;
};
// One entry per column, kRecvColumns in all; Title and Width check the column range before
// indexing it.
const ColumnSpec kColumns[kRecvColumns] = {
    {"", 30},          {"Дата", 95},      {"Откуда", 200},   {"Тема", 180},
    {"Размер", 50},    {"Сервер", 200},   {"Получить", 70},  {"Удалить", 70},
};

}  // namespace

void ReceiveDialogModel::Add(int32_t account, const ListedMessage& m) {
  mail::MimeMessage headers;
  headers.ReadBytes(m.headers);
  TReceiveMails r;
  r.account = account;
  r.size = m.size;
  r.subject = m.subject;
  // Delivery-date wins over Date when both are present; Text shows no date for a row whose date is
  // 0.
  std::string date = headers.Header("Delivery-date");
  if (date.empty()) date = headers.Header("Date");
  r.date = util::ParseDate(date).date;
  const std::string from = util::DecodeWords(headers.Header("From"), true);
  // An empty From leaves fromLink at -1 and no client is looked up, so the row shows no client.
  r.fromLink = from.empty() ? -1 : mail::ParseLink(store_, from, nullptr);
  if (r.fromLink >= 0) r.client = clients_.FindUserM(mail::FormatLink(store_, r.fromLink, mail::kLinkAddressOnly));
  list_.push_back(std::move(r));
}

std::string ReceiveDialogModel::Title(int column) {
  return column >= 0 && column < kRecvColumns ? util::Utf8ToCp1251(kColumns[column].title) : std::string();
}

int ReceiveDialogModel::Width(int column) { return column >= 0 && column < kRecvColumns ? kColumns[column].width : 0; }

std::string ReceiveDialogModel::Text(size_t row, int column) const {
  if (row >= list_.size()) return {};
  const TReceiveMails& r = list_[row];
  switch (column) {
    case kRecvClient:
      return r.client >= 0 ? clients_.GetName(r.client, false) : std::string();
    case kRecvDate:
      return r.date != 0 ? util::FormatDateTime("dd.mm.yyyy hh:nn", r.date) : std::string();
    case kRecvFrom:
      return mail::FormatLink(store_, r.fromLink, 0);
    case kRecvSubject:
      return r.subject;
    case kRecvSize:
      return util::SizeToStr2(r.size);
    case kRecvServer: {
      if (r.account < 0 || static_cast<size_t>(r.account) >= store_.accounts.size()) return {};
      const store::TDownloads& a = store_.accounts[static_cast<size_t>(r.account)];
      return a.name + "    (" + a.email + ")";
    }
    default:
      return {};
  }
}

int ReceiveDialogModel::ClientIcon(size_t row) const {
  if (row >= list_.size()) return -1;
  const int32_t c = list_[row].client;
  if (c < 0 || static_cast<size_t>(c) >= store_.users.size()) return -1;
  // The icon is the group icons' base offset by the client's group; -1 means no icon, for a row
  // without a valid client.
  return book::kIconGroupBase + store_.users[static_cast<size_t>(c)].group;
}

bool ReceiveDialogModel::Checked(size_t row, int column) const {
  if (row >= list_.size()) return false;
  if (column == kRecvGet) return list_[row].get != 0;
  if (column == kRecvDelete) return list_[row].del != 0;
  return false;
}

bool ReceiveDialogModel::Toggle(size_t row, int column) {
  if (row >= list_.size()) return false;
  TReceiveMails& r = list_[row];
  if (column == kRecvGet) r.get = r.get ? 0 : 1;
  else if (column == kRecvDelete) r.del = r.del ? 0 : 1;
  else return false;
  return true;
}

bool ReceiveDialogModel::AsksDeleteUnread() const {
  for (const TReceiveMails& r : list_)
    if (!r.get && r.del) return true;
  return false;
}

std::string ReceiveDialogModel::DeleteUnreadQuestion() { return RU("Удалить письма без получения?"); }

std::vector<MessageChoice> ReceiveDialogModel::Choices() const {
  std::vector<MessageChoice> out;
  out.reserve(list_.size());
  // One {get, delete} pair per row, in row order.
  for (const TReceiveMails& r : list_) out.push_back({r.get != 0, r.del != 0});
  return out;
}

}  // namespace vondrel::core
