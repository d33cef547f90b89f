#include "app/mail/mass_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "app/common/dialog_parts.h"
#include "app/common/qt_text.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::app {

TSendMailM::TSendMailM(book::MassDialogModel& model, util::Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui) {
  setObjectName("SendMailM");
  resize(700, 500);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* menu = Named(bar->addMenu(Choose("Адреса", "Addresses")), "AddressMenu");
  const bool edit = model_.Editable();
  auto item = [this, menu](const char* name, const char* ru, const char* en, QKeySequence keys, bool shown,
                           std::function<void()> f) {
    QAction* a = Named(menu->addAction(Choose(ru, en)), name);
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setVisible(shown);
    a->setEnabled(shown);
    connect(a, &QAction::triggered, this, std::move(f));
    return a;
  };
  item("AddTyped", "Добавить", "Add", QKeySequence("Ctrl+N"), edit, [this] {
    const std::string text = typeAddresses ? typeAddresses() : std::string();
    if (text.empty()) return;
    model_.AddTyped(text);
    Redraw();
  });
  QAction* paste = item("AddClipboard", "Добавить из буфера", "Paste addresses", QKeySequence("Ctrl+V"), edit,
                        [this] { AddClipboard(); });
  paste->setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")});
  auto files = [this](bool open) {
    const std::vector<std::string> paths = chooseFiles ? chooseFiles() : std::vector<std::string>();
    if (paths.empty()) return;
    const util::Status s = open ? model_.OpenFiles(paths) : model_.AddFiles(paths);
    if (!s) ui_.MessageBoxError(util::WithReason(util::chooseText(RU("Ошибка чтения файла"), "File read error"), s));
    Redraw();
  };
  item("OpenFiles", "Открыть из файла", "Open from file", QKeySequence("Ctrl+O"), edit, [files] { files(true); });
  item("AddFiles", "Добавить из файла", "Add from file", {}, edit, [files] { files(false); });
  item("DeleteAll", "Удалить все", "Delete all", {}, edit, [this] {
    model_.DeleteAll();
    Redraw();
  });
  item("ExportLines", "Экспорт в файл построчно", "Export, one per line", {}, true, [this] { Export(false); });
  item("ExportCommas", "Экспорт в файл через запятую", "Export, comma-separated", {}, true, [this] { Export(true); });
  item("SearchToggle", "Поиск по клиентам и заказам", "Search clients and orders", QKeySequence("Ctrl+F"), edit,
       [this] { searchPanel_->setVisible(!searchPanel_->isVisible()); });
  item("HistoryToggle", "Показать историю создания", "Show how the list was made", QKeySequence("Ctrl+H"), true,
       [this] { history_->setVisible(!history_->isVisible()); });
  if (model_.CanCreateMail()) {
    QAction* create =
        Named(bar->addAction(Choose("Создать письмо на рассылку", "Create mass-mailing letter")), "CreateMassMail");
    connect(create, &QAction::triggered, this, [this] {
      if (!ui_.MessageBoxYN(util::chooseText(RU("Создать письмо на рассылку?"), "Create a mass-mailing letter?")))
        return;
      if (openCompose) openCompose(book::MassRequest(model_.list()));
      accept();
    });
  }

  // The search panel: kinds, period and the filters as their texts.
  searchPanel_ = Named(new QWidget(this), "SearchPanel");
  auto* search = new QHBoxLayout(searchPanel_);
  clients_ = Named(new QCheckBox(Choose("Клиенты", "Clients"), searchPanel_), "SearchClients");
  orders_ = Named(new QCheckBox(Choose("Заказы", "Orders"), searchPanel_), "SearchOrders");
  auto* filters = Named(new QLabel(searchPanel_), "SearchFilters");
  auto* add = Named(new QPushButton(Choose("Добавить", "Add"), searchPanel_), "SearchAdd");
  auto syncSearch = [this, filters] {
    const book::MassSearch& s = model_.search();
    QSignalBlocker bc(clients_), bo(orders_);
    clients_->setChecked(s.clients);
    orders_->setChecked(s.orders);
    filters->setText(ToQt(RU("За время: ") + util::BigTimeToStr(s.period, 0) + RU("  Страна: ") + s.countries.Text() +
                          RU("  Тип пользователя: ") + s.groups.Text() + RU("  Продукт: ") + s.products.Text() +
                          RU("  Регистратор: ") + s.sources.Text() + RU("  Тип заказа: ") + s.folders.Text()));
  };
  connect(clients_, &QCheckBox::toggled, this, [this, syncSearch](bool on) {
    book::SetSearchClients(model_.search(), on);
    syncSearch();
  });
  connect(orders_, &QCheckBox::toggled, this, [this, syncSearch](bool on) {
    book::SetSearchOrders(model_.search(), on);
    syncSearch();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    model_.SearchAdd();
    Redraw();
  });
  syncSearch();
  search->addWidget(clients_);
  search->addWidget(orders_);
  search->addWidget(filters, 1);
  search->addWidget(add);
  searchPanel_->hide();
  layout->addWidget(searchPanel_);

  history_ = Named(new QPlainTextEdit(this), "HistoryMemo");
  history_->setReadOnly(true);
  history_->hide();
  layout->addWidget(history_);

  grid_ = Named(new QTableWidget(0, 5, this), "AddressGrid");
  grid_->setHorizontalHeaderLabels(
      {"N", Choose("Клиент", "Client"), Choose("Заказ", "Order"), Choose("Адрес", "Address"), Choose("Имя", "Name")});
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid_, 1);
  AddOkCancel(this, layout, Choose("Отмена", "Cancel"));
  Redraw();
}

void TSendMailM::Redraw() {
  const book::MassList& l = model_.list();
  const book::ClientBook& book = model_.book();
  grid_->setRowCount(static_cast<int>(l.entries.size()));
  for (size_t i = 0; i < l.entries.size(); ++i) {
    const mail::MassAddress& e = l.entries[i];
    const std::string texts[5] = {std::to_string(i + 1), e.client >= 0 ? book.GetName(e.client, false) : "",
                                  e.order >= 0 ? book.GetOrderData(e.order, book::kOrderDataOneLine) : "", e.address,
                                  e.name};
    for (int c = 0; c < 5; ++c) grid_->setItem(static_cast<int>(i), c, new QTableWidgetItem(ToQt(texts[c])));
  }
  history_->setPlainText(ToQt(l.history).replace("\r\n", "\n").replace('\r', '\n'));
  setWindowTitle(ToQt(model_.Caption()));
}

void TSendMailM::AddClipboard() {
  if (!model_.Editable()) return;
  model_.AddClipboard(FromQt(QApplication::clipboard()->text()));
  Redraw();
}

void TSendMailM::DeleteSelected() {
  std::set<size_t> rows;
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) rows.insert(static_cast<size_t>(i.row()));
  if (rows.empty()) return;
  model_.DeleteMarked({rows.begin(), rows.end()});
  Redraw();
}

void TSendMailM::Export(bool commas) {
  const std::string path = chooseSaveFile ? chooseSaveFile() : std::string();
  if (path.empty()) return;
  const util::Status s = model_.Export(path, commas);
  if (!s) {
    ui_.MessageBoxError(util::WithReason(util::chooseText(RU("Ошибка записи файла"), "File write error"), s));
    return;
  }
  Redraw();
  ui_.MessageBoxOK(model_.ExportDoneText());
}

void TSendMailM::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool OpenMassDialog(QWidget* parent, const book::ClientBook& book, util::Ui& ui, book::MassDialogMode mode,
                    book::MassList& list, std::function<void(const mail::ComposeRequest&)> openCompose) {
  book::MassDialogModel model(book, mode, list, util::Now());
  TSendMailM d(model, ui, parent);
  d.openCompose = std::move(openCompose);
  d.chooseFiles = [&d] {
    std::vector<std::string> out;
    for (const QString& f : QFileDialog::getOpenFileNames(&d)) out.push_back(f.toStdString());
    return out;
  };
  d.chooseSaveFile = [&d] { return QFileDialog::getSaveFileName(&d).toStdString(); };
  d.typeAddresses = [&d] {
    bool ok = false;
    const QString text = QInputDialog::getText(
        &d, Choose("Введите адреса на рассылку (через запятую)", "Type the addresses (comma-separated)"),
        Choose("Адреса: ", "Addresses: "), QLineEdit::Normal, {}, &ok);
    return ok ? FromQt(text) : std::string();
  };
  if (d.exec() != QDialog::Accepted || !model.CopiesBack()) return false;
  list = model.list();
  return true;
}

}  // namespace vondrel::app
