// The text work of a compose window: line wrapping, quoting, the quote of
// an answered mail, the answer's subject, and the check that keeps header
// fields on one line. Texts are cp1251. Pure functions except QuoteOf
// (reads the store); any thread for the pure ones.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/mail_store.h"

namespace vondrel::mail {

// Wraps the lines of `text` at their last space once they pass `width`
// characters (0 means 72); lines starting with ">" stay whole. CR, LF,
// CR LF and LF CR each end a line; the output joins lines with CR LF and
// adds none at the end. When `separator` occurs (non-empty), only the text
// before it is wrapped and the rest follows unchanged after a CR LF.
std::string StringToPage(std::string_view text, std::string_view separator, int width);

// StringToPage(text, "", 71) with ">" before the first character and after
// every line break, except before another line break (empty lines stay empty).
std::string AddOverquoting(std::string_view text);

// "RE: " + subject, unless the lower-cased subject already begins with
// "re:", "re " or "re[".
std::string ReplySubject(std::string_view subject);

// The quote buffer of "answer with quote" for mail `mail`: two empty lines,
// Time, From, To, Subject, 40 "-", the body (windows-1251, edge-trimmed),
// 40 "-", lines joined with CR LF. "" for a mail outside the table.
std::string QuoteOf(const MailStore& store, int32_t mail);

// The body of `mail` re-coded to windows-1251.
std::string BodyText(const store::TMails& mail);

// True when the text holds a CR or LF: such a text can not go into a
// header field, where it would start a header line of its own.
bool HasLineBreak(std::string_view text);
// Every run of CR and LF replaced by ", " (address lists typed over lines).
std::string LineBreaksToCommas(std::string_view text);

}  // namespace vondrel::mail
