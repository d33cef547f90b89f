/*
 * Modal dialog that shows and acts on a mail's attachments through an AttachmentsDialogModel. The
 * model owns the selection and the cell texts. Every press goes to model_.Click and then Redraw
 * repaints the row backgrounds. Saving and opening go out through the save and open callbacks,
 * which the owner sets; when a callback is empty, the matching action does nothing.
 */
#include "app/mail/attachments_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/qt_text.h"

namespace vondrel::app {

TAttachment::TAttachment(core::AttachmentsDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName("Attachment");
  setWindowTitle("Attachments");
  setModal(true);
  resize(420, 300);
  auto* layout = new QVBoxLayout(this);
  // The row count is fixed from model_.rows() at construction; Redraw never adds or removes rows.
  grid_ = Named(new QTableWidget(static_cast<int>(model_.rows()), core::kAttColumns, this), "AttachmentGrid");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own selection is off, so the model's selection, drawn as backgrounds, is the only one
  // shown.
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setColumnWidth(core::kAttNumber, core::AttachmentsDialogModel::Width(core::kAttNumber));
  grid_->setColumnWidth(core::kAttSize, core::AttachmentsDialogModel::Width(core::kAttSize));
  grid_->horizontalHeader()->setSectionResizeMode(core::kAttName, QHeaderView::Stretch);
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  auto* saveOne = Named(new QPushButton(ToQt(RU("Сохранить"))), "Save");
  auto* saveAll = Named(new QPushButton(ToQt(RU("Сохранить все"))), "SaveAll");
  auto* ok = Named(new QPushButton("Ok"), "Ok");
  buttons->addWidget(saveOne);
  buttons->addWidget(saveAll);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(saveOne, &QPushButton::clicked, this, &TAttachment::SaveSelected);
  connect(saveAll, &QPushButton::clicked, this, &TAttachment::SaveAll);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(grid_, &QTableWidget::cellPressed, this,
          [this](int row, int) { Press(row, QApplication::keyboardModifiers()); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    // A row that maps to a negative attachment is ignored.
    const int32_t a = model_.AttachmentOf(static_cast<size_t>(row));
    if (a >= 0 && open) open(a);
  });
  Redraw();
}

void TAttachment::Press(int row, Qt::KeyboardModifiers mods) {
  if (row < 0) return;
  // Ctrl and Shift are passed as separate flags; the model decides how they extend or toggle the
  // selection.
  model_.Click(static_cast<size_t>(row), mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
  Redraw();
}

void TAttachment::SaveSelected() {
  const std::vector<int32_t> list = model_.SelectedAttachments();
  // Nothing happens when the selection is empty or no save callback is set.
  if (!list.empty() && save) save(list, model_.saveFolder());
}

void TAttachment::SaveAll() {
  // Everything is selected in the model first, so the full selection stays visible after saving.
  model_.SelectAll();
  Redraw();
  SaveSelected();
}

void TAttachment::Redraw() {
  const QColor selected(230, 230, 255);
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const size_t row = static_cast<size_t>(r);
    for (int c = 0; c < core::kAttColumns; ++c) {
      QTableWidgetItem* item = grid_->item(r, c);
      // Cells are created on the first Redraw with their text taken once; later calls only change
      // backgrounds.
      if (!item) {
        item = new QTableWidgetItem(ToQt(model_.Text(row, c)));
        item->setFlags(Qt::ItemIsEnabled);
        if (c == core::kAttSize) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, c, item);
      }
      item->setBackground(model_.Selected(row) ? QBrush(selected) : QBrush());
    }
  }
}

}  // namespace vondrel::app
