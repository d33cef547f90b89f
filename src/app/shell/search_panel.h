// The main window's search panel: "Искать:", the field, ">" (find next),
// "фильтр" (filter) and the suggestion list that opens under the field.
// It turns the field's keys and the buttons into core::Search::RunSearch
// and shows what that asks for. Interface thread only.
#pragma once
#include <QWidget>
#include <functional>
#include <optional>

#include "core/search.h"
#include "views/suggestions.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vondrel::util {
class Ui;
}

namespace vondrel::app {

class SearchPanel : public QWidget {
  Q_OBJECT

 public:
  // `popupParent` holds the suggestion list, which floats over it under the field.
  SearchPanel(QWidget* parent, QWidget* popupParent);

  // The search to run in the list `view` of the mode `currentMode` gives;
  // `status` is the window's status line.
  void Attach(core::Search& search, const core::SearchView& view, util::Ui* status,
              std::function<int()> currentMode);
  // The tool bar action that shows the panel (a tool bar widget is shown
  // through its action).
  void SetToolBarAction(QAction* action) { toolBarAction_ = action; }
  // Shows the tool bar when the panel is shown while it is hidden.
  std::function<void()> showToolBar;

  // ShowSearchPanel: hides the suggestions; shows the panel with an empty
  // field that has the keyboard, or hides it.
  void ShowSearchPanel(bool show);
  bool IsShown() const;
  // The field or its suggestion list has the keyboard.
  bool HasKeyboard() const;
  // SearchData in the attached list: the current mode, `text`, the form.
  int SearchData(const std::string& text, bool filter);

  QLabel* label() const { return label_; }
  QLineEdit* field() const { return field_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* filterButton() const { return filter_; }
  QListWidget* suggestions() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(views::SearchKey key, bool filter);
  void TextEdited();
  void ShowSuggestions();
  void PlaceSuggestions();  // under the field, as wide as it
  void ListKey(views::SearchKey key);

  core::Search* search_ = nullptr;
  std::optional<core::SearchView> view_;
  util::Ui* status_ = nullptr;
  std::function<int()> currentMode_;
  views::SuggestionList suggestionList_;
  QAction* toolBarAction_ = nullptr;
  QLabel* label_ = nullptr;
  QLineEdit* field_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* filter_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace vondrel::app
