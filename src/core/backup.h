// Backup and restore of the data folder's record files ("*.dat") and the two
// file-menu commands that run them. Interface thread only: they block it while
// copying, ask and report through the workspace's Ui, and keep workers off the
// whole-file tables while those are saved.
#pragma once
#include <functional>
#include <string>

#include "core/workspace.h"

namespace vondrel::core {

enum class BackupResult {
  Declined,      // the user answered No
  RootFailed,    // backupFolder neither exists nor can be created
  FolderFailed,  // the dated folder cannot be created (or already exists)
  SaveFailed,    // a whole file could not be written; the new folder is removed
  Done,          // copied; files that failed were named one by one
};

enum class RestoreResult {
  Declined,   // the user answered No
  Cancelled,  // no folder chosen
  NotFound,   // the chosen folder holds no "*.dat"
  Failed,     // a file could not be copied; the data folder is unchanged
  Partial,    // some files were replaced, then one could not be; closing
  Done,       // restored; the program is closing without saving
};

// "dd mmmm yyyy hh-mm-ss" with the English month name: "03 March 2005 14-05-09".
std::string BackupFolderName(double when);

// Makes a backup named after `now`: asks first, writes Money, Data, Referer
// and Note, then copies every "*.dat" of dataFolder into a new folder under
// backupFolder (created 0700, never reused) and reports its path.
BackupResult CreateBackup(Workspace& ws, double now);

// Menu N24 "Create backup": CreateBackup at the current time.
BackupResult N24Click(Workspace& ws);

// The folder chooser's caption, "Select backup directory." (cp1251).
std::string RecoverChooserCaption();

// Restores from `chosenFolder` ("" = the chooser was cancelled): checks it
// holds "*.dat", runs closeRecordFiles (the open append streams, if any), then
// copies all of its "*.dat" into dataFolder, replacing files only once every
// copy is complete. A stale ".res" beside a restored file is renamed
// "<name>.res.bad" so the next start reads the restored file. On Done or
// Partial it sets startAborted, so the close sequence saves nothing over the
// restored files, reports, and runs hooks.closeMainWindow.
RestoreResult RestoreBackup(Workspace& ws, const std::string& chosenFolder,
                            const std::function<void()>& closeRecordFiles = {});

// Shows the folder chooser with (caption, start folder); returns the chosen
// native path, or "" when cancelled.
using FolderChooser = std::function<std::string(const std::string& caption, const std::string& startFolder)>;

// Menu N25 "Recover backup": asks, lets the user choose a folder starting in
// backupFolder, then RestoreBackup.
RestoreResult N25Click(Workspace& ws, const FolderChooser& chooseFolder,
                       const std::function<void()>& closeRecordFiles = {});

}  // namespace vondrel::core
