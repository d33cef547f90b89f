// TGetTimeU: the modal time interval dialog, a window over
// logs::IntervalModel. Interface thread.
#pragma once
#include <QDialog>
#include <array>
#include <vector>

#include "logs/reports/interval_dialog_model.h"
#include "store/records.h"
#include "util/big_time.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vondrel::app {

class TGetTimeU : public QDialog {
  Q_OBJECT

 public:
  // Shows a copy of `interval`, relative ranges brought up to date for `today`.
  TGetTimeU(const util::BigTime& interval, double today, QWidget* parent = nullptr);

  // The edited interval; what "Ок" returns.
  const util::BigTime& interval() const { return model_.interval(); }
  // The period button of a choice (nullptr for kNone); the test presses them.
  QPushButton* choiceButton(logs::IntervalChoice choice) const;

 private:
  void Refresh();

  logs::IntervalModel model_;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLabel* fromLabel_ = nullptr;
  QLabel* toLabel_ = nullptr;
  QLabel* hint_ = nullptr;
  QCheckBox* all_ = nullptr;
  std::array<QPushButton*, 10> choices_{};  // by IntervalChoice
};

// Edits `interval` in the modal dialog, placed by and recorded into the
// placement table ("GetTimeU"). True on "Ок" (interval replaced), false on
// "Отмена" (unchanged).
bool EditInterval(QWidget* parent, util::BigTime& interval, std::vector<store::TFSizes>& placements,
                  double today);
bool EditInterval(QWidget* parent, util::BigTime& interval, std::vector<store::TFSizes>& placements);

}  // namespace vondrel::app
