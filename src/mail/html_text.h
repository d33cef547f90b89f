// The text of an HTML mail body, for where only plain text can be shown (the
// command line, quoting): tags dropped, the contents of <head>, <style> and
// <script> skipped, block ends as line breaks, entities decoded. The input is
// untrusted and may be cut anywhere; any thread.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::mail {

// `charset` is the mail's charset index (util/charsets.h); the text keeps
// that charset, and a character reference that it cannot hold becomes "?".
std::string HtmlToText(std::string_view html, int charset);

}  // namespace vondrel::mail
