/*
 * Builds the search row (label, field, find-next and filter buttons) and a suggestion list that
 * lives in a separate popup parent. A single event filter on the panel, the field and the list
 * routes keys: Enter and Down in the field go to Run, which calls core::Search::RunSearch and then
 * hides or focuses the list as the result asks. Other keys in the list go to the suggestion list's
 * key handler, and typing refills the suggestions from the search history. Attach must be called
 * first; before it, Run does nothing and SearchData returns -1.
 */
#include "app/shell/search_panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "app/common/qt_text.h"

namespace vondrel::app {
namespace {

// Return and Enter both map to Enter; every key not listed becomes Other, which the event filter
// ignores.
views::SearchKey ToSearchKey(int key) {
  switch (key) {
    case Qt::Key_Down: return views::SearchKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return views::SearchKey::Enter;
    case Qt::Key_Backspace: return views::SearchKey::Backspace;
    case Qt::Key_Left: return views::SearchKey::Left;
    default: return views::SearchKey::Other;
  }
}

}  // namespace

SearchPanel::SearchPanel(QWidget* parent, QWidget* popupParent) : QWidget(parent) {
  setObjectName("SearchPanel");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 4, 0);
  label_ = new QLabel(this);
  label_->setObjectName("SearchLabel");
  field_ = new QLineEdit(this);
  field_->setObjectName("SearchEdit");
  field_->setMinimumWidth(180);
  field_->setMaximumWidth(260);
  next_ = new QPushButton(">", this);
  next_->setObjectName("SearchNextButton");
  filter_ = new QPushButton(this);
  filter_->setObjectName("SearchFilterButton");
  // The buttons leave the keyboard in the field, so Enter can repeat the search.
  for (QPushButton* b : {next_, filter_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
  }
  // The find-next button is only as wide as its ">" glyph plus 24 px of padding.
  next_->setFixedWidth(next_->fontMetrics().horizontalAdvance(">") + 24);
  row->addWidget(label_);
  row->addWidget(field_);
  row->addWidget(next_);
  row->addWidget(filter_);
  row->addStretch(1);  // the panel keeps its size; the tool bar's rest stays empty
  for (QWidget* w : {static_cast<QWidget*>(label_), static_cast<QWidget*>(next_), static_cast<QWidget*>(filter_)})
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  // The list belongs to popupParent rather than to the panel, so it can float below the tool bar
  // over the window's content; it stays hidden until there are suggestions.
  list_ = new QListWidget(popupParent);
  list_->setObjectName("SearchList");
  list_->setFocusPolicy(Qt::StrongFocus);
  list_->hide();

  // The panel filters its own events so that its Move and Resize events reach eventFilter, which
  // keeps the list placed.
  installEventFilter(this);
  field_->installEventFilter(this);
  list_->installEventFilter(this);
  connect(field_, &QLineEdit::textEdited, this, &SearchPanel::TextEdited);
  connect(next_, &QPushButton::clicked, this, [this] { Run(views::SearchKey::Enter, false); });
  connect(filter_, &QPushButton::clicked, this, [this] { Run(views::SearchKey::Enter, true); });
}

void SearchPanel::Attach(core::Search& search, const core::SearchView& view, util::Ui* status,
                         std::function<int()> currentMode) {
  search_ = &search;
  view_.emplace(view);
  status_ = status;
  currentMode_ = std::move(currentMode);
}

// When the panel sits in a tool bar, its action's visibility is what shows or hides it, so that is
// checked first.
bool SearchPanel::IsShown() const { return toolBarAction_ ? toolBarAction_->isVisible() : isVisible(); }

bool SearchPanel::HasKeyboard() const { return field_->hasFocus() || list_->hasFocus(); }

void SearchPanel::ShowSearchPanel(bool show) {
  // The list is hidden and marked not shown first, so neither showing nor hiding the panel leaves
  // old suggestions open.
  list_->hide();
  suggestionList_.shown = false;
  if (toolBarAction_)
    toolBarAction_->setVisible(show);
  else
    setVisible(show);
  if (!show) return;
  if (showToolBar) showToolBar();
  field_->clear();
  field_->setFocus();
  if (view_) view_->state.searchPanelActive = true;
}

int SearchPanel::SearchData(const std::string& text, bool filter) {
  if (!search_ || !view_ || !currentMode_) return -1;
  return search_->SearchData(*view_, currentMode_(), text, filter);
}

void SearchPanel::Run(views::SearchKey key, bool filter) {
  if (!search_ || !view_ || !currentMode_) return;
  const core::SearchFieldAction a =
      search_->RunSearch(*view_, currentMode_(), key, filter, FromQt(field_->text()), status_, &suggestionList_);
  if (a.hideSuggestions) list_->hide();
  if (a.focusSuggestions) {
    list_->setFocus();
    // Focus moves into the list with the first suggestion selected, so Down from the field lands
    // on row 0.
    list_->setCurrentRow(0);
  }
}

void SearchPanel::TextEdited() {
  if (view_) view_->state.searchPanelActive = true;
  if (!search_) return;
  // FillSuggestions decides whether the list is shown; ShowSuggestions hides it when it is not.
  views::FillSuggestions(views::kSuggestFromHistory, FromQt(field_->text()), search_->history(), suggestionList_);
  ShowSuggestions();
}

void SearchPanel::ShowSuggestions() {
  list_->clear();
  if (!suggestionList_.shown) {
    list_->hide();
    return;
  }
  for (const std::string& s : suggestionList_.entries) list_->addItem(ToQt(s));
  PlaceSuggestions();
  list_->show();
  list_->raise();
}

void SearchPanel::PlaceSuggestions() {
  // The row height is kept at least 1 px, and the row count is capped by kSuggestionRowsShown. For
  // example, two entries of 18 px rows give a list 40 px tall, with 4 px added for the frame.
  const int rowHeight = std::max(list_->sizeHintForRow(0), 1);
  const int rows = std::min(static_cast<int>(suggestionList_.entries.size()), views::kSuggestionRowsShown);
  QWidget* host = list_->parentWidget();
  // The field's bottom-left corner is mapped through the window into the list's parent, because
  // the list and the field have different parents.
  const QPoint at = field_->mapTo(window(), QPoint(0, field_->height()));
  const QPoint inHost = host ? host->mapFrom(window(), at) : at;
  list_->setGeometry(inHost.x(), inHost.y(), field_->width(), rows * rowHeight + 4);
}

void SearchPanel::ListKey(views::SearchKey key) {
  const views::SuggestionKeyResult r = views::SuggestionListKey(key, suggestionList_, list_->currentRow());
  if (r.setText) field_->setText(ToQt(r.text));
  if (r.hideList) list_->hide();
  if (r.backToField) field_->setFocus();
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Move || type == QEvent::Resize) && list_->isVisible()) {
    // The tool bar lays the panel out after it is shown: follow the field.
    PlaceSuggestions();
  } else if (type == QEvent::FocusIn && watched == field_) {
    if (view_) view_->state.searchPanelActive = true;
  } else if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const views::SearchKey key = ToSearchKey(k->key());
    if (watched == field_) {
      // Enter is the field's own (no beep); Down may move into the list.
      if (key == views::SearchKey::Enter || key == views::SearchKey::Down) {
        // Ctrl turns Enter into a filter run; returning true keeps the key from the line edit.
        Run(key, k->modifiers() & Qt::ControlModifier);
        return true;
      }
    } else if (watched == list_ && key != views::SearchKey::Other && key != views::SearchKey::Down) {
      ListKey(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vondrel::app
