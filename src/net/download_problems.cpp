/*
 * Turns the result of a log download into lines for the user. Problem maps one channel's NetError
 * to a sentence in the current language, appending the status text after ": " in the shortened
 * form given by ShownName. DownloadProblems prefixes every line with the site name, putting the
 * FTP server first, then the log link, then the unpack errors unchanged. JoinProblems ends every
 * line with "\r" for a single message box.
 */
#include "net/download_problems.h"

#include "net/shown_name.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::net {
namespace {

using util::chooseText;

enum class Channel { Ftp, Link };

std::string What(Channel c) {
  return c == Channel::Ftp ? chooseText(RU("FTP сервер"), "FTP server") : chooseText(RU("ссылка на лог"), "log link");
}

// One failure of a channel; "" for none and for a cancellation.
std::string Problem(Channel c, const NetStatus& s, const std::string& file) {
  const std::string what = What(c);
  // ShownName shortens long texts; the tests show 300 characters cut to 200 followed by "...".
  const std::string detail = s.text.empty() ? std::string() : ": " + ShownName(s.text);
  switch (s.error) {
    case NetError::None:
    case NetError::Cancelled:
      return {};
    case NetError::Login:
      // A refused login carries no status detail.
      return chooseText(RU("вход отклонён (") + what + RU(": имя пользователя или пароль)"),
                        "the " + what + " refused the login (user name or password)");
    case NetError::Unreachable:
      return chooseText(RU("нет связи: ") + what, "cannot reach the " + what) + detail;
    case NetError::BadAddress:
      return chooseText(RU("адрес непригоден: ") + what, "the address of the " + what + " is not usable") + detail;
    case NetError::Transfer:
      // Only the FTP channel is given a file name; the log link always gets the generic text.
      if (!file.empty())
        return chooseText(RU("передача файла ") + file + RU(" прервана (") + what + ")",
                          "the transfer of " + file + " from the " + what + " failed") +
               detail;
      return chooseText(RU("передача прервана: ") + what, "the " + what + " failed") + detail;
  }
  // Reached only by NetError values not handled above.
  return {};
}

}  // namespace

std::vector<std::string> DownloadProblems(const LoadLogResult& r, const std::string& site) {
  std::vector<std::string> lines;
  const std::string head = chooseText(RU("Сайт "), "Site ") + ShownName(site) + ": ";
  if (std::string p = Problem(Channel::Ftp, r.ftp, r.ftpName); !p.empty()) lines.push_back(head + p);
  if (std::string p = Problem(Channel::Link, r.link, {}); !p.empty()) lines.push_back(head + p);
  for (const std::string& u : r.unpackErrors) lines.push_back(head + u);
  return lines;
}

std::string JoinProblems(const std::vector<std::string>& lines) {
  std::string out;
  // The last line also gets "\r", and no lines give "".
  for (const std::string& l : lines) out += l + "\r";
  return out;
}

}  // namespace vondrel::net
