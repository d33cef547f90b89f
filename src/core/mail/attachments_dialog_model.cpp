/*
 * Keeps the dialog's rows as indexes into the mail store's attachment table and reads row texts
 * from that table on demand. The constructor, Click and SelectAll change the selection, which is
 * kept in the order rows were selected. SelectedAttachments maps it back to attachment indexes in
 * row order. The store is held by reference and must outlive the model.
 */
#include "core/mail/attachments_dialog_model.h"

#include <algorithm>

#include "util/format.h"

namespace vondrel::core {

AttachmentsDialogModel::AttachmentsDialogModel(const mail::MailStore& store, std::vector<int32_t> attachments,
                                               std::string saveFolder)
    : store_(store), attachments_(std::move(attachments)), saveFolder_(std::move(saveFolder)) {
  // Goes through Click so row 0 also becomes current; an empty list leaves current at -1 and
  // nothing selected.
  if (!attachments_.empty()) Click(0, false, false);
}

int AttachmentsDialogModel::Width(int column) {
  switch (column) {
    case kAttNumber:
      return 20;
    case kAttSize:
      return 60;
    default:
      return -1;
  }
}

int32_t AttachmentsDialogModel::AttachmentOf(size_t row) const {
  return row < attachments_.size() ? attachments_[row] : -1;
}

std::string AttachmentsDialogModel::Text(size_t row, int column) const {
  const int32_t a = AttachmentOf(row);
  // The number column needs only the row, so it shows even when the attachment index is outside
  // the table.
  if (column == kAttNumber && row < attachments_.size()) return std::to_string(row + 1);
  if (a < 0 || static_cast<size_t>(a) >= store_.attachments.size()) return {};
  const store::TAttachments& att = store_.attachments[static_cast<size_t>(a)];
  if (column == kAttName) return att.fileName;
  if (column == kAttSize) return util::SizeToStr2(att.size);
  return {};
}

void AttachmentsDialogModel::Click(size_t row, bool ctrl, bool shift) {
  if (row >= attachments_.size()) return;
  if (shift && !selection_.empty()) {
    // The run is anchored at the row selected last, not at the current row, and it replaces the
    // old selection.
    const size_t from = selection_.back();
    selection_.clear();
    if (from <= row) {
      for (size_t r = from; r <= row; ++r) selection_.push_back(r);
    } else {
      // Counts down from `from` to `row` inclusive without underflowing at row 0; from 5 to 2 this
      // gives 5, 4, 3, 2.
      for (size_t r = from + 1; r-- > row;) selection_.push_back(r);
    }
  } else if (ctrl) {
    const auto it = std::find(selection_.begin(), selection_.end(), row);
    if (it != selection_.end()) selection_.erase(it);
    else selection_.push_back(row);
  } else {
    selection_ = {row};
  }
  current_ = static_cast<int>(row);
}

// Leaves the current row unchanged.
void AttachmentsDialogModel::SelectAll() {
  selection_.clear();
  for (size_t r = 0; r < attachments_.size(); ++r) selection_.push_back(r);
}

bool AttachmentsDialogModel::Selected(size_t row) const {
  return std::find(selection_.begin(), selection_.end(), row) != selection_.end();
}

std::vector<int32_t> AttachmentsDialogModel::SelectedAttachments() const {
  std::vector<int32_t> out;
  for (size_t r = 0; r < attachments_.size(); ++r)
    if (Selected(r)) out.push_back(attachments_[r]);
  return out;
}

}  // namespace vondrel::core
