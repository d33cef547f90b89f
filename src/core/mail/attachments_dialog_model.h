// The attachments dialog (TAttachment) without its window: one row per
// attachment of a mail (number, file name, size), the current row and the
// selection that clicks make (plain, Ctrl, Shift), and the attachments a
// save or an open works on. Texts are cp1251. Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "mail/mail_store.h"

namespace vondrel::core {

enum AttachmentColumn : int { kAttNumber, kAttName, kAttSize, kAttColumns };

class AttachmentsDialogModel {
 public:
  // Row 0 starts selected. `saveFolder`: the folder a save proposes (the
  // mail's client's folder, "" none).
  AttachmentsDialogModel(const mail::MailStore& store, std::vector<int32_t> attachments, std::string saveFolder);

  size_t rows() const { return attachments_.size(); }
  // Column widths in pixels; the name column takes the rest (-1).
  static int Width(int column);
  // "1", "2" ...; the file name; the size as text. "" for an attachment
  // index outside the table.
  std::string Text(size_t row, int column) const;
  // The attachment index of a row, -1 outside the list.
  int32_t AttachmentOf(size_t row) const;

  // A click on `row`: alone selects it; with Ctrl adds it to the selection
  // or takes it out; with Shift selects every row from the last selected
  // one to it. Rows outside the list are ignored.
  void Click(size_t row, bool ctrl, bool shift);
  void SelectAll();
  bool Selected(size_t row) const;
  // The selected rows in the order they were selected.
  const std::vector<size_t>& selection() const { return selection_; }
  // The selected attachments in list order.
  std::vector<int32_t> SelectedAttachments() const;
  int current() const { return current_; }
  const std::string& saveFolder() const { return saveFolder_; }

 private:
  const mail::MailStore& store_;
  std::vector<int32_t> attachments_;
  std::string saveFolder_;
  int current_ = -1;
  std::vector<size_t> selection_;
};

}  // namespace vondrel::core
