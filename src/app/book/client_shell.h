// The client side of the main window (full edition): the client view
// (mode 1) with its row actions, the client dialog, and the commands
// "Создать Клиента" (N20, tool button "Клиент"), "Редактировать Клиента"
// (N30) and "Создать папку пользователя" (N61). Wires toolkit-free parts of
// book/ to the window. Interface thread only.
#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/client_producer.h"
#include "book/client_row_actions.h"
#include "book/mail_client_actions.h"
#include "core/workspace.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vondrel::app {

class MailViewer;

class ClientShell : public QObject {
  Q_OBJECT
 public:
  // Registers the producer, actions and hooks with engine and rows; the
  // viewer of the selected history entry's mail is a child of `surface`;
  // `window` owns the dialogs.
  ClientShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows, QWidget* surface,
              QWidget* window);
  ~ClientShell() override;

  // The client view (mode 1); nothing in the log edition.
  void ShowClientView();
  // N20Click: after "Создать клиента?" a new client, shown as the cursor
  // row of the client view. Returns its index, -1 when not created.
  int32_t N20Click();
  // N30Click: the dialog on the current client; true on "Ok".
  bool N30Click();
  // N61Click: the current client's folder.
  void N61Click();

  book::ClientRowActions& actions() { return actions_; }
  book::ClientProducer& producer() { return producer_; }
  MailViewer* viewer() const { return viewer_; }
  // The country names by number (the dialog's "Страна:" list).
  std::function<std::vector<std::string>()> countryNames;
  // The dialogs, replaceable by tests: the client dialog on a client (true
  // on "Ok"), the folder chooser ("" cancels).
  std::function<bool(int32_t client)> editClient;
  std::function<std::string(const std::string& start)> chooseFolder;

 private:
  void Redraw();
  // SetEdit: the editor of the cell at page (row, column) placed over it;
  // every change goes into the client at once and is saved.
  void SetEdit(int row, int column);
  void HideEditors();
  void EditorChanged(const std::string& text);
  // Places the viewer below the history lines and shows the selected
  // entry's mail when it changed.
  void SyncViewer();

  // The producer with the settings it reads refreshed before each build.
  struct Rows : views::ViewProducer {
    ClientShell* shell = nullptr;
    int ItemCount(int mode, int tab) override { return shell->producer_.ItemCount(mode, tab); }
    void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;
  };

  core::Workspace& ws_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  QWidget* surface_;
  QWidget* window_;
  book::ClientRowActions actions_;
  book::MailClientActions mailLinks_;  // the mail-client row actions of both views
  book::ClientProducer producer_;
  Rows rowsProducer_;
  MailViewer* viewer_ = nullptr;
  int32_t viewerMail_ = -1;  // the mail the viewer shows now
  // The window's three cell editors (null when it has none).
  QLineEdit* cellEdit_ = nullptr;
  QPlainTextEdit* cellMemo_ = nullptr;
  QComboBox* cellCombo_ = nullptr;
  int editCode_ = 0;
  int32_t editClient_ = -1;
  bool filling_ = false;  // the editor is being filled, not typed into
  std::vector<std::string> editCountries_;  // by number, while the country editor is open
};

}  // namespace vondrel::app
