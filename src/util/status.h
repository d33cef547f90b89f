// The outcome of a file or network operation: ok, or the reason it failed,
// worded for the user.
//
// The reason is a cp1251 text, like every text of the program, and names
// what failed and why: "<name>: <system text>", where the name is the path,
// host or record the operation worked on (converted from the native UTF-8
// bytes) and the system text is the errno text (English when the interface
// is English, else the system's own wording) or the server's reply. The
// reason never says what the program was doing: the caller knows that and
// puts its own message in both languages in front (WithReason). Reasons
// never carry passwords.
//
// A Status tests like a bool (`if (!SaveX(...))`), so a function that returned
// bool can return Status without changing its callers. It is a plain value:
// any thread, copied freely. Making one from errno leaves errno unchanged.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::util {

class Status {
 public:
  // Ok.
  Status() = default;
  static Status Ok() { return {}; }
  // Failed with a reason given as cp1251 text ("" becomes "unknown error").
  static Status Fail(std::string reason);
  // Failed: "<name>: <text of err>"; name is native (UTF-8) bytes. An err of
  // 0 counts as EIO (a short write, a read that ended early).
  static Status FromErrno(int err, std::string_view name);
  // Failed: "<name>: <text>"; name native (UTF-8), text cp1251.
  static Status Named(std::string_view name, std::string_view text);

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // The reason (cp1251); "" when ok.
  const std::string& reason() const { return reason_; }

 private:
  bool ok_ = true;
  std::string reason_;
};

// The text of errno value err: English when the interface is, else the
// system's wording for the current locale; cp1251. Leaves errno unchanged.
std::string ErrnoText(int err);

// `what` (the caller's message, cp1251) with the reason on a line of its own
// after it; `what` alone when s is ok. A question ("Try again?") goes after
// the reason, so the user reads what failed, why, then what is asked.
std::string WithReason(const std::string& what, const Status& s);
// The same on one line, for the status line and stderr: "what: reason".
std::string WithReasonInLine(const std::string& what, const Status& s);

}  // namespace vondrel::util
