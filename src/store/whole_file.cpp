#include "store/whole_file.h"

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
  if (bytes.size() >= 4) std::memcpy(&first, bytes.data(), 4);
  if (first == kFormatMarker) r.Skip(4);
  switch (kind) {
    case kKindReferer: return t.referers && DecodeReferers(r, *t.referers, hooks.refererDisplay);
    case kKindNote: return t.notes && DecodeNotes(r, *t.notes);
    case kKindData: return t.data && DecodeProgramData(r, *t.data, hooks);
    case kKindLine: return t.lines && DecodeLines(r, *t.lines);
    case kKindMoney: return t.moneys && DecodeMoneys(r, *t.moneys);
    case kKindPrice: return t.prices && DecodePrices(r, *t.prices);
    default: return false;
  }
}

WholeFileStore::WholeFileStore(std::string dataFolder, util::Ui& ui, WholeTables tables,
                               DataLoadHooks hooks)
    : folder_(std::move(dataFolder)),
      ui_(ui),
      tables_(tables),
      hooks_(std::move(hooks)),
      wait_([](int s) { std::this_thread::sleep_for(std::chrono::seconds(s)); }) {}

std::string WholeFileStore::DatPath(int kind) const { return folder_ + KindName(kind) + ".dat"; }
std::string WholeFileStore::ResPath(int kind) const { return folder_ + KindName(kind) + ".res"; }

bool WholeFileStore::LoadFileData2(int kind) {
  if (kind < kKindReferer || kind > kKindPrice) return false;
  const std::string dat = DatPath(kind), res = ResPath(kind), name = KindName(kind);
  damaged_[kind] = guarded_[kind] = false;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (attempt == 2) {
      const std::string question =
          util::chooseText(RU("Ошибка загрузки данных из ("), "Data load error (") + name + "\n" +
          util::chooseText(RU(") Попытаться еще раз?"), ") Try again?");
      if (!ui_.MessageBoxYN(question)) {
        startAborted_ = true;
        return false;
      }
      wait_(1);
    }
    if (FileExists(res)) {
      if (!RemoveFile(dat) || !RenameFile(res, dat)) continue;
    }
    if (!FileExists(dat)) return false;
    std::string bytes;
    if (!ReadWholeFile(dat, bytes)) continue;
    damaged_[kind] = guarded_[kind] = !DecodeWholeFile(kind, bytes, tables_, hooks_);
    return true;
  }
  return false;
}

bool WholeFileStore::damaged(int kind) const {
  return kind >= kKindReferer && kind <= kKindPrice && damaged_[kind];
}

std::string WholeFileStore::KeepDamagedAside(int kind) {
  if (!damaged(kind)) return "";
  if (!guarded_[kind]) return "";  // kept aside already
  const std::string kept = SetAside(DatPath(kind));
  if (kept.empty()) return "";
  guarded_[kind] = false;
  SaveFileData2(kind);  // on failure the next save tries again; the original is safe
  return kept;
}

bool WholeFileStore::SaveFileData2(int kind) {
  if (kind < kKindReferer || kind > kKindPrice) return false;
  if (guarded_[kind]) return false;
  const std::string dat = DatPath(kind), res = ResPath(kind), name = KindName(kind);
  if (kind == kKindData && tables_.data) tables_.data->lastSaved = util::Now();
  std::string bytes;
  if (!EncodeWholeFile(kind, tables_, bytes)) return false;
  for (int attempt = 1; FileExists(dat); ++attempt) {
    if (RemoveFile(res) && RenameFile(dat, res)) break;
    if (!ui_.MessageBoxYN(util::chooseText(RU("Ошибка сохранения данных в "), "Error saving data to ") + name + "\n" +
                          util::chooseText(RU("Повторить?"), "Retry?")))
      return false;
    if (attempt > 1) wait_(attempt - 1);
  }
  if (!WriteWholeFile(dat, bytes, 0600)) return false;
  RemoveFile(res);
  return true;
}

}  // namespace vondrel::store
