// TAccountU: the site list. Sites in display order, the current one
// selected; an item dragged with the mouse moves to where it is dropped; a
// double click is "Ok". Interface thread.
#pragma once
#include <QDialog>
#include <vector>

#include "store/data_file.h"

class QListWidget;

namespace vondrel::app {

class TAccountU : public QDialog {
  Q_OBJECT

 public:
  TAccountU(const store::ProgramData& data, int currentSite, QWidget* parent = nullptr);

  // The sites in the list's order and the selected one (-1 none).
  const std::vector<int32_t>& order() const { return order_; }
  int selectedSite() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill(int selectedRow);

  const store::ProgramData& data_;
  std::vector<int32_t> order_;
  QListWidget* list_ = nullptr;
  int dragRow_ = -1;
};

// N58Click's dialog: on "Ok" siteOrder and currentSite are taken over and
// true returned. Placed by and recorded into data.windowPlacements.
bool ChooseSites(QWidget* parent, store::ProgramData& data, int& currentSite);

}  // namespace vondrel::app
