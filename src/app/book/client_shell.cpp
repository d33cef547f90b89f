/*
 * Connects the client book's parts to the main window. The constructor registers a client-mode
 * producer with the view engine, installs cell-editor hooks on the list interaction, creates a
 * mail viewer over the list surface, and fills the action callbacks with Qt dialogs. For each
 * client page the engine builds, Rows::Produce refreshes the producer's country inputs, and the
 * producer then calls SyncViewer. A press on an editable cell reaches SetEdit, which fills one of
 * three window editors. Their change signals go through EditorChanged into the client book, which
 * saves the client and rebuilds the page.
 */
#include "app/book/client_shell.h"

#include <algorithm>

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

#include "app/book/client_dialog.h"
#include "app/common/list_surface.h"
#include "app/mail/mail_viewer.h"
#include "book/client_cell_edit.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "core/folders.h"
#include "core/search.h"
#include "mail/mail_view.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/colour_list.h"
#include "views/select_item.h"

namespace vondrel::app {
namespace {

using views::kModeClients;

// True only for an index inside the mail list whose slot is in use, so callers may index mails
// afterwards; -1, other negatives and past-the-end indices give false.
bool InMails(const std::vector<store::TMails>& mails, int32_t m) {
  return m >= 0 && static_cast<size_t>(m) < mails.size() && mails[static_cast<size_t>(m)].inUse;
}

}  // namespace

// The producer's width callback captures the engine by reference, so it reads the surface width at
// each build rather than once here.
ClientShell::ClientShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows,
                         QWidget* surface, QWidget* window)
    : QObject(window), ws_(ws), engine_(engine), rows_(rows), surface_(surface), window_(window),
      actions_(ws.clientBook, engine, rows, ws.ui()),
      mailLinks_(ws.clientBook, actions_, engine, rows, ws.ui()),
      producer_(ws.clientBook, [&engine] { return engine.surfaceWidth(); }) {
  // Rows forwards every call to this shell, so the pointer must be set before the producer is
  // handed to the engine.
  rowsProducer_.shell = this;
  engine_.SetProducer(kModeClients, &rowsProducer_);
  // The sources point at workspace lists, so changed client states or colours are seen at the next
  // build without wiring them again.
  producer_.sources.states = &ws_.data.colourLists[views::kClientStates];
  producer_.sources.colours = &ws_.data.colours;
  producer_.currentClient = [this] { return actions_.GetUserNow(); };
  // A click kind counts as handled only when it lies in 1..kClickKinds-1 and rows has a hook for
  // it; kind 0 and out-of-range kinds return false before the array is indexed.
  producer_.handled = [this](int kind) {
    return kind > 0 && kind < views::kClickKinds && static_cast<bool>(rows_.hooks.clickKind[static_cast<size_t>(kind)]);
  };
  // After each page is produced the viewer is placed again, since the history lines above it may
  // have grown or shrunk.
  producer_.produced = [this] { SyncViewer(); };
  core::OnModeOrTabSwitch(engine_, [this](int mode) {
    // Leaving client mode hides the viewer; SyncViewer shows it again on the next client build.
    if (mode != kModeClients && viewer_) viewer_->hide();
  });
  cellEdit_ = window_->findChild<QLineEdit*>("CellEdit");
  cellMemo_ = window_->findChild<QPlainTextEdit*>("CellMemo");
  cellCombo_ = window_->findChild<QComboBox*>("CellCombo");
  // The hooks are installed only when all three editors exist, so SetEdit and EditorChanged use
  // them unchecked; a window without them gets no cell editing.
  if (cellEdit_ && cellMemo_ && cellCombo_) {
    rows_.hooks.setEdit = [this](int row, int column) { SetEdit(row, column); };
    rows_.hooks.hideEditors = [this] { HideEditors(); };
    connect(cellEdit_, &QLineEdit::textChanged, this, [this](const QString& t) { EditorChanged(FromQt(t)); });
    connect(cellMemo_, &QPlainTextEdit::textChanged, this,
            [this] { EditorChanged(FromQt(cellMemo_->toPlainText())); });
    // Editable with NoInsert: typed text becomes the value but is never added to the list.
    cellCombo_->setEditable(true);
    cellCombo_->setInsertPolicy(QComboBox::NoInsert);
    connect(cellCombo_, &QComboBox::currentTextChanged, this, [this](const QString& t) { EditorChanged(FromQt(t)); });
    // textEdited fires only on typing, not on setText. Only the country editor completes: the text
    // before the caret is matched against the countries by number, and the line is replaced by the
    // completion with the caret at c.caret.
    connect(cellCombo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
      if (editCode_ != book::kEditCountry) return;
      QLineEdit* line = cellCombo_->lineEdit();
      const book::Completion c =
          book::CompleteCountry(FromQt(t.left(line->cursorPosition())), editCountries_);
      // Blocks currentTextChanged while the line is rewritten, so EditorChanged runs once, with
      // the completed text.
      const QSignalBlocker block(cellCombo_);
      line->setText(ToQt(c.text));
      line->setCursorPosition(static_cast<int>(c.caret));
      EditorChanged(c.text);
    });
  }
  // A child of the surface, positioned in its coordinates; it stays hidden until SyncViewer finds
  // a mail to show.
  viewer_ = new MailViewer(ws_.ui(), surface_);
  viewer_->hide();
  viewer_->pressed = [this] { rows_.state.viewerFocused = true; };
  // The chosen charset is stored on the shown mail and saved. Resetting viewerMail_ to -1 makes
  // SyncViewer, reached through the redraw, decode the body again with the new charset.
  viewer_->charsetChosen = [this](int charset) {
    if (!InMails(ws_.mails, viewerMail_) || charset < 0 || charset >= util::kCharsetCount) return;
    ws_.mails[static_cast<size_t>(viewerMail_)].charset = static_cast<uint8_t>(charset);
    ws_.mailStore.Save(store::kKindMail, viewerMail_);
    viewerMail_ = -1;
    Redraw();
  };

  // Tests may replace editClient and chooseFolder. actions_ reaches them only through these
  // members, so a replacement takes effect without wiring again.
  editClient = [this](int32_t client) {
    return EditClient(window_, ws_.clientBook, client, ws_.data.colourLists[views::kClientStates],
                      countryNames ? countryNames() : std::vector<std::string>{}, ws_.ui(),
                      &ws_.data.windowPlacements);
  };
  // Folder paths stay in the file system's own encoding.
  chooseFolder = [this](const std::string& start) {
    return QFileDialog::getExistingDirectory(window_, QString(), QString::fromStdString(start)).toStdString();
  };
  // A missing editClient counts as a cancel; a missing chooser returns an empty path, the cancel
  // value.
  actions_.editClient = [this](int32_t client) { return editClient && editClient(client); };
  actions_.chooseFolder = [this](const std::string& start) {
    return chooseFolder ? chooseFolder(start) : std::string();
  };
  actions_.openFolder = [](const std::string& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
  };
  actions_.inputText = [this](const std::string& title, const std::string& prompt, std::string& text) {
    return InputText(window_, title, prompt, text, {}, &ws_.data.windowPlacements);
  };
}

// Unregisters rowsProducer_ so the engine keeps no pointer into a destroyed shell.
ClientShell::~ClientShell() { engine_.SetProducer(kModeClients, nullptr); }

// The countries and the full-name setting are copied in before every build, so a changed setting
// shows at the next redraw.
void ClientShell::Rows::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  book::ClientViewSources& s = shell->producer_.sources;
  s.countries = shell->ws_.countries;
  s.fullCountryNames = shell->ws_.data.settings[store::kSetFullCountryName].on != 0;
  shell->producer_.Produce(mode, view, page);
}

// Row and column are 1-based page positions; anything outside the used rows or the column limit is
// ignored. A row whose record is not a client edits the current client instead, and a cell with
// edit code 0 opens nothing.
void ClientShell::SetEdit(int row, int column) {
  if (row < 1 || row > engine_.page.used || column < 1 || column > views::kMaxColumns) return;
  const views::TDataS& r = engine_.page.rows[static_cast<size_t>(row - 1)];
  const views::TStringX& cell = r.cells[static_cast<size_t>(column - 1)];
  const int32_t client = ws_.clientBook.Get(r.rowRecord) ? r.rowRecord : actions_.GetUserNow();
  if (!ws_.clientBook.Get(client) || cell.editCode == 0) return;
  HideEditors();
  const views::TViewMode& m = engine_.Current();
  // A cell without its own width takes its column's span from the view mode: a column with left
  // 100 whose Right is 180 gives width 80.
  int left = cell.left, width = cell.width;
  if (width <= 0 && column - 1 < m.columnCount) {
    left = m.columns[static_cast<size_t>(column - 1)].left;
    width = m.Right(column - 1) - left;
  }
  // Turns a page position into window coordinates: row 3 lands two row heights below the surface's
  // top, 3 pixels left of the cell.
  const QPoint at = surface_->pos() + QPoint(left - 3, (row - 1) * views::kRowHeight);
  editCode_ = cell.editCode;
  editClient_ = client;
  // While filling_ is set, the editors' change signals from setText and from filling the combo are
  // ignored, so loading a value never writes it back.
  filling_ = true;
  const std::string text = book::EditorText(ws_.clientBook, client, editCode_, cell.text);
  QWidget* shown = nullptr;
  switch (book::EditorFor(editCode_)) {
    case book::CellEditor::Memo:
      cellMemo_->setPlainText(ToQt(text));
      cellMemo_->moveCursor(QTextCursor::Start);
      cellMemo_->setGeometry(at.x(), at.y(), width, 60);
      shown = cellMemo_;
      break;
    case book::CellEditor::StateList:
    case book::CellEditor::CountryList: {
      cellCombo_->clear();
      std::vector<std::string> names;
      // The country names are kept by number in editCountries_ for SetClientField and completion.
      // The combo shows only the non-empty names, sorted without regard to case.
      if (editCode_ == book::kEditCountry) {
        editCountries_ = countryNames ? countryNames() : std::vector<std::string>{};
        for (const std::string& n : editCountries_)
          if (!n.empty()) names.push_back(n);
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
          return util::LowerCase(a) < util::LowerCase(b);
        });
      } else {
        for (const store::TSC& e : ws_.data.colourLists[views::kClientStates])
          if (!e.name.empty()) names.push_back(e.name);
      }
      for (const std::string& n : names) cellCombo_->addItem(ToQt(n));
      cellCombo_->setCurrentText(ToQt(text));
      // The combo is never narrower than 60 pixels, whatever the column width.
      cellCombo_->setGeometry(at.x(), at.y(), std::max(width, 60), views::kRowHeight);
      shown = cellCombo_;
      break;
    }
    case book::CellEditor::Line:
      cellEdit_->setText(ToQt(text));
      cellEdit_->setGeometry(at.x(), at.y(), width, views::kRowHeight);
      shown = cellEdit_;
      break;
  }
  // Cleared before show and focus, so everything typed from now on is written through.
  filling_ = false;
  shown->show();
  shown->raise();
  shown->setFocus();
}

// Clearing editCode_ turns any later signal from a hidden editor into a no-op in EditorChanged.
void ClientShell::HideEditors() {
  for (QWidget* w : {static_cast<QWidget*>(cellEdit_), static_cast<QWidget*>(cellMemo_),
                     static_cast<QWidget*>(cellCombo_)})
    if (w) w->hide();
  editCode_ = 0;
  editClient_ = -1;
}

// Text that SetClientField rejects leaves the client unchanged and unsaved. Otherwise the client
// is marked as edited for the row interaction and the page is rebuilt, so the cell shows the
// stored value.
void ClientShell::EditorChanged(const std::string& text) {
  if (filling_ || editCode_ == 0) return;
  if (!book::SetClientField(ws_.clientBook, editClient_, editCode_, text, editCountries_)) return;
  // Written at once: nothing typed is lost when the program closes.
  ws_.clientBook.Save(editClient_);
  rows_.state.editedClient = editClient_;
  engine_.CreateDataS();
  engine_.Repaint();
}

// The viewer hides and forgets its mail outside client mode, when no viewer place was produced
// (viewerTop < 0), when the mail is not in use, or when less than one row height remains below
// viewerTop. For example, a surface 400 high with viewerTop 390 leaves 10 pixels.
void ClientShell::SyncViewer() {
  const int32_t mail = producer_.shownMail;
  if (engine_.currentMode != kModeClients || producer_.viewerTop < 0 || !InMails(ws_.mails, mail) ||
      surface_->height() - producer_.viewerTop < views::kRowHeight) {
    viewer_->hide();
    viewerMail_ = -1;
    return;
  }
  viewer_->setGeometry(0, producer_.viewerTop, surface_->width(), surface_->height() - producer_.viewerTop);
  // The body is decoded only for a different mail or after the viewer was hidden, so repeated
  // builds do not reload it.
  if (mail != viewerMail_ || viewer_->isHidden()) {
    viewerMail_ = mail;
    const store::TMails& m = ws_.mails[static_cast<size_t>(mail)];
    MailBody body;
    // An HTML body, when present, is shown instead of the plain one.
    body.html = !m.htmlBody.empty();
    body.text = mail::DisplayText(m, body.html ? m.htmlBody : m.body);
    viewer_->SetCharset(m.charset);
    viewer_->ShowBody(body);
  }
  viewer_->show();
}

void ClientShell::Redraw() {
  engine_.CreateDataS();
  engine_.Repaint();
}

// The all-clients folder is compared with the count of in-use users, and any difference rebuilds
// the lists before the view is built.
void ClientShell::ShowClientView() {
  if (util::logEdition != 0) return;
  // Lists kept in the Data file may miss clients written since it was saved.
  size_t inUse = 0;
  for (const store::TUsers& u : ws_.users) inUse += u.inUse ? 1 : 0;
  if (ws_.clientBook.folders()[book::kAllClients].size() != inUse) actions_.RebuildLists();
  engine_.CreateDataSBegin(kModeClients);
}

// Log edition and "No" create nothing. After creation the lists are rebuilt. If the client has no
// item in the current tab (ItemOf gives 0), the view switches to the all-clients tab and
// recomputes; then the item is selected and the position stored.
int32_t ClientShell::N20Click() {
  if (util::logEdition != 0) return -1;
  if (!ws_.ui().MessageBoxYN(RU("Создать клиента?"))) return -1;
  const int32_t client = ws_.clientBook.CreateUser(false, "", -1);
  if (client < 0) return -1;
  actions_.RebuildLists();
  // The new client is in "Все" and in its group; another group's tab gives way.
  views::TViewMode& m = engine_.modes[kModeClients];
  if (engine_.currentMode != kModeClients) engine_.CreateDataSBegin(kModeClients);
  if (actions_.ItemOf(client) == 0) {
    m.currentTab = book::kAllClients;
    if (engine_.tabChanged) engine_.tabChanged(kModeClients, m.currentTab);
    engine_.UpdateSMN();
  }
  if (const int32_t item = actions_.ItemOf(client); item > 0) {
    views::SelectItem(engine_, rows_.state, views::kSelectSingle, item, rows_.selection);
    engine_.SavePosition();
  }
  Redraw();
  return client;
}

// False without a current client, without a dialog callback, or when the dialog is cancelled; only
// "Ok" redraws.
bool ClientShell::N30Click() {
  const int32_t client = actions_.GetUserNow();
  if (!ws_.clientBook.Get(client) || !editClient) return false;
  if (!editClient(client)) return false;
  Redraw();
  return true;
}

void ClientShell::N61Click() {
  actions_.ClientFolder(actions_.GetUserNow());
}

}  // namespace vondrel::app
