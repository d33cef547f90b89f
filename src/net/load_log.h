// A download run of a site's logs (the job of the TLoadLog thread): the FTP
// listing and its selection against the site's catalogues, the transfers
// with unpacking, the deletion of old logs on the server and the link
// download. Processing follows, started by the caller. Runs on one worker
// thread; the caller owns the site record, the profile and the session for
// the duration of the run. Failures never stop the run: it ends with what it
// has, and the result says what went wrong.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "logs/parse/unpack.h"
#include "net/transfer.h"
#include "store/data_file.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::net {

// The FTP session and the remote list; they live from a listing until
// FTPDisconnect.
struct DownloadSession {
  FtpClient ftp;
  std::vector<store::TLogFile2> remote;  // path = remote name, active = to download
};

struct LoadLogOptions {
  std::string logFolder;          // the "Log files" folder, with its trailing "/"
  logs::UnpackOptions unpack;
  bool deleteOld = false;         // "FTP: delete old log files"
  int deleteMonths = 0;
  double today = 0;               // the day deletion counts from; 0: now
  // Skip the listing and download the session's remote list as it stands
  // (the user's choice in the log-file window).
  bool downloadOnly = false;
  // Called after a listing that found files; true when the log-file window
  // took the remote list over, which ends the run there.
  std::function<bool()> remoteListShown;
  // Called on the worker after each file that arrived (and was unpacked)
  // joined the site's catalogue, with its entry: the caller keeps the
  // catalogue as it grows, so a stopped or killed run keeps what it fetched.
  std::function<void(const store::TLogFile2& entry)> arrived;
};

struct LoadLogResult {
  bool folderError = false;       // the site folder could not be made; nothing done
  bool noProfile = false;
  bool stoppedAtList = false;     // the log-file window took the remote list
  int listed = 0;                 // files in the remote list
  int downloaded = 0;
  int failed = 0;                 // transfers and unpackings that failed
  int deleted = 0;
  bool linkDownloaded = false;
  NetStatus ftp;                  // the first FTP failure
  std::string ftpName;            // the file whose transfer failed so (ShownName), else ""
  NetStatus link;                 // the link download's failure
  std::vector<std::string> unpackErrors;  // UnpackMessage per failed or damaged archive
};

// Puts an arrived file's entry into a log-file catalogue: it replaces the
// entry of the same path (a changed file fetched again), else is appended.
void AddArrived(std::vector<store::TLogFile2>& catalogue, const store::TLogFile2& entry);

// The site's hosting profile when it is in use, else null.
const store::TDownloads* SiteProfile(const store::ProgramData& data, int site);

// The options from the settings table (unpacker, deletion of old logs).
LoadLogOptions LoadLogOptionsFromSettings(const store::ProgramData& data, const std::string& logFolder);

enum class N23Check { Start, NoHosting, Busy };
// The menu command's checks, with their messages shown through ui; on
// NoHosting the caller opens the hosting settings. Interface thread.
N23Check N23Click(const store::ProgramData& data, int site, bool busy, util::Ui& ui);

LoadLogResult LoadLog(store::TAccounts& site, const store::TDownloads& profile, DownloadSession& session,
                      const LoadLogOptions& options, std::atomic<bool>& cancel, util::Ui& ui);

// Ends the FTP session: disconnects, forgets the login, empties the remote list.
void FTPDisconnect(DownloadSession& session, util::Ui& ui);

}  // namespace vondrel::net
