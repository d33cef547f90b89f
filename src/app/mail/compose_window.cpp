/*
 * Top-level window for composing one mail. It deletes itself on close, and its destructor releases
 * the window number in ComposeRegistry and deletes that number's temporary folder. The draft lives
 * in form_: ShowForm copies it into the widgets, and ReadForm copies the widgets back. ReadForm
 * has to run before any mail:: call reads form_, otherwise edits are lost or overwritten. Send
 * saves through SaveCompose, advances the order by the mail's kind, records the mail against the
 * window number and calls hooks_.saved. Every hook is optional; actions whose hook is empty are
 * disabled or return at once.
 */
#include "app/mail/compose_window.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <filesystem>

#include "app/common/dialog_parts.h"
#include "app/common/qt_text.h"
#include "app/mail/mass_dialog.h"
#include "core/mail/mail_send_state.h"
#include "mail/attachments.h"
#include "mail/compose/body_document.h"
#include "mail/compose/compose_save.h"
#include "mail/compose/compose_text.h"
#include "mail/compose/placeholders.h"
#include "mail/links.h"
#include "util/charsets.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// A native path's file name as cp1251.
std::string FileNameOf(const std::string& path) {
  // The file name is taken from the UTF-8 path and converted to cp1251 for display.
  return util::Utf8ToCp1251(std::filesystem::path(path).filename().string());
}

int64_t SizeOf(const std::string& path) {
  // The error_code overload does not throw, so a missing or unreadable file is shown with size 0.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace

TSendMail::TSendMail(core::Workspace& ws, util::Ui& ui, mail::ComposeRegistry& registry,
                     const mail::ComposeRequest& request, ComposeHooks hooks)
    : QWidget(nullptr, Qt::Window), ws_(ws), ui_(ui), registry_(registry), hooks_(std::move(hooks)) {
  // WA_DeleteOnClose makes close() delete the window, which runs the destructor's cleanup.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("SendMail");
  context_.mainAccount = ws.data.mainMailAccount;
  context_.countryName = ws.clientBook.countryName;
  // The registry hands out the window number, and OpenCompose stores it in the form; the
  // destructor closes it through form_.windowNumber.
  const int number = registry_.Open(request.client, request.order, request.mail);
  form_ = mail::OpenCompose(ws_.mailStore, request, number, context_);
  Build();
  ShowForm();
  resize(760, 560);
}

TSendMail::~TSendMail() {
  registry_.Close(form_.windowNumber);
  // The temporary folder is named by the window number, the same folder AttachmentMenu writes its
  // .doc into.
  mail::DeleteTMP(ws_.mailStore, std::to_string(form_.windowNumber));
}

void TSendMail::Build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 0, 4, 0);
  auto* menus = new QMenuBar(this);
  column->setMenuBar(menus);

  QMenu* edit = menus->addMenu(Choose("Правка", "Edit"));
  QAction* wrap = edit->addAction(Choose("Форматировать длинные строки", "Wrap long lines"));
  wrap->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(wrap, &QAction::triggered, this, [this] {
    // The whole body is rewrapped and replaced, not just the selection.
    body_->setPlainText(ToQt(mail::StringToPage(FromQt(body_->toPlainText()), "--------", 0)));
  });
  QAction* quote = edit->addAction(Choose("Цитирование", "Quote"));
  quote->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(quote, &QAction::triggered, this, [this] {
    QTextCursor c = body_->textCursor();
    // With a selection, only the selected text is quoted in place; otherwise the whole body is
    // replaced by its quoted form.
    if (c.hasSelection()) {
      c.insertText(ToQt(mail::AddOverquoting(FromQt(c.selection().toPlainText()))));
    } else {
      body_->setPlainText(ToQt(mail::AddOverquoting(FromQt(body_->toPlainText()))));
    }
  });
  edit->addSeparator();
  QAction* letterTemplate = edit->addAction(Choose("Создать шаблон письма", "Create a letter template"));
  connect(letterTemplate, &QAction::triggered, this, [this] { MakeTemplate(false); });
  QAction* fragment = edit->addAction(Choose("Создать шаблон из выделенного", "Create a template from the selection"));
  fragment->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  connect(fragment, &QAction::triggered, this, [this] { MakeTemplate(true); });
  QAction* insert = edit->addAction(Choose("Вставить шаблон", "Insert a template"));
  insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(insert, &QAction::triggered, this, [this] { InsertTemplate(); });
  // Template actions are disabled when their hooks are missing; the handlers check again anyway.
  for (QAction* a : {letterTemplate, fragment}) a->setEnabled(static_cast<bool>(hooks_.createTemplate));
  insert->setEnabled(static_cast<bool>(hooks_.chooseTemplate));

  QMenu* charsetMenu = menus->addMenu(Choose("Кодировка", "Charset"));
  auto* group = new QActionGroup(this);
  // One checkable action per charset, in an exclusive group; charsets_[i] is charset i, matching
  // form_.charset.
  for (int i = 0; i < util::kCharsetCount; ++i) {
    QAction* a = charsetMenu->addAction(ToQt(std::string(util::Charsets()[static_cast<size_t>(i)].displayName)));
    a->setCheckable(true);
    group->addAction(a);
    charsets_.push_back(a);
  }
  QMenu* options = menus->addMenu(Choose("Параметры", "Options"));
  receipt_ = options->addAction(Choose("Запросить уведомление о прочтении", "Ask for a read receipt"));
  receipt_->setCheckable(true);

  auto* grid = new QGridLayout;
  int row = 0;
  // The lambda adds a label at the current row without advancing it; the addWidget that follows
  // uses row++ and moves to the next row.
  auto label = [&](const char* ru, const char* en) {
    auto* l = new QLabel(Choose(ru, en));
    grid->addWidget(l, row, 0);
    return l;
  };
  label("От:", "From:");
  from_ = Named(new QComboBox, "FromBox");
  grid->addWidget(from_, row++, 1);
  label("Кому:", "To:");
  to_ = Named(new QComboBox, "ToBox");
  to_->setEditable(true);
  grid->addWidget(to_, row++, 1);
  ccLabel_ = label("Копия:", "Copy:");
  cc_ = Named(new QLineEdit, "CcEdit");
  grid->addWidget(cc_, row++, 1);
  bccLabel_ = label("Скрытая копия:", "Blind copy:");
  bcc_ = Named(new QLineEdit, "BccEdit");
  grid->addWidget(bcc_, row++, 1);
  label("Тема:", "Subject:");
  subject_ = Named(new QLineEdit, "SubjectEdit");
  grid->addWidget(subject_, row++, 1);
  auto* add = Named(new QPushButton(Choose("добавить", "add")), "AddAttachment");
  add->setAutoDefault(false);
  grid->addWidget(add, row, 0);
  attachments_ = Named(new QLineEdit, "AttachmentEdit");
  attachments_->setReadOnly(true);
  attachments_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->addWidget(attachments_, row++, 1);
  column->addLayout(grid);

  body_ = Named(new QPlainTextEdit, "BodyEdit");
  body_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  body_->setContextMenuPolicy(Qt::CustomContextMenu);
  subject_->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(body_, 1);

  auto* buttons = new QHBoxLayout;
  hold_ = Named(new QCheckBox(Choose("Пока не отправлять", "Do not send yet")), "HoldCheck");
  mass_ = Named(new QCheckBox(Choose("Рассылка", "Mass mailing")), "MassCheck");
  massButton_ = Named(new QPushButton(Choose("Адреса", "Addresses")), "MassAddressesButton");
  massShow_ = Named(new QCheckBox(Choose("отобразить рассылку у пользователей", "record at the clients")),
                    "MassShowCheck");
  auto* send = Named(new QPushButton("Send"), "SendButton");
  send_ = send;
  auto* cancel = Named(new QPushButton("Cancel"), "CancelButton");
  for (QPushButton* b : {send, cancel}) b->setAutoDefault(false);
  buttons->addWidget(hold_);
  buttons->addWidget(mass_);
  buttons->addWidget(massButton_);
  buttons->addWidget(massShow_);
  buttons->addStretch();
  buttons->addWidget(send);
  buttons->addWidget(cancel);
  column->addLayout(buttons);

  auto* status = new QStatusBar;
  status->addWidget(new QLabel(Choose("Ctrl+Alt+Ins - создать шаблон; Shift+Alt+Ins - вставить шаблон",
                                      "Ctrl+Alt+Ins - create a template; Shift+Alt+Ins - insert a template")));
  status->addWidget(new QLabel(Choose(
      "Ctrl+P - короткие строки; Авто заполнение: %name%, %company%, %email%, %country%, %city%, %state%, %zip%, "
      "%address%, %phone%, %orderID%, %items%, %RegCode%, %RegName%, %RegInfo%",
      "Ctrl+P - short lines; filled in: %name%, %company%, %email%, %country%, %city%, %state%, %zip%, "
      "%address%, %phone%, %orderID%, %items%, %RegCode%, %RegName%, %RegInfo%")), 1);
  column->addWidget(status);

  connect(send, &QPushButton::clicked, this, [this] {
    // The window closes only after a successful Send; on failure it stays open with the message
    // shown.
    if (Send()) close();
  });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  // Turning "Рассылка" on opens the address list; "Адреса" opens it again.
  connect(mass_, &QCheckBox::toggled, this, [this](bool on) {
    // The list opens only when mass mailing goes from off to on. ReadForm runs while form_.mass
    // still has its old value, so the To text is kept when turning on and the count text is not
    // read as an address when turning off.
    if (on && !form_.mass) EditMassList();
    ReadForm();
    form_.mass = on;
    ShowMass();
  });
  connect(massButton_, &QPushButton::clicked, this, [this] {
    EditMassList();
    ShowMass();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    if (!hooks_.chooseFiles) return;
    // Empty paths returned by the chooser are skipped.
    for (const std::string& path : hooks_.chooseFiles())
      if (!path.empty()) form_.attachments.push_back(path);
    ShowAttachments();
  });
  connect(from_, &QComboBox::activated, this, [this](int index) {
    // Edits are read first because ChangeIdentity works on form_ and may rewrite the subject and
    // body, which are then shown again.
    ReadForm();
    mail::ChangeIdentity(ws_.mailStore, form_, index, context_);
    subject_->setText(ToQt(form_.subject));
    body_->setPlainText(ToQt(form_.body));
  });
  connect(attachments_, &QLineEdit::cursorPositionChanged, this, [this](int, int caret) {
    // The caret position decides which attachment Delete and the double click act on.
    selectedAttachment_ = AttachmentAt(caret);
  });
  connect(attachments_, &QWidget::customContextMenuRequested, this, &TSendMail::AttachmentMenu);
  connect(body_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PlaceholderMenu(body_, at); });
  connect(subject_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PlaceholderMenu(subject_, at); });
  for (QWidget* w : std::initializer_list<QWidget*>{body_, subject_, attachments_, cc_}) w->installEventFilter(this);
  // Mouse presses on a plain text edit arrive at its viewport, so the viewport is filtered as
  // well.
  body_->viewport()->installEventFilter(this);
  attachments_->installEventFilter(this);
  // Placeholder inserts go to the body until the subject gains focus.
  lastTextField_ = body_;
}

void TSendMail::ShowForm() {
  setWindowTitle(ToQt(form_.Caption()));
  from_->clear();
  for (const mail::Identity& id : form_.identities) from_->addItem(ToQt(id.text));
  from_->setCurrentIndex(form_.identity);
  to_->clear();
  for (const std::string& t : form_.toList) to_->addItem(ToQt(t));
  to_->setEditText(ToQt(form_.to));
  cc_->setText(ToQt(form_.cc));
  bcc_->setText(ToQt(form_.bcc));
  subject_->setText(ToQt(form_.subject));
  body_->setPlainText(ToQt(form_.body));
  // A charset outside the menu's range leaves every charset unchecked.
  if (form_.charset >= 0 && static_cast<size_t>(form_.charset) < charsets_.size())
    charsets_[static_cast<size_t>(form_.charset)]->setChecked(true);
  receipt_->setChecked(form_.receipt);
  hold_->setChecked(form_.hold);
  {
    // Signals are blocked so that loading a mass draft does not fire the toggled handler, which
    // would reopen the address list.
    QSignalBlocker block(mass_);
    mass_->setChecked(form_.mass);
  }
  massShow_->setChecked(form_.massShowUsers);
  ShowMass();
  ShowAttachments();
}

void TSendMail::ShowMass() {
  // In mass mode Cc and Bcc are hidden, To is disabled and shows the address count, and Send stays
  // disabled until the list has at least one address.
  for (QWidget* w : std::initializer_list<QWidget*>{cc_, bcc_, ccLabel_, bccLabel_}) w->setVisible(!form_.mass);
  massButton_->setVisible(form_.mass);
  massShow_->setVisible(form_.mass);
  to_->setEnabled(!form_.mass);
  if (form_.mass)
    to_->setEditText(Choose("Адресов для рассылки: ", "Mass-mailing addresses: ") +
                     QString::number(form_.massAddresses.size()));
  else
    to_->setEditText(ToQt(form_.to));
  send_->setEnabled(!form_.mass || !form_.massAddresses.empty());
}

bool TSendMail::EditMassList() {
  book::MassList list;
  for (size_t i = 0; i < form_.massAddresses.size(); ++i) {
    // massList may be shorter than massAddresses; missing entries count as default, with no client
    // or order.
    const store::TMassEntry e = i < form_.massList.size() ? form_.massList[i] : store::TMassEntry{};
    list.entries.push_back({form_.massAddresses[i], {}, e.client, e.order});
  }
  list.history = form_.massHistory;
  // If the dialog is cancelled, the form keeps its old list and false is returned.
  if (!OpenMassDialog(this, ws_, ui_, book::MassDialogMode::Window, list, {})) return false;
  form_.massAddresses.clear();
  form_.massList.clear();
  // Both vectors are rebuilt together from the edited list, so they end up the same length.
  for (const mail::MassAddress& e : list.entries) {
    form_.massAddresses.push_back(e.address);
    form_.massList.push_back({1, e.client, e.order});
  }
  form_.massHistory = list.history;
  return true;
}

void TSendMail::ShowAttachments() {
  std::string text;
  for (const std::string& path : form_.attachments)
    text += "<" + FileNameOf(path) + " (" + util::SizeToStr(SizeOf(path)) + ")> ";
  attachments_->setText(ToQt(text));
  // The text and its positions have changed, so any earlier selection is dropped.
  selectedAttachment_ = -1;
}

int TSendMail::AttachmentAt(int caret) const {
  // Items are "<name (size)> " in attachment order.
  const QString text = attachments_->text();
  int item = -1;
  // Each '<' up to the caret starts an item. For example, with "<a (1)> <b (2)> " and the caret at
  // 9, the '<' at 0 and at 8 are counted, so the item is 1.
  for (int i = 0; i < text.size() && i <= caret; ++i)
    if (text[i] == '<') ++item;
  // A caret in the trailing space after the last '>' finds no closing bracket and gives -1.
  const int close = text.indexOf('>', caret > 0 ? caret - 1 : 0);
  if (item < 0 || close < 0 || item >= static_cast<int>(form_.attachments.size())) return -1;
  return item;
}

void TSendMail::ReadForm() {
  form_.identity = from_->currentIndex();
  // In mass mode the To box shows the count text, so form_.to is left as it is.
  if (!form_.mass) form_.to = FromQt(to_->currentText());
  form_.cc = FromQt(cc_->text());
  form_.bcc = FromQt(bcc_->text());
  form_.subject = FromQt(subject_->text());
  form_.body = FromQt(body_->toPlainText());
  // The editor's line ends are LF; mails keep CR LF.
  std::string crlf;
  // The reserve is only a guess at the room the added CRs need.
  crlf.reserve(form_.body.size() + form_.body.size() / 32);
  for (char c : form_.body) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  form_.body = std::move(crlf);
  for (size_t i = 0; i < charsets_.size(); ++i)
    if (charsets_[i]->isChecked()) form_.charset = static_cast<int>(i);
  form_.receipt = receipt_->isChecked();
  form_.hold = hold_->isChecked();
  form_.massShowUsers = massShow_->isChecked();
}

bool TSendMail::Send() {
  ReadForm();
  // The same time stamp is used for the saved mail and the order update.
  const double now = util::Now();
  const mail::ComposeSaved saved = mail::SaveCompose(ws_.mailStore, form_, now);
  // A negative mail index means saving failed; the error is shown and the window stays open.
  if (saved.mail < 0) {
    ui_.MessageBoxOK(saved.error);
    return false;
  }
  // A mail of an order whose kind is a client state moves client and order on.
  if (form_.client >= 0 && form_.order >= 0) core::ApplyMailKind(ws_.orderBook, form_.client, form_.order, form_.kind, now);
  // The registry learns which stored mail this window produced.
  registry_.SetMail(form_.windowNumber, saved.mail);
  if (hooks_.saved) hooks_.saved(saved.mail);
  return true;
}

bool TSendMail::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  // Any key or mouse press in the body marks the draft as touched.
  if ((watched == body_ || watched == body_->viewport()) && (t == QEvent::KeyPress || t == QEvent::MouseButtonPress))
    form_.untouched = false;
  // Only the body and subject are tracked, as the two targets of placeholder inserts.
  if ((watched == body_ || watched == subject_) && t == QEvent::FocusIn) lastTextField_ = static_cast<QWidget*>(watched);
  // Delete removes the attachment under the caret after a confirmation; the key is consumed
  // whether or not the user agrees.
  if (watched == attachments_ && t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      selectedAttachment_ >= 0) {
    const std::string& path = form_.attachments[static_cast<size_t>(selectedAttachment_)];
    if (ui_.MessageBoxYN(util::chooseText(RU("Удалить "), "Delete ") + FileNameOf(path) + " ?")) {
      form_.attachments.erase(form_.attachments.begin() + selectedAttachment_);
      ShowAttachments();
    }
    return true;
  }
  if (watched == attachments_ && t == QEvent::MouseButtonDblClick) {
    // The double click is consumed, and the attachment comes from the caret as the preceding press
    // left it.
    QWidget::eventFilter(watched, event);
    const int item = AttachmentAt(attachments_->cursorPosition());
    if (item >= 0 && hooks_.openFile) hooks_.openFile(form_.attachments[static_cast<size_t>(item)]);
    return true;
  }
  // The Cc menu is replaced only when the client has two or more addresses; otherwise the default
  // menu appears.
  if (watched == cc_ && t == QEvent::ContextMenu && form_.client >= 0 &&
      static_cast<size_t>(form_.client) < ws_.users.size() && ws_.users[static_cast<size_t>(form_.client)].emails.size() >= 2) {
    QMenu menu;
    QAction* all = menu.addAction(Choose("Вставить все емаил адреса пользователя", "Insert all the client's addresses"));
    if (menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos()) == all)
      cc_->setText(ToQt(mail::FormatLinks(ws_.mailStore, ws_.users[static_cast<size_t>(form_.client)].emails, 0)));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TSendMail::AttachmentMenu(const QPoint& at) {
  QMenu menu;
  if (form_.order >= 0 && hooks_.orderDocuments) {
    // The hook returns its list by value, so each path is copied into the lambda instead of
    // referring to the temporary list.
    for (const auto& [caption, path] : hooks_.orderDocuments(form_.order)) {
      QAction* a = menu.addAction(ToQt(caption));
      connect(a, &QAction::triggered, this, [this, path = path] {
        form_.attachments.push_back(path);
        ShowAttachments();
      });
    }
  }
  QAction* doc = menu.addAction(Choose("Текст письма в .doc", "Mail text as .doc"));
  connect(doc, &QAction::triggered, this, [this] {
    ReadForm();
    std::string path;
    // The .doc goes into this window's numbered temporary folder, which the destructor deletes.
    const std::string folder = ws_.mailStore.tempFolder + std::to_string(form_.windowNumber) + "/";
    const util::Status written = mail::WriteBodyDocument(form_.body, folder, path);
    if (!written.ok()) {
      ui_.MessageBoxOK(written.reason());
      return;
    }
    form_.attachments.push_back(path);
    ShowAttachments();
  });
  // Without a temporary folder there is nowhere to write, so the item is disabled.
  doc->setEnabled(!ws_.mailStore.tempFolder.empty());
  menu.exec(attachments_->mapToGlobal(at));
}

void TSendMail::PlaceholderMenu(QWidget* field, const QPoint& at) {
  lastTextField_ = field;
  QMenu menu;
  // "Fill in" is offered only outside mass mode and only when the mail has a client or an order to
  // take values from.
  if (!form_.mass && (form_.client >= 0 || form_.order >= 0)) {
    connect(menu.addAction(Choose("Заменить", "Fill in")), &QAction::triggered, this, [this] {
      ReadForm();
      mail::FillPlaceholders(ws_.mailStore, form_, context_);
      subject_->setText(ToQt(form_.subject));
      body_->setPlainText(ToQt(form_.body));
    });
  }
  menu.addSeparator();
  // Empty names in the placeholder list become separators.
  for (std::string_view name : mail::PlaceholderMenu()) {
    if (name.empty()) {
      menu.addSeparator();
      continue;
    }
    connect(menu.addAction(ToQt(std::string(name))), &QAction::triggered, this, [this, name] {
      std::string text(name);
      // Outside mass mode, the placeholder is replaced by its value for this client and order; an
      // empty result inserts nothing. In mass mode the name itself is inserted.
      if (!form_.mass) text = mail::InsertUD(ws_.mailStore, text, form_.client, form_.order, context_.countryName);
      if (text.empty()) return;
      // Text goes into the subject if it was the last field used, otherwise into the body at its
      // caret.
      if (lastTextField_ == subject_) subject_->insert(ToQt(text));
      else body_->insertPlainText(ToQt(text));
    });
  }
  menu.exec(field->mapToGlobal(at));
}

void TSendMail::MakeTemplate(bool fromSelection) {
  if (!hooks_.createTemplate) return;
  ReadForm();
  if (!fromSelection) {
    // A whole letter is passed with kind 2 and its subject, the kind that InsertTemplate uses to
    // replace both subject and body.
    hooks_.createTemplate(form_.body, 2, form_.subject);
    return;
  }
  QString text = body_->textCursor().selection().toPlainText();
  // With no selection, the clipboard text is used instead.
  if (text.isEmpty() && QGuiApplication::clipboard()) text = QGuiApplication::clipboard()->text();
  std::string t = FromQt(text);
  std::string crlf;
  // Line ends are converted to CR LF here as well, as ReadForm does for the body.
  for (char c : t) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  hooks_.createTemplate(crlf, 1, {});
}

void TSendMail::InsertTemplate() {
  if (!hooks_.chooseTemplate) return;
  const int32_t chosen = hooks_.chooseTemplate();
  // A negative choice or an index outside ws_.lines does nothing.
  if (chosen < 0 || static_cast<size_t>(chosen) >= ws_.lines.size()) return;
  const store::TLines& l = ws_.lines[static_cast<size_t>(chosen)];
  if (l.kind == 2) {
    subject_->setText(ToQt(l.subject));
    body_->setPlainText(ToQt(l.text));
  } else {
    // Any other template kind is inserted at the body's caret and leaves the subject unchanged.
    body_->insertPlainText(ToQt(l.text));
  }
}

TSendMail* OpenCompose(core::Workspace& ws, util::Ui& ui, mail::ComposeRegistry& registry,
                       const mail::ComposeRequest& request, const ComposeHooks& hooks) {
  // The window has no owner and deletes itself when closed, so the returned pointer is valid only
  // until then.
  auto* w = new TSendMail(ws, ui, registry, request, hooks);
  w->show();
  return w;
}

}  // namespace vondrel::app
