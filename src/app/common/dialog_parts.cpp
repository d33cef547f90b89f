/*
 * Builds the right-aligned row of Ok and cancel buttons that dialogs share, with both named for
 * lookup and wired to the dialog's accept and reject.
 */
#include "app/common/dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace vondrel::app {

QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, const QString& cancelText) {
  auto* row = new QHBoxLayout;
  auto* ok = Named(new QPushButton("Ok"), "Ok");
  auto* cancel = Named(new QPushButton(cancelText), "Cancel");
  // The default button, so Enter in the dialog presses Ok.
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

}  // namespace vondrel::app
