/*
 * Backs up and restores the data folder's record files. CreateBackup asks, creates a dated folder
 * under backupFolder, writes the whole-file kinds through SaveWholeFiles so the copy matches
 * memory, then copies every *.dat into it. RestoreBackup first calls CopyFiles with no target,
 * which only counts, to reject folders without records; it then closes the record files, copies
 * with AllOrNothing, sets aside stale .res files, sets startAborted and asks the main window to
 * close. N24Click and N25Click wrap the two for the menu, supplying the current time and the
 * chosen folder.
 */
#include "core/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/copy_files.h"
#include "core/file_ops.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "util/status.h"

namespace vondrel::core {
namespace {

constexpr const char* kRecordMask = "*.dat";
constexpr unsigned kFolderMode = 0700;  // a backup holds Data.dat with its passwords

// Writes the whole-file kinds so the copy holds their current state. Data is
// skipped when it did not load: saving would replace the unread file.
util::Status SaveWholeFiles(Workspace& ws) {
  store::WholeFileStore* store = ws.wholeFiles();
  if (!store) return util::Status::Fail("the data files are not open");
  // The size unit in use is put into the settings first, so the saved Data file carries it.
  ws.data.settings[store::kSetSizeUnit].value = static_cast<int32_t>(util::sizeUnit);
  for (int kind : {store::kKindMoney, store::kKindData, store::kKindReferer, store::kKindNote}) {
    if (kind == store::kKindData && ws.dataFileUnreadable()) continue;
    if (util::Status saved = store->SaveFileData2(kind); !saved) return saved;
  }
  // The changes are now on disk, so their flags are cleared and a later save need not write them
  // again.
  ws.moneyChanged = ws.refererChanged = ws.noteChanged = false;
  return {};
}

// "Name.res" beside a restored "Name.dat" would win over it at the next load.
void SetAsideStaleRes(const std::string& dataFolder, const std::vector<std::string>& restored) {
  for (const std::string& name : restored) {
    if (name.size() < 4) continue;
    // Strips the four-character extension: Money.dat becomes Money.res. A failed rename is not
    // reported.
    const std::string res = dataFolder + name.substr(0, name.size() - 4) + ".res";
    if (PathExists(res)) std::rename(res.c_str(), (res + ".bad").c_str());
  }
}

}  // namespace

std::string BackupFolderName(double when) {
  util::DateParts p = util::DecodeDateTime(when);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d %s %04d %02d-%02d-%02d", p.day, util::MonthNameEn(p.month), p.year, p.hour,
                p.minute, p.second);
  return buf;
}

BackupResult CreateBackup(Workspace& ws, double now) {
  util::Ui& ui = ws.ui();
  if (!ui.MessageBoxYN(util::chooseText(RU("Создать резервную копию данных (без лог баз и файлов)?"),
                                        "Do you want to create backup (without log data and files)?")))
    return BackupResult::Declined;

  const std::string root = AddDirEnd(ws.folders[backupFolder]);
  if (util::Status made = MakeFolders(root, kFolderMode); !made) {
    ui.MessageBoxError(util::WithReason(
        util::chooseText(RU("Ошибка при создании папки Backup!"), "Main backup folder creation error!"), made));
    return BackupResult::RootFailed;
  }
  // Created here and now, never an existing one: a written backup stays as written.
  const std::string name = root + BackupFolderName(now);
  // mkdir fails when the folder exists, so a second backup within the same second ends as
  // FolderFailed.
  if (mkdir(name.c_str(), kFolderMode) != 0) {
    const util::Status why = util::Status::FromErrno(errno, name);
    ui.MessageBoxError(util::WithReason(
        util::chooseText(RU("Ошибка при создании папки для резевной копии!"), "Backup folder creation error!"),
        why));
    return BackupResult::FolderFailed;
  }
  const std::string folder = name + "/";

  if (util::Status saved = SaveWholeFiles(ws); !saved) {
    // Nothing has been copied yet, so the new folder is still empty and rmdir can remove it.
    rmdir(name.c_str());
    ui.MessageBoxError(util::WithReason(util::chooseText(RU("Ошибка сохранения данных! Резервная копия не создана."),
                                                         "Data save error! Backup is not created."),
                                        saved));
    return BackupResult::SaveFailed;
  }
  // CopyFiles reports each failed file itself; its outcome is not checked here, so the result is
  // Done either way.
  CopyFiles(ui, ws.folders[dataFolder], folder, kRecordMask);
  ui.MessageBoxOK(util::chooseText(RU("Создана резервная копия."), "Backup is completed.") + "\r" +
                  util::Utf8ToCp1251(folder));
  return BackupResult::Done;
}

BackupResult N24Click(Workspace& ws) { return CreateBackup(ws, util::Now()); }

std::string RecoverChooserCaption() {
  return util::chooseText(RU("Выберите директорию с резервными данными."), "Select backup directory.");
}

RestoreResult RestoreBackup(Workspace& ws, const std::string& chosenFolder,
                            const std::function<void()>& closeRecordFiles) {
  if (chosenFolder.empty()) return RestoreResult::Cancelled;
  util::Ui& ui = ws.ui();
  const std::string from = AddDirEnd(chosenFolder);
  // An empty target makes CopyFiles only count the matching files; a missing or unreadable folder
  // counts as zero.
  if (CopyFiles(ui, from, {}, kRecordMask).files == 0) {
    ui.MessageBoxError(util::chooseText(RU("В выбранной папке не обнаруженно резервных данных!"),
                                        "Backup files not found!"));
    return RestoreResult::NotFound;
  }
  // Runs before copying, so the streams are not left open on files that get replaced.
  if (closeRecordFiles) closeRecordFiles();

  const std::string dataPath = AddDirEnd(ws.folders[dataFolder]);
  // With AllOrNothing, replaced lists the files swapped in; it stays empty when any copy fails
  // before replacing starts.
  CopyOutcome copied = CopyFiles(ui, from, dataPath, kRecordMask, CopyMode::AllOrNothing);
  if (copied.replaced.empty()) {
    // Nothing was replaced: the program goes on with its data as they were.
    ui.MessageBoxError(util::chooseText(RU("Ошибка при восстановлении данных! Данные не изменены."),
                                        "Recover error! The data are unchanged."));
    return RestoreResult::Failed;
  }
  SetAsideStaleRes(dataPath, copied.replaced);

  // From here on, nothing of the running program may be written over the restored files.
  ws.startAborted = true;
  // Failures alongside replaced files mean the replacing stopped part way, leaving a mix of
  // restored and old files.
  const bool partial = copied.failed > 0;
  if (partial)
    ui.MessageBoxError(util::chooseText(
        RU("Данные восстановлены не полностью! Повторите восстановление.\rПрограмма будет закрыта."),
        "Recover is incomplete! Repeat it.\rProgram will be shutdown."));
  else
    ui.MessageBoxOK(util::chooseText(RU("Данные восстановлены из резервной копии.\rПрограмма будет закрыта."),
                                     "Recover is comleted.\rProgram will be shutdown."));
  // Only called when set.
  if (ws.hooks.closeMainWindow) ws.hooks.closeMainWindow();
  return partial ? RestoreResult::Partial : RestoreResult::Done;
}

RestoreResult N25Click(Workspace& ws, const FolderChooser& chooseFolder,
                       const std::function<void()>& closeRecordFiles) {
  if (!ws.ui().MessageBoxYN(
          util::chooseText(RU("Восстановить данные из резервной копии?"), "Do you want to recover backup?")))
    return RestoreResult::Declined;
  // Without a chooser the folder is empty, so RestoreBackup returns Cancelled.
  const std::string chosen = chooseFolder ? chooseFolder(RecoverChooserCaption(), ws.folders[backupFolder]) : "";
  return RestoreBackup(ws, chosen, closeRecordFiles);
}

}  // namespace vondrel::core
