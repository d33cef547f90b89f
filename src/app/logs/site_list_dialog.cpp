/*
 * Site list dialog that reorders a working copy of the site order. The dialog keeps its own order_
 * and rebuilds the list from it after every change. Dragging is done by an event filter on the
 * list's viewport instead of Qt's drag and drop: a left press remembers a row, and a release on
 * another row moves that entry and refills. ChooseSites wraps the dialog with saved placement and
 * writes the order and current site back only on Ok.
 */
#include "app/logs/site_list_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "logs/sites/site_edit.h"

namespace vondrel::app {
namespace {

constexpr const char* kFormName = "AccountU";

}  // namespace

TAccountU::TAccountU(const store::ProgramData& data, int currentSite, QWidget* parent)
    : QDialog(parent), data_(data), order_(logs::SitesInOrder(data)) {
  setObjectName(kFormName);
  setWindowTitle(Choose("Сайты", "Accounts"));
  auto* top = new QVBoxLayout(this);
  list_ = Named(new QListWidget, "SiteList");
  list_->viewport()->installEventFilter(this);
  top->addWidget(list_);
  AddOkCancel(this, top, Choose("Отмена", "Cancel"));
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // The current site is looked up in the order; if it is absent, -1 is passed and no row is
  // selected.
  const auto at = std::find(order_.begin(), order_.end(), currentSite);
  Fill(at == order_.end() ? -1 : static_cast<int>(at - order_.begin()));
}

void TAccountU::Fill(int selectedRow) {
  // The list is cleared and rebuilt from order_, so row i always shows site order_[i].
  list_->clear();
  for (int32_t site : order_) list_->addItem(ToQt(data_.sites[site].name));
  if (selectedRow >= 0) list_->setCurrentRow(selectedRow);
}

int TAccountU::selectedSite() const {
  const int row = list_->currentRow();
  // No selection or a stale row gives -1.
  return row >= 0 && static_cast<size_t>(row) < order_.size() ? order_[row] : -1;
}

bool TAccountU::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport()) return QDialog::eventFilter(watched, event);
  auto rowAt = [this](QEvent* e) {
    return list_->row(list_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint()));
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Only the left button starts a drag; a press below the last item gives row -1, which no
      // later event acts on.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragRow_ = rowAt(event);
      break;
    case QEvent::MouseMove:
      if (dragRow_ >= 0) list_->viewport()->setCursor(Qt::DragMoveCursor);
      break;
    case QEvent::MouseButtonRelease: {
      const int from = dragRow_, to = rowAt(event);
      dragRow_ = -1;
      list_->viewport()->unsetCursor();
      // A release on empty space, on the same row, or with no press before it leaves the order
      // untouched.
      if (from >= 0 && to >= 0 && from != to) {
        logs::MoveItem(order_, from, to);
        Fill(to);
        // Consuming the release keeps the list from also handling it after it has been rebuilt.
        return true;
      }
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

bool ChooseSites(QWidget* parent, store::ProgramData& data, int& currentSite) {
  TAccountU dialog(data, currentSite, parent);
  // Placement is applied before exec and recorded afterwards whether the dialog was accepted or
  // not.
  ApplyFSize(dialog, data.windowPlacements, kFormName, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  RecordFSize(dialog, data.windowPlacements, kFormName);
  if (!ok) return false;
  // Sites the list did not show (none in use) keep their slots out of the order.
  data.siteOrder = dialog.order();
  // With no row selected, the first site of the new data is taken.
  currentSite = dialog.selectedSite() >= 0 ? dialog.selectedSite() : logs::FirstSite(data);
  return true;
}

}  // namespace vondrel::app
