// The main window's mass-mailing list commands: "Добавить в рассылку",
// "Создать письмо на рассылку", "Показать добавленных в рассылку", their
// states refreshed whenever the "Почта" menu opens, and the queued marker of
// the client and order views. "Ответить" on several marked rows builds its
// mass mailing in compose_wiring.cpp.
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>

#include "app/book/client_shell.h"
#include "app/book/order_shell.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"
#include "app/common/qt_ui.h"
#include "app/mail/mail_shell.h"
#include "app/mail/mass_dialog.h"
#include "app/shell/main_window.h"
#include "book/client_producer.h"
#include "book/mass/mass_list.h"
#include "book/order_actions/order_row_actions.h"
#include "book/order_view.h"
#include "core/search.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/head_data.h"
#include "views/select_item.h"

namespace vondrel::app {
namespace {

// The records of the marked rows of `mode` (the cursor's when none is marked).
std::vector<int32_t> MarkedRecords(views::ViewEngine& e, views::ListInteraction& rows, int mode) {
  std::vector<int32_t> out;
  views::NextNowS(rows.state);
  int32_t record = -1;
  while (views::NextNow(e, rows.state, mode, record, rows.selection))
    if (record >= 0) out.push_back(record);
  return out;
}

// The view's "Фильтр" tab made current with its first item selected (its
// list already filled).
void ShowFilterTab(views::ViewEngine& e, views::ListInteraction& rows, int mode) {
  views::THeadData& strip = e.StripOf(mode);
  views::ShowFilterEntry(strip);
  views::TViewMode& m = e.modes[mode];
  m.currentTab = std::min(core::kFilterTab, strip.Visible() - 1);
  if (auto* pos = e.SavedPosition(mode, m.currentTab)) *pos = {0, 1};
  e.CreateDataSBegin(mode);
  views::SelectItem(e, rows.state, views::kSelectSingle, 1, rows.selection);
  e.SavePosition();
  e.CreateDataS();
  e.Repaint();
}

}  // namespace

void TForm1::WireMassMailing() {
  book::MassList& list = ws_.massList;
  clients_->producer().sources.queuedForMassMail = [&list](int32_t c) { return list.HasClient(c); };
  orders_->producer().massQueued = [&list](int32_t o) { return list.HasOrder(o); };

  auto redraw = [this] {
    if (engine_.currentMode == views::kModeMails || engine_.currentMode == views::kModeClients ||
        engine_.currentMode == views::kModeOrders)
      engine_.CreateDataS();
    list_->update();
  };
  if (QAction* add = Action("MassAdd1"))
    connect(add, &QAction::triggered, this, [this, &list, redraw] {
      std::vector<mail::MassAddress> picked;
      const int mode = engine_.currentMode;
      if (mode != views::kModeMails && mode != views::kModeClients && mode != views::kModeOrders) return;
      for (int32_t record : MarkedRecords(engine_, rows_, mode)) {
        if (mode == views::kModeMails) {
          if (mail::MassAddress e = book::MailEntry(ws_.mailStore, record); !e.address.empty() || e.client >= 0)
            picked.push_back(e);
        } else if (mode == views::kModeClients) {
          if (ws_.clientBook.Get(record)) picked.push_back(book::ClientEntry(record));
        } else if (ws_.orderBook.Get(record)) {
          picked.push_back(book::OrderEntry(record));
        }
      }
      if (picked.empty()) return;
      book::ToggleEntries(list, picked);
      redraw();
    });
  if (QAction* create = Action("MassCreate1"))
    connect(create, &QAction::triggered, this, [this, &list] {
      if (list.entries.empty()) return;
      if (!ui_.MessageBoxYN(util::chooseText(RU("Создать письмо на рассылку?"), "Create a mass-mailing letter?")))
        return;
      if (ws_.hooks.openCompose) ws_.hooks.openCompose(book::MassRequest(list));
    });
  // "Адреса для рассылки": the dialog on the main list; "Ok" replaces it.
  if (QAction* edit = Action("MassList1"))
    connect(edit, &QAction::triggered, this, [this, &list, redraw] {
      if (OpenMassDialog(this, ws_, ui_, book::MassDialogMode::Main, list, ws_.hooks.openCompose)) redraw();
    });
  if (QAction* show = Action("MassShow1"))
    connect(show, &QAction::triggered, this, [this, &list] {
      std::vector<int32_t> records;
      if (engine_.currentMode == views::kModeClients) {
        for (const mail::MassAddress& e : list.entries)
          if (ws_.clientBook.Get(e.client) && std::find(records.begin(), records.end(), e.client) == records.end())
            records.push_back(e.client);
        if (records.empty()) return;
        ws_.clientBook.folders()[book::kClientFilter] = std::move(records);
        ws_.clientBook.SortUsers();
      } else if (engine_.currentMode == views::kModeOrders) {
        for (const mail::MassAddress& e : list.entries)
          if (ws_.orderBook.Get(e.order) && std::find(records.begin(), records.end(), e.order) == records.end())
            records.push_back(e.order);
        if (records.empty()) return;
        ws_.orderBook.SetFilterList(std::move(records));
      } else {
        return;
      }
      ShowFilterTab(engine_, rows_, engine_.currentMode);
      list_->update();
    });

  // The mass-mailing mark of a mail: its list in the dialog, looked at
  // only. Opened after the press returns: the dialog takes the release.
  rows_.hooks.clickKind[views::kClickMassMailing] = [this](views::ViewEngine&, const views::CellPress& p) {
    if (!p.cell) return false;
    const int32_t mail = p.cell->recordLink;
    QMetaObject::invokeMethod(
        this,
        [this, mail] {
          book::MassList shown = book::MailMassList(ws_.mailStore, mail);
          OpenMassDialog(this, ws_, ui_, book::MassDialogMode::View, shown, {});
        },
        Qt::QueuedConnection);
    return true;
  };

  // The entries follow the list and the view each time the menu opens.
  if (auto* menu = findChild<QMenu*>("Mail1"))
    connect(menu, &QMenu::aboutToShow, this, [this, &list] {
      if (QAction* create = Action("MassCreate1")) {
        create->setText(ToQt(RU("Создать письмо на рассылку (адресов: ") + std::to_string(list.entries.size()) + ")"));
        create->setEnabled(!list.entries.empty());
      }
      if (QAction* show = Action("MassShow1"))
        show->setEnabled((engine_.currentMode == views::kModeClients && list.AnyClient()) ||
                         (engine_.currentMode == views::kModeOrders && list.AnyOrder()));
    });
}

}  // namespace vondrel::app
