/*
 * Maps each whole-file kind to its table's codec and manages that kind's .dat file, with a .res
 * copy holding the previous file while a save is under way. EncodeWholeFile puts the marker first,
 * and DecodeWholeFile skips it when present; WholeFileStore calls them from LoadFileData2 and
 * SaveFileData2. For each kind the store keeps the last Status in errors_ and two flags: damaged_
 * reports a partial decode, and guarded_ blocks saving until KeepDamagedAside has renamed the
 * original away. A util::Status converts to true on success, so `if (error)` below means the step
 * worked.
 */
#include "store/whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "store/codec.h"
#include "store/file_io.h"
#include "store/kinds.h"
#include "store/whole_codec.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::store {

bool EncodeWholeFile(int kind, const WholeTables& t, std::string& out) {
  Writer w;
  w.Int32(kFormatMarker);
  // A kind without its table pointer, or an unknown kind, returns false and leaves out as it was.
  switch (kind) {
    case kKindReferer: if (!t.referers) return false; EncodeReferers(*t.referers, w); break;
    case kKindNote: if (!t.notes) return false; EncodeNotes(*t.notes, w); break;
    case kKindData: if (!t.data) return false; EncodeProgramData(*t.data, w); break;
    case kKindLine: if (!t.lines) return false; EncodeLines(*t.lines, w); break;
    case kKindMoney: if (!t.moneys) return false; EncodeMoneys(*t.moneys, w); break;
    case kKindPrice: if (!t.prices) return false; EncodePrices(*t.prices, w); break;
    default: return false;
  }
  out = std::move(w.bytes());
  return true;
}

bool DecodeWholeFile(int kind, std::string_view bytes, const WholeTables& t,
                     const DataLoadHooks& hooks) {
  Reader r(bytes);
  int32_t first = 0;
  // Compared as a native int32; a file shorter than 4 bytes keeps first at 0 and is read from its
  // first byte.
  if (bytes.size() >= 4) std::memcpy(&first, bytes.data(), 4);
  if (first == kFormatMarker) r.Skip(4);
  switch (kind) {
    // A null table gives false without reading; only the referer and Data decoders receive hooks.
    case kKindReferer: return t.referers && DecodeReferers(r, *t.referers, hooks.refererDisplay);
    case kKindNote: return t.notes && DecodeNotes(r, *t.notes);
    case kKindData: return t.data && DecodeProgramData(r, *t.data, hooks);
    case kKindLine: return t.lines && DecodeLines(r, *t.lines);
    case kKindMoney: return t.moneys && DecodeMoneys(r, *t.moneys);
    case kKindPrice: return t.prices && DecodePrices(r, *t.prices);
    default: return false;
  }
}

// tables is copied as a set of pointers, so the tables themselves stay the caller's and must
// outlive the store; the default wait really sleeps, and SetWait replaces it.
WholeFileStore::WholeFileStore(std::string dataFolder, util::Ui& ui, WholeTables tables,
                               DataLoadHooks hooks)
    : folder_(std::move(dataFolder)),
      ui_(ui),
      tables_(tables),
      hooks_(std::move(hooks)),
      wait_([](int s) { std::this_thread::sleep_for(std::chrono::seconds(s)); }) {}

// Nothing is inserted between folder and name, so folder_ must end with a separator: "d/" and
// "Note" give "d/Note.dat".
std::string WholeFileStore::DatPath(int kind) const { return folder_ + KindName(kind) + ".dat"; }
std::string WholeFileStore::ResPath(int kind) const { return folder_ + KindName(kind) + ".res"; }

bool WholeFileStore::LoadFileData2(int kind) {
  // Out-of-range kinds return before touching any per-kind state, since the arrays are indexed by
  // kind itself.
  if (kind < kKindReferer || kind > kKindPrice) return false;
  const std::string dat = DatPath(kind), res = ResPath(kind), name = KindName(kind);
  // A new load clears the previous flags, so reloading an intact file lifts an earlier save
  // refusal.
  damaged_[kind] = guarded_[kind] = false;
  util::Status& error = errors_[kind];
  error = {};
  // At most two passes. Each failure continues to the next pass, and after the second the loop
  // ends with false and error holding the last reason.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (attempt == 2) {
      // The reason goes between what failed and the question.
      const std::string question =
          util::WithReason(util::chooseText(RU("Ошибка загрузки данных из ("), "Data load error (") + name, error) +
          "\n" + util::chooseText(RU(") Попытаться еще раз?"), ") Try again?");
      // The question is shown only before the second pass; No records the abort for the caller.
      if (!ui_.MessageBoxYN(question)) {
        startAborted_ = true;
        return false;
      }
      // One second's pause before retrying.
      wait_(1);
    }
    // A .res means a save set the old file aside and may not have finished the new one. The
    // possibly partial .dat is removed and the .res renamed back before reading; either step
    // failing counts as a failed pass.
    if (FileExists(res)) {
      error = RemoveFile(dat);
      if (error) error = RenameFile(res, dat);
      if (!error) continue;
    }
    if (!FileExists(dat)) {
      // Nothing there is a first start; something that is no file is not.
      struct stat st {};
      // lstat failing means no entry at all, so error is cleared and no question is asked. An
      // entry that FileExists rejected is reported instead, EISDIR for a folder, and still gets no
      // retry.
      if (::lstat(dat.c_str(), &st) != 0)
        error = {};
      else
        error = S_ISDIR(st.st_mode) ? util::Status::FromErrno(EISDIR, dat) : util::Status::Named(dat, "not a regular file");
      return false;
    }
    std::string bytes;
    // A failed read goes on to the second pass.
    error = ReadWholeFile(dat, bytes);
    if (!error) continue;
    // A partial decode still returns true so the caller keeps what was read, and both flags are
    // set so that SaveFileData2 refuses to overwrite the original.
    damaged_[kind] = guarded_[kind] = !DecodeWholeFile(kind, bytes, tables_, hooks_);
    return true;
  }
  return false;
}

const util::Status& WholeFileStore::error(int kind) const {
  static const util::Status ok;
  // Out-of-range kinds get a shared ok status rather than an index into errors_.
  return kind >= kKindReferer && kind <= kKindPrice ? errors_[kind] : ok;
}

bool WholeFileStore::damaged(int kind) const {
  return kind >= kKindReferer && kind <= kKindPrice && damaged_[kind];
}

std::string WholeFileStore::KeepDamagedAside(int kind) {
  if (!damaged(kind)) return "";
  // A cleared guard means the original was already set aside for this load, so no second copy is
  // made.
  if (!guarded_[kind]) return "";  // kept aside already
  const std::string kept = SetAside(DatPath(kind));
  // When setting aside fails, guarded_ stays set and saves remain refused.
  if (kept.empty()) return "";
  guarded_[kind] = false;
  // The guard must be cleared before this call, or the save would refuse itself.
  SaveFileData2(kind);  // on failure the next save tries again; the original is safe
  return kept;
}

util::Status WholeFileStore::SaveFileData2(int kind) {
  if (kind < kKindReferer || kind > kKindPrice) return util::Status::Fail("no whole file for kind " + std::to_string(kind));
  const std::string dat = DatPath(kind), res = ResPath(kind), name = KindName(kind);
  util::Status& error = errors_[kind];
  // Refuses while the damaged original still sits at dat, so its unread tail stays on disk.
  if (guarded_[kind]) {
    error = util::Status::Named(dat, util::chooseText(RU("файл повреждён и не будет перезаписан"),
                                                      "the file is damaged and is not written over"));
    return error;
  }
  // Stamped before encoding so the file carries its own save time; with a null data table,
  // EncodeWholeFile fails next.
  if (kind == kKindData && tables_.data) tables_.data->lastSaved = util::Now();
  std::string bytes;
  if (!EncodeWholeFile(kind, tables_, bytes)) {
    error = util::Status::Fail("no table for " + name);
    return error;
  }
  // Runs while a previous .dat exists: the stale .res is removed and the .dat renamed to .res, and
  // the loop breaks once both succeed, leaving no dat. On failure the user is asked. No returns
  // the error with the old file untouched, and Yes retries, waiting attempt-1 seconds from the
  // second Yes on. For example, the answers Yes, Yes, No give three questions and a single wait of
  // 1.
  for (int attempt = 1; FileExists(dat); ++attempt) {
    error = RemoveFile(res);
    if (error) error = RenameFile(dat, res);
    if (error) break;
    if (!ui_.MessageBoxYN(util::WithReason(util::chooseText(RU("Ошибка сохранения данных в "), "Error saving data to ") + name, error) +
                          "\n" + util::chooseText(RU("Повторить?"), "Retry?")))
      return error;
    if (attempt > 1) wait_(attempt - 1);
  }
  // The new file is created with mode 0600.
  error = WriteWholeFile(dat, bytes, 0600);
  // After a failed write the .res stays, so the next LoadFileData2 restores the previous file.
  if (!error) return error;
  // The old copy is dropped only after a complete write; this result is ignored, and error still
  // holds the write's success.
  RemoveFile(res);
  return error;
}

}  // namespace vondrel::store
