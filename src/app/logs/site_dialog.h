// TAddAccount: the site dialog (new site or the current one) over
// logs::SiteForm. Interface thread.
#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "logs/sites/site_edit.h"
#include "store/data_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vondrel::app {

class TAddAccount : public QDialog {
  Q_OBJECT

 public:
  // Shows site `site`'s fields, or a new site's when it is -1.
  TAddAccount(const store::ProgramData& data, int site, QWidget* parent = nullptr);

  logs::SiteForm form() const;

 private:
  void Edit1Change();
  void CheckBoxClick();

  const store::ProgramData& data_;
  int site_;
  QLineEdit* name_ = nullptr;
  QLabel* message_ = nullptr;
  QComboBox* hosting_ = nullptr;
  QLineEdit* insert1_ = nullptr;
  QLineEdit* insert2_ = nullptr;
  QCheckBox* ownFilesOn_ = nullptr;
  QLineEdit* ownFiles_ = nullptr;
  QCheckBox* ownUrlOn_ = nullptr;
  QLineEdit* ownUrl_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The dialog for `site` (-1: a new one), placed by and recorded into
// data.windowPlacements ("AddAccount"). On "Ok" the fields are stored (a new
// site is appended) and the site's index returned; -1 on "Cancel".
int EditSite(QWidget* parent, store::ProgramData& data, int site);
// The same without waiting (start-up opens it from a timer step): `stored`
// gets the site's index after "Ok"; nothing is called on "Cancel".
void OpenSiteDialog(QWidget* parent, store::ProgramData& data, int site, std::function<void(int site)> stored);

}  // namespace vondrel::app
