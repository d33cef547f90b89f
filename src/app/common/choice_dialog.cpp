/*
 * Builds the "Выбор" dialog: a title, a search edit, a painted grid of ChoiceEntry rows with a
 * scroll bar, buttons to tick all, untick or invert, and Ok and Cancel. ChoiceGrid paints from
 * views::ChoiceModel and turns mouse, key, wheel and resize events into model calls, then asks
 * TUGetValue::Refresh to bring the title, the search colour and the scroll bar in line with the
 * model. The model holds the top row and the ticks; the scroll bar only mirrors them. ChooseValues
 * runs the dialog, applies and records its placement, and copies the entries back only on Ok.
 */
#include "app/common/choice_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"

namespace vondrel::app {
namespace {

constexpr const char* kFormName = "UGetValue";
// Row height in pixels, shared by painting, hit-testing, paging and the scroll range.
constexpr int kRow = 20;

// Unlisted keys become Character when their text starts with a printable character, and Other
// otherwise.
views::GridKey ToGridKey(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Backspace: return views::GridKey::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return views::GridKey::Enter;
    case Qt::Key_Shift: return views::GridKey::Shift;
    case Qt::Key_Control: return views::GridKey::Ctrl;
    case Qt::Key_Alt: return views::GridKey::Alt;
    case Qt::Key_Escape: return views::GridKey::Escape;
    case Qt::Key_PageUp: return views::GridKey::PageUp;
    case Qt::Key_PageDown: return views::GridKey::PageDown;
    case Qt::Key_End: return views::GridKey::End;
    case Qt::Key_Home: return views::GridKey::Home;
    case Qt::Key_Insert: return views::GridKey::Insert;
    case Qt::Key_Delete: return views::GridKey::Delete;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return views::GridKey::Windows;
    default: return e.text().isEmpty() || !e.text()[0].isPrint() ? views::GridKey::Other : views::GridKey::Character;
  }
}

}  // namespace

ChoiceGrid::ChoiceGrid(TUGetValue& dialog, views::ChoiceModel& model) : dialog_(dialog), model_(model) {
  setObjectName("ChoiceGrid");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(300, 10 * kRow);
}

// Example: with topRow 5 and y 45, the row is 5 + 45/20 = 7; it is -1 if past the last entry or
// above the grid.
int ChoiceGrid::RowAt(int y) const {
  if (y < 0) return -1;
  const int row = model_.topRow() + y / kRow;
  return row < model_.size() ? row : -1;
}

void ChoiceGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  QFont normal = font(), bold = font();
  bold.setBold(true);
  const QColor ticked = ListSurface::ToColour(views::kChoiceTickedBack);
  // Draws from topRow until the grid's bottom or the last entry. Ticked rows get the ticked
  // background, and rows matching the search are bold. A non-empty code is drawn at x 3 and pushes
  // the name to x 30.
  for (int r = model_.topRow(), y = 0; r < model_.size() && y < height(); ++r, y += kRow) {
    const views::ChoiceEntry& e = model_.entries()[static_cast<size_t>(r)];
    if (e.ticked) p.fillRect(0, y, width(), kRow, ticked);
    p.setFont(model_.Matches(r) ? bold : normal);
    p.setPen(palette().color(QPalette::Text));
    // Places the baseline so the text sits vertically centred in the 20-pixel row.
    const int textY = y + (kRow + p.fontMetrics().ascent() - p.fontMetrics().descent()) / 2;
    if (!e.code.empty()) p.drawText(3, textY, ToQt(e.code));
    p.drawText(e.code.empty() ? 3 : 30, textY, ToQt(e.name));
  }
}

void ChoiceGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(event->position().toPoint().y());
  // Remembered so mouseMoveEvent calls DragOver only when the pointer enters a new row. Shift is
  // passed to Press.
  lastRow_ = row;
  if (row < 0) return;
  model_.Press(row, event->modifiers() & Qt::ShiftModifier);
  dialog_.Refresh();
}

void ChoiceGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int row = RowAt(event->position().toPoint().y());
  if (row < 0 || row == lastRow_) return;
  lastRow_ = row;
  model_.DragOver(row);
  dialog_.Refresh();
}

void ChoiceGrid::keyPressEvent(QKeyEvent* event) {
  // Whole visible rows, at least 1; for example, a height of 205 gives 10.
  const int page = std::max(1, height() / kRow);
  switch (ToGridKey(*event)) {
    case views::GridKey::Backspace:
      model_.ClearSearch();
      dialog_.ClearSearchField();
      break;
    case views::GridKey::Enter: model_.FindNext(); break;
    case views::GridKey::Insert: model_.ToggleTopRow(); break;
    case views::GridKey::PageUp: model_.SetTopRow(model_.topRow() - page); break;
    case views::GridKey::PageDown: model_.SetTopRow(model_.topRow() + page); break;
    case views::GridKey::Home: model_.SetTopRow(0); break;
    case views::GridKey::End: model_.SetTopRow(model_.size()); break;
    case views::GridKey::Escape: return QWidget::keyPressEvent(event);  // the dialog's Cancel
    default:
      // Printable keys go into the search edit while the grid keeps focus. The edit's textChanged
      // then updates the model and refreshes.
      if (views::KeyGoesToSearch(ToGridKey(*event)) && !event->text().isEmpty()) {
        dialog_.TypeIntoSearch(event);
        return;
      }
      return QWidget::keyPressEvent(event);
  }
  dialog_.Refresh();
}

void ChoiceGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The model learns how many whole rows fit.
  model_.SetVisibleRows(height() / kRow);
  dialog_.Refresh();
}

void ChoiceGrid::wheelEvent(QWheelEvent* event) {
  // One wheel notch (120 units) moves two rows, with upward turns lowering topRow. Integer
  // division makes deltas under 120 move nothing.
  model_.SetTopRow(model_.topRow() - event->angleDelta().y() / 120 * 2);
  dialog_.Refresh();
  event->accept();
}

TUGetValue::TUGetValue(std::vector<views::ChoiceEntry> entries, QWidget* parent)
    : QDialog(parent), model_(std::move(entries)) {
  setObjectName(kFormName);
  setWindowTitle(ToQt(RU("Выбор")));
  auto* top = new QVBoxLayout(this);
  title_ = new QLabel;
  title_->setObjectName("TitleLabel");
  top->addWidget(title_);
  search_ = new QLineEdit;
  search_->setObjectName("SearchEdit");
  top->addWidget(search_);
  auto* gridRow = new QHBoxLayout;
  grid_ = new ChoiceGrid(*this, model_);
  scroll_ = new QScrollBar(Qt::Vertical);
  gridRow->addWidget(grid_, 1);
  gridRow->addWidget(scroll_);
  top->addLayout(gridRow, 1);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const std::string& caption) {
    auto* b = new QPushButton(ToQt(caption));
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* all = button("TickAll", RU("Выделить все"));
  QPushButton* none = button("UntickAll", RU("Сбросить"));
  QPushButton* invert = button("Invert", RU("Инвертировать"));
  buttons->addStretch();
  QPushButton* ok = button("Ok", "Ok");
  QPushButton* cancel = button("Cancel", RU("Отмена"));
  top->addLayout(buttons);

  // Each button is paired with a ChoiceModel member called through the pointer, followed by a
  // refresh.
  const std::pair<QPushButton*, void (views::ChoiceModel::*)()> actions[] = {
      {all, &views::ChoiceModel::TickAll}, {none, &views::ChoiceModel::UntickAll}, {invert, &views::ChoiceModel::Invert}};
  for (const auto& [b, act] : actions)
    connect(b, &QPushButton::clicked, this, [this, act = act] {
      (model_.*act)();
      Refresh();
    });
  // Confirm runs before accept, so ChooseValues reads the confirmed entries.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Confirm();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
    model_.SetSearch(FromQt(t));
    Refresh();
  });
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    model_.FindNext();
    Refresh();
  });
  // A dragged scroll bar moves the model's top row and repaints only the grid. Refresh sets the
  // value with signals blocked, so it does not come back here.
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v == model_.topRow()) return;
    model_.SetTopRow(v);
    grid_->update();
  });
  Refresh();
}

void TUGetValue::Refresh() {
  title_->setText(ToQt(model_.Title()));
  QPalette p = search_->palette();
  p.setColor(QPalette::Text, model_.searchGrey() ? ListSurface::ToColour(views::kChoiceNotFound)
                                                 : QApplication::palette(search_).color(QPalette::Text));
  search_->setPalette(p);
  {
    QSignalBlocker block(scroll_);
    // The maximum is the entry count minus the visible rows, so at the end the last row sits at
    // the bottom: 50 entries and 10 visible rows give 0..40.
    scroll_->setRange(0, std::max(0, model_.size() - std::max(1, grid_->height() / kRow)));
    scroll_->setPageStep(std::max(1, grid_->height() / kRow));
    scroll_->setValue(model_.topRow());
  }
  grid_->update();
}

void TUGetValue::TypeIntoSearch(QKeyEvent* event) {
  search_->insert(event->text());  // the grid keeps the keyboard
}

void TUGetValue::ClearSearchField() {
  // Blocked so that clearing does not call SetSearch again; ClearSearch has already reset the
  // model.
  QSignalBlocker block(search_);
  search_->clear();
}

// placements is optional. The placement is recorded after the dialog closes whether it was
// accepted or not, while entries are replaced only on Ok.
bool ChooseValues(QWidget* parent, std::vector<views::ChoiceEntry>& entries, std::vector<store::TFSizes>* placements) {
  TUGetValue dialog(entries, parent);
  dialog.resize(420, 480);
  if (placements) ApplyFSize(dialog, *placements, kFormName, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (placements) RecordFSize(dialog, *placements, kFormName);
  if (ok) entries = dialog.model().entries();
  return ok;
}

}  // namespace vondrel::app
