// The multiple-choice dialog TUGetValue over views::ChoiceModel: a search
// field above a grid of rows of 20 pixels, with "Выделить все", "Сбросить",
// "Инвертировать", "Ok" and "Отмена". Interface thread.
#pragma once
#include <QDialog>
#include <QWidget>
#include <vector>

#include "store/records.h"
#include "views/choice_list.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace vondrel::app {

class TUGetValue;

// The grid of the dialog: paints the model's rows and passes it the presses.
class ChoiceGrid : public QWidget {
  Q_OBJECT

 public:
  ChoiceGrid(TUGetValue& dialog, views::ChoiceModel& model);
  // The row under surface y, -1 none.
  int RowAt(int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TUGetValue& dialog_;
  views::ChoiceModel& model_;
  int lastRow_ = -1;  // the row the held button last passed
};

class TUGetValue : public QDialog {
  Q_OBJECT

 public:
  TUGetValue(std::vector<views::ChoiceEntry> entries, QWidget* parent = nullptr);

  views::ChoiceModel& model() { return model_; }
  ChoiceGrid* grid() const { return grid_; }
  // The model changed: title, search colour, scroll bar, grid.
  void Refresh();
  // A key the grid passes on to the search field.
  void TypeIntoSearch(QKeyEvent* event);
  void ClearSearchField();

 private:
  views::ChoiceModel model_;
  QLabel* title_ = nullptr;
  QLineEdit* search_ = nullptr;
  ChoiceGrid* grid_ = nullptr;
  QScrollBar* scroll_ = nullptr;
};

// The dialog on `entries`; on "Ok" (nothing ticked: all) the ticks are
// stored in `entries` and true is returned. `placements` (may be null)
// places and records it ("UGetValue"). Fits views::ChoiceDialogFn.
bool ChooseValues(QWidget* parent, std::vector<views::ChoiceEntry>& entries,
                  std::vector<store::TFSizes>* placements = nullptr);

}  // namespace vondrel::app
