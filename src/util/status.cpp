/*
 * Builds failed Status values and the texts that go with them. Fail stores the reason, Named puts
 * a name converted from UTF-8 to cp1251 before a text, and FromErrno passes Named the errno text.
 * ErrnoText picks the untranslated or the locale's wording by interfaceLanguage, and WithReason
 * and WithReasonInLine add a reason to a caller's message.
 */
#include "util/status.h"

#include <cerrno>
#include <cstring>

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::util {

Status Status::Fail(std::string reason) {
  Status s;
  s.ok_ = false;
  // An empty reason is replaced, so a failed Status always has a reason that is not empty; the
  // empty reason belongs to the ok case.
  s.reason_ = reason.empty() ? std::string("unknown error") : std::move(reason);
  return s;
}

Status Status::FromErrno(int err, std::string_view name) {
  return Named(name, ErrnoText(err == 0 ? EIO : err));
}

Status Status::Named(std::string_view name, std::string_view text) {
  if (name.empty()) return Fail(std::string(text));
  return Fail(Utf8ToCp1251(name) + ": " + std::string(text));
}

std::string ErrnoText(int err) {
  // errno is saved first and restored last because strerror_r and the conversion may change it,
  // and callers build a Status while still handling their own error.
  const int saved = errno;
  std::string text;
  // strerrordesc_np is never translated; strerror_r follows LC_MESSAGES and
  // gives the locale's (UTF-8) wording.
  if (interfaceLanguage == 1) {
    const char* desc = ::strerrordesc_np(err);
    text = desc ? desc : "error " + std::to_string(err);
  } else {
    char buf[256];
    text = Utf8ToCp1251(::strerror_r(err, buf, sizeof buf));
  }
  errno = saved;
  return text;
}

std::string WithReason(const std::string& what, const Status& s) {
  if (s.ok()) return what;
  return what + "\n" + s.reason();
}

std::string WithReasonInLine(const std::string& what, const Status& s) {
  if (s.ok()) return what;
  return what + ": " + s.reason();
}

}  // namespace vondrel::util
