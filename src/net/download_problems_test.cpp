/*
 * A table-driven check of every error class on each channel, in English, including the cut of a
 * long status text. A single Russian case then shows the same line in the other language and the
 * "\r" added by JoinProblems.
 */
#include "net/download_problems.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::net {
namespace {

TEST(DownloadProblems, SaysWhatWentWrongAndForWhichSite) {
  // The 300 characters should appear as the first 200 followed by "...".
  const std::string longName(300, 'n');
  const struct {
    NetStatus ftp;
    std::string ftpName;
    NetStatus link;
    std::vector<std::string> unpack;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, "", {}, {}, {}},
      {{NetError::Cancelled, "cancelled"}, "", {}, {}, {}},
      {{NetError::Login, "530"}, "", {}, {},
       {"Site a.com: the FTP server refused the login (user name or password)"}},
      {{NetError::Unreachable, "Connection refused"}, "", {}, {},
       {"Site a.com: cannot reach the FTP server: Connection refused"}},
      {{NetError::BadAddress, "no usable FTP host"}, "", {}, {},
       {"Site a.com: the address of the FTP server is not usable: no usable FTP host"}},
      {{NetError::Transfer, "closed"}, "access.log", {}, {},
       {"Site a.com: the transfer of access.log from the FTP server failed: closed"}},
      {{}, "", {NetError::Login, "401"}, {}, {"Site a.com: the log link refused the login (user name or password)"}},
      {{}, "", {NetError::Transfer, "404"}, {"Unpack Error: x.gz"},
       {"Site a.com: the log link failed: 404", "Site a.com: Unpack Error: x.gz"}},
      {{NetError::Transfer, longName}, "", {}, {},
       {"Site a.com: the FTP server failed: " + std::string(200, 'n') + "..."}},
  };
  for (const auto& c : cases) {
    LoadLogResult r;
    r.ftp = c.ftp;
    r.ftpName = c.ftpName;
    r.link = c.link;
    r.unpackErrors = c.unpack;
    EXPECT_EQ(DownloadProblems(r, "a.com"), c.lines) << c.ftp.text << c.link.text;
  }
}

TEST(DownloadProblems, Russian) {
  util::ScopedLanguage russian(0);
  LoadLogResult r;
  r.ftp = {NetError::Login, ""};
  // The Russian texts are stored in cp1251, so the joined result is converted to UTF-8 before
  // comparing.
  EXPECT_EQ(util::Cp1251ToUtf8(JoinProblems(DownloadProblems(r, "a.com"))),
            "Сайт a.com: вход отклонён (FTP сервер: имя пользователя или пароль)\r");
}

}  // namespace
}  // namespace vondrel::net
