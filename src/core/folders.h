// The nine program folders: their indexes, where the program lives, the
// default path of each folder and the form a folder path takes in the Data
// file. Paths are native bytes with a trailing "/". Pure except
// ProgramEnvironment::FromSystem. Any thread.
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

// Where the program runs and where the user's data goes; injectable so tests
// keep everything inside a temporary folder.
struct ProgramEnvironment {
  std::string programFolder;     // folder of the running executable (read only)
  std::string systemTempFolder;  // the system's temporary folder
  std::string dataHome;          // the XDG data home ("~/.local/share/")
  // From /proc/self/exe, TMPDIR (or /tmp), XDG_DATA_HOME and HOME (or the
  // password database).
  static ProgramEnvironment FromSystem();
};

// The XDG data home from the values of XDG_DATA_HOME and HOME (either may be
// null): an absolute XDG_DATA_HOME, else HOME + ".local/share/"; "" when
// neither is usable. A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::string XdgDataHome(const char* xdgDataHome, const char* home);

// True when both name the same folder (after resolving "." "..", symlinks
// and a trailing "/"); false when either is empty.
bool SameFolder(const std::string& a, const std::string& b);

// The default path of folder `index`, or "" for the folders without one.
// 0: "<data home>/Vondrel/Data/". 1 and 3 ("Log/", "BackUp/") belong to the
// data folder `data`: beside the default data folder in "<data home>/Vondrel/",
// inside any other one (so two data folders never share month files).
// 4: "Vondrel/" in the system temp folder ("<data home>/Vondrel/TEMP/" when
// that is the program's folder: nothing is written beside the program).
std::string DefaultFolder(int index, const ProgramEnvironment& env, const std::string& data = {});

// Where read-only files of the program (the country table) are looked for:
// the installed share folder "<program>/../share/vondrel/", then the
// program's own folder. Returns the first folder that holds the file `name`,
// "" when none does.
std::string ProgramFileFolder(const ProgramEnvironment& env, const std::string& name);

// The form a path takes in the Data file: relative to the data folder when
// it lies inside it ("./" for the data folder itself), else unchanged.
std::string StoredPath(const std::string& path, const std::string& data);
// The path back from its stored form: a relative one is resolved against the
// data folder; absolute and empty paths stay as they are.
std::string ResolvedPath(const std::string& stored, const std::string& data);

}  // namespace vondrel::core
