// The goods dialog TFormAddGoods over book::GoodsDialogModel: the fields of a
// goods item, the goods-type drop-down with its buttons, the two picture
// fields with their previews. Interface thread.
#pragma once
#include <QDialog>
#include <vector>

#include "book/goods_dialog_model.h"
#include "store/records.h"
#include "util/ui.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vondrel::app {

class TFormAddGoods : public QDialog {
  Q_OBJECT

 public:
  // `placements` (may be null) also places the name dialog of the type buttons.
  TFormAddGoods(book::GoodsDialogModel& model, util::Ui& ui, std::vector<store::TFSizes>* placements,
                QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefreshPicker();
  void RefreshPicture(QLineEdit* field, QLabel* preview, QLabel* size);
  void ChoosePicture(QLineEdit* field);
  // The widgets' contents into the model's fields.
  void Store();

  book::GoodsDialogModel& model_;
  util::Ui& ui_;
  std::vector<store::TFSizes>* placements_;
  QLineEdit *name_ = nullptr, *weight_ = nullptr, *stock_ = nullptr, *price_ = nullptr, *cost_ = nullptr;
  QLineEdit *country_ = nullptr, *declaration_ = nullptr, *notes_ = nullptr, *parsingName_ = nullptr;
  QLineEdit *link_ = nullptr, *priceImage_ = nullptr, *bigImage_ = nullptr, *variants_ = nullptr;
  QPlainTextEdit *warning_ = nullptr, *kit_ = nullptr;
  QCheckBox *service_ = nullptr, *hidden_ = nullptr;
  QComboBox* type_ = nullptr;
  QPushButton *change_ = nullptr, *delete_ = nullptr;
  QLabel *priceImagePreview_ = nullptr, *priceImageSize_ = nullptr;
  QLabel *bigImagePreview_ = nullptr, *bigImageSize_ = nullptr;
};

// The dialog on `g`; on "Ok" `g` becomes the dialog's result and true is
// returned. The goods types are edited in place whatever the answer.
bool EditGood(QWidget* parent, store::TGoods& g, views::ColourList& types, util::Ui& ui,
              std::vector<store::TFSizes>* placements);

}  // namespace vondrel::app
