// The template list window (TLinesU) without widgets: its own view engine
// showing mode 16 with the tabs "Все", "Шаблоны", "Письма", "Разные",
// "Фильтр", the commands of the window in its two modes (managing from
// "Шаблоны", choosing from the compose window's "Вставить шаблон"), and
// its search. The Qt window lays out the widgets and plugs the editor into
// the hooks. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "mail/compose_request.h"
#include "mail/templates/template_table.h"
#include "store/data_file.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::mail {

enum class TemplateWindowMode { Managing, Choosing };

struct TemplateWindowHooks {
  // The editor on `line` (new: the staged template; else a copy of the
  // stored one); true on "Ok" with `line` replaced by its result.
  std::function<bool(store::TLines& line)> editTemplate;
  // A double-click while choosing, and "Отправить": the window closes with "Ok".
  std::function<void()> closeWithOk;
  // "Отправить": a compose window on the letter.
  std::function<void(const ComposeRequest& request)> openCompose;
  // A find next found nothing.
  std::function<void()> beep;
};

class TemplateWindowModel {
 public:
  TemplateWindowModel(TemplateBook& book, store::ProgramData& data, util::Ui& ui);
  TemplateWindowModel(const TemplateWindowModel&) = delete;
  TemplateWindowModel& operator=(const TemplateWindowModel&) = delete;

  // Opens in `mode` on a surface of width x height; the lists rebuilt.
  void Open(TemplateWindowMode mode, int width, int height);
  void SurfaceWidthChanging(int width);

  // "Шаблон" / "Письмо" / "Разные": a new empty template of that kind in
  // the editor; stored on "Ok" and made the cursor. Returns it, -1 none.
  int32_t CreateTemplate(int kind);
  // "Изменить": the current template in the editor; false without one or on cancel.
  bool EditTemplate();
  // "Удалить": the marked templates after "Удалить Шаблон?".
  void DeleteTemplates();
  // "Отправить": only for a letter; a prepared new mail with its subject
  // and text, kind "Письмо по шаблону", and the window closes with "Ok".
  bool SendTemplate();
  // Whether "Отправить" applies to the current row.
  bool CanSend() const;
  // Enter (find next) and Ctrl+Enter (filter into "Фильтр").
  int RunSearch(const std::string& text, bool filter);
  // Switches to tab `tab` (0..4).
  void ShowTab(int tab);
  void DoubleClickItem();
  // GetLineNow: the template of the current row, -1 none.
  int32_t GetLineNow() const;

  TemplateWindowMode mode() const { return mode_; }
  TemplateBook& book() { return book_; }
  const TemplateSearch& search() const { return search_; }

  views::ViewEngine engine;
  class Rows : public views::ListInteraction {
   public:
    explicit Rows(TemplateWindowModel& owner) : owner_(owner) {}
    void DoubleClickDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods, int x,
                          int y) override;

   private:
    TemplateWindowModel& owner_;
  };
  Rows rows{*this};
  TemplateWindowHooks hooks;
  // Runs after the cursor or the list changed (the text pane follows).
  std::function<void()> currentChanged;

 private:
  void Refresh();
  void SelectRecord(int32_t record);
  void FitToWidth(int width);

  TemplateBook& book_;
  store::ProgramData& data_;
  util::Ui& ui_;
  TemplateProducer producer_;
  TemplateSearch search_;
  TemplateWindowMode mode_ = TemplateWindowMode::Managing;
};

}  // namespace vondrel::mail
