/*
 * Builds the client editing dialog on a ClientDialogModel: a contact grid on the left and a
 * legal-entity box on the right, each widget seeded from the model. The entity widgets and the
 * model are kept in step by three methods. ReadEntity copies widgets into the model, ShowEntity
 * copies the model into widgets, and FillSelector rebuilds the name list and raw company text.
 * Every entity action reads the widgets first, so edits in progress reach the model before it
 * acts. On accept, Store copies all contact widgets and the entity into the model and calls the
 * model's Store. EditClient wraps the dialog: it shows nothing for a client Get rejects, applies
 * and records the saved placement, and reports whether Ok was pressed.
 */
#include "app/book/client_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"

namespace vondrel::app {
namespace {

// Both the object name and the placement key, passed to ApplyFSize and RecordFSize alike.
constexpr const char* kFormName = "User";

// A drop-down that says when its list is about to open.
class OpeningCombo : public QComboBox {
 public:
  // Called just before the list opens, so the items can be refreshed from the model first.
  std::function<void()> opening;
  void showPopup() override {
    if (opening) opening();
    QComboBox::showPopup();
  }
};

// A named line edit holding the converted text; read-only is used for the two date fields.
QLineEdit* Field(const std::string& text, const char* name, bool readOnly = false) {
  auto* e = Named(new QLineEdit(ToQt(text)), name);
  e->setReadOnly(readOnly);
  return e;
}

// A fixed pixel height keeps the memo compact within its grid row.
QPlainTextEdit* Memo(const std::string& text, const char* name, int height) {
  auto* e = Named(new QPlainTextEdit(ToQt(text)), name);
  e->setFixedHeight(height);
  return e;
}

}  // namespace

TUser::TUser(book::ClientDialogModel& model, util::Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui) {
  setObjectName(kFormName);
  setWindowTitle(Choose("Клиент", "Client"));
  const book::ClientDialogFields& f = model_.fields;
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  // Left: the contact block.
  auto* grid = new QGridLayout;
  columns->addLayout(grid, 3);
  int row = 0;
  // Puts the label in column 0 and the widget in column 1 of the current row, then advances, so
  // rows follow call order.
  auto line = [&](const QString& label, QWidget* w) {
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(w, row++, 1);
  };
  state_ = Named(new QComboBox, "StateCombo");
  state_->setEditable(true);
  for (const views::PickerEntry& e : model_.states) {
    state_->addItem(ToQt(e.name));
    // Each state is drawn in its own colour through the foreground role.
    state_->setItemData(state_->count() - 1, ListSurface::ToColour(e.colour), Qt::ForegroundRole);
  }
  // Editable, so a state text missing from the list still shows, and Store reads it back as typed.
  state_->setCurrentText(ToQt(f.state));
  line(Choose("Состояние:", "State:"), state_);
  line(Choose("Дата регистации:", "Registered:"), Field(f.registered, "RegisteredEdit", true));
  line(Choose("Дата посл. активн.:", "Last activity:"), Field(f.lastActivity, "LastActivityEdit", true));
  line(Choose("Разница во времени:", "Time difference:"), timeOffset_ = Field(f.timeOffset, "TimeOffsetEdit"));
  line(Choose("Имя:", "Name:"), name_ = Field(f.name, "NameEdit"));
  name_->setToolTip(Choose("Если указаны First Name и Last Name - генерируется автоматически",
                           "Made from First Name and Last Name when both are given"));
  line("First Name:", firstName_ = Field(f.firstName, "FirstNameEdit"));
  line("Last Name:", lastName_ = Field(f.lastName, "LastNameEdit"));
  line(Choose("Компания:", "Company:"), company_ = Field(f.company, "CompanyEdit"));
  line(Choose("Сайт:", "Site:"), site_ = Field(f.site, "SiteEdit"));
  line("Email:", emails_ = Memo(f.emails, "EmailMemo", 60));
  emails_->setToolTip(Choose("Адреса вводятся через запятую или построчно",
                             "Addresses separated by commas or one per line"));
  country_ = Named(new QComboBox, "CountryCombo");
  country_->setEditable(true);
  // With NoInsert, typed text is not added to the list, yet currentText still carries it into
  // Store.
  country_->setInsertPolicy(QComboBox::NoInsert);
  // The leading empty item lets no country be chosen.
  country_->addItem(QString());
  for (const std::string& c : model_.countries) country_->addItem(ToQt(c));
  country_->setCurrentText(ToQt(f.country));
  line(Choose("Страна:", "Country:"), country_);
  line(Choose("Штат:", "State/Province:"), region_ = Field(f.region, "RegionEdit"));
  line(Choose("Город:", "City:"), city_ = Field(f.city, "CityEdit"));
  line(Choose("Индекс:", "Zip:"), zip_ = Field(f.zip, "ZipEdit"));
  line(Choose("Адрес:", "Address:"), address_ = Field(f.address, "AddressEdit"));
  line(Choose("Телефон:", "Phone:"), phone_ = Field(f.phone, "PhoneEdit"));
  line(Choose("Заметки:", "Notes:"), notes_ = Memo(f.notes, "NotesMemo", 60));
  line("IP:", ips_ = Memo(f.ips, "IpMemo", 50));
  line("Cookie:", cookies_ = Memo(f.cookies, "CookieMemo", 50));
  name_->setMinimumWidth(260);

  // Right: the legal entities.
  auto* box = Named(new QGroupBox(Choose("Данные компании:", "Company data:")), "CompanyBox");
  columns->addWidget(box, 2);
  auto* entities = new QGridLayout(box);
  int erow = 0;
  auto* selector = new OpeningCombo;
  // The OpeningCombo pointer is kept in selector for its opening hook; the field holds it as a
  // plain combo.
  entitySelector_ = Named(static_cast<QComboBox*>(selector), "EntityCombo");
  entitySelector_->setEditable(true);
  entitySelector_->setInsertPolicy(QComboBox::NoInsert);
  entities->addWidget(new QLabel(Choose("Название:", "Name:")), erow, 0);
  entities->addWidget(entitySelector_, erow++, 1);
  // Labels by entity field index. Index 0 is empty because the name is edited in the selector, not
  // in a line edit.
  static const std::array<std::pair<const char*, const char*>, book::kEntityFields> kLabels = {{
      {"", ""}, {"Телефон:", "Phone:"}, {"Индекс:", "Zip:"}, {"Адрес:", "Address:"}, {"Банк:", "Bank:"},
      {"ИНН/КПП:", "Tax number:"}, {"ОКПО:", "OKPO:"}, {"Директор:", "Director:"}}};
  for (int i = 1; i < book::kEntityFields; ++i) {
    const std::string name = "EntityEdit" + std::to_string(i);
    // Named EntityEdit1, EntityEdit2 and so on by index; index 0 gets no line edit.
    entity_[static_cast<size_t>(i)] = Field({}, name.c_str());
    entities->addWidget(new QLabel(Choose(kLabels[static_cast<size_t>(i)].first, kLabels[static_cast<size_t>(i)].second)),
                        erow, 0);
    entities->addWidget(entity_[static_cast<size_t>(i)], erow++, 1);
  }
  useInDocuments_ = Named(new QCheckBox(Choose("Использовать в документах", "Use in documents")), "UseInDocuments");
  entities->addWidget(useInDocuments_, erow++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  auto* create = Named(new QPushButton(Choose("Создать", "New")), "EntityCreate");
  auto* remove = Named(new QPushButton(Choose("Удалить", "Delete")), "EntityDelete");
  for (QPushButton* b : {create, remove}) {
    // Not auto-default, so these buttons do not take the dialog's default action when they have
    // focus.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  entities->addLayout(buttons, erow++, 0, 1, 2);
  raw_ = Memo({}, "CompanyMemo", 120);
  raw_->setReadOnly(true);
  entities->addWidget(raw_, erow++, 0, 1, 2);
  // A stretch below the last row keeps the entity fields packed at the top.
  entities->setRowStretch(erow, 1);

  AddOkCancel(this, top, Choose("Отмена", "Cancel"));

  // The model's Yes/No questions are put to the user through ui_.
  auto ask = [this](const std::string& q) { return ui_.MessageBoxYN(q); };
  // All three name texts go to the model on each change; when NamePartChanged returns true, the
  // name field shows the model's name. textEdited fires only for user edits, not for setText, so
  // this update triggers nothing further.
  auto namePart = [this] {
    model_.fields.firstName = FromQt(firstName_->text());
    model_.fields.lastName = FromQt(lastName_->text());
    model_.fields.name = FromQt(name_->text());
    if (model_.NamePartChanged()) name_->setText(ToQt(model_.fields.name));
  };
  connect(firstName_, &QLineEdit::textEdited, this, namePart);
  connect(lastName_, &QLineEdit::textEdited, this, namePart);
  // Before the list opens, the shown entity is written back, so the names include edits in
  // progress.
  selector->opening = [this] {
    ReadEntity();
    model_.WriteBackEntity();
    FillSelector();
  };
  // activated fires only on a user pick; the model switches entity and the widgets then show it.
  connect(entitySelector_, &QComboBox::activated, this, [this](int index) {
    model_.ChooseEntity(index);
    ShowEntity();
  });
  connect(create, &QPushButton::clicked, this, [this, ask] {
    ReadEntity();
    // CreateEntity may ask a question; afterwards the list is rebuilt and the model's selection
    // shown.
    model_.CreateEntity(ask);
    FillSelector();
    ShowEntity();
  });
  connect(remove, &QPushButton::clicked, this, [this, ask] {
    ReadEntity();
    // When DeleteEntity returns false, the list and widgets are left as they are.
    if (!model_.DeleteEntity(ask)) return;
    FillSelector();
    ShowEntity();
  });
  // Store runs only on accept. The name fields may still have reached the model earlier through
  // namePart.
  connect(this, &QDialog::accepted, this, &TUser::Store);
  // The initial fill and show, made after the handlers are connected.
  FillSelector();
  ShowEntity();
}

void TUser::ReadEntity() {
  model_.entity[0] = FromQt(entitySelector_->currentText());
  for (int i = 1; i < book::kEntityFields; ++i)
    model_.entity[static_cast<size_t>(i)] = FromQt(entity_[static_cast<size_t>(i)]->text());
  model_.useInDocuments = useInDocuments_->isChecked();
}

void TUser::FillSelector() {
  // The blocker keeps the clear and refill from emitting the selector's signals into the handlers.
  QSignalBlocker block(entitySelector_);
  // The typed text is saved and put back after the refill, since clear and setCurrentIndex would
  // replace it.
  const QString text = entitySelector_->currentText();
  entitySelector_->clear();
  for (const std::string& n : model_.EntityNames()) entitySelector_->addItem(ToQt(n));
  entitySelector_->setCurrentIndex(model_.selectedEntity());
  entitySelector_->setEditText(text);
  raw_->setPlainText(ToQt(model_.RawCompanyLines()));
}

void TUser::ShowEntity() {
  QSignalBlocker block(entitySelector_);
  entitySelector_->setCurrentIndex(model_.selectedEntity());
  // The edit text is set after the index, so the model's name wins over the item's text.
  entitySelector_->setEditText(ToQt(model_.entity[0]));
  for (int i = 1; i < book::kEntityFields; ++i)
    entity_[static_cast<size_t>(i)]->setText(ToQt(model_.entity[static_cast<size_t>(i)]));
  useInDocuments_->setChecked(model_.useInDocuments);
  raw_->setPlainText(ToQt(model_.RawCompanyLines()));
}

void TUser::Store() {
  book::ClientDialogFields& f = model_.fields;
  f.state = FromQt(state_->currentText());
  f.timeOffset = FromQt(timeOffset_->text());
  f.name = FromQt(name_->text());
  f.firstName = FromQt(firstName_->text());
  f.lastName = FromQt(lastName_->text());
  f.company = FromQt(company_->text());
  f.site = FromQt(site_->text());
  f.emails = FromQt(emails_->toPlainText());
  f.country = FromQt(country_->currentText());
  f.region = FromQt(region_->text());
  f.city = FromQt(city_->text());
  f.zip = FromQt(zip_->text());
  f.address = FromQt(address_->text());
  f.phone = FromQt(phone_->text());
  f.notes = FromQt(notes_->toPlainText());
  f.ips = FromQt(ips_->toPlainText());
  f.cookies = FromQt(cookies_->toPlainText());
  // The entity is read last, so the model's Store sees both the contact edits and the entity
  // edits.
  ReadEntity();
  model_.Store();
}

bool EditClient(QWidget* parent, book::ClientBook& book, int32_t client, const views::ColourList& states,
                std::vector<std::string> countryNames, util::Ui& ui, std::vector<store::TFSizes>* placements) {
  // No dialog is shown when Get fails for the client.
  if (!book.Get(client)) return false;
  book::ClientDialogModel model(book, client, states, std::move(countryNames));
  TUser dialog(model, ui, parent);
  // Sized to its contents first, so a saved placement, when given, can then override it.
  dialog.adjustSize();
  if (placements) ApplyFSize(dialog, *placements, kFormName, false, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The placement is recorded whether the dialog was accepted or cancelled.
  if (placements) RecordFSize(dialog, *placements, kFormName, false);
  return ok;
}

}  // namespace vondrel::app
