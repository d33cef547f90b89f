// The shown mail's body under the mail list: the plain body (or the header
// block) in a read-only text widget, the HTML body in a browser that loads
// nothing (no remote pictures, no local files, no style sheets) and opens
// only web links in the desktop's browser. Its context menu offers the four
// charsets the mail's texts may be read in. Interface thread only.
#pragma once
#include <QTextBrowser>
#include <QWidget>

#include <functional>
#include <string>

#include "util/ui.h"

class QStackedLayout;
class QTextEdit;

namespace vondrel::app {

// A QTextBrowser whose resources are all empty: the document asks it for
// every picture and style sheet, and nothing is ever fetched or read.
class SafeHtmlBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit SafeHtmlBrowser(QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;
  // Resources the document asked for (and did not get) since construction.
  int refusedResources() const { return refused_; }

 private:
  int refused_ = 0;
};

// What the viewer shows; texts are cp1251, already re-coded for display.
struct MailBody {
  bool html = false;
  std::string text;
  // Plain text only: every case-insensitive occurrence of this lower-cased
  // text is bold (the "Фильтр" folder's search text); empty none.
  std::string bold;
};

class MailViewer : public QWidget {
  Q_OBJECT
 public:
  MailViewer(util::Ui& ui, QWidget* parent = nullptr);

  void ShowBody(const MailBody& body);
  // The charset checked in the context menu (the shown mail's).
  void SetCharset(int charset) { charset_ = charset; }

  QTextEdit* plain() const { return plain_; }
  SafeHtmlBrowser* html() const { return html_; }

  // A charset was chosen in the context menu.
  std::function<void(int charset)> charsetChosen;
  // A mouse button was pressed in the viewer (it keeps the list keys).
  std::function<void()> pressed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowMenu(QTextEdit* edit, const QPoint& at);

  util::Ui& ui_;
  QStackedLayout* stack_ = nullptr;
  QTextEdit* plain_ = nullptr;
  SafeHtmlBrowser* html_ = nullptr;
  int charset_ = 0;
};

}  // namespace vondrel::app
