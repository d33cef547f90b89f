/*
 * Builds the settings dialog: hosting profiles, log options, folder paths, and tool bar, colour
 * and money options, plus mail, companies and states tabs only when util::logEdition is 0. Each
 * control writes its value straight into model_ as it changes. The hosting tab keeps one list of
 * profiles and one set of fields, and the filling_ flag stops a refill of the fields from being
 * written back into a profile. EditSettings runs the dialog modally and records its placement
 * whether it is accepted or not. Only on OK does it pass model_ to core::TakeOverSettings; on
 * Cancel it returns an empty core::SettingsTaken.
 */
#include "app/settings/settings_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "core/file_ops.h"
#include "logs/sites/site_edit.h"
#include "views/colours.h"

namespace vondrel::app {
namespace {

// Serves as both the dialog's object name and the key of its saved window placement.
constexpr const char* kFormName = "Settings";

// Paths stay in the file system's own encoding.
QString PathToQt(const std::string& path) { return QString::fromStdString(path); }

// Runs `f` on a double click of `target`.
class DoubleClickFilter : public QObject {
 public:
  // The filter is parented to its target, so it is deleted together with it. It returns false, so
  // the double click still reaches the target.
  DoubleClickFilter(QObject* target, std::function<void()> f) : QObject(target), f_(std::move(f)) {
    target->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};

}  // namespace

TSettings::TSettings(core::Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws), model_(ws.data) {
  setObjectName(kFormName);
  setWindowTitle(Choose("Установки", "Settings"));
  // Asks for a line of text, seeded with the current value of `text`. It returns true only when
  // the user confirms, and the entry is then left in `text`.
  askText = [this](const QString& caption, const QString& label, QString& text) {
    bool ok = false;
    text = QInputDialog::getText(this, caption, label, QLineEdit::Normal, text, &ok);
    return ok;
  };
  auto* top = new QVBoxLayout(this);
  tabs_ = Named(new QTabWidget, "Tabs");
  const bool full = util::logEdition == 0;
  // Tabs are found by name, whatever the edition puts before them.
  auto add = [this](QWidget* tab, const char* name, const QString& title) { tabs_->addTab(Named(tab, name), title); };
  add(HostingTab(), "HostingTab", Choose("Хостинг", "Hosting"));
  if (full) {
    add(MailTab(), "MailTab", Choose("Почта", "Email"));
    add(CompaniesTab(), "CompaniesTab", Choose("Компании", "Companies"));
  }
  add(LogsTab(), "LogsTab", Choose("Логи", "Logs"));
  add(PathTab(), "PathTab", Choose("Пути", "Path"));
  add(SettingsTab(), "SettingsTab", Choose("Установки", "Settings"));
  if (full) add(StatesTab(), "StatesTab", Choose("Параметры", "Color"));
  top->addWidget(tabs_);
  AddOkCancel(this, top, Choose("Отмена", "Cancel"));
}

// --- Hosting ---------------------------------------------------------------

QWidget* TSettings::HostingTab() {
  auto* tab = new QWidget;
  auto* row = new QHBoxLayout(tab);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(Choose("Имя:", "Name:")));
  // Each list item stores its index in model_.hostingProfiles under Qt::UserRole, because the list
  // shows only the profiles in use and its rows do not match model indexes.
  profiles_ = Named(new QListWidget, "ProfileList");
  left->addWidget(profiles_);
  auto* buttons = new QHBoxLayout;
  auto* add = Named(new QPushButton(Choose("Добавить", "New")), "NewProfile");
  auto* edit = Named(new QPushButton(Choose("Изменить", "Edit")), "EditProfile");
  auto* remove = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteProfile");
  for (QPushButton* b : {add, edit, remove}) buttons->addWidget(b);
  left->addLayout(buttons);
  row->addLayout(left);

  profileFields_ = new QWidget;
  auto* form = new QFormLayout(profileFields_);
  host_ = Named(new QLineEdit, "Host");
  user_ = Named(new QLineEdit, "User");
  password_ = Named(new QLineEdit, "Password");
  password_->setEchoMode(QLineEdit::Password);  // never shown
  directory_ = Named(new QLineEdit, "Directory");
  files_ = Named(new QLineEdit, "Files");
  url_ = Named(new QLineEdit, "URL");
  hint_ = Named(new QLabel, "ResultHint");
  hint_->setWordWrap(true);
  hint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  viaFtp_ = Named(new QCheckBox(Choose("Скачивать логи по FTP", "Download log from FTP")), "ViaFtp");
  viaUrl_ = Named(new QCheckBox(Choose("Скачивать лог по ссылке", "Download log from URL")), "ViaUrl");
  correctionOn_ = Named(new QCheckBox(Choose("Коррекция времени", "Server Time Correction")), "TimeCorrection");
  correctionHours_ = Named(new QSpinBox, "CorrectionHours");
  correctionHours_->setRange(0, 23);  // the time arithmetic takes whole hours of one day
  form->addRow("Host:", host_);
  form->addRow("User:", user_);
  form->addRow("Password:", password_);
  form->addRow("Directory:", directory_);
  form->addRow("Files:", files_);
  form->addRow("URL:", url_);
  form->addRow(hint_);
  form->addRow(viaFtp_);
  form->addRow(viaUrl_);
  auto* correction = new QHBoxLayout;
  correction->addWidget(correctionOn_);
  correction->addWidget(correctionHours_);
  correction->addWidget(new QLabel(Choose("часов", "hours")));
  correction->addStretch();
  form->addRow(correction);
  row->addWidget(profileFields_, 1);

  connect(add, &QPushButton::clicked, this, &TSettings::NewProfile);
  connect(edit, &QPushButton::clicked, this, &TSettings::EditProfile);
  connect(remove, &QPushButton::clicked, this, &TSettings::DeleteProfile);
  connect(profiles_, &QListWidget::currentRowChanged, this, &TSettings::ShowProfile);
  // Connects an edit to one string member of the current profile through a member pointer. Changes
  // made while filling_ is set are ignored. Hinted fields also refresh the hint on every change
  // and, through eventFilter, when they get focus.
  auto bindText = [this](QLineEdit* e, std::string store::TDownloads::*field, bool hinted) {
    connect(e, &QLineEdit::textChanged, this, [this, e, field, hinted](const QString& t) {
      if (filling_) return;
      if (store::TDownloads* p = Profile()) p->*field = FromQt(t);
      if (hinted) ShowHint(e);
    });
    if (hinted) e->installEventFilter(this);
  };
  bindText(host_, &store::TDownloads::host, false);
  bindText(user_, &store::TDownloads::user, false);
  bindText(password_, &store::TDownloads::password, false);
  bindText(directory_, &store::TDownloads::directory, true);
  bindText(files_, &store::TDownloads::files, true);
  bindText(url_, &store::TDownloads::url, true);
  // Stores a checkbox as 1 or 0 in the profile's byte field; nothing is stored when no profile is
  // selected or while filling_ is set.
  auto bindFlag = [this](QCheckBox* c, uint8_t store::TDownloads::*field) {
    connect(c, &QCheckBox::toggled, this, [this, field](bool on) {
      if (store::TDownloads* p = Profile(); p && !filling_) p->*field = on ? 1 : 0;
    });
  };
  bindFlag(viaFtp_, &store::TDownloads::viaFtp);
  bindFlag(viaUrl_, &store::TDownloads::viaUrl);
  bindFlag(correctionOn_, &store::TDownloads::timeCorrectionOn);
  connect(correctionHours_, &QSpinBox::valueChanged, this, [this](int v) {
    if (store::TDownloads* p = Profile(); p && !filling_) p->correctionHours = v;
  });
  // Builds the profile list, selecting the first profile if there is one.
  FillProfiles(-1);
  return tab;
}

// Only the hinted edits are installed on this filter; a focus-in on one shows its hint. The event
// is always passed on to QDialog.
bool TSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* e = qobject_cast<QLineEdit*>(watched)) ShowHint(e);
  return QDialog::eventFilter(watched, event);
}

store::TDownloads* TSettings::Profile() {
  QListWidgetItem* item = profiles_->currentItem();
  if (!item) return nullptr;
  const int index = item->data(Qt::UserRole).toInt();
  // Returns null when nothing is selected or when the stored index falls outside the model's
  // profile vector.
  return index >= 0 && static_cast<size_t>(index) < model_.hostingProfiles.size() ? &model_.hostingProfiles[index]
                                                                                   : nullptr;
}

// Lists only the profiles in use, each with its model index. It selects `select` if that profile
// is listed, otherwise the first row. filling_ makes the row-change signals during clear and
// refill do nothing, so ShowProfile runs exactly once at the end.
void TSettings::FillProfiles(int select) {
  filling_ = true;
  profiles_->clear();
  for (int i : model_.ProfilesInUse()) {
    auto* item = new QListWidgetItem(ToQt(model_.hostingProfiles[i].name), profiles_);
    item->setData(Qt::UserRole, i);
    if (i == select) profiles_->setCurrentItem(item);
  }
  if (!profiles_->currentItem() && profiles_->count() > 0) profiles_->setCurrentRow(0);
  filling_ = false;
  ShowProfile();
}

// With no profile the fields are disabled and show the values of a default TDownloads. filling_
// keeps the bound lambdas from writing these values into a profile. The old hint is cleared.
void TSettings::ShowProfile() {
  if (filling_) return;
  const store::TDownloads* p = Profile();
  profileFields_->setEnabled(p != nullptr);
  const store::TDownloads none;
  const store::TDownloads& v = p ? *p : none;
  filling_ = true;
  host_->setText(ToQt(v.host));
  user_->setText(ToQt(v.user));
  password_->setText(ToQt(v.password));
  directory_->setText(ToQt(v.directory));
  files_->setText(ToQt(v.files));
  url_->setText(ToQt(v.url));
  viaFtp_->setChecked(v.viaFtp);
  viaUrl_->setChecked(v.viaUrl);
  correctionOn_->setChecked(v.timeCorrectionOn);
  correctionHours_->setValue(v.correctionHours);
  filling_ = false;
  hint_->clear();
}

void TSettings::ShowHint(QLineEdit* field) {
  const store::TDownloads* p = Profile();
  if (!p) return;
  // The hint uses the current site's account when GetAccountNow finds one; otherwise a null
  // account is passed.
  const int site = logs::GetAccountNow(ws_.data, ws_.currentSite);
  const store::TAccounts* s = site >= 0 ? &ws_.data.sites[site] : nullptr;
  hint_->setText(ToQt(core::ResultHint(FromQt(field->text()), p, s)));
}

void TSettings::NewProfile() {
  QString name;
  // Cancelling the prompt leaves everything unchanged.
  if (!askText(Choose("Создание нового хостинга", "New hosting creation"), "Name:", name)) return;
  int basedOn = -1;
  // The new profile copies the selected one only when one is selected and the user agrees to use
  // its data; otherwise basedOn stays -1.
  if (Profile() && ws_.ui().MessageBoxYN(core::UseCurrentDataQuestion()))
    basedOn = profiles_->currentItem()->data(Qt::UserRole).toInt();
  const int index = model_.AddProfile(FromQt(name), basedOn);
  if (index < 0) {
    // A negative index means AddProfile refused the name. The duplicate warning appears only for a
    // non-empty name, so an empty name is dropped without a message.
    if (!name.isEmpty()) ws_.ui().MessageBoxOK(util::chooseText(RU("Такое название уже существует!"), "Already exists!"));
    return;
  }
  // Refills the list and selects the new profile.
  FillProfiles(index);
}

void TSettings::EditProfile() {
  store::TDownloads* p = Profile();
  if (!p) return;
  QString name = ToQt(p->name);
  if (!askText(Choose("Изменение хостинга", "Hosting Edit"), Choose("Имя:", "Name:"), name)) return;
  const int index = profiles_->currentItem()->data(Qt::UserRole).toInt();
  // A refused rename leaves the old name in place; as in NewProfile, only a non-empty name gets
  // the warning.
  if (!model_.RenameProfile(index, FromQt(name))) {
    if (!name.isEmpty()) ws_.ui().MessageBoxOK(util::chooseText(RU("Такое название уже существует!"), "Already exists!"));
    return;
  }
  FillProfiles(index);
}

void TSettings::DeleteProfile() {
  store::TDownloads* p = Profile();
  if (!p || !ws_.ui().MessageBoxYN(core::DeleteEntryQuestion(p->name))) return;
  model_.DeleteProfile(profiles_->currentItem()->data(Qt::UserRole).toInt());
  // After deleting, selection falls back to the first remaining profile.
  FillProfiles(-1);
}

// --- Logs ------------------------------------------------------------------

QWidget* TSettings::LogsTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  int row = 0;
  // Captures `row` by reference, so a checkbox goes into whatever row is current; each caller
  // advances `row` after the call. The object name is "Setting<n>", n being the setting's index.
  auto check = [&](int setting, const char* ru, const char* en) {
    auto* c = new QCheckBox(Choose(ru, en));
    c->setObjectName(QString("Setting%1").arg(setting));
    c->setChecked(model_.settings[setting].on);
    connect(c, &QCheckBox::toggled, this, [this, setting](bool on) { model_.settings[setting].on = on ? 1 : 0; });
    grid->addWidget(c, row, 0);
    return c;
  };
  // Places a labelled spin box for the setting's value in `column` of the current row, bounded 0
  // to `max`.
  auto number = [&](int setting, int column, const QString& label, const QString& unit, int max) {
    auto* line = new QHBoxLayout;
    if (!label.isEmpty()) line->addWidget(new QLabel(label));
    auto* spin = new QSpinBox;
    spin->setObjectName(QString("Value%1").arg(setting));
    spin->setRange(0, max);
    spin->setValue(model_.settings[setting].value);
    connect(spin, &QSpinBox::valueChanged, this, [this, setting](int v) { model_.settings[setting].value = v; });
    line->addWidget(spin);
    if (!unit.isEmpty()) line->addWidget(new QLabel(unit));
    line->addStretch();
    grid->addLayout(line, row, column);
  };
  // Both text fields belong to the kSetExternalUnpacker setting: the utility in `text` and its
  // parameters in `text2`.
  auto text = [&](std::string store::TSetting::*field, const QString& label, const char* name) {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(label));
    auto* edit = Named(new QLineEdit(PathToQt(model_.settings[store::kSetExternalUnpacker].*field)), name);
    connect(edit, &QLineEdit::textChanged, this,
            [this, field](const QString& t) { model_.settings[store::kSetExternalUnpacker].*field = t.toStdString(); });
    line->addWidget(edit);
    grid->addLayout(line, row, 1);
    return edit;
  };
  check(store::kSetFullCountryName, "Полное название страны", "Full country name"), ++row;
  check(store::kSetPercentage, "Проценты", "Percentage"), ++row;
  check(store::kSetRequestStatus, "Статус реквеста", "Request status"), ++row;
  // No ++row here, so the size spin box shares the row with its checkbox, in column 1.
  check(store::kSetHideSmallImages, "Не отображать меленькие картинки", "Hide small images");
  number(store::kSetHideSmallImages, 1, Choose("Размер:", "Size:"), "Byte", INT_MAX), ++row;
  check(store::kSetReportTop10, "Отчет: 10 первых позиций", "Report: 10 first positions"), ++row;
  check(store::kSetReportShowBlank, "Отчет: показывать пустые строки", "Report: show blank lines"), ++row;
  check(store::kSetReportHideSmallVisitors, "Отчет: не отображать посетителей", "Report: hide small visitors");
  number(store::kSetReportHideSmallVisitors, 1, Choose("Посетители:", "Visitors:"), {}, INT_MAX), ++row;
  check(store::kSetSmartCounter, "Счетчик посетителей: умный", "Visitors counter: smart"), ++row;
  check(store::kSetNoBotCounter, "Счетчик посетителей: без Ботов", "Visitors counter: no Bot"), ++row;
  check(store::kSetBotsGray, "Боты в сером", "Bots in gray"), ++row;
  check(store::kSetExternalUnpacker, "Использовать внешний распаковщик для Лог файлов",
        "Use external utility to unpack log files"),
      ++row;
  QLineEdit* utility = text(&store::TSetting::text, Choose("Распаковщик:", "Utility:"), "Utility");
  ++row;
  text(&store::TSetting::text2, Choose("Параметры:", "Param:"), "Param");
  // The %file% note goes into column 2 of the Param row, and then the row advances.
  grid->addWidget(new QLabel(Choose("(%file% - имя файла)", "(%file% - file name)")), row++, 2);
  number(store::kSetUnpackLimit, 0, Choose("Распакованный лог не больше:", "Unpacked log at most:"), Choose("МБ", "MB"),
         INT_MAX),
      ++row;
  // A double click on the utility field opens a file chooser starting from the current text;
  // cancelling leaves the field unchanged.
  new DoubleClickFilter(utility, [this, utility] {
    const QString file = QFileDialog::getOpenFileName(this, QString(), utility->text());
    if (!file.isEmpty()) utility->setText(file);
  });
  check(store::kSetFtpDeleteOld, "FTP: удалять старые лог файлы", "FTP: delete old log files");
  // Allows from 0 to 1200 months.
  number(store::kSetFtpDeleteOld, 1, Choose("После:", "After: "), Choose("(месяцы)", "months"), 1200), ++row;
  // Row stretch pushes all rows to the top of the tab.
  grid->setRowStretch(row, 1);
  return tab;
}

// --- Path ------------------------------------------------------------------

QWidget* TSettings::PathTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  const QString chooserCaption = Choose("Выберите директорию.", "Get directory.");
  // The folders as (index into model_.folders, label, object name), in display order.
  struct Row {
    int folder;
    QString label;
    const char* name;
  } rows[] = {
      {core::dataFolder, Choose("Базы данных:", "Data:"), "DataFolder"},
      {core::logFolder, Choose("Лог файлы:", "Log files:"), "LogFolder"},
      {core::clientFoldersRoot, Choose("Папки клиентов:", "Client folders:"), "ClientFolders"},
      {core::backupFolder, Choose("Резервные копии:", "BackUp:"), "BackupFolder"},
      {core::tempFolder, "TEMP:", "TempFolder"},
  };
  int r = 0;
  for (const Row& row : rows) {
    // The client folders row appears only in the full edition.
    if (row.folder == core::clientFoldersRoot && util::logEdition != 0) continue;
    auto* edit = Named(new QLineEdit(PathToQt(model_.folders[row.folder])), row.name);
    auto* browse = new QPushButton("..");
    browse->setMaximumWidth(32);
    const int folder = row.folder;
    // TEMP cannot be typed into; only the ".." chooser changes it.
    edit->setReadOnly(folder == core::tempFolder);
    connect(edit, &QLineEdit::textChanged, this, [this, folder](const QString& t) { model_.folders[folder] = t.toStdString(); });
    connect(browse, &QPushButton::clicked, this, [this, edit, folder, chooserCaption] {
      QString dir = QFileDialog::getExistingDirectory(this, chooserCaption, edit->text());
      if (dir.isEmpty()) return;
      // A trailing '/' is added, and TEMP gets its own subfolder; choosing /var/tmp stores
      // "/var/tmp/TEMP/".
      if (!dir.endsWith('/')) dir += '/';
      edit->setText(folder == core::tempFolder ? dir + "TEMP/" : dir);
    });
    grid->addWidget(new QLabel(row.label), r, 0);
    grid->addWidget(edit, r, 1);
    grid->addWidget(browse, r++, 2);
  }
  grid->setColumnMinimumWidth(1, 360);
  grid->setRowStretch(r, 1);
  return tab;
}

// --- Settings --------------------------------------------------------------

QWidget* TSettings::SettingsTab() {
  auto* tab = new QWidget;
  auto* top = new QVBoxLayout(tab);
  auto* toolBar = new QGroupBox(Choose(" Тулбар ", " ToolBar "));
  auto* toolBarRows = new QVBoxLayout(toolBar);
  // Tool bar options as (setting index, Russian, English).
  const std::tuple<int, const char*, const char*> options[] = {
      {store::kSetToolbarSmallIcons, "Маленькие иконки", "Small icon"},
      {store::kSetToolbarText, "Подписи", "Text"},
      {store::kSetToolbarBottomLine, "Нижняя линия", "Bottom border"},
  };
  for (const auto& [setting, ru, en] : options) {
    auto* c = new QCheckBox(Choose(ru, en));
    c->setObjectName(QString("Setting%1").arg(setting));
    c->setChecked(model_.settings[setting].on);
    // `setting = setting` copies the value, because C++17 lambdas cannot capture a structured
    // binding directly.
    connect(c, &QCheckBox::toggled, this, [this, setting = setting](bool on) { model_.settings[setting].on = on ? 1 : 0; });
    toolBarRows->addWidget(c);
  }
  top->addWidget(toolBar);

  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(new QLabel(Choose("Цвет:", "Color:")));
  colourList_ = Named(new QComboBox, "ColourList");
  for (int i = 0; i < views::kNamedColours; ++i) colourList_->addItem(ToQt(views::ColourName(i)));
  swatch_ = Named(new QPushButton, "Swatch");
  swatch_->setFixedSize(40, 22);
  auto* editColour = Named(new QPushButton(Choose("Изменить", "Edit")), "EditColour");
  colourRow->addWidget(colourList_);
  colourRow->addWidget(swatch_);
  colourRow->addWidget(editColour);
  colourRow->addStretch();
  top->addLayout(colourRow);
  auto chooseColour = [this] {
    const int i = colourList_->currentIndex();
    if (i < 0) return;
    const QColor c = QColorDialog::getColor(ListSurface::ToColour(model_.colours[i]), this);
    if (!c.isValid()) return;
    // Packs the colour with red in the low byte, then green, then blue shifted 16; pure blue (0,
    // 0, 255) is stored as 0xFF0000.
    model_.colours[i] = c.red() | (c.green() << 8) | (c.blue() << 16);
    ShowColour();
  };
  connect(swatch_, &QPushButton::clicked, this, chooseColour);
  connect(editColour, &QPushButton::clicked, this, chooseColour);
  connect(colourList_, &QComboBox::currentIndexChanged, this, &TSettings::ShowColour);
  ShowColour();

  auto* moneyRow = new QHBoxLayout;
  moneyRow->addWidget(new QLabel(Choose("Точность в Деньгах:", "Accuracy in Money:")));
  auto* accuracy = Named(new QComboBox, "MoneyAccuracy");
  accuracy->addItems({"0", "0.0", "0.00"});
  // The combo index is the number of decimal places; a stored value outside 0–2 is clamped for
  // display.
  accuracy->setCurrentIndex(std::clamp(model_.settings[store::kSetMoneyAccuracy].value, 0, 2));
  connect(accuracy, &QComboBox::currentIndexChanged, this,
          [this](int i) { model_.settings[store::kSetMoneyAccuracy].value = i; });
  moneyRow->addWidget(accuracy);
  moneyRow->addStretch();
  top->addLayout(moneyRow);
  // The name-order option is built only in the full edition.
  if (util::logEdition == 0) {
    auto* lastNameFirst = new QCheckBox(Choose("В отображении имени сначала идет LastName, затем FirstName",
                                               "Names shown as LastName, then FirstName"));
    lastNameFirst->setObjectName(QString("Setting%1").arg(store::kSetLastNameFirst));
    lastNameFirst->setChecked(model_.settings[store::kSetLastNameFirst].on);
    connect(lastNameFirst, &QCheckBox::toggled, this,
            [this](bool on) { model_.settings[store::kSetLastNameFirst].on = on ? 1 : 0; });
    top->addWidget(lastNameFirst);
  }
  top->addStretch();
  return tab;
}

void TSettings::ShowColour() {
  // Index -1, when nothing is selected, is treated as 0, so the swatch always shows a colour.
  const int i = std::max(0, colourList_->currentIndex());
  swatch_->setStyleSheet(QString("background-color: %1; border: 1px solid gray;")
                             .arg(ListSurface::ToColour(model_.colours[i]).name()));
}

core::SettingsTaken EditSettings(QWidget* parent, core::Workspace& ws, int tab) {
  TSettings dialog(ws, parent);
  dialog.tabs()->setCurrentIndex(tab);
  // The size is fitted to the contents first, so a saved placement applied by ApplyFSize can
  // override it.
  dialog.adjustSize();
  ApplyFSize(dialog, ws.data.windowPlacements, kFormName, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The placement is recorded after exec whether the dialog was accepted or cancelled.
  RecordFSize(dialog, ws.data.windowPlacements, kFormName);
  if (!ok) return {};
  return core::TakeOverSettings(ws, dialog.model());
}

}  // namespace vondrel::app
