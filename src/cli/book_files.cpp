#include "cli/book_files.h"

#include <chrono>
#include <cstdio>

#include "cli/command.h"
#include "store/kinds.h"
#include "views/colour_list.h"

namespace vondrel::cli {
namespace {

store::BlockStoreOptions Options() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);  // no second writer to wait for: the lock is held
  return o;
}

}  // namespace

BookFiles::BookFiles(const std::string& folder)
    : mail(folder),
      users(store::kKindUser, folder, store::MakeTable(mail.users), Options()),
      orders(store::kKindOrder, folder, store::MakeTable(mail.orders), Options()),
      goodsFile(store::kKindGood, folder, store::MakeTable(goods), Options()) {}

bool BookFiles::Load(util::Ui& ui, bool write) {
  for (const std::string& path : mail.Load())
    std::fprintf(stderr, "vondrel-cli: %s is damaged; nothing of it was read\n", path.c_str());
  if (!write) {
    users.LoadFileData();
    orders.LoadFileData();
    goodsFile.LoadFileData();
    return true;
  }
  if (!mail.Open()) return Fail("cannot open the mail files in " + users.DatPath()) == kDone;
  for (store::BlockStore* s : {&users, &orders, &goodsFile})
    if (!s->Open(ui)) return Fail("cannot open " + s->DatPath()) == kDone;
  const mail::SaveRecord mailSave = mail.store.save;
  mail.store.save = [this, mailSave](int kind, int32_t index) {
    if (kind == store::kKindUser) users.SaveFileData(index);
    else if (kind == store::kKindOrder) orders.SaveFileData(index);
    else if (kind == store::kKindGood) goodsFile.SaveFileData(index);
    else if (mailSave) mailSave(kind, index);
  };
  return true;
}

void BookFiles::Close() {
  for (store::BlockStore* s : {&users, &orders, &goodsFile}) s->Close();
}

Books::Books(BookFiles& f, core::HeadlessData& h)
    : goods(f.goods, f.products, h.data.folderLists.goodsLists, h.data.colourLists[views::kGoodsTypes]),
      clients(f.mail.store, h.data.folderLists.clientFolders),
      orders(clients, goods, h.data.companies, h.data.colourLists[views::kClientStates],
             h.data.folderLists.orderFolders) {
  goods.save = f.mail.store.save;
}

}  // namespace vondrel::cli
