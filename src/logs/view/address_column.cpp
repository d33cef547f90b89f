#include "logs/view/address_column.h"

#include "logs/classify/ip6_address.h"
#include "views/column_fit.h"

namespace vondrel::logs {
namespace {

constexpr int kFirstColumnLead = 5;  // the painter's indent of the first column
constexpr int kRightRoom = 5;        // the painter's free pixels right of a text

}  // namespace

bool FitAddressColumn(views::TViewMode& mode, const views::FontMetrics& metrics, std::string_view address) {
  IP6 ip;
  if (mode.columnCount < 2 || address.find(':') == std::string_view::npos || !StrToIP6(address, ip)) return false;
  const int need = views::TextWidth(metrics, address, views::TextStyle::Normal) + kFirstColumnLead + kRightRoom;
  if (mode.columns[0].width >= need) return false;
  int total = 0;
  for (int i = 0; i < mode.columnCount; ++i) total += mode.columns[i].width;
  mode.columns[0].width = need;
  views::FitColumns(mode, 1, total);
  return true;
}

}  // namespace vondrel::logs
