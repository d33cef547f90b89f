// TForm1: the main window shell. Owns the Workspace (every table), builds its
// menus and tool bar from the core control table, lays itself out with the
// core layout rule and runs the start, timer-step and close sequences.
// Interface thread only.
#pragma once
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/folders.h"
#include "core/main_layout.h"
#include "app/logs/log_runs.h"
#include "core/workspace.h"
#include "mail/compose/compose_form.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QProgressBar;
class QScrollBar;
class QToolBar;

namespace vondrel::app {

class ClientShell;
class ListSurface;
class LogViewShell;
class MailShell;
class MailSendShell;
class OrderShell;
class QtUi;
class SearchPanel;
class SiteCommands;
class ReportWiring;
class TMoneyU;
class TReceiveMail;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the widgets with the designer's (Russian) texts; nothing is read yet.
  TForm1(QtUi& ui, core::ProgramEnvironment env, QWidget* parent = nullptr);
  ~TForm1() override;

  // The creation steps: English texts, folders, files, visibility, step 1
  // scheduled. False when start-up stopped (the window must not be shown).
  bool FormCreate();
  // Shows the window as the placements left it (maximised or normal).
  void ShowForm();
  // Lays out the list surface, scroll bars and progress bar.
  void UpdateForm();

  core::Workspace& workspace() { return ws_; }
  views::ViewEngine& engine() { return engine_; }
  views::ListInteraction& rowInteraction() { return rows_; }
  SearchPanel& searchPanel() { return *searchPanel_; }
  LogRuns& logRuns() { return logRuns_; }
  SiteCommands& sites() { return *sites_; }
  // The log view: its producer, search target, filters and notes.
  LogViewShell& logView() { return *logView_; }
  ReportWiring& reports() { return *reports_; }
  // The mail view (full edition): its producer, search target, actions, viewer.
  MailShell& mailView() { return *mail_; }
  MailSendShell& mailSend() { return *mailSend_; }
  // The client view (full edition): its actions, dialog and commands.
  ClientShell& clientView() { return *clients_; }
  int visibleRows() const { return layout_.visibleRows; }
  // The main window's placement state as the placement table records it.
  core::FormState CurrentFormState() const;
  // Styles the tool bar from the settings.
  void SetToolBar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenusAndToolBar();
  void ApplyCaptions();
  void ApplyVisibility();
  void ApplyPanels();
  void ApplyMainPlacement();
  void FormKeyDown(QObject* watched, QKeyEvent* event);
  void WireListSurface();
  void StartViews();
  void SyncScrollBars();
  void ShowRowMenu(const views::RowMenu& menu, int x, int y);
  void ShowHint(const std::vector<std::string>& lines, int x, int y);
  void HideHint();
  void FormResize();
  void WireLogCommands();
  void WireReportsToLog();
  void N49Click();  // the money window
  void WireMail();   // the mail view, its tool button and menu entry
  void WireClients();  // the client view and commands (app/book/client_wiring.cpp)
  void WireOrders();   // the order view (app/book/order_wiring.cpp)
  void WireOrderWindow();  // the order window (app/book/order_window_wiring.cpp)
  void WireDocuments();  // the document commands (app/book/documents_wiring.cpp)
  int32_t DocumentOrderNow();
  void WireCompose();  // compose windows and templates (app/mail/compose_wiring.cpp)
  void WireDelivery();  // "Обновить состояние доставки" (app/book/delivery_wiring.cpp)
  void WirePrice();     // "Прайс" (app/book/price_wiring.cpp)
  void WireOrderImport();  // "Импорт заказов (*.TXT)" (app/book/order_import_wiring.cpp)
  void WireReceiving();  // receiving, EML import, attachments (app/mail/receive_wiring.cpp)
  void WireMassMailing();  // the mass-mailing list commands (app/mail/mass_wiring.cpp)
  QAction* Action(const char* name) const;
  void WireSearch();  // main_window_search.cpp

  core::Workspace ws_;
  LogRuns logRuns_{ws_};
  SiteCommands* sites_ = nullptr;  // sites, log-file window, settings
  views::ViewEngine engine_{ws_.data};
  views::ListInteraction rows_;
  std::unique_ptr<LogViewShell> logView_;  // reads logRuns_' data: goes first
  std::unique_ptr<ReportWiring> reports_;  // the traffic report view
  std::unique_ptr<MailShell> mail_;        // the mail view (mode 0)
  std::unique_ptr<MailSendShell> mailSend_;  // "Отправить почту": the sending run
  std::unique_ptr<ClientShell> clients_;   // the client view (mode 1)
  std::unique_ptr<OrderShell> orders_;     // the order view (mode 2)
  mail::ComposeRegistry composeWindows_;   // the open compose windows
  std::unique_ptr<TReceiveMail> receive_;  // the receive dialog
  QtUi& ui_;
  QTimer timer1_;
  QWidget* client_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;
  ListSurface* list_ = nullptr;
  TMoneyU* money_ = nullptr;  // made when first opened
  QScrollBar* scrollBar1_ = nullptr;
  QScrollBar* scrollBar2_ = nullptr;
  QProgressBar* bar_ = nullptr;
  std::unordered_map<std::string, QObject*> controls_;  // by component name
  core::MainLayout layout_;
  bool startMaximized_ = true;
  bool closed_ = false;
  QString hintText_;  // the hint shown now, empty when none
  const QKeyEvent* lastKey_ = nullptr;  // the key last offered to the list
  unsigned long lastKeyTime_ = 0;
};

}  // namespace vondrel::app
