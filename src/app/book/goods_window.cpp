/*
 * Shows the goods list of a book::GoodsWindowModel modally, either for managing goods (Create,
 * Edit, Delete) or for choosing one, where the kit box takes the place of those buttons. The
 * dialog owns the model. The list surface draws the model's view engine, and a separate vertical
 * scroll bar mirrors the engine's main scroll state in both directions. The model reaches back
 * through hooks: editing an item opens the goods dialog, and closeWithOk accepts the window. The
 * model is opened from the first showEvent because sizes are only known then, and every close
 * records the window placement.
 */
#include "app/book/goods_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/book/goods_dialog.h"
#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "app/common/list_surface.h"

namespace vondrel::app {
namespace {

// The key under which this window's placement is applied and recorded in the program data's
// placement list.
constexpr const char* kFormName = "FormGoods";

}  // namespace

TFormGoods::TFormGoods(book::GoodsBook& book, store::ProgramData& data, util::Ui& ui, book::GoodsWindowMode mode,
                       QWidget* parent)
    : QDialog(parent), data_(data), model_(book, data, ui), mode_(mode) {
  setObjectName(kFormName);
  setWindowTitle("Goods");
  resize(820, 480);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 4);
  auto* listRow = new QHBoxLayout;
  listRow->setSpacing(0);
  list_ = new ListSurface;
  scroll_ = Named(new QScrollBar(Qt::Vertical), "GoodsScrollBar");
  listRow->addWidget(list_, 1);
  listRow->addWidget(scroll_);
  column->addLayout(listRow, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 0, 4, 0);
  auto* create = Named(new QPushButton(Choose("Создать", "Create")), "CreateButton");
  auto* edit = Named(new QPushButton(Choose("Изменить", "Edit")), "EditButton");
  auto* remove = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteButton");
  auto* showAll = Named(new QCheckBox(Choose("Показать все", "Show all")), "ShowAllCheck");
  kit_ = Named(new QCheckBox(Choose("в комплект", "in a kit")), "KitCheck");
  auto* ok = Named(new QPushButton(Choose("Ок", "Ok")), "Ok");
  auto* cancel = Named(new QPushButton("Cancel"), "Cancel");
  // With auto-default off, no button becomes the dialog's default when it gets focus, so Enter
  // pressed elsewhere does not click it.
  for (QPushButton* b : {create, edit, remove, ok, cancel}) b->setAutoDefault(false);
  for (QWidget* w : std::initializer_list<QWidget*>{create, edit, remove, showAll, kit_}) buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  column->addLayout(buttons);

  // Managing shows the three edit buttons and hides the kit box; choosing does the reverse. The
  // "Show all" box starts from the book's stored setting.
  const bool managing = mode == book::GoodsWindowMode::Managing;
  create->setVisible(managing);
  edit->setVisible(managing);
  remove->setVisible(managing);
  kit_->setVisible(!managing);
  showAll->setChecked(book.showAll());

  list_->SetEngine(&model_.engine);
  list_->installEventFilter(this);
  model_.rows.measure = list_;
  connect(list_, &ListSurface::scrollBarsChanged, this, &TFormGoods::SyncScrollBar);
  // A position is forwarded only when the engine does not already hold it, so engine-driven
  // scrolling is not fed back into ScrollBar1Change.
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != model_.engine.scrollMain.position) model_.engine.ScrollBar1Change(v);
  });
  std::vector<store::TFSizes>* placements = &data_.windowPlacements;
  // Answers EditGood's result, which is true only when the goods dialog closed with Ok.
  model_.hooks.editGood = [this, &book, &ui, placements](store::TGoods& g) {
    return EditGood(this, g, book.types(), ui, placements);
  };
  model_.hooks.closeWithOk = [this] { accept(); };
  connect(create, &QPushButton::clicked, this, [this] { model_.CreateGoods(); });
  connect(edit, &QPushButton::clicked, this, [this] { model_.EditGoods(); });
  connect(remove, &QPushButton::clicked, this, [this] { model_.DeleteGoods(); });
  connect(showAll, &QCheckBox::toggled, this, [this](bool on) { model_.SetShowAll(on); });
  // The box writes straight into the model, which PickGoods reads after the window has closed.
  connect(kit_, &QCheckBox::toggled, this, [this](bool on) { model_.kit = on; });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The surface is a child widget and is destroyed by QDialog's destructor, after model_ and its
// engine are gone; detaching first keeps it from holding a dangling engine pointer.
TFormGoods::~TFormGoods() { list_->SetEngine(nullptr); }

void TFormGoods::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs only once. The surface has its real size only after it is shown, and Open fits the view
  // to that size; later shows must not reopen the view.
  if (opened_) return;
  opened_ = true;
  // The window is maximised when ApplyFSize answers true.
  if (ApplyFSize(*this, data_.windowPlacements, kFormName, false)) setWindowState(windowState() | Qt::WindowMaximized);
  model_.Open(mode_, list_->width(), list_->height(), views::TViewMode{});
  // The box is loaded from the model only after Open has run.
  kit_->setChecked(model_.kit);
  list_->setFocus();
  SyncScrollBar();
}

// Every close, accepted or rejected, passes through done, so the placement is recorded once per
// close.
void TFormGoods::done(int result) {
  RecordFSize(*this, data_.windowPlacements, kFormName);
  QDialog::done(result);
}

// The blocker stops setValue from emitting valueChanged back into ScrollBar1Change.
void TFormGoods::SyncScrollBar() {
  const views::ScrollBarState& st = model_.engine.scrollMain;
  QSignalBlocker block(scroll_);
  scroll_->setRange(0, st.max);
  scroll_->setPageStep(st.pageSize);
  scroll_->setValue(st.position);
  scroll_->setEnabled(st.enabled);
}

bool TFormGoods::eventFilter(QObject* watched, QEvent* event) {
  // Before the surface's own handler refits the engine to the new size.
  if (watched == list_ && event->type() == QEvent::Resize)
    model_.SurfaceWidthChanging(static_cast<QResizeEvent*>(event)->size().width());
  // The surface takes every key; Escape still cancels the window.
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Swallowing the key keeps the surface from handling Escape itself.
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Blocks in exec until the window closes.
void OpenGoodsWindow(QWidget* parent, book::GoodsBook& book, store::ProgramData& data, util::Ui& ui) {
  TFormGoods window(book, data, ui, book::GoodsWindowMode::Managing, parent);
  window.exec();
}

int32_t PickGoods(QWidget* parent, book::GoodsBook& book, store::ProgramData& data, util::Ui& ui, bool* kit) {
  TFormGoods window(book, data, ui, book::GoodsWindowMode::Choosing, parent);
  const bool ok = window.exec() == QDialog::Accepted;
  // kit is true only when Ok closed the window and the box was checked. A checked box followed by
  // Cancel gives false and -1.
  if (kit) *kit = ok && window.model().kit;
  return ok ? window.model().GetGoodNow() : -1;
}

}  // namespace vondrel::app
