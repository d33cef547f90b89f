// The address-list dialog ("Адреса для рассылки") without widgets: a working
// copy of a mass list that the dialog's commands edit, the search over
// clients and orders, the caption, and what "Ok" hands back. Texts are
// cp1251, file paths native bytes. Interface thread only.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/mass/mass_list.h"
#include "book/mass/mass_search.h"
#include "util/status.h"

namespace vondrel::book {

// main: the main list ("Адреса для рассылки"); window: a compose window's
// list; view: a sent or stored mass mailing, looked at only.
enum class MassDialogMode { Main, Window, View };

class MassDialogModel {
 public:
  // The working copy starts as `start`; the search starts at NewMassSearch(today).
  MassDialogModel(const ClientBook& book, MassDialogMode mode, MassList start, double today);

  MassDialogMode mode() const { return mode_; }
  // Add, import, delete-all and search are offered (not in view mode).
  bool Editable() const { return mode_ != MassDialogMode::View; }
  // "Создать письмо на рассылку" is offered (main mode only).
  bool CanCreateMail() const { return mode_ == MassDialogMode::Main; }
  // "Ok" copies the working list back (not in view mode).
  bool CopiesBack() const { return Editable(); }
  // "Адреса для рассылки (" + entries + ")".
  std::string Caption() const;
  const MassList& list() const { return list_; }
  const ClientBook& book() const { return book_; }
  MassSearch& search() { return search_; }

  // "Добавить" (typed) and "Добавить из буфера": the addresses of `text`
  // added with their history line, the list normalised. Nothing in view mode.
  void AddTyped(const std::string& text);
  void AddClipboard(const std::string& text);
  // "Открыть из файла" (list and history emptied first) and "Добавить из
  // файла": every file read whole and added. A file that cannot be read
  // stops there with its failure; what was added before stays.
  util::Status OpenFiles(const std::vector<std::string>& paths);
  util::Status AddFiles(const std::vector<std::string>& paths);
  // "Удалить все".
  void DeleteAll();
  // The Delete key: the entries at `positions` go (in view mode too: the
  // shown list only).
  void DeleteMarked(const std::vector<size_t>& positions);
  // "Экспорт в файл построчно" / "через запятую": the address texts written
  // to `path`, the history line added. The message to show on success is
  // ExportDoneText().
  util::Status Export(const std::string& path, bool commas);
  std::string ExportDoneText() const;
  // "Добавить" of the search panel; the number of entries found.
  int SearchAdd();

 private:
  void Add(const std::string& text, const std::string& historyLine);
  util::Status AddFileList(const std::vector<std::string>& paths, const std::string& historyHead);

  const ClientBook& book_;
  MassDialogMode mode_;
  MassList list_;
  MassSearch search_;
};

}  // namespace vondrel::book
