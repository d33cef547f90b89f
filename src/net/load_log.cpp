#include "net/load_log.h"

#include <filesystem>
#include <unordered_set>

#include "logs/sites/insert_ha.h"
#include "logs/db/log_catalogue.h"
#include "net/ftp_list.h"
#include "net/remote_select.h"
#include "net/shown_name.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::net {
namespace {

using util::chooseText;

// Progress bar: the FTP part fills 0..50, the link part 50..100.
constexpr int64_t kBar = 100;

class Run {
 public:
  Run(store::TAccounts& site, const store::TDownloads& profile, DownloadSession& session,
      const LoadLogOptions& options, std::atomic<bool>& cancel, util::Ui& ui)
      : site_(site), profile_(profile), session_(session), options_(options), cancel_(cancel), ui_(ui),
        folder_(options.logFolder + site.name + "/"),
        today_(options.today != 0 ? options.today : util::Now()) {}

  LoadLogResult Go();

 private:
  std::string Text(const std::string& t) const { return logs::InsertHA(t, &profile_, &site_); }
  void List(const std::string& dir, const std::string& prefix);
  void Download(const std::string& dir);
  void DeleteOld(const std::string& dir);
  void Link(const std::string& url);
  // Unpacks a fetched file into the site folder; a damaged archive's
  // readable part is used. Failures and damage are said at the end of the run.
  logs::UnpackResult Unpack(const std::string& target) {
    logs::UnpackResult u = logs::UnPackFile(target, folder_, options_.unpack);
    if (const std::string m = logs::UnpackMessage(u, ShownName(target)); !m.empty()) r_.unpackErrors.push_back(m);
    return u;
  }
  void NoteFtp(const NetStatus& s, const std::string& name = {}) {
    if (!r_.ftp.ok()) return;
    r_.ftp = s;
    r_.ftpName = name.empty() ? std::string() : ShownName(name);
  }
  // Unpacks a fetched file; its log joins the catalogue at once, active, and
  // the caller hears of it. False (counted as failed) when nothing unpacked.
  bool UnpackAndAdd(const std::string& target, int64_t remoteSize) {
    const logs::UnpackResult u = Unpack(target);
    if (u.result == logs::kUnpackFailed) {
      ++r_.failed;
      return false;
    }
    store::TLogFile2 entry;
    entry.active = 1;
    entry.path = u.outPath;
    entry.remoteSize = remoteSize;
    AddArrived(site_.logFiles, entry);
    if (options_.arrived) options_.arrived(entry);
    return true;
  }

  store::TAccounts& site_;
  const store::TDownloads& profile_;
  DownloadSession& session_;
  const LoadLogOptions& options_;
  std::atomic<bool>& cancel_;
  util::Ui& ui_;
  const std::string folder_;
  const double today_;
  bool reached_ = false;  // the FTP server answered an operation of this run
  LoadLogResult r_;
};

void Run::List(const std::string& dir, const std::string& prefix) {
  ui_.SetBar(0);
  ui_.SetStatus(chooseText(RU("Подключение к FTP серверу"), "Connecting to FTP server ") + ShownName(profile_.host));
  std::string listing;
  ui_.SetStatus(chooseText(RU("Получение списка файлов..."), "Receiving file list..."));
  const NetStatus s = session_.ftp.List(dir, listing, cancel_);
  if (!s.ok()) {
    NoteFtp(s);
    return;
  }
  reached_ = true;
  // The listing text is let go before the remote list is made, so a long
  // listing is never held as text and as two record lists at once.
  std::vector<RemoteFile> listed = ParseFtpList(listing, today_);
  std::string().swap(listing);
  session_.remote = SelectRemoteFiles(listed, prefix, site_);
  r_.listed = static_cast<int>(session_.remote.size());
  if (!session_.remote.empty()) ui_.SetStatus(chooseText(RU("Найдены лог файлы на FTP"), "Log files found"));
}

void Run::Download(const std::string& dir) {
  int64_t total = 0, done = 0;
  int count = 0;
  // The list may have been edited since the listing; names are checked again.
  auto wanted = [](const store::TLogFile2& e) { return e.active && SafeRemoteName(e.path); };
  for (const store::TLogFile2& e : session_.remote)
    if (wanted(e)) {
      total += e.remoteSize;
      ++count;
    }
  int i = 0;
  for (const store::TLogFile2& e : session_.remote) {
    if (!wanted(e)) continue;
    if (cancel_) break;
    ++i;
    std::string status =
        chooseText(RU("Загрузка: "), "Downloading: ") + ShownName(e.path) + "  (" + util::SizeToStr(e.remoteSize) + ")";
    if (count > 1) status += "  (" + std::to_string(i) + "/" + std::to_string(count) + ")";
    // What is left of the run, this file included, where the listing gave sizes.
    if (count > 1 && total > 0)
      status += chooseText(RU("  осталось: "), "  left: ") + util::SizeToStr(std::max<int64_t>(total - done, 0));
    ui_.SetStatus(status);
    const Progress progress = [&](int64_t received) {
      if (total > 0) ui_.SetBar(kBar / 2 * std::min(done + received, total) / total);
    };
    const std::string target = folder_ + e.path;
    const NetStatus s = session_.ftp.Fetch(dir, e.path, target, progress, cancel_);
    done += e.remoteSize;
    if (!s.ok()) {
      ++r_.failed;
      // A connection lost once the server had answered is a dropped transfer.
      if (s.error == NetError::Unreachable && reached_)
        NoteFtp({NetError::Transfer, s.text}, e.path);
      else
        NoteFtp(s, e.path);
      // The next transfers would meet the same refusal; a connection lost
      // after the server had answered is made again for the next file.
      if (s.error == NetError::Login || s.error == NetError::Cancelled ||
          (s.error == NetError::Unreachable && !reached_))
        break;
      continue;
    }
    reached_ = true;
    if (UnpackAndAdd(target, e.remoteSize)) ++r_.downloaded;
  }
  logs::SortLogFile2(site_.logFiles, true);
}

void Run::DeleteOld(const std::string& dir) {
  const CatalogueNames held(site_);
  for (const store::TLogFile2& e : session_.remote) {
    if (cancel_) return;
    // Only what the catalogue holds at this size: a file that never
    // arrived here is not lost by deleting it there.
    if (!OldRemoteFile(e.date, today_, options_.deleteMonths) || !held.Held(e.path, e.remoteSize)) continue;
    ui_.SetStatus(chooseText(RU("Удаление: "), "Deleting: ") + ShownName(e.path) + chooseText(RU(", Дата: "), ", Date: ") +
                  util::FormatDateTime("dd.mm.yyyy", e.date));
    if (session_.ftp.Delete(dir, e.path).ok()) ++r_.deleted;
  }
}

void Run::Link(const std::string& url) {
  ui_.SetStatus(chooseText(RU("Загрузка через HTML..."), "Downloading HTML..."));
  const std::string target = folder_ + site_.name + "-today.gz";
  const Progress progress = [this](int64_t received) {
    ui_.SetBar(kBar / 2 + std::min<int64_t>(received >> 20, kBar / 2 - 1));
  };
  r_.link = HttpGet(url, profile_.user, profile_.password, target, progress, cancel_);
  if (!r_.link.ok()) return;
  if (!UnpackAndAdd(target, 0)) return;
  r_.linkDownloaded = true;
  logs::SortLogFile2(site_.logFiles, true);
}

LoadLogResult Run::Go() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec || !std::filesystem::is_directory(folder_, ec)) {
    r_.folderError = true;
    return r_;
  }
  const std::string dir = Text(profile_.directory);
  const std::string prefix = Text(site_.ownFilesOn ? site_.ownFiles : profile_.files);
  const std::string url = Text(site_.ownUrlOn ? site_.ownUrl : profile_.url);
  ui_.StartBar(kBar);
  if (profile_.viaFtp) {
    session_.ftp.Connect(profile_.host, profile_.user, profile_.password);
    if (!options_.downloadOnly) {
      List(dir, prefix);
      if (r_.listed > 0 && options_.remoteListShown && options_.remoteListShown()) {
        r_.stoppedAtList = true;  // the user goes on from the log-file window
        ui_.EndBar();
        return r_;
      }
    }
    Download(dir);
    if (options_.deleteOld && !cancel_) DeleteOld(dir);
    FTPDisconnect(session_, ui_);
  }
  ui_.SetBar(kBar / 2);
  if (profile_.viaUrl && !url.empty() && !cancel_) Link(url);
  ui_.SetStatus(chooseText(RU("Загрузка логов завершена"), "Download is complete"));
  ui_.SetBar(kBar);
  ui_.EndBar();
  return r_;
}

}  // namespace

const store::TDownloads* SiteProfile(const store::ProgramData& data, int site) {
  if (site < 0 || static_cast<size_t>(site) >= data.sites.size() || data.sites[static_cast<size_t>(site)].name.empty())
    return nullptr;
  const int32_t h = data.sites[static_cast<size_t>(site)].hostingIndex;
  if (h < 0 || static_cast<size_t>(h) >= data.hostingProfiles.size()) return nullptr;
  const store::TDownloads& p = data.hostingProfiles[static_cast<size_t>(h)];
  return p.inUse ? &p : nullptr;
}

LoadLogOptions LoadLogOptionsFromSettings(const store::ProgramData& data, const std::string& logFolder) {
  LoadLogOptions o;
  o.logFolder = logFolder;
  o.unpack = logs::UnpackOptionsFromSettings(data);
  o.deleteOld = data.settings[store::kSetFtpDeleteOld].on != 0;
  o.deleteMonths = data.settings[store::kSetFtpDeleteOld].value;
  return o;
}

N23Check N23Click(const store::ProgramData& data, int site, bool busy, util::Ui& ui) {
  if (!SiteProfile(data, site)) {
    ui.MessageBoxOK(chooseText(RU("Сперва необходимо создать Хостинг и прикрепить его к Аккаунту."),
                               "At first, you need create the Hosting and attach it to the Account."));
    return N23Check::NoHosting;
  }
  if (busy) {
    ui.MessageBoxOK(chooseText(RU("Ошибка! Уже идет загрузка."), "Error! Already downloading."));
    return N23Check::Busy;
  }
  return N23Check::Start;
}

LoadLogResult LoadLog(store::TAccounts& site, const store::TDownloads& profile, DownloadSession& session,
                      const LoadLogOptions& options, std::atomic<bool>& cancel, util::Ui& ui) {
  Run run(site, profile, session, options, cancel, ui);
  return run.Go();
}

void AddArrived(std::vector<store::TLogFile2>& catalogue, const store::TLogFile2& entry) {
  for (store::TLogFile2& e : catalogue)
    if (e.path == entry.path) {
      e = entry;
      return;
    }
  catalogue.push_back(entry);
}

void FTPDisconnect(DownloadSession& session, util::Ui& ui) {
  ui.SetStatus(chooseText(RU("Отключение от FTP..."), "Disconnecting from FTP..."));
  session.ftp.Disconnect();
  ui.SetStatus("");
  session.remote.clear();
}

}  // namespace vondrel::net
