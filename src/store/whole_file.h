// Whole-file kinds 9-14: "<dataFolder><name>.dat" holds int32 2000 (the
// format marker; a file starting with another word is read from its first
// byte) and then the kind's whole table. Saving keeps the previous file as
// "<name>.res" until the new one is complete and on disk.
//
// Threads: interface thread only (start-up, closing, the settings dialog,
// backup); the caller keeps workers off the tables meanwhile.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/kinds.h"
#include "store/records.h"
#include "util/status.h"
#include "util/ui.h"

namespace vondrel::store {

constexpr int32_t kFormatMarker = 2000;

// The tables of kinds 9-14, owned by the caller; a null pointer leaves
// that kind alone (load and save then return false).
struct WholeTables {
  std::vector<TRefererEntry>* referers = nullptr;  // 9
  std::vector<TNote>* notes = nullptr;             // 10
  ProgramData* data = nullptr;                     // 11
  std::vector<TLines>* lines = nullptr;            // 12
  std::vector<TMoneys>* moneys = nullptr;          // 13
  TPriceBook* prices = nullptr;                    // 14
};

// The content of kind's file: the marker then the layout. For kind 11 the
// caller sets lastSaved first. False for a kind without a table.
bool EncodeWholeFile(int kind, const WholeTables& t, std::string& out);
// Decodes a file's bytes (with or without the marker) into kind's table.
// False when the bytes were damaged; the table keeps what was read before.
bool DecodeWholeFile(int kind, std::string_view bytes, const WholeTables& t,
                     const DataLoadHooks& hooks = {});

class WholeFileStore {
 public:
  // dataFolder ends with "/"; ui answers the retry questions.
  WholeFileStore(std::string dataFolder, util::Ui& ui, WholeTables tables,
                 DataLoadHooks hooks = {});

  // Replaces the waiting between retries (seconds); tests pass a no-op.
  void SetWait(std::function<void(int seconds)> wait) { wait_ = std::move(wait); }

  // Reads kind's file into its table: a ".res" left by an unfinished save
  // wins; up to two attempts, the second after the question "Ошибка
  // загрузки данных из (<name>\n) Попытаться еще раз?" (English when the
  // interface is). False when there is no file (first start) or the
  // attempts failed; when the user answers No, startAborted() becomes true
  // and the caller closes the main window. A damaged file (one that decodes
  // only partly) still loads what precedes the damage (true) and counts as
  // damaged(kind): saving it is refused until KeepDamagedAside has run, so
  // what follows the damage is never written over. The question (on a line
  // after the name) and error(kind) carry the reason the attempt failed.
  bool LoadFileData2(int kind);
  // Why the last load or save of kind failed: ok after a success and when
  // nothing had the file's name (a folder there is a failure).
  const util::Status& error(int kind) const;
  // The last load of kind decoded only partly.
  bool damaged(int kind) const;
  // For a damaged kind: the file's original bytes are renamed to a free
  // "<name>.dat.bad" name (SetAside) and what was read is written as the new
  // file. Returns the path of the original, "" when the kind is not damaged
  // or the original could not be set aside (saves then stay refused).
  std::string KeepDamagedAside(int kind);
  // Writes kind's file. When the old file cannot be set aside the user is
  // asked "Ошибка сохранения данных в <name>\nПовторить?" with the reason
  // on a line before "Повторить?"; No gives up (failed, old file untouched). Files
  // are created 0600. For kind 11 the current time goes into lastSaved
  // first. Fails, with the reason (the path and the errno text), when
  // writing failed (the ".res" copy then stays and the next load takes it
  // back), and for a damaged kind not yet kept aside.
  util::Status SaveFileData2(int kind);

  bool startAborted() const { return startAborted_; }
  std::string DatPath(int kind) const;
  std::string ResPath(int kind) const;

 private:
  std::string folder_;
  util::Ui& ui_;
  WholeTables tables_;
  DataLoadHooks hooks_;
  std::function<void(int)> wait_;
  bool startAborted_ = false;
  std::array<bool, kKindCount> damaged_{};   // the last load decoded only partly
  std::array<bool, kKindCount> guarded_{};   // damaged and not yet kept aside: no saves
  std::array<util::Status, kKindCount> errors_{};
};

}  // namespace vondrel::store
