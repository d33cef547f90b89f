/*
 * Builds the goods dialog as a grid of fields filled from a GoodsDialogModel and writes every
 * field back into the model when the dialog is accepted. The type picker is driven by the model:
 * each button or pick asks the model, and RefreshPicker redraws the combo from its picker. Picture
 * fields keep a preview and size text in step with their text, and a double-click on either of
 * them opens a file chooser through the event filter. EditGood runs the dialog modally with its
 * saved placement and copies the model's result into the good only on Ok.
 */
#include "app/book/goods_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"

namespace vondrel::app {
namespace {

// The dialog's object name and the key of its saved placement.
constexpr const char* kFormName = "FormAddGoods";
// Side in pixels of the square picture previews.
constexpr int kPreviewSize = 64;

// Asks QImageReader for the size; a missing or unreadable file gives false and leaves width and
// height untouched.
bool PictureSize(const std::string& path, int& width, int& height) {
  const QSize size = QImageReader(QString::fromStdString(path)).size();
  if (!size.isValid()) return false;
  width = size.width();
  height = size.height();
  return true;
}

QLineEdit* Field(const std::string& text, const char* name) {
  auto* e = new QLineEdit(ToQt(text));
  e->setObjectName(name);
  return e;
}

}  // namespace

TFormAddGoods::TFormAddGoods(book::GoodsDialogModel& model, util::Ui& ui, std::vector<store::TFSizes>* placements,
                             QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui), placements_(placements) {
  setObjectName(kFormName);
  setWindowTitle("AddGood");
  const book::GoodsDialogFields& f = model_.fields;
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  int row = 0;
  // Puts a label in column 0 and the widget over `span` columns from column 1, then advances the
  // row. Span 1 leaves columns 2 to 4 free, which the weight row uses for the Service box.
  auto line = [&](const QString& label, QWidget* w, int span = 4) {
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(w, row++, 1, 1, span);
  };

  line(Choose("Название:", "Name:"), name_ = Field(f.name, "NameEdit"));
  grid->addWidget(new QLabel(Choose("Тип:", "Type:")), row, 0);
  type_ = Named(new QComboBox, "TypeCombo");
  grid->addWidget(type_, row, 1);
  auto* add = Named(new QPushButton(Choose("Добавить", "New")), "TypeAdd");
  change_ = Named(new QPushButton(Choose("Изменить", "Edit")), "TypeEdit");
  delete_ = Named(new QPushButton(Choose("Удалить", "Delete")), "TypeDelete");
  // Not auto-default, so Enter in a field goes to the dialog's default button rather than to a
  // type button.
  for (QPushButton* b : {add, change_, delete_}) b->setAutoDefault(false);
  grid->addWidget(add, row, 2);
  grid->addWidget(change_, row, 3);
  grid->addWidget(delete_, row++, 4);
  line(Choose("Вес (кг):", "Weight (kg):"), weight_ = Field(f.weight, "WeightEdit"), 1);
  service_ = Named(new QCheckBox(Choose("Услуга", "Service")), "ServiceCheck");
  service_->setChecked(f.isService);
  // row - 1 because line() has already advanced; the check box shares the weight row.
  grid->addWidget(service_, row - 1, 2, 1, 3);
  line(Choose("Колличество:", "Quantity:"), stock_ = Field(f.stock, "StockEdit"), 1);
  line(Choose("Цена:", "Price:"), price_ = Field(f.price, "PriceEdit"), 1);
  line(Choose("Себестоимость:", "Cost price:"), cost_ = Field(f.cost, "CostEdit"), 1);
  line(Choose("Страна:", "Country:"), country_ = Field(f.country, "CountryEdit"));
  line(Choose("ГТД:", "Customs declaration:"), declaration_ = Field(f.declaration, "DeclarationEdit"));
  line(Choose("Заметки:", "Notes:"), notes_ = Field(f.notes, "NotesEdit"));
  warning_ = Named(new QPlainTextEdit(ToQt(f.warning)), "WarningEdit");
  kit_ = Named(new QPlainTextEdit(ToQt(f.kit)), "KitEdit");
  for (QPlainTextEdit* t : {warning_, kit_}) t->setFixedHeight(60);
  grid->addWidget(new QLabel(Choose("Предупреждение (будет в письме):", "Warning (goes into the mail):")), row++, 0, 1, 5);
  grid->addWidget(warning_, row++, 0, 1, 5);
  grid->addWidget(new QLabel(Choose("Комплект поставки (будет в письме):", "Delivery set (goes into the mail):")), row++, 0, 1, 5);
  grid->addWidget(kit_, row++, 0, 1, 5);
  line("Parsing Name:", parsingName_ = Field(f.parsingName, "ParsingNameEdit"));
  line("Link:", link_ = Field(f.link, "LinkEdit"));
  // A picture row has the field in columns 1 and 2, the size text in 3 and the preview in 4. The
  // first refresh shows the stored path's picture before any edit.
  auto picture = [&](const QString& label, QLineEdit*& field, const std::string& text, const char* name,
                     QLabel*& preview, QLabel*& size) {
    field = Field(text, name);
    field->setToolTip(Choose("Двойной щелчок: выбрать файл", "Double-click: choose a file"));
    field->installEventFilter(this);
    preview = new QLabel;
    preview->setFixedSize(kPreviewSize, kPreviewSize);
    size = new QLabel;
    size->setObjectName(QString(name) + "Size");
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(field, row, 1, 1, 2);
    grid->addWidget(size, row, 3);
    grid->addWidget(preview, row++, 4);
    connect(field, &QLineEdit::textChanged, this, [this, field, preview, size] { RefreshPicture(field, preview, size); });
    RefreshPicture(field, preview, size);
  };
  picture("Price Image:", priceImage_, f.priceImage, "PriceImageEdit", priceImagePreview_, priceImageSize_);
  picture("Big Image:", bigImage_, f.bigImage, "BigImageEdit", bigImagePreview_, bigImageSize_);
  line(Choose("Тип:", "Variants:"), variants_ = Field(f.variants, "VariantsEdit"));
  hidden_ = Named(new QCheckBox(Choose("Не показывать в товарах", "Do not show in goods")), "HiddenCheck");
  hidden_->setChecked(f.hidden);
  grid->addWidget(hidden_, row++, 0, 1, 5);
  name_->setMinimumWidth(320);

  AddOkCancel(this, top, "Cancel");
  // activated fires only on a user's pick, not when RefreshPicker sets the index, so the model
  // hears only real choices.
  connect(type_, &QComboBox::activated, this, [this](int index) {
    model_.ChooseType(index);
    RefreshPicker();
  });
  // The model judges the value from the value dialog; the picker is redrawn only when it reports a
  // change.
  connect(add, &QPushButton::clicked, this, [this] {
    if (model_.AddType(EditValueOn(this, placements_))) RefreshPicker();
  });
  connect(change_, &QPushButton::clicked, this, [this] {
    if (model_.ChangeType(EditValueOn(this, placements_))) RefreshPicker();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (model_.DeleteType(ui_)) RefreshPicker();
  });
  // Fields reach the model only on accept; Cancel leaves model_.fields as they were built.
  connect(this, &QDialog::accepted, this, &TFormAddGoods::Store);
  RefreshPicker();
}

// With signals blocked, the combo is refilled with entries in their list colours, then the model's
// chosen index, enabled state and button states are applied.
void TFormAddGoods::RefreshPicker() {
  const views::Picker& p = model_.picker;
  QSignalBlocker block(type_);
  type_->clear();
  for (const views::PickerEntry& e : p.entries) {
    type_->addItem(ToQt(e.name));
    type_->setItemData(type_->count() - 1, ListSurface::ToColour(e.colour), Qt::ForegroundRole);
  }
  type_->setCurrentIndex(p.chosen);
  type_->setEnabled(p.enabled);
  change_->setEnabled(p.changeEnabled);
  delete_->setEnabled(p.deleteEnabled);
}

// The model picks the text colour and size text and decides whether a preview shows, reading
// dimensions through PictureSize. The pixmap is scaled into the 64-pixel square keeping its aspect
// ratio, so 200x100 becomes 64x32.
void TFormAddGoods::RefreshPicture(QLineEdit* field, QLabel* preview, QLabel* size) {
  const std::string path = field->text().toStdString();
  const book::PictureView v = book::PictureFieldView(path, PictureSize);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, ListSurface::ToColour(v.textColour));
  field->setPalette(palette);
  size->setText(QString::fromStdString(v.sizeText));
  preview->setVisible(v.shown);
  if (v.shown)
    preview->setPixmap(QPixmap(QString::fromStdString(path))
                           .scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The chooser starts from the field's current text; a cancel returns an empty path and leaves the
// field as it was.
void TFormAddGoods::ChoosePicture(QLineEdit* field) {
  const QString path = QFileDialog::getOpenFileName(
      this, QString(), field->text(),
      Choose("Картинки (*.gif *.dib *.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;Все файлы (*)",
             "Pictures (*.gif *.dib *.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;All files (*)"));
  if (!path.isEmpty()) field->setText(path);
}

// A double-click on either picture field opens the chooser and is consumed, so the line edit does
// not also handle it; every other event goes on as usual.
bool TFormAddGoods::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && (watched == priceImage_ || watched == bigImage_)) {
    ChoosePicture(static_cast<QLineEdit*>(watched));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Runs on accepted, before exec returns, so EditGood's model.Result sees the edited fields.
void TFormAddGoods::Store() {
  book::GoodsDialogFields& f = model_.fields;
  f.name = FromQt(name_->text());
  f.weight = FromQt(weight_->text());
  f.isService = service_->isChecked();
  f.stock = FromQt(stock_->text());
  f.price = FromQt(price_->text());
  f.cost = FromQt(cost_->text());
  f.country = FromQt(country_->text());
  f.declaration = FromQt(declaration_->text());
  f.notes = FromQt(notes_->text());
  f.warning = FromQt(warning_->toPlainText());
  f.kit = FromQt(kit_->toPlainText());
  f.parsingName = FromQt(parsingName_->text());
  f.link = FromQt(link_->text());
  // Paths are file-system names, kept as the system gives them.
  f.priceImage = priceImage_->text().toStdString();
  f.bigImage = bigImage_->text().toStdString();
  f.variants = FromQt(variants_->text());
  f.hidden = hidden_->isChecked();
}

// Returns true only on Ok, and only then replaces g. With placements, the dialog first gets its
// natural size, the stored placement is applied to it, and the placement is recorded after exec
// whatever the answer.
bool EditGood(QWidget* parent, store::TGoods& g, views::ColourList& types, util::Ui& ui,
              std::vector<store::TFSizes>* placements) {
  book::GoodsDialogModel model(g, types);
  TFormAddGoods dialog(model, ui, placements, parent);
  dialog.adjustSize();
  if (placements) ApplyFSize(dialog, *placements, kFormName, false, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (placements) RecordFSize(dialog, *placements, kFormName, false);
  if (ok) g = model.Result();
  return ok;
}

}  // namespace vondrel::app
