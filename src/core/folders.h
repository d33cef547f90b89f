// The nine program folders: their indexes, where the program lives and the
// default path of each folder. Paths are native bytes with a trailing "/".
// Pure except ProgramEnvironment::FromSystem. Any thread.
#pragma once
#include <string>

namespace vondrel::core {

enum FolderIndex : int {
  dataFolder = 0,
  logFolder = 1,
  clientFoldersRoot = 2,
  backupFolder = 3,
  tempFolder = 4,
  reservedFolder = 5,
  emlImportFolder = 6,
  txtImportFolder = 7,
  attachmentSaveFolder = 8,
};

// Where the program runs; injectable so tests can put "beside the program"
// into a temporary folder.
struct ProgramEnvironment {
  std::string programFolder;     // folder of the running executable
  std::string systemTempFolder;  // the system's temporary folder
  // From /proc/self/exe and TMPDIR (or /tmp).
  static ProgramEnvironment FromSystem();
};

// True when both name the same folder (after resolving "." "..", symlinks
// and a trailing "/"); false when either is empty.
bool SameFolder(const std::string& a, const std::string& b);

// The default path of folder `index`, or "" for the folders without one:
// 0 "Data/", 1 "Log/", 3 "BackUp/" beside the program; 4 "Vondrel/" in the
// system temp folder, or "TEMP/" in the program folder when the two are the same.
std::string DefaultFolder(int index, const ProgramEnvironment& env);

}  // namespace vondrel::core
