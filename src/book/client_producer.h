// The producer of view mode 1, the client list (CreateDataSUsers): one row
// per client of the current folder tab, then below the list part the
// "Информация о пользователе:" panel of the current client with its history
// lines. Only the rows of the page are built, so the cost of a page does not
// depend on the number of clients. The panel is also available as a
// widget-free model (ClientPanel). Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/book_icons.h"
#include "book/client_book.h"
#include "logs/classify/country.h"
#include "views/colour_list.h"
#include "views/colours.h"
#include "views/view_producer.h"

namespace vondrel::book {

// Columns of mode 1 (0-based).
enum ClientColumn : int {
  kClientColNumber = 0, kClientColDate, kClientColState, kClientColName, kClientColEmail, kClientColCountry,
  kClientColCity, kClientColAddress, kClientColPhone, kClientColOrder, kClientColGoods, kClientColSum,
  kClientColNotes, kClientColWaybill, kClientColDeliveryCost, kClientColSent, kClientColDeliveryDays,
};

// The in-place editor codes of the e-mail and country cells (the other
// editable cells carry their contact code).
constexpr int kEditEmails = 30;
constexpr int kEditCountry = 43;


// Panel colours (0x00BBGGRR).
constexpr int32_t kHistoryHeadingColour = 0xF0F0F0;  // (240, 240, 240)
constexpr int32_t kHistorySelectedColour = 0xFFE6E6;  // (230, 230, 255)
constexpr int32_t kMassMailGrey = 0x969696;           // (150, 150, 150)

// What the client rows read besides the client book; every pointer may be
// null (that part of the row is left empty).
struct ClientViewSources {
  const views::ColourList* states = nullptr;       // the client-state list
  const logs::CountryTable* countries = nullptr;
  const views::Colours* colours = nullptr;          // the active-order colour
  bool fullCountryNames = false;
  std::function<bool(int32_t client)> queuedForMassMail;
};

// The cell texts of one client row (countryName: the full name).
struct ClientRowTexts {
  std::string date, state, name, emails, countryCode, countryName, city, address, phone, order, goods, sum,
      notes, waybill, deliveryCost, sent, deliveryDays;
  int32_t stateColour = 0;
};
ClientRowTexts ClientRow(const ClientBook& book, int32_t client, const ClientViewSources& sources);

// The panel of one client, without widgets.
struct ClientPanelLine {
  std::string label, text;
  int32_t colour = 0;
};
struct ClientHistoryLine {
  std::string time;       // "dd.mm.yyyy hh:nn"
  int32_t mailIcon = -1;  // kIconHistoryMail..; -1 when the entry has no mail
  bool massMail = false;  // the icon greyed
  std::string order;      // GetOrderData(order, 2); "" without an order
  int32_t orderIcon = -1;
  std::string text;       // the entry text + "    ( M: m, O: o)"
  int32_t background = 0; // 0 none; selected entry; other entries of its order
};
struct ClientPanel {
  int32_t client = -1;
  std::string registered;  // "dd.mm.yyyy"
  bool hasFolder = false;
  std::string clock;       // "hh:nn" of the client's local time; "" when unknown
  std::vector<ClientPanelLine> lines;
};
// The panel of `client`; client -1 when it is not in use. `now` is the
// current local time (the clock).
ClientPanel BuildClientPanel(const ClientBook& book, int32_t client, const ClientViewSources& sources, double now);
// History line `entry` of `client`, drawn for the selected entry
// (historyIndex) and the entries of its order.
ClientHistoryLine BuildHistoryLine(const ClientBook& book, int32_t client, int32_t entry,
                                   const ClientViewSources& sources);

class ClientProducer : public views::ViewProducer {
 public:
  // `surfaceWidth` gives the list surface's width.
  ClientProducer(ClientBook& book, std::function<int()> surfaceWidth)
      : book_(book), surfaceWidth_(std::move(surfaceWidth)) {}

  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // The client at 1-based `item` of folder tab `tab`; -1 none.
  int32_t RecordOf(int tab, int32_t item) const;
  // The 0-based position of `client` in the list of `tab`; -1 when absent.
  int32_t PositionOf(int tab, int32_t client) const;

  ClientViewSources sources;
  // The client the cursor is on (set by the owner); -1 none.
  std::function<int32_t()> currentClient;
  // The first history entry shown (the history scroll bar); kept in range.
  int32_t historyTop = 0;
  // After each build: the client shown in the panel (-1 none), the page row
  // (0-based) of the first history line (-1 none), how many history lines
  // fit, the mail of the selected history entry (-1 none) and the pixel top
  // below the history lines where the window shows that mail.
  int32_t shownClient = -1;
  int historyRow = -1;
  int historyRows = 0;
  int32_t shownMail = -1;
  int viewerTop = -1;
  // History lines at most (the rest of the surface shows the mail).
  int maxHistoryRows = 6;
  // Runs at the end of every build.
  std::function<void()> produced;
  // Whether a click kind has its action yet; empty: every kind is set.
  std::function<bool(int clickKind)> handled;

 private:
  void FillRow(views::TDataS& row, int32_t client) const;
  void ProducePanel(views::ViewPage& page);
  int32_t Kind(int32_t kind) const { return !handled || handled(kind) ? kind : views::kClickNone; }

  ClientBook& book_;
  std::function<int()> surfaceWidth_;
};

}  // namespace vondrel::book
