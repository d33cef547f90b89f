// The client dialog TUser ("Клиент") over book::ClientDialogModel: the
// contact block, addresses, IP addresses and cookies, and the legal-entity
// section with its selector and buttons. Interface thread.
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "book/client_dialog_model.h"
#include "store/records.h"
#include "util/ui.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vondrel::app {

class TUser : public QDialog {
  Q_OBJECT

 public:
  TUser(book::ClientDialogModel& model, util::Ui& ui, QWidget* parent = nullptr);

 private:
  // The widgets' texts into the model, and back.
  void ReadEntity();
  void ShowEntity();
  void FillSelector();
  void Store();

  book::ClientDialogModel& model_;
  util::Ui& ui_;
  QComboBox *state_ = nullptr, *country_ = nullptr, *entitySelector_ = nullptr;
  QLineEdit *timeOffset_ = nullptr, *name_ = nullptr, *firstName_ = nullptr, *lastName_ = nullptr;
  QLineEdit *company_ = nullptr, *site_ = nullptr, *region_ = nullptr, *city_ = nullptr, *zip_ = nullptr;
  QLineEdit *address_ = nullptr, *phone_ = nullptr;
  QPlainTextEdit *emails_ = nullptr, *notes_ = nullptr, *ips_ = nullptr, *cookies_ = nullptr, *raw_ = nullptr;
  std::array<QLineEdit*, book::kEntityFields> entity_{};  // [0] unused: the selector holds the name
  QCheckBox* useInDocuments_ = nullptr;
};

// UpdateUserWI, the dialog, and on "Ok" Button1Click for client `client`.
// True when "Ok" stored the client; nothing (false) for a client not in use.
bool EditClient(QWidget* parent, book::ClientBook& book, int32_t client, const views::ColourList& states,
                std::vector<std::string> countryNames, util::Ui& ui, std::vector<store::TFSizes>* placements);

}  // namespace vondrel::app
