// The order view (mode 2) in the main window (full edition): its producer
// registered with the engine, its row actions (with the order rows' records
// for the selection and the summary of the marked orders), and the command
// that shows the view. Interface thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "core/workspace.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::book {
class OrderRowActions;
class OrderView;
}

namespace vondrel::app {

class OrderShell {
 public:
  OrderShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows);
  ~OrderShell();
  OrderShell(const OrderShell&) = delete;
  OrderShell& operator=(const OrderShell&) = delete;

  // The order view; nothing in the log edition. The folder lists are
  // rebuilt first when they miss orders written since the Data file.
  void ShowOrderView();
  // The order of the cursor row of the order view's current tab, -1 none.
  int32_t GetOrderNow() const;

  book::OrderView& producer() { return *producer_; }
  book::OrderRowActions& actions() { return *actions_; }

 private:
  core::Workspace& ws_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  std::unique_ptr<book::OrderView> producer_;
  std::unique_ptr<book::OrderRowActions> actions_;
};

}  // namespace vondrel::app
