// The producer of view mode 0, the mail list (CreateDataSMails): one row per
// mail of the current folder tab, then below the list part the shown mail's
// header block ("Письмо:" with the body/header switch, От, Кому, Копии,
// Скрытые, Тема, Присоединенные файлы). The body itself is shown by the
// window's viewer below the block (viewerTop). Only the rows of the page
// are built, so the cost of a page does not depend on the folder's length.
// Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mail/mail_store.h"
#include "views/text_fit.h"
#include "views/view_producer.h"

namespace vondrel::mail {

// Producer icon numbers of the mail rows.
constexpr int kIconAttachment = 60;
constexpr int kIconHeld = 61;
constexpr int kIconAnswer = 62;
constexpr int kIconMassMailing = 63;

// Columns of mode 0 (0-based).
enum MailColumn : int {
  kColIcon = 0,
  kColState = 1,   // held / answer / mass-mailing
  kColClient = 2,
  kColOrder = 3,
  kColCorrespondent = 4,
  kColSubject = 5,
  kColDate = 6,
};

// Width of the labels of the header block ("Присоединенные файлы:").
constexpr int kLabelWidth = 180;
// The attachment line's button to the attachments dialog.
constexpr int kAttachmentButtonWidth = 25;

// A mail text re-coded from the mail's charset to windows-1251 for display.
std::string DisplayText(const store::TMails& mail, const std::string& text);

class MailView : public views::ViewProducer {
 public:
  // `metrics` measures the attachment line (the 25-pixel button rule);
  // `surfaceWidth` gives the list surface's width.
  MailView(MailStore& store, const views::FontMetrics& metrics, std::function<int()> surfaceWidth)
      : store_(store), metrics_(metrics), surfaceWidth_(std::move(surfaceWidth)) {}

  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // The mail at 1-based `item` of folder tab `tab`; -1 none.
  int32_t RecordOf(int tab, int32_t item) const;
  // The 0-based position of `mail` in the list of `tab`; -1 when it is not there.
  int32_t PositionOf(int tab, int32_t mail) const;
  // The attachment index (into the attachment table) whose "<...>" item of
  // the attachment line lies under surface x, -1 none.
  int32_t AttachmentAt(const views::TStringX& cell, int x) const;

  // The mail shown below the list (-1 none) and its display; the switch
  // returns to the body whenever another mail is shown.
  int32_t shownMail = -1;
  bool showHeaders = false;
  // Pixel top of the body viewer on the surface after the last build; -1
  // when no mail is shown.
  int viewerTop = -1;
  // The mail the cursor is on in the current tab (set before each build by
  // the owner through currentMail); -1 none.
  std::function<int32_t()> currentMail;
  // Runs at the end of every build (the window places and fills its viewer).
  std::function<void()> produced;
  // Whether a click kind has its action yet (the client, order, mass-mailing
  // and attachments-dialog cells come with their windows); a cell whose
  // kind has none is shown without it. Empty: every kind is set.
  std::function<bool(int clickKind)> handled;

 private:
  void FillRow(views::TDataS& row, int32_t record, int tab) const;
  void ProduceShownMail(views::ViewPage& page);
  void SetTitles(views::TViewMode& view, views::ViewPage& page, int tab) const;
  // `kind` when it has its action, else no kind.
  int32_t Kind(int32_t kind) const { return !handled || handled(kind) ? kind : views::kClickNone; }

  MailStore& store_;
  const views::FontMetrics& metrics_;
  std::function<int()> surfaceWidth_;
};

}  // namespace vondrel::mail
