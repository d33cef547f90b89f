/*
 * Builds the site dialog and moves a site's settings between logs::SiteForm and its widgets. The
 * constructor resolves the site index once, lays out the fields and loads them from LoadSiteForm
 * and the hosting profile names. It then runs both change handlers once so that Ok and the
 * Files/URL edits start in the right state. Edit1Change checks the name on every change, and
 * form() reads the widgets back. OpenSiteDialog shows the dialog without blocking and stores the
 * site when it finishes; EditSite runs it modally and returns the stored index or -1. Both restore
 * and record the window placement under the same form name.
 */
#include "app/logs/site_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/form_placement.h"
#include "app/common/dialog_parts.h"
#include "logs/sites/site_ops.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

constexpr const char* kFormName = "AddAccount";

}  // namespace

TAddAccount::TAddAccount(const store::ProgramData& data, int site, QWidget* parent)
    : QDialog(parent), data_(data), site_(logs::GetAccountNow(data, site)) {
  setObjectName(kFormName);
  setWindowTitle(Choose("Сайт", "Account"));
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  name_ = Named(new QLineEdit, "Name");
  message_ = Named(new QLabel, "NameMessage");
  // Only the name message label is drawn in red.
  QPalette red = message_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  message_->setPalette(red);
  hosting_ = Named(new QComboBox, "Hosting");
  insert1_ = Named(new QLineEdit, "Insert1");
  insert2_ = Named(new QLineEdit, "Insert2");
  ownFiles_ = Named(new QLineEdit, "OwnFiles");
  ownUrl_ = Named(new QLineEdit, "OwnUrl");
  ownFilesOn_ = Named(new QCheckBox(Choose("Заменять <Files> хостинга (cкачивать логи по FTP)",
                                           "Replace hosting <Files> (download log from FTP)")),
                      "OwnFilesOn");
  ownUrlOn_ = Named(new QCheckBox(Choose("Заменять <URL> хостинга (cкачивать лог по ссылке)",
                                         "Replace hosting <URL> (download log from URL)")),
                    "OwnUrlOn");
  int r = 0;
  grid->addWidget(new QLabel(Choose("Домен:", "Domain:")), r, 0);
  grid->addWidget(name_, r++, 1);
  grid->addWidget(message_, r++, 1);
  grid->addWidget(new QLabel(Choose("Хостинг:", "Hosting:")), r, 0);
  grid->addWidget(hosting_, r++, 1);
  grid->addWidget(new QLabel("Insert1:"), r, 0);
  grid->addWidget(insert1_, r++, 1);
  grid->addWidget(new QLabel("Insert2:"), r, 0);
  grid->addWidget(insert2_, r++, 1);
  grid->addWidget(ownFilesOn_, r++, 0, 1, 2);
  grid->addWidget(new QLabel("Files:"), r, 0);
  grid->addWidget(ownFiles_, r++, 1);
  grid->addWidget(ownUrlOn_, r++, 0, 1, 2);
  grid->addWidget(new QLabel("URL:"), r, 0);
  grid->addWidget(ownUrl_, r++, 1);
  grid->setColumnMinimumWidth(1, 320);
  top->addLayout(grid);

  // The Ok button returned here is kept so the name check can enable or disable it.
  ok_ = AddOkCancel(this, top, Choose("Отмена", "Cancel"));

  const logs::SiteForm f = logs::LoadSiteForm(data, site_);
  for (const std::string& host : logs::HostNames(data)) hosting_->addItem(ToQt(host));
  // With no hosting profiles the combo stays disabled, and form() then reports an empty hosting
  // name.
  hosting_->setEnabled(hosting_->count() > 0);
  // For a hosting name not in the list findText gives -1, which max turns into 0, so the first
  // profile is shown.
  hosting_->setCurrentIndex(std::max(0, hosting_->findText(ToQt(f.hosting))));
  name_->setText(ToQt(f.name));
  // With the whole preset name selected, typing replaces it.
  name_->selectAll();
  insert1_->setText(ToQt(f.insert1));
  insert2_->setText(ToQt(f.insert2));
  ownFilesOn_->setChecked(f.ownFilesOn);
  ownFiles_->setText(ToQt(f.ownFiles));
  ownUrlOn_->setChecked(f.ownUrlOn);
  ownUrl_->setText(ToQt(f.ownUrl));

  connect(name_, &QLineEdit::textChanged, this, &TAddAccount::Edit1Change);
  connect(name_, &QLineEdit::returnPressed, this, [this] {
    // Return confirms only while the name passes the check, so an invalid name cannot be stored
    // from the keyboard.
    if (ok_->isEnabled()) ok_->click();
  });
  connect(ownFilesOn_, &QCheckBox::toggled, this, &TAddAccount::CheckBoxClick);
  connect(ownUrlOn_, &QCheckBox::toggled, this, &TAddAccount::CheckBoxClick);
  // Running both handlers once with the loaded values makes Ok and the two optional edits match
  // them before the dialog is shown.
  Edit1Change();
  CheckBoxClick();
}

void TAddAccount::Edit1Change() {
  // The site's own index goes along with the name. Ok is enabled only for SiteNameCheck::Ok, and
  // the label shows the message for whatever result came back.
  const logs::SiteNameCheck check = logs::CheckSiteName(data_, FromQt(name_->text()), site_);
  ok_->setEnabled(check == logs::SiteNameCheck::Ok);
  message_->setText(ToQt(logs::SiteNameMessage(check)));
}

void TAddAccount::CheckBoxClick() {
  ownFiles_->setEnabled(ownFilesOn_->isChecked());
  ownUrl_->setEnabled(ownUrlOn_->isChecked());
}

logs::SiteForm TAddAccount::form() const {
  logs::SiteForm f;
  f.name = FromQt(name_->text());
  f.hosting = hosting_->count() > 0 ? FromQt(hosting_->currentText()) : std::string();
  f.insert1 = FromQt(insert1_->text());
  f.insert2 = FromQt(insert2_->text());
  f.ownFilesOn = ownFilesOn_->isChecked();
  f.ownFiles = FromQt(ownFiles_->text());
  f.ownUrlOn = ownUrlOn_->isChecked();
  f.ownUrl = FromQt(ownUrl_->text());
  return f;
}

void OpenSiteDialog(QWidget* parent, store::ProgramData& data, int site, std::function<void(int site)> stored) {
  auto* dialog = new TAddAccount(data, site, parent);
  // The heap-allocated dialog frees itself after it closes, so the caller keeps no pointer to it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->adjustSize();
  ApplyFSize(*dialog, data.windowPlacements, kFormName, false, false);
  // data is captured by reference, so it must outlive the dialog. The placement is recorded on
  // every close, but the site is stored only on Accept.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &data, site, stored](int result) {
    RecordFSize(*dialog, data.windowPlacements, kFormName, false);
    if (result != QDialog::Accepted) return;
    // `site` is resolved again at the moment of storing, not when the dialog opened.
    const int index = logs::StoreSiteForm(data, logs::GetAccountNow(data, site), dialog->form());
    // The callback runs only for a non-negative index and only when one was given.
    if (index >= 0 && stored) stored(index);
  });
  // open() returns at once with the dialog window-modal, so a caller such as the start-up timer
  // step is not held up.
  dialog->open();
}

int EditSite(QWidget* parent, store::ProgramData& data, int site) {
  TAddAccount dialog(data, site, parent);
  dialog.adjustSize();
  ApplyFSize(dialog, data.windowPlacements, kFormName, false, false);
  // exec() blocks in a local event loop until the dialog closes.
  const bool ok = dialog.exec() == QDialog::Accepted;
  RecordFSize(dialog, data.windowPlacements, kFormName, false);
  // Returns -1 on Cancel; otherwise it returns whatever StoreSiteForm gives for the site as
  // resolved now.
  return ok ? logs::StoreSiteForm(data, logs::GetAccountNow(data, site), dialog.form()) : -1;
}

}  // namespace vondrel::app
