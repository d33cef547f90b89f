// The clients, orders, mails, goods, products, affiliates and offers of a
// data folder over their record files, and the books over them, for the
// commands that work on orders and file mail.
#pragma once
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_import/order_import.h"
#include "book/order_book.h"
#include "core/headless.h"
#include "logs/classify/country.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "util/ui.h"

namespace vondrel::cli {

struct BookFiles {
  explicit BookFiles(const std::string& folder);
  ~BookFiles() { Close(); }
  // Reads every file (the damaged mail files are named on standard error
  // and kept in `damaged`); with `write` opens them for appending, and
  // records saved through mail.store.save reach their files. With
  // `refuseDamaged` a damaged mail file stops it before anything is opened.
  // False after printing what failed.
  bool Load(util::Ui& ui, bool write, bool refuseDamaged = false);
  void Close();
  // The record files beside the mail files.
  std::vector<store::BlockStore*> Stores();

  mail::MailFiles mail;
  std::vector<std::string> damaged;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  std::vector<store::TAffiliates> affiliates, offers;
  store::BlockStore users, orders, goodsFile, productsFile, affiliatesFile, offersFile;
};

// The books over the files and the Data file's lists.
struct Books {
  Books(BookFiles& f, core::HeadlessData& h);
  book::GoodsBook goods;
  book::ClientBook clients;
  book::OrderBook orders;
};

// Orders from registration-service mails and export files over `b`: the
// sender addresses of the settings and, when the country table loads into
// `countries`, the countries of addresses and names.
struct OrderRecognition {
  OrderRecognition(BookFiles& f, Books& b, core::HeadlessData& h);
  logs::CountryTable countries;
  book::OrderImport import;
};

}  // namespace vondrel::cli
