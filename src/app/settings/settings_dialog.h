// TSettings: the settings dialog over core::SettingsModel (copies of the
// lists; "Ok" takes them over, "Cancel" drops them). The mail, company and
// state tabs, the client-folder path and the name-order option are built in
// the full edition only (util::logEdition 0 when the dialog is made).
// Interface thread.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "core/settings_dialog_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vondrel::app {

class TSettings : public QDialog {
  Q_OBJECT

 public:
  TSettings(core::Workspace& ws, QWidget* parent = nullptr);

  core::SettingsModel& model() { return model_; }
  QTabWidget* tabs() const { return tabs_; }
  // Asks for a name (QInputDialog unless replaced, as the tests do); false on cancel.
  std::function<bool(const QString& caption, const QString& label, QString& text)> askText;
  // "Ok": in the full edition a faulty mail account is named, shown and
  // keeps the dialog open.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* HostingTab();
  QWidget* LogsTab();
  QWidget* PathTab();
  QWidget* SettingsTab();
  void FillProfiles(int select);
  void ShowProfile();
  void ShowHint(QLineEdit* field);
  store::TDownloads* Profile();
  void NewProfile();
  void EditProfile();
  void DeleteProfile();
  void ShowColour();
  // Full edition (settings_dialog_full.cpp).
  QWidget* MailTab();
  QWidget* CompaniesTab();
  QWidget* StatesTab();
  QGroupBox* NumberBlock(const QString& title, const char* prefix, store::TNumber store::TCompanys::*block);
  store::TDownloads* Account();
  store::TCompanys* Company();
  void FillAccounts(int select);
  void ShowAccount();
  void FillCompanies(int select);
  void ShowCompany();
  void FillStates();

  core::Workspace& ws_;
  core::SettingsModel model_;
  QTabWidget* tabs_ = nullptr;
  // Hosting.
  QListWidget* profiles_ = nullptr;
  QWidget* profileFields_ = nullptr;
  QLineEdit* host_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* directory_ = nullptr;
  QLineEdit* files_ = nullptr;
  QLineEdit* url_ = nullptr;
  QLabel* hint_ = nullptr;
  QCheckBox* viaFtp_ = nullptr;
  QCheckBox* viaUrl_ = nullptr;
  QCheckBox* correctionOn_ = nullptr;
  QSpinBox* correctionHours_ = nullptr;
  bool filling_ = false;  // fields being set from the model, not edited
  // Settings.
  QComboBox* colourList_ = nullptr;
  QPushButton* swatch_ = nullptr;
  // Mail accounts.
  QListWidget* accounts_ = nullptr;
  QWidget* accountFields_ = nullptr;
  std::vector<std::function<void()>> showAccount_;  // each field from the account
  // Companies.
  QListWidget* companies_ = nullptr;
  QWidget* companyFields_ = nullptr;
  std::vector<std::function<void()>> showCompany_;
  // States.
  QComboBox* states_ = nullptr;
  QPushButton* changeState_ = nullptr;
  QPushButton* deleteState_ = nullptr;
};

// Settings1Click: the dialog on tab `tab` filled from the live settings;
// on "Ok" TakeOverSettings runs and its result is returned.
core::SettingsTaken EditSettings(QWidget* parent, core::Workspace& ws, int tab = 0);

}  // namespace vondrel::app
