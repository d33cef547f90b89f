// TAttachment: the modal dialog over the attachments of the shown mail
// (core::AttachmentsDialogModel): the grid with its click selection drawn
// on RGB 230, 230, 255, "Сохранить", "Сохранить все", a double click that
// opens an attachment, "Ok". Interface thread.
#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "core/mail/attachments_dialog_model.h"

class QTableWidget;

namespace vondrel::app {

class TAttachment : public QDialog {
  Q_OBJECT
 public:
  TAttachment(core::AttachmentsDialogModel& model, QWidget* parent = nullptr);

  // Saves attachments, proposing the model's save folder.
  std::function<void(const std::vector<int32_t>& attachments, const std::string& folder)> save;
  // Writes one attachment into the temporary folder and opens it.
  std::function<void(int32_t attachment)> open;

  QTableWidget* grid() const { return grid_; }
  // A press on a row with the keyboard's modifiers (the grid's press handler).
  void Press(int row, Qt::KeyboardModifiers mods);
  void SaveSelected();
  void SaveAll();

 private:
  void Redraw();

  core::AttachmentsDialogModel& model_;
  QTableWidget* grid_ = nullptr;
};

}  // namespace vondrel::app
