// Tests of the order book: the clients, orders, mails and goods of one data
// folder, each saved through its real record file, with the order book and
// a company over them. Reopen() reads the files back.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_book.h"
#include "mail/mail_store.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/ui.h"

namespace vondrel::book::testing {

// Store options for tests: no start pause and sync turned off, so opening and saving do not wait.
inline store::BlockStoreOptions FastStore() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);
  o.sync = false;
  return o;
}

// The mail, client, order and goods record files of one folder, with the goods, client and order
// books rebuilt by Open over this struct's tables.
struct OrderFolder {
  explicit OrderFolder(std::string folder) : path(std::move(folder)) { Open(); }

  // Drops the tables and reads them back from the files.
  void Reopen() {
    // Stores are closed before the books and tables go, and the mail tables and goods are replaced
    // so Open reads back only what reached the files; products, lists, companies, states and
    // folders carry over unchanged.
    for (auto& s : stores) s->Close();
    stores.clear();
    orders.reset();
    clientBook.reset();
    goodsBook.reset();
    tables = std::make_unique<mail::OwnedMailTables>();
    goods.clear();
    Open();
  }

  // The good is created through the goods book, whose save hook was set in Open to write it to the
  // goods file.
  int32_t AddGood(const std::string& name, float price, float cost, int32_t stock, bool service = false) {
    store::TGoods g = NewGood();
    g.name = name;
    g.price = price;
    g.cost = cost;
    g.stock = stock;
    g.isService = service ? 1 : 0;
    return goodsBook->CreateGood(g);
  }
  // A client with one contact block, saved.
  int32_t AddClient(const std::string& name) {
    std::vector<store::TUsers>& users = tables->users;
    users.emplace_back();
    store::TUsers& u = users.back();
    u.inUse = 1;
    // Data fields are addressed by code minus one.
    u.data[store::kName - 1] = name;
    u.data[store::kCity - 1] = RU("Тверь");
    u.data[store::kPhone - 1] = "+7 900";
    u.data[store::kState - 1] = "old";
    // The new client's index is its position in the users table.
    const int32_t index = static_cast<int32_t>(users.size()) - 1;
    clientBook->Save(index);
    return index;
  }

  std::string path;
  std::unique_ptr<mail::OwnedMailTables> tables = std::make_unique<mail::OwnedMailTables>();
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  GoodsLists goodsLists;
  std::vector<store::TSC> goodsTypes;
  std::vector<store::TCompanys> companies;
  // Four client states with their colour values, handed to the order book as its state list.
  std::vector<store::TSC> states{{RU("Заказ"), 0xFF}, {RU("Обработан"), 0xFF00}, {RU("Отправлен"), 1},
                                 {RU("Вручен"), 2}};
  ClientFolders clientFolders;
  OrderFolders orderFolders;
  std::vector<std::unique_ptr<store::BlockStore>> stores;
  std::unique_ptr<GoodsBook> goodsBook;
  std::unique_ptr<ClientBook> clientBook;
  std::unique_ptr<OrderBook> orders;

 private:
  void Open() {
    stores.clear();
    // Each store is built over a table in tables or goods, so Reopen must replace tables before
    // calling Open again.
    stores.push_back(std::make_unique<store::BlockStore>(store::kKindMail, path, store::MakeTable(tables->mails), FastStore()));
    stores.push_back(std::make_unique<store::BlockStore>(store::kKindUser, path, store::MakeTable(tables->users), FastStore()));
    stores.push_back(std::make_unique<store::BlockStore>(store::kKindOrder, path, store::MakeTable(tables->orders), FastStore()));
    stores.push_back(std::make_unique<store::BlockStore>(store::kKindGood, path, store::MakeTable(goods), FastStore()));
    util::NullUi ui;
    for (auto& s : stores) s->Open(ui);
    // The save hook routes a saved record to the store of its kind; a kind with no store here is
    // not written anywhere.
    tables->store.save = [this](int kind, int32_t index) {
      for (auto& s : stores)
        if (s->kind() == kind) s->SaveFileData(index);
    };
    goodsBook = std::make_unique<GoodsBook>(goods, products, goodsLists, goodsTypes);
    goodsBook->save = tables->store.save;
    clientBook = std::make_unique<ClientBook>(tables->store, clientFolders);
    // The company is added only once, so after Reopen the first company and its 0.06 tax are kept.
    if (companies.empty()) {
      store::TCompanys c;
      c.inUse = 1;
      c.name = "Shop";
      c.tax = 0.06f;
      companies.push_back(c);
    }
    // The order book is built last, over the client and goods books made just above.
    orders = std::make_unique<OrderBook>(*clientBook, *goodsBook, companies, states, orderFolders);
  }
};

}  // namespace vondrel::book::testing
