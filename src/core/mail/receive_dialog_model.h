// The receive dialog (TReceiveMail) without its window: the messages listed
// for the account being received, their columns and texts, the get and
// delete marks the user toggles, the question before deleting unread
// messages, and the choices handed back to the receiving run. Texts are
// cp1251. Interface thread (Add may save a new address-book link).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "core/mail_receive.h"
#include "mail/mail_store.h"

namespace vondrel::core {

// One listed message of the account being received.
struct TReceiveMails {
  uint8_t get = 1;        // fetch it
  uint8_t del = 1;        // delete it on the server
  double date = 0;        // "Delivery-date", else "Date"; 0 unreadable
  int32_t client = -1;    // the client owning the sender's address
  int32_t account = -1;   // index of the mail account
  int32_t fromLink = -1;  // the sender's link
  int64_t size = 0;       // as the server lists it
  std::string subject;    // the raw "Subject" (encoded-words kept)
};

enum ReceiveColumn : int {
  kRecvClient, kRecvDate, kRecvFrom, kRecvSubject, kRecvSize, kRecvServer, kRecvGet, kRecvDelete, kRecvColumns
};

class ReceiveDialogModel {
 public:
  ReceiveDialogModel(mail::MailStore& store, const book::ClientBook& clients) : store_(store), clients_(clients) {}

  // Empties the list (an account is done, or a new run starts).
  void Clear() { list_.clear(); }
  // Appends message `m` of account `account`: both marks set, the date,
  // the sender's link (From decoded to windows-1251, through the address
  // book) and its client, the size and the raw subject.
  void Add(int32_t account, const ListedMessage& m);
  const std::vector<TReceiveMails>& list() const { return list_; }
  size_t size() const { return list_.size(); }

  // The column headings and widths in pixels (the delete column takes the
  // rest of the width: its width is the least it gets).
  static std::string Title(int column);
  static int Width(int column);
  // The text of a cell ("" for the check-box columns).
  std::string Text(size_t row, int column) const;
  // The client's group icon of a row, -1 when the sender is no client.
  int ClientIcon(size_t row) const;
  // Whether the check box of a cell is set (false for other columns).
  bool Checked(size_t row, int column) const;
  // A click on a cell: toggles the get or delete mark; false (nothing
  // changed) for any other cell.
  bool Toggle(size_t row, int column);

  // "Выполнить": true when a message would be deleted without being got,
  // which asks DeleteUnreadQuestion first.
  bool AsksDeleteUnread() const;
  static std::string DeleteUnreadQuestion();
  // One choice per listed message, in list order.
  std::vector<MessageChoice> Choices() const;

 private:
  mail::MailStore& store_;
  const book::ClientBook& clients_;
  std::vector<TReceiveMails> list_;
};

}  // namespace vondrel::core
