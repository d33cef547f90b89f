/*
 * Backs the address-list dialog without widgets: each command edits the working copy list_ through
 * the mass_list functions, and every adding path ends in Normalise so duplicates and entries
 * without "@" go. In View mode the adding commands, DeleteAll and SearchAdd return without change,
 * while DeleteMarked and Export still act. Each adding path or successful export records a
 * numbered history line through AddSL.
 */
#include "book/mass/mass_dialog_model.h"

#include <sys/stat.h>

#include "store/file_io.h"
#include "util/cp1251.h"

namespace vondrel::book {

// book_ is a reference, so the ClientBook must outlive the model; `start` is moved into list_.
MassDialogModel::MassDialogModel(const ClientBook& book, MassDialogMode mode, MassList start, double today)
    : book_(book), mode_(mode), list_(std::move(start)), search_(NewMassSearch(today)) {}

std::string MassDialogModel::Caption() const {
  return RU("Адреса для рассылки (") + std::to_string(list_.entries.size()) + ")";
}

// Raw pieces go in first, then the history line, then Normalise. Two pastes in a row give one
// history line, since AddSL skips a line the last one already contains.
void MassDialogModel::Add(const std::string& text, const std::string& historyLine) {
  if (!Editable()) return;
  AddAddressText(list_, text);
  AddSL(list_.history, historyLine);
  Normalise(book_, list_);
}

void MassDialogModel::AddTyped(const std::string& text) { Add(text, RU("Ручное добавление.")); }
void MassDialogModel::AddClipboard(const std::string& text) { Add(text, RU("Добавление из буфера.")); }

// Nothing to do, or View mode: a default status is returned and neither list nor history changes.
util::Status MassDialogModel::AddFileList(const std::vector<std::string>& paths, const std::string& historyHead) {
  if (!Editable() || paths.empty()) return {};
  util::Status status;
  std::string names;
  for (const std::string& path : paths) {
    std::string text;
    status = store::ReadWholeFile(path, text);
    // The loop stops at the first unreadable file, and its failure is returned. Entries from files
    // read before it stay in the list.
    if (!status) break;
    AddAddressText(list_, text);
    names += (names.empty() ? "" : ", ") + util::Utf8ToCp1251(path);
  }
  // Only files actually read are named. If the very first file fails, no history line is written,
  // but Normalise still runs.
  if (!names.empty()) AddSL(list_.history, historyHead + names);
  Normalise(book_, list_);
  return status;
}

util::Status MassDialogModel::OpenFiles(const std::vector<std::string>& paths) {
  if (!Editable() || paths.empty()) return {};
  // The list is emptied before anything is read, so a first file that cannot be read leaves an
  // empty list and history.
  DeleteAll();
  return AddFileList(paths, RU("Загрузка из файла: "));
}

util::Status MassDialogModel::AddFiles(const std::vector<std::string>& paths) {
  return AddFileList(paths, RU("Добавление из файла: "));
}

void MassDialogModel::DeleteAll() {
  if (!Editable()) return;
  list_.entries.clear();
  list_.history.clear();
}

// No Editable check, so View mode can trim the shown list.
void MassDialogModel::DeleteMarked(const std::vector<size_t>& positions) { DeleteEntries(list_, positions); }

util::Status MassDialogModel::Export(const std::string& path, bool commas) {
  // The file is created readable and writable by its owner and readable by others. The history
  // line follows only a successful write.
  util::Status s = store::WriteWholeFile(path, ExportText(list_, commas), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  if (!s) return s;
  AddSL(list_.history,
        (commas ? RU("Экспорт в файл через запятую: ") : RU("Экспорт в файл построчно: ")) + util::Utf8ToCp1251(path));
  return s;
}

std::string MassDialogModel::ExportDoneText() const {
  return RU("Экспорт выполнен.\rВсего адресов: ") + std::to_string(list_.entries.size());
}

// The count is whatever AddFromSearch returns; View mode gives 0 without searching.
int MassDialogModel::SearchAdd() { return Editable() ? AddFromSearch(book_, search_, list_) : 0; }

}  // namespace vondrel::book
