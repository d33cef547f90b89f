// The template list window (TLinesU) and the template editor (TAddLine):
// Qt over mail::TemplateWindowModel. Both modal. Interface thread only.
#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "core/workspace.h"
#include "mail/templates/template_window_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabBar;

namespace vondrel::app {

class ListSurface;
using mail::TemplateWindowMode;

// The template editor on `line` (its kind decides whether "Тема:" shows);
// the template types of `types` are edited here. True on "Ok" with `line`
// replaced.
bool EditTemplate(QWidget* parent, store::TLines& line, views::ColourList& types, util::Ui& ui,
                  std::vector<store::TFSizes>* placements);

class TLinesU : public QDialog {
  Q_OBJECT
 public:
  TLinesU(core::Workspace& ws, util::Ui& ui, TemplateWindowMode mode,
          std::function<void(const mail::ComposeRequest&)> openCompose, QWidget* parent = nullptr);
  ~TLinesU() override;
  mail::TemplateWindowModel& model() { return model_; }
  // Ctrl+F: the search field shown (true) or hidden.
  void ShowSearch(bool show);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SyncScrollBar();
  void ShowCurrent();

  core::Workspace& ws_;
  mail::TemplateBook book_;
  mail::TemplateWindowModel model_;
  TemplateWindowMode mode_;
  bool opened_ = false;
  ListSurface* list_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QLineEdit* search_ = nullptr;
  QAction* send_ = nullptr;
};

// The template book over the workspace's table: every change written to
// the Line file at once.
mail::TemplateBook WorkspaceTemplates(core::Workspace& ws);

// OpenLine: the list window; returns the current template when closed with
// "Ok", else -1.
int32_t OpenTemplates(QWidget* parent, core::Workspace& ws, util::Ui& ui, TemplateWindowMode mode,
                      std::function<void(const mail::ComposeRequest&)> openCompose);
// SetAddLine with index -1: the editor on a new template made from `text`;
// stored on "Ok". Returns its index, -1 none.
int32_t EditNewTemplate(QWidget* parent, core::Workspace& ws, util::Ui& ui, const std::string& text, int kind,
                        const std::string& subject);

}  // namespace vondrel::app
