/*
 * Shows one mail body at a time in a stacked layout that swaps between a read-only plain text
 * widget and an HTML browser that gets no resources. For plain text, ShowBody normalises line ends
 * and then inserts the text in runs, making each match of the search text bold. Both widgets share
 * one custom context menu, which adds an exclusive list of charsets checked from charset_ and
 * reports a choice through charsetChosen. An event filter on both viewports reports mouse presses
 * through pressed.
 */
#include "app/mail/mail_viewer.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextEdit>

#include "app/common/open_link.h"
#include "app/common/qt_text.h"
#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::app {
namespace {

// CR LF and lone CR as LF, so that positions and lines match the widget's.
std::string Lines(const std::string& text) {
  // Example: "a\r\nb\rc" becomes "a\nb\nc". The output is never longer than the input, so the
  // reserve is always enough.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // A CR LF pair is skipped as one unit, so it yields one LF and not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// Links are not followed by the browser itself; a click only emits anchorClicked, which the viewer
// handles.
SafeHtmlBrowser::SafeHtmlBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  // Clearing the search paths leaves no folder to resolve relative names against.
  setSearchPaths({});
}

// Every request is counted and answered with an empty value, whatever its type or name.
QVariant SafeHtmlBrowser::loadResource(int, const QUrl&) {
  ++refused_;
  return {};
}

MailViewer::MailViewer(util::Ui& ui, QWidget* parent) : QWidget(parent), ui_(ui) {
  setObjectName("MailViewer");
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  plain_ = new QTextEdit(this);
  plain_->setObjectName("RichEdit1");
  plain_->setReadOnly(true);
  plain_->setAcceptRichText(false);
  html_ = new SafeHtmlBrowser(this);
  html_->setObjectName("HtmlViewer1");
  // The plain widget is added first, so it is the one shown until a body is set.
  stack_->addWidget(plain_);
  stack_->addWidget(html_);
  for (QTextEdit* e : {plain_, static_cast<QTextEdit*>(html_)}) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) { ShowMenu(e, at); });
    // The filter sits on the viewports because they, not the edits, receive the mouse presses.
    e->viewport()->installEventFilter(this);
  }
  // Only web links leave the program; anything else is named on the status line.
  connect(html_, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { OpenLogLink(ui_, FromQt(url.toString())); });
}

void MailViewer::ShowBody(const MailBody& body) {
  if (body.html) {
    html_->setHtml(ToQt(body.text));
    stack_->setCurrentWidget(html_);
    return;
  }
  plain_->clear();
  // The text is normalised first so that the positions found below match the widget's characters.
  const std::string text = Lines(body.text);
  QTextCursor cursor(plain_->document());
  QTextCharFormat normal, bold;
  bold.setFontWeight(QFont::Bold);
  if (body.bold.empty()) {
    cursor.insertText(ToQt(text), normal);
  } else {
    // Matches found in the lower-cased copy are cut from the original text at the same offsets, so
    // this relies on LowerCase keeping byte lengths.
    const std::string lower = util::LowerCase(text);
    size_t at = 0;
    // Example: text "Foo foo" with bold "foo" finds hits at 0 and 4, inserting "" normal, "Foo"
    // bold, " " normal, "foo" bold and then an empty tail.
    for (size_t hit = lower.find(body.bold); hit != std::string::npos; hit = lower.find(body.bold, at)) {
      cursor.insertText(ToQt(text.substr(at, hit - at)), normal);
      cursor.insertText(ToQt(text.substr(hit, body.bold.size())), bold);
      at = hit + body.bold.size();
    }
    cursor.insertText(ToQt(text.substr(at)), normal);
  }
  plain_->moveCursor(QTextCursor::Start);
  stack_->setCurrentWidget(plain_);
}

void MailViewer::ShowMenu(QTextEdit* edit, const QPoint& at) {
  QMenu* menu = edit->createStandardContextMenu(at);
  menu->setObjectName("MailViewerMenu");
  menu->addSeparator();
  // The group is parented to the menu, so it is destroyed when the menu closes.
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const auto& charsets = util::Charsets();
  for (int i = 0; i < util::kCharsetCount; ++i) {
    QAction* a = menu->addAction(QString::fromLatin1(charsets[static_cast<size_t>(i)].displayName.data(),
                                                     static_cast<int>(charsets[static_cast<size_t>(i)].displayName.size())));
    a->setObjectName(QString("Charset%1").arg(i));
    a->setCheckable(true);
    a->setChecked(i == charset_);
    group->addAction(a);
    // charset_ is not changed here; it is checked again only after the owner calls SetCharset.
    connect(a, &QAction::triggered, this, [this, i] {
      if (charsetChosen) charsetChosen(i);
    });
  }
  // popup does not block, so the menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(edit->viewport()->mapToGlobal(at));
}

bool MailViewer::eventFilter(QObject* watched, QEvent* event) {
  // The press is only reported and never consumed, so selection and clicks still work.
  if (event->type() == QEvent::MouseButtonPress && pressed) pressed();
  return QWidget::eventFilter(watched, event);
}

}  // namespace vondrel::app
