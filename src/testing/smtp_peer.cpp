/*
 * Wraps the SMTP test peer. The constructor starts smtp_server.py with a scratch folder, a fixed
 * user and password, and any options. The accessors read what the script left in that folder:
 * n.eml and n.rcpt for each message numbered from 1, and auth.log. ReadMailFile runs read_mail.py
 * on a message file and parses its output into a ReadMail. The output holds one tab-separated
 * record per line, with backslash escapes.
 */
#include "testing/smtp_peer.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "testing/file_fixtures.h"
#include "testing/run_program.h"

namespace vondrel::testing {
namespace {

// Turns \n, \r and \t into the matching control characters, and any other escaped character into
// itself, so "\\" gives one backslash. A backslash at the very end is kept as it is.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

// Splits on every tab before unescaping, so n tabs give n+1 fields. For example, "x\t" gives "x"
// and an empty field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', at = tab + 1))
    out.push_back(Unescape(line.substr(at, tab - at)));
  out.push_back(Unescape(line.substr(at)));
  return out;
}

// Gathers 6 bits per base64 character and emits a byte whenever 8 bits are held. Other characters,
// such as '=' or line breaks, are skipped. "TWE=" gives 19, 22, 4, which decode to 'M' and 'a',
// and the 2 leftover bits are dropped.
std::string FromBase64(const std::string& text) {
  std::string out;
  int bits = 0, value = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    value = (value << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace

SmtpPeer::SmtpPeer(const std::vector<std::string>& options) {
  std::vector<std::string> args{dir_.path(), "alice", "pw-1"};
  args.insert(args.end(), options.begin(), options.end());
  peer_ = std::make_unique<PeerProcess>("smtp_server.py", args);
}

// std::system returns 0 only when python3 imported the module successfully.
bool SmtpPeer::Installed() { return std::system("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null") == 0; }

std::string SmtpPeer::host() const { return "127.0.0.1:" + std::to_string(peer_->port()); }

// Counts 1.eml, 2.eml and so on until the first missing number, so a gap hides any later messages.
int SmtpPeer::Messages() const {
  int n = 0;
  while (std::filesystem::exists(MessagePath(n + 1))) ++n;
  return n;
}

std::string SmtpPeer::MessagePath(int n) const { return dir_.file(std::to_string(n) + ".eml"); }

std::vector<std::string> SmtpPeer::Envelope(int n) const {
  std::vector<std::string> out;
  std::istringstream in(ReadAll(dir_.file(std::to_string(n) + ".rcpt")));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string SmtpPeer::AuthLog() const {
  return std::filesystem::exists(dir_.file("auth.log")) ? ReadAll(dir_.file("auth.log")) : std::string();
}

// Header names compare without regard to case.
bool ReadMail::HasHeader(const std::string& name) const {
  for (const std::string& h : headers)
    if (strcasecmp(h.c_str(), name.c_str()) == 0) return true;
  return false;
}

ReadMail ReadMailFile(const std::string& path) {
  ReadMail m;
  const ProgramRun run =
      RunProgram("/usr/bin/python3", {std::string(VONDREL_SOURCE_DIR) + "/tests/tools/read_mail.py", path});
  // A reader that fails leaves ok false and every field at its default, so defects stays -1.
  if (run.code != 0) return m;
  m.ok = true;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Fields(line);
    // Missing second and third fields read as empty. For from, to and cc, the value is the display
    // name and the third field is the address. Attachments pair the name with the third field
    // decoded from base64. Unknown keys are ignored, and a repeated single-valued key keeps its
    // last value.
    const std::string& key = f[0];
    const std::string value = f.size() > 1 ? f[1] : "";
    const std::string third = f.size() > 2 ? f[2] : "";
    if (key == "subject") m.subject = value;
    else if (key == "from") m.from.emplace_back(value, third);
    else if (key == "to") m.to.emplace_back(value, third);
    else if (key == "cc") m.cc.emplace_back(value, third);
    else if (key == "header") m.headers.push_back(value);
    else if (key == "content-type") m.contentType = value;
    else if (key == "charset") m.charset = value;
    else if (key == "body") m.body = value;
    else if (key == "attachment") m.attachments.emplace_back(value, FromBase64(third));
    else if (key == "defects") m.defects = std::atoi(value.c_str());
  }
  return m;
}

}  // namespace vondrel::testing
