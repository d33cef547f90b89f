/*
 * Builds the mass-list dialog over a MassDialogModel: a menu bar of list actions, a hidden search
 * panel, a hidden history memo and a five-column address grid. Each action changes the model and
 * then calls Redraw, which rebuilds the grid, history and title from the model. Dialog work such
 * as picking files, typing addresses and choosing filter values goes through std::function
 * members, so any member left empty makes its action do nothing. OpenMassDialog fills those
 * members with Qt dialogs, runs the dialog modally and copies the list back on "Ok" when the model
 * allows it.
 */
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
#include <memory>
#include <set>

#include "app/common/dialog_parts.h"
#include "app/common/choice_dialog.h"
#include "app/common/qt_text.h"
#include "app/logs/interval_dialog.h"
#include "core/report_selections.h"
#include "core/workspace.h"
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
  // Without edit rights, the editing actions are both hidden and disabled, so their shortcuts
  // cannot fire either.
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
  // An empty string, such as a cancelled input, leaves the list unchanged.
  item("AddTyped", "Добавить", "Add", QKeySequence("Ctrl+N"), edit, [this] {
    const std::string text = typeAddresses ? typeAddresses() : std::string();
    if (text.empty()) return;
    model_.AddTyped(text);
    Redraw();
  });
  QAction* paste = item("AddClipboard", "Добавить из буфера", "Paste addresses", QKeySequence("Ctrl+V"), edit,
                        [this] { AddClipboard(); });
  // This replaces the single shortcut given above with both paste keys.
  paste->setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")});
  auto files = [this](bool open) {
    const std::vector<std::string> paths = chooseFiles ? chooseFiles() : std::vector<std::string>();
    if (paths.empty()) return;
    // Open replaces the list from the files, and add appends to it. The grid is redrawn even when
    // reading fails, because the model may have taken part of the input.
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
    // Once confirmed, the compose window gets a request built from the current working list, and
    // accept ends the dialog as "Ok" does.
    connect(create, &QAction::triggered, this, [this] {
      if (!ui_.MessageBoxYN(util::chooseText(RU("Создать письмо на рассылку?"), "Create a mass-mailing letter?")))
        return;
      if (openCompose) openCompose(book::MassRequest(model_.list()));
      accept();
    });
  }

  BuildSearchPanel(layout);

  history_ = Named(new QPlainTextEdit(this), "HistoryMemo");
  history_->setReadOnly(true);
  history_->hide();
  layout->addWidget(history_);

  // The grid is read-only with whole-row selection, which DeleteSelected relies on.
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
  // Each row is rebuilt from the model on every call. A negative client or order index shows as an
  // empty cell, and column N counts from 1.
  grid_->setRowCount(static_cast<int>(l.entries.size()));
  for (size_t i = 0; i < l.entries.size(); ++i) {
    const mail::MassAddress& e = l.entries[i];
    const std::string texts[5] = {std::to_string(i + 1), e.client >= 0 ? book.GetName(e.client, false) : "",
                                  e.order >= 0 ? book.GetOrderData(e.order, book::kOrderDataOneLine) : "", e.address,
                                  e.name};
    for (int c = 0; c < 5; ++c) grid_->setItem(static_cast<int>(i), c, new QTableWidgetItem(ToQt(texts[c])));
  }
  // The history is shown with CR LF and lone CR turned into LF.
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
  // The set gives unique row numbers in ascending order before they are passed to the model.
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
  // The grid is redrawn before the model's done text is shown, and only on success.
  Redraw();
  ui_.MessageBoxOK(model_.ExportDoneText());
}

void TSendMailM::keyPressEvent(QKeyEvent* event) {
  // Delete is consumed here; all other keys, such as Enter and Escape, keep the dialog's handling.
  if (event->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace {

// Calls `f` on a double-click (or, with `single`, a press) of the widget it
// watches.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, bool single, std::function<void()> f)
      : QObject(parent), single_(single), f_(std::move(f)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type wanted = single_ ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
    // Events on a disabled widget are ignored, so a greyed filter label does not open its chooser.
    // Only the wanted event is consumed.
    if (e->type() != wanted || !static_cast<QWidget*>(watched)->isEnabled()) return false;
    f_();
    return true;
  }

 private:
  bool single_;
  std::function<void()> f_;
};

// The selection kinds of the search filters (goods, countries, order
// sources, client groups, order folders).
constexpr int kKindGoods = 0, kKindCountries = 4, kKindSources = 5, kKindGroups = 7, kKindFolders = 8;

}  // namespace

void TSendMailM::BuildSearchPanel(QLayout* layout) {
  // Kinds, the period (a link that opens the interval dialog) and the five
  // filters, each opened by a double-click.
  searchPanel_ = Named(new QWidget(this), "SearchPanel");
  auto* search = new QHBoxLayout(searchPanel_);
  clients_ = Named(new QCheckBox(Choose("Клиенты", "Clients"), searchPanel_), "SearchClients");
  orders_ = Named(new QCheckBox(Choose("Заказы", "Orders"), searchPanel_), "SearchOrders");
  auto* period = Named(new QLabel(searchPanel_), "SearchPeriod");
  period->setCursor(Qt::PointingHandCursor);
  struct FilterLabel {
    const char* ru;
    const char* en;
    const char* name;
    book::MassFilter book::MassSearch::*filter;
    int kind;
    QLabel* label = nullptr;
  };
  // The vector is shared so that every copy of syncSearch sees the labels filled in below.
  auto filters = std::make_shared<std::vector<FilterLabel>>(std::vector<FilterLabel>{
      {"Страна: ", "Country: ", "SearchCountries", &book::MassSearch::countries, kKindCountries},
      {"Тип пользователя: ", "Client type: ", "SearchGroups", &book::MassSearch::groups, kKindGroups},
      {"Продукт: ", "Product: ", "SearchProducts", &book::MassSearch::products, kKindGoods},
      {"Регистратор: ", "Registrar: ", "SearchSources", &book::MassSearch::sources, kKindSources},
      {"Тип заказа: ", "Order type: ", "SearchFolders", &book::MassSearch::folders, kKindFolders},
  });
  for (FilterLabel& f : *filters) f.label = Named(new QLabel(searchPanel_), f.name);
  auto* add = Named(new QPushButton(Choose("Добавить", "Add"), searchPanel_), "SearchAdd");
  auto syncSearch = [this, period, filters] {
    const book::MassSearch& s = model_.search();
    // Blocking the check boxes' signals stops setChecked from firing toggled, which would call
    // syncSearch again.
    QSignalBlocker bc(clients_), bo(orders_);
    clients_->setChecked(s.clients);
    orders_->setChecked(s.orders);
    period->setText("<a href=\"#\">" + Choose("За время: ", "Period: ").toHtmlEscaped() +
                    ToQt(util::BigTimeToStr(s.period, 0)).toHtmlEscaped() + "</a>");
    for (const FilterLabel& f : *filters) f.label->setText(Choose(f.ru, f.en) + ToQt((s.*f.filter).Text()));
    (*filters)[1].label->setEnabled(s.clients);
    for (size_t i = 2; i < filters->size(); ++i) (*filters)[i].label->setEnabled(s.orders);
  };
  // The period reacts to a single press and is redrawn only when the interval dialog reports a
  // change.
  period->installEventFilter(new ClickFilter(period, true, [this, syncSearch] {
    if (editPeriod && editPeriod(model_.search().period)) syncSearch();
  }));
  for (const FilterLabel& f : *filters) {
    // The member pointer is captured, not a reference, so each click edits the model's current
    // search object.
    f.label->installEventFilter(new ClickFilter(f.label, false, [this, syncSearch, member = f.filter, kind = f.kind] {
      EditFilter(model_.search().*member, kind);
      syncSearch();
    }));
  }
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
  search->addWidget(period);
  for (const FilterLabel& f : *filters) search->addWidget(f.label);
  search->addStretch(1);
  search->addWidget(add);
  // The panel starts hidden and is shown with the search toggle action.
  searchPanel_->hide();
  layout->addWidget(searchPanel_);
}

void TSendMailM::EditFilter(book::MassFilter& filter, int kind) {
  // Without both choosers, or when the kind has no entries, the filter stays as it is.
  if (!selectionSources || !chooseValues) return;
  const std::vector<views::SelectionSource> sources = selectionSources(kind);
  if (sources.empty()) return;
  // The filter as a selection record, so that the chooser and the summary
  // follow the reports' rules.
  store::TReportSlotItem record;
  for (const views::SelectionSource& s : sources)
    record.entries.push_back({static_cast<uint8_t>(filter.Passes(s.key) ? 1 : 0), s.key});
  views::ChooseSelection(record, kind, sources, chooseValues);
  // A chosen value of -1 means everything was selected. The filter then becomes "all" with no
  // summary text, though the checked keys are still kept.
  filter.all = record.chosen == -1;
  filter.chosen.clear();
  for (const store::TFlagValue& e : record.entries)
    if (e.flag) filter.chosen.push_back(e.value);
  filter.text = filter.all ? std::string() : record.summary;
}

std::vector<views::SelectionSource> MassFilterSources(core::Workspace& ws, int kind) {
  if (kind == kKindGoods) {
    std::vector<views::SelectionSource> out;
    // Goods are keyed by their index in the display list, and indices with no record are skipped.
    for (int32_t i : ws.goodsBook.DisplayList())
      if (const store::TGoods* g = ws.goodsBook.Get(i)) out.push_back({"", g->name, i});
    return out;
  }
  std::vector<views::SelectionSource> out = core::SelectionSources(ws, ws.countries, kind);
  const int32_t first = kind == kKindCountries ? 0 : 1;
  // The other kinds are keyed by position: countries from 0, the rest from 1. For example, three
  // order folders get keys 1, 2 and 3.
  for (size_t i = 0; i < out.size(); ++i) out[i].key = first + static_cast<int32_t>(i);
  return out;
}

bool OpenMassDialog(QWidget* parent, core::Workspace& ws, util::Ui& ui, book::MassDialogMode mode,
                    book::MassList& list, std::function<void(const mail::ComposeRequest&)> openCompose) {
  // The model works on its own copy, made with the current time. `list` is written only at the
  // end, after "Ok".
  book::MassDialogModel model(ws.clientBook, mode, list, util::Now());
  TSendMailM d(model, ui, parent);
  // The callbacks capture the dialog and workspace by reference, which is valid because both
  // outlive exec.
  d.editPeriod = [&d, &ws](util::BigTime& t) { return EditInterval(&d, t, ws.data.windowPlacements); };
  d.selectionSources = [&ws](int kind) { return MassFilterSources(ws, kind); };
  d.chooseValues = [&d, &ws](std::vector<views::ChoiceEntry>& entries) {
    return ChooseValues(&d, entries, &ws.data.windowPlacements);
  };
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
  // Cancel, or a model that does not copy back, leaves `list` untouched and returns false.
  if (d.exec() != QDialog::Accepted || !model.CopiesBack()) return false;
  list = model.list();
  return true;
}

}  // namespace vondrel::app
