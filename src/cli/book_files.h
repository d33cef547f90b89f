// The clients, orders, mails and goods of a data folder over their record
// files, and the books over them, for the commands that work on orders.
#pragma once
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_book.h"
#include "core/headless.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "util/ui.h"

namespace vondrel::cli {

struct BookFiles {
  explicit BookFiles(const std::string& folder);
  ~BookFiles() { Close(); }
  // Reads every file; with `write` opens them for appending, and records
  // saved through mail.store.save reach their files. False after printing
  // which file failed.
  bool Load(util::Ui& ui, bool write);
  void Close();

  mail::MailFiles mail;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  store::BlockStore users, orders, goodsFile;
};

// The books over the files and the Data file's lists.
struct Books {
  Books(BookFiles& f, core::HeadlessData& h);
  book::GoodsBook goods;
  book::ClientBook clients;
  book::OrderBook orders;
};

}  // namespace vondrel::cli
