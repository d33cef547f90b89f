// The name dialog TAddValueS (EditValue, InputText) over views::ValueNameModel.
// Interface thread.
#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"
#include "views/colour_list.h"
#include "views/value_dialog_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vondrel::app {

class TAddValueS : public QDialog {
  Q_OBJECT

 public:
  TAddValueS(views::ValueNameModel model, QWidget* parent = nullptr);

  const views::ValueNameModel& model() const { return model_; }
  // The system colour chooser by default; tests put their own choice here.
  std::function<bool(int32_t& colour)> chooseColour;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  void PickColour();

  views::ValueNameModel model_;
  QLineEdit* edit_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* swatch_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// EditValue: the name dialog with `title` and `label` on `name` and `colour`
// (kNoColour hides the swatch); the names in `taken` are refused (ignoring
// case) unless equal to the given name. On "Ok" name and colour are
// replaced and true is returned. `placements` (may be null) places and
// records the dialog ("AddValueS").
bool EditValue(QWidget* parent, const std::string& title, const std::string& label, int32_t& colour,
               std::string& name, const std::vector<std::string>& taken,
               std::vector<store::TFSizes>* placements = nullptr);
// InputText: EditValue without colour.
bool InputText(QWidget* parent, const std::string& title, const std::string& label, std::string& text,
               const std::vector<std::string>& taken, std::vector<store::TFSizes>* placements = nullptr);
// EditValue as the port of the colour-list steps.
views::EditValueFn EditValueOn(QWidget* parent, std::vector<store::TFSizes>* placements);

}  // namespace vondrel::app
