// The tabs of the settings dialog that only the full edition builds: mail
// accounts, companies and the states list.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

#include "app/common/dialog_parts.h"
#include "app/common/list_surface.h"
#include "app/common/value_dialogs.h"
#include "app/settings/settings_dialog.h"

namespace vondrel::app {
namespace {

// A list with "Добавить" / "Изменить" / "Удалить" under it, beside `fields`.
QHBoxLayout* ListBeside(QWidget* tab, const QString& label, QListWidget* list, QPushButton* add, QPushButton* edit,
                        QPushButton* remove, QWidget* fields) {
  // The row becomes the tab's own layout, so the list column and the field panel fill the whole
  // tab. `fields` gets stretch 1 and takes the spare width, while the list column keeps its
  // natural width.
  auto* row = new QHBoxLayout(tab);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(label));
  left->addWidget(list);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add, edit, remove}) buttons->addWidget(b);
  left->addLayout(buttons);
  row->addLayout(left);
  row->addWidget(fields, 1);
  return row;
}

// The add and rename handlers show this when the model refuses a name that is not empty. An empty
// name is refused without any message.
std::string AlreadyExists() { return util::chooseText(RU("Такое название уже существует!"), "Already exists!"); }

}  // namespace

// --- Mail accounts ------------------------------------------------------------

store::TDownloads* TSettings::Account() {
  // The list rows follow model_.mailAccounts one to one and in order, because FillAccounts adds
  // every account. So the current row is used directly as the index. No selection (-1) or a row
  // past the end gives null, and every handler checks for that.
  const int row = accounts_->currentRow();
  return row >= 0 && static_cast<size_t>(row) < model_.mailAccounts.size() ? &model_.mailAccounts[row] : nullptr;
}

QWidget* TSettings::MailTab() {
  auto* tab = new QWidget;
  accounts_ = Named(new QListWidget, "AccountList");
  auto* add = Named(new QPushButton(Choose("Добавить", "New")), "NewAccount");
  auto* edit = Named(new QPushButton(Choose("Изменить", "Edit")), "EditAccount");
  auto* remove = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteAccount");
  accountFields_ = new QWidget;
  ListBeside(tab, "Email:", accounts_, add, edit, remove, accountFields_);
  auto* form = new QFormLayout(accountFields_);

  // Builds a line edit bound to one string member of the current account. Typing writes the member
  // back unless filling_ is set. A show-lambda is pushed to showAccount_ so ShowAccount can refill
  // the field, and it clears the field when no account is chosen.
  auto text = [this, form](const QString& label, const char* name, std::string store::TDownloads::*field) {
    auto* e = Named(new QLineEdit, name);
    form->addRow(label, e);
    connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
      if (store::TDownloads* a = Account(); a && !filling_) a->*field = FromQt(t);
    });
    showAccount_.push_back([this, e, field] { e->setText(Account() ? ToQt(Account()->*field) : QString()); });
    return e;
  };
  text("Name:", "AccountName", &store::TDownloads::name);
  text("POP:", "Pop", &store::TDownloads::pop);
  text("SMTP:", "Smtp", &store::TDownloads::smtp);
  text("User:", "AccountUser", &store::TDownloads::user);
  // `text` returns the edit, which lets the password field alone be switched to masked echo here.
  text("Password:", "AccountPassword", &store::TDownloads::password)->setEchoMode(QLineEdit::Password);
  text(Choose("Заголовок:", "Header:"), "Header", &store::TDownloads::header);
  auto* signature = Named(new QPlainTextEdit, "Signature");
  form->addRow(Choose("Подпись:", "Signature:"), signature);
  connect(signature, &QPlainTextEdit::textChanged, this, [this, signature] {
    if (store::TDownloads* a = Account(); a && !filling_) a->signature = FromQt(signature->toPlainText());
  });
  showAccount_.push_back(
      [this, signature] { signature->setPlainText(Account() ? ToQt(Account()->signature) : QString()); });
  // Checkboxes store 1 or 0 in a uint8_t member. When shown, any nonzero value ticks the box.
  auto flag = [this, form](const QString& label, const char* name, uint8_t store::TDownloads::*field) {
    auto* c = Named(new QCheckBox(label), name);
    form->addRow(c);
    connect(c, &QCheckBox::toggled, this, [this, field](bool on) {
      if (store::TDownloads* a = Account(); a && !filling_) a->*field = on ? 1 : 0;
    });
    showAccount_.push_back([this, c, field] { c->setChecked(Account() && Account()->*field); });
  };
  flag(Choose("Получать почту", "Receive mail"), "Receive", &store::TDownloads::receive);
  flag(Choose("Получать только заголовки", "Headers only"), "HeadersOnly", &store::TDownloads::headersOnly);
  auto* mainAddress = Named(new QCheckBox(Choose("Основной адрес", "Main address")), "MainAddress");
  form->addRow(mainAddress);
  // The model keeps the main address as one index, mainMailAccount, rather than as a flag on each
  // account. So the toggle goes through SetMainAccount with the current row, and the box is ticked
  // only when that index equals the current row.
  connect(mainAddress, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) model_.SetMainAccount(accounts_->currentRow(), on);
  });
  showAccount_.push_back([this, mainAddress] {
    mainAddress->setChecked(Account() && model_.mainMailAccount == accounts_->currentRow());
  });

  // While FillAccounts rebuilds the list, row changes reach ShowAccount with filling_ set, so it
  // returns at once. FillAccounts calls it once the row has been set.
  connect(accounts_, &QListWidget::currentRowChanged, this, &TSettings::ShowAccount);
  connect(add, &QPushButton::clicked, this, [this] {
    QString email;
    if (!askText(Choose("Создание нового почтового адреса", "New EMail creation"), "Email:", email)) return;
    // The "use current data" question is asked only when an account is chosen. A Yes passes that
    // row so the new account is based on it. Otherwise -1 is passed.
    const int basedOn = Account() && ws_.ui().MessageBoxYN(core::UseCurrentDataQuestion()) ? accounts_->currentRow() : -1;
    const int index = model_.AddAccount(FromQt(email), basedOn);
    // A negative index means the model refused the address. An empty address is dropped without a
    // message.
    if (index < 0) {
      if (!email.isEmpty()) ws_.ui().MessageBoxOK(AlreadyExists());
      return;
    }
    FillAccounts(index);
  });
  connect(edit, &QPushButton::clicked, this, [this] {
    store::TDownloads* a = Account();
    if (!a) return;
    QString email = ToQt(a->email);
    if (!askText(Choose("Изменение почтового адреса", "EMail changes"), "Email:", email)) return;
    // The row is kept so that the renamed account stays chosen after the list is rebuilt.
    const int index = accounts_->currentRow();
    if (!model_.RenameAccount(index, FromQt(email))) {
      if (!email.isEmpty()) ws_.ui().MessageBoxOK(AlreadyExists());
      return;
    }
    FillAccounts(index);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    store::TDownloads* a = Account();
    if (!a || !ws_.ui().MessageBoxYN(core::DeleteEntryQuestion(a->email))) return;
    model_.DeleteAccount(accounts_->currentRow());
    // With -1, the first remaining account is chosen, or none when the list is empty, which also
    // disables the fields.
    FillAccounts(-1);
  });
  FillAccounts(-1);
  return tab;
}

void TSettings::accept() {
  // accounts_ is set only by MailTab, so in an edition without that tab there is no check and Ok
  // closes straight away.
  if (accounts_) {
    int index = -1;
    // CheckAccounts returns a message naming the faulty account, or an empty string when all
    // accounts pass, and sets `index` to that account's row. The dialog shows the message,
    // switches to the tab, selects the row and returns without QDialog::accept, so it stays open.
    const std::string fault = model_.CheckAccounts(index);
    if (!fault.empty()) {
      ws_.ui().MessageBoxOK(fault);
      // The list's parent is the mail tab widget, because ListBeside installed its layout on that
      // tab.
      if (QWidget* tab = accounts_->parentWidget()) tabs_->setCurrentWidget(tab);
      accounts_->setCurrentRow(index);
      return;
    }
  }
  QDialog::accept();
}

void TSettings::FillAccounts(int select) {
  // filling_ holds off both the row-change slot and the field write-backs while the list is
  // rebuilt. With select -1, row 0 is chosen if there is one, else no row. For example, after the
  // only account is deleted the count is 0, the row is -1, and ShowAccount disables the fields.
  filling_ = true;
  accounts_->clear();
  for (const store::TDownloads& a : model_.mailAccounts) accounts_->addItem(ToQt(a.email));
  accounts_->setCurrentRow(select >= 0 ? select : (accounts_->count() > 0 ? 0 : -1));
  filling_ = false;
  ShowAccount();
}

void TSettings::ShowAccount() {
  // Returns while FillAccounts is still rebuilding. Otherwise it enables the fields only when an
  // account is chosen, and it runs every show-lambda under filling_ so that setting the field
  // texts doesn't write them back into the model.
  if (filling_) return;
  accountFields_->setEnabled(Account() != nullptr);
  filling_ = true;
  for (const auto& show : showAccount_) show();
  filling_ = false;
}

// --- Companies ----------------------------------------------------------------

store::TCompanys* TSettings::Company() {
  // The company list shows only CompaniesInUse, so a row number is not a model index. Each item
  // carries its model index in Qt::UserRole, which is read and bounds-checked here.
  QListWidgetItem* item = companies_->currentItem();
  if (!item) return nullptr;
  const int index = item->data(Qt::UserRole).toInt();
  return index >= 0 && static_cast<size_t>(index) < model_.companies.size() ? &model_.companies[index] : nullptr;
}

// Builds the group for one TNumber member of a company, chosen by the pointer-to-member `block`.
// Each object name starts with `prefix`, so the order and contract blocks have distinct names,
// such as "OrderNumberPrefix".
QGroupBox* TSettings::NumberBlock(const QString& title, const char* prefix, store::TNumber store::TCompanys::*block) {
  auto* box = new QGroupBox(title);
  auto* form = new QFormLayout(box);
  const QString p = prefix;
  auto* fromServer = new QCheckBox(Choose("Получать номер с сервера", "Number from the server"));
  fromServer->setObjectName(p + "FromServer");
  form->addRow(fromServer);
  connect(fromServer, &QCheckBox::toggled, this, [this, block](bool on) {
    if (store::TCompanys* c = Company(); c && !filling_) (c->*block).fromServer = on ? 1 : 0;
  });
  showCompany_.push_back([this, fromServer, block] { fromServer->setChecked(Company() && (Company()->*block).fromServer); });
  auto* counter = new QSpinBox;
  counter->setObjectName(p + "Counter");
  // The full int range means setValue never clamps a stored counter to QSpinBox's default range of
  // 0 to 99.
  counter->setRange(INT_MIN, INT_MAX);
  form->addRow(Choose("Номер:", "Number:"), counter);
  connect(counter, &QSpinBox::valueChanged, this, [this, block](int v) {
    if (store::TCompanys* c = Company(); c && !filling_) (c->*block).counter = v;
  });
  showCompany_.push_back([this, counter, block] { counter->setValue(Company() ? (Company()->*block).counter : 0); });
  // This lambda captures p, form and block by reference and is called only inside NumberBlock. The
  // lambdas it stores copy block and field by value.
  auto text = [&](const QString& label, const char* name, std::string store::TNumber::*field) {
    auto* e = new QLineEdit;
    e->setObjectName(p + name);
    form->addRow(label, e);
    connect(e, &QLineEdit::textChanged, this, [this, block, field](const QString& t) {
      if (store::TCompanys* c = Company(); c && !filling_) (c->*block).*field = FromQt(t);
    });
    showCompany_.push_back([this, e, block, field] { e->setText(Company() ? ToQt((Company()->*block).*field) : QString()); });
  };
  text(Choose("Начало:", "Prefix:"), "Prefix", &store::TNumber::prefix);
  text(Choose("Конец:", "Suffix:"), "Suffix", &store::TNumber::suffix);
  text("Get:", "ServerUrl", &store::TNumber::serverUrl);
  return box;
}

QWidget* TSettings::CompaniesTab() {
  auto* tab = new QWidget;
  companies_ = Named(new QListWidget, "CompanyList");
  auto* add = Named(new QPushButton(Choose("Добавить", "New")), "NewCompany");
  auto* edit = Named(new QPushButton(Choose("Изменить", "Edit")), "EditCompany");
  auto* remove = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteCompany");
  companyFields_ = new QWidget;
  ListBeside(tab, Choose("Имя:", "Name:"), companies_, add, edit, remove, companyFields_);
  auto* column = new QVBoxLayout(companyFields_);
  auto* form = new QFormLayout;
  column->addLayout(form);
  auto* files = Named(new QLineEdit, "CompanyFiles");
  form->addRow(Choose("Файлы:", "Files:"), files);
  connect(files, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (store::TCompanys* c = Company(); c && !filling_) c->files = t.toStdString();  // a path: native bytes
  });
  showCompany_.push_back([this, files] { files->setText(Company() ? QString::fromStdString(Company()->files) : QString()); });
  auto* tax = Named(new QLineEdit, "Tax");
  form->addRow(Choose("Налог:", "Tax:"), tax);
  connect(tax, &QLineEdit::textChanged, this, [this](const QString& t) {
    // The tax is kept as a number: typed text goes through TaxFromText and is shown again through
    // TaxText. As the test shows, typing "18" stores 0.18.
    if (store::TCompanys* c = Company(); c && !filling_) c->tax = core::TaxFromText(FromQt(t));
  });
  showCompany_.push_back([this, tax] { tax->setText(Company() ? ToQt(core::TaxText(Company()->tax)) : QString()); });
  // Each NumberBlock call appends its own show-lambdas to showCompany_, so ShowCompany refreshes
  // both blocks together.
  column->addWidget(NumberBlock(Choose(" Номер заказа ", " Order number "), "OrderNumber", &store::TCompanys::orderNumber));
  column->addWidget(
      NumberBlock(Choose(" Номер договора ", " Contract number "), "ContractNumber", &store::TCompanys::contractNumber));
  column->addStretch();

  connect(companies_, &QListWidget::currentRowChanged, this, &TSettings::ShowCompany);
  connect(add, &QPushButton::clicked, this, [this] {
    QString name;
    if (!askText(Choose("Создание новой компании", "New company creation"), "Company:", name)) return;
    int basedOn = -1;
    // The base is the company's model index from the item data, not the visible row.
    if (Company() && ws_.ui().MessageBoxYN(core::UseCurrentDataQuestion()))
      basedOn = companies_->currentItem()->data(Qt::UserRole).toInt();
    const int index = model_.AddCompany(FromQt(name), basedOn);
    if (index < 0) {
      if (!name.isEmpty()) ws_.ui().MessageBoxOK(AlreadyExists());
      return;
    }
    FillCompanies(index);
  });
  connect(edit, &QPushButton::clicked, this, [this] {
    store::TCompanys* c = Company();
    if (!c) return;
    QString name = ToQt(c->name);
    if (!askText(Choose("Изменение имени компании", "Company's name changes"), "Company:", name)) return;
    // The model index is passed to FillCompanies, which makes the item carrying the same index
    // current again.
    const int index = companies_->currentItem()->data(Qt::UserRole).toInt();
    if (!model_.RenameCompany(index, FromQt(name))) {
      if (!name.isEmpty()) ws_.ui().MessageBoxOK(AlreadyExists());
      return;
    }
    FillCompanies(index);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    store::TCompanys* c = Company();
    if (!c || !ws_.ui().MessageBoxYN(core::DeleteEntryQuestion(c->name))) return;
    // Like every company handler, deletion uses the model index stored on the item.
    model_.DeleteCompany(companies_->currentItem()->data(Qt::UserRole).toInt());
    FillCompanies(-1);
  });
  FillCompanies(-1);
  return tab;
}

// Only companies from CompaniesInUse get an item. The item whose model index equals `select`
// becomes current. If none matches, either because select is -1 or because that company is not
// listed, the first row is chosen.
void TSettings::FillCompanies(int select) {
  filling_ = true;
  companies_->clear();
  for (int i : model_.CompaniesInUse()) {
    auto* item = new QListWidgetItem(ToQt(model_.companies[i].name), companies_);
    item->setData(Qt::UserRole, i);
    // Making the item current fires currentRowChanged, but ShowCompany returns while filling_ is
    // set.
    if (i == select) companies_->setCurrentItem(item);
  }
  if (!companies_->currentItem() && companies_->count() > 0) companies_->setCurrentRow(0);
  filling_ = false;
  ShowCompany();
}

void TSettings::ShowCompany() {
  if (filling_) return;
  companyFields_->setEnabled(Company() != nullptr);
  filling_ = true;
  for (const auto& show : showCompany_) show();
  filling_ = false;
}

// --- States -------------------------------------------------------------------

QWidget* TSettings::StatesTab() {
  auto* tab = new QWidget;
  auto* top = new QVBoxLayout(tab);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Choose("Состояние:", "Status:")));
  states_ = Named(new QComboBox, "StateList");
  auto* add = Named(new QPushButton(Choose("Добавить", "New")), "NewState");
  changeState_ = Named(new QPushButton(Choose("Изменить", "Edit")), "EditState");
  deleteState_ = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteState");
  row->addWidget(states_, 1);
  for (QPushButton* b : {add, changeState_, deleteState_}) row->addWidget(b);
  top->addLayout(row);
  top->addStretch();
  // `activated` fires only when the user picks an entry, not on the setCurrentIndex in FillStates.
  // The choice is applied to the picker, and the combo is rebuilt from it.
  connect(states_, &QComboBox::activated, this, [this](int index) {
    model_.statePicker.Choose(index);
    FillStates();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    // The combo is rebuilt only when the model reports a change, and the same holds for change and
    // delete.
    if (model_.AddState(EditValueOn(this, &ws_.data.windowPlacements))) FillStates();
  });
  connect(changeState_, &QPushButton::clicked, this, [this] {
    if (model_.ChangeState(EditValueOn(this, &ws_.data.windowPlacements))) FillStates();
  });
  connect(deleteState_, &QPushButton::clicked, this, [this] {
    if (model_.DeleteState(ws_.ui())) FillStates();
  });
  FillStates();
  return tab;
}

void TSettings::FillStates() {
  const views::Picker& p = model_.statePicker;
  // The blocker stops signals while the combo is refilled. Each entry is coloured through
  // ForegroundRole, and the enabled states of the list and buttons come straight from the picker.
  QSignalBlocker block(states_);
  states_->clear();
  for (const views::PickerEntry& e : p.entries) {
    states_->addItem(ToQt(e.name));
    states_->setItemData(states_->count() - 1, ListSurface::ToColour(e.colour), Qt::ForegroundRole);
  }
  states_->setCurrentIndex(p.chosen);
  states_->setEnabled(p.enabled);
  changeState_->setEnabled(p.changeEnabled);
  deleteState_->setEnabled(p.deleteEnabled);
}

}  // namespace vondrel::app
