// The order window TOrderU over book::OrderWindowModel: menus, tool bar, the
// order's fields, the goods grid (view mode 9 on a list surface) with its
// in-place editor, and calendar pickers for the shipping dates. The model
// holds every rule; this file only wires widgets to it. Interface thread.
#pragma once
#include <QDialog>
#include <cstdint>

#include "book/order_edit/order_window_model.h"
#include "core/workspace.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;

namespace vondrel::app {

class ListSurface;

class TOrderU : public QDialog {
  Q_OBJECT

 public:
  // The window on stored `order` of `client`, or on the test order when
  // `order` is not in use.
  TOrderU(core::Workspace& ws, int32_t client, int32_t order, QWidget* parent = nullptr);
  ~TOrderU() override;

  book::OrderWindowModel& model() { return model_; }
  ListSurface* surface() const { return list_; }
  // "Escape" and the close box: the unsaved-changes question.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus(QMenu* file, QMenu* goods);
  void BuildFields(QGridLayout* grid);
  // Every widget from the working copy.
  void LoadFields();
  // The computed parts after a change: weight, caption, grid, commands.
  void Recomputed();
  void UpdateCommands();
  void SyncScrollBar();
  // The in-place editor on `cell`; hidden when it is not on the page.
  void ShowEditor(const book::GridCell& cell);
  void HideEditor();
  void MoveEditor(book::EditorMove move);
  void PickDate(bool delivered);

  core::Workspace& ws_;
  book::OrderWindowModel model_;
  bool loading_ = false;
  bool opened_ = false;
  book::GridCell editCell_;

  ListSurface* list_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QLineEdit* cellEdit_ = nullptr;
  QComboBox *state_ = nullptr, *source_ = nullptr, *method_ = nullptr, *channel_ = nullptr, *service_ = nullptr;
  QLineEdit *created_ = nullptr, *number_ = nullptr, *contract_ = nullptr, *profit_ = nullptr, *city_ = nullptr;
  QLineEdit *weight_ = nullptr, *sent_ = nullptr, *delivered_ = nullptr, *waybill_ = nullptr, *cost_ = nullptr;
  QCheckBox* waybillsReturned_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QMenu *discount_ = nullptr, *companies_ = nullptr;
  QAction *process_ = nullptr, *shipped_ = nullptr, *delivered2_ = nullptr, *check_ = nullptr, *info_ = nullptr;
  QAction *price_ = nullptr, *spsr_ = nullptr, *expense_ = nullptr, *goodsTotal_ = nullptr, *deliveryRow_ = nullptr;
  QAction *includeDelivery_ = nullptr, *updatePrices_ = nullptr, *deleteLine_ = nullptr;
};

// N32Click / N50Click: the order window, modal; returns when it closed.
void OpenOrderWindow(QWidget* parent, core::Workspace& ws, int32_t client, int32_t order);

}  // namespace vondrel::app
