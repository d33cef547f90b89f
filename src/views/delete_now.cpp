/*
 * Builds the confirmation text for deleting the marked items of a list, and runs the delete.
 * DeleteQuestion picks a text per mode, some of them in both languages through chooseText, and
 * appends the count or the order line's name. DeleteNow asks that question through the Ui port,
 * then draws the records from NextNow after one NextNowS call and hands each one to deleteRecord.
 * Afterwards it lets the owner rebuild the lists and, for the first modes when shown, reselects
 * the current item.
 */
#include "views/delete_now.h"

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::views {

std::string DeleteQuestion(int mode, bool permanent, const DeleteContext& c, size_t marked) {
  using util::chooseText;
  std::string q;
  switch (mode) {
    case kModeMails:
      // Mails ask only for a permanent delete or while the deleted folder is shown; otherwise q
      // stays empty and DeleteNow deletes without asking.
      if (permanent || c.deletedFolderShown) q = RU("Удалить Письмо?");
      break;
    case kModeClients: q = RU("Удалить Клиента?"); break;
    case kModeOrders: q = RU("Удалить Заказ?"); break;
    case kModeGoods: q = RU("Удалить Товар?"); break;
    case kModeOrderLines: q = RU("Удалить Строку?"); break;
    case kModeMoney: q = chooseText(RU("Удалить Денежную операцию?"), "Delete Money record?"); break;
    case kModeLogFiles:
      // The third log-file list matches neither branch, so no question is asked there.
      if (c.logFileList == kServerList)
        q = chooseText(RU("Снять блокировку с Базы?"), "UnLock Data?");
      else if (c.logFileList == kLocalList)
        q = permanent ? chooseText(RU("Удалить Лог файл?"), "Delete Log file?")
                      : chooseText(RU("Удалить ссылку на Лог файл?"), "Delete link to Log file?");
      break;
    case kModeTemplates: q = RU("Удалить Шаблон?"); break;
    default: break;
  }
  // With no question there is no suffix either, so the empty string reaches DeleteNow unchanged.
  if (q.empty()) return q;
  // With 3 marked items the text gains "\r" and the count text, for example "(Total: 3)". A single
  // marked order line gains its name instead.
  if (marked > 1)
    q += "\r" + chooseText(RU("(Количество: "), "(Total: ") + std::to_string(marked) + ")";
  else if (mode == kModeOrderLines && marked == 1)
    q += "\r" + c.orderLineName;
  return q;
}

bool DeleteNow(ViewEngine& e, RowState& s, util::Ui& ui, int mode, bool permanent, const DeleteContext& c,
               const DeleteHooks& hooks, const SelectionHooks& selection) {
  if (mode < 0 || mode >= kViewModes) return false;
  if (e.markedItems.empty() || e.modes[mode].currentItem < 1) return false;
  const std::string question = DeleteQuestion(mode, permanent, c, e.markedItems.size());
  // An empty question skips the dialog and deletes at once; "No" returns before anything is
  // touched.
  if (!question.empty() && !ui.MessageBoxYN(question)) return false;
  NextNowS(s);
  int32_t record = -1;
  while (NextNow(e, s, mode, record, selection))
    if (hooks.deleteRecord) hooks.deleteRecord(mode, record, permanent);
  if (hooks.rebuildLists) hooks.rebuildLists(mode);
  // Only modes up to kModeOrders, and only while shown, refresh through UpdateSMN and mark the
  // current item alone again.
  if (mode <= kModeOrders && mode == e.currentMode) {
    e.UpdateSMN();
    SelectItem(e, s, kSelectSingle, e.Current().currentItem, selection);
  }
  return true;
}

}  // namespace vondrel::views
