/*
 * Builds each service's tracking request, cuts the hand-over answer out of the reply page, and
 * turns that answer into a date-time number. TrackingRequestFor makes the URL (and for PonyExpress
 * a POST form) from the trimmed host and the cleaned waybill. TrackingLink keeps only the GET
 * requests. A fetched page goes through TrackingAnswer, whose text ReadHandOver decodes, and
 * HandOverText formats the stored value for messages. Each function works only on its arguments;
 * no state is shared between them.
 */
#include "delivery/tracking.h"

#include "delivery/services.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/text.h"

namespace vondrel::delivery {
namespace {

std::string Host(const DeliverySettings& settings, int service) {
  std::string host = settings.trackingUrl[static_cast<size_t>(service)];
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

// A whole number from exactly the digits of `text`; -1 otherwise.
int Digits(std::string_view text) {
  // The cap of four digits fits a year and keeps n at or below 9999, so it cannot overflow.
  if (text.empty() || text.size() > 4) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "h:m" or "h:m:s" as a day fraction; false when unreadable.
bool ReadTime(std::string_view text, double& time) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    const size_t colon = text.find(':');
    // With no colon left, substr(0, npos) takes the rest of the text as the last part.
    const int n = Digits(text.substr(0, colon));
    if (n < 0) return false;
    parts[count++] = n;
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
    // A fourth part, as in "1:2:3:4", makes the whole time unreadable.
    if (count == 3) return false;
  }
  // At least hours and minutes are needed. For example, "1" alone fails, so ReadHandOver keeps
  // only the date; a missing seconds part stays 0.
  if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  time = util::EncodeTime(parts[0], parts[1], parts[2]);
  return true;
}

}  // namespace

// Letters, digits and "-_.~" pass through unchanged; every other byte becomes %XX in upper-case
// hex. A space therefore gives %20, not "+": "EA 123RU" becomes EA%20123RU.
std::string FormValue(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // The unsigned cast makes a high cp1251 byte index the hex table with 0..15 in each nibble
    // instead of a negative value.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool TrackingRequestFor(const DeliverySettings& settings, int service, const std::string& waybill,
                        TrackingRequest& request) {
  // The request is cleared first, so every false return leaves it empty.
  request = {};
  if (service <= 0 || service >= kServiceCount || service == kRegionCourier) return false;
  const std::string host = Host(settings, service);
  if (host.empty()) return false;
  // In the tests this cleaning turns "\"EA 123RU\"," into EA 123RU and " 12-345 " into 12-345.
  const std::string cleaned = util::DeleteSEChar(waybill);
  switch (service) {
    case kSpsr:
      // SPSR takes only the number. For example, " 12-345 678." becomes 12345678, which needs no
      // form encoding.
      request.url = host + "/components/monitoring/monitoring.php?usernumlist=" + util::ParseNumber2(cleaned);
      break;
    case kEms:
      request.url = host + "/tracking/" + FormValue(cleaned);
      break;
    case kPony:
      request.url = host + "/trace.php";
      request.post = true;
      // PonyExpress is asked by POST. The submit button's cp1251 text is percent-encoded byte by
      // byte like the waybill.
      request.form = "trace_mode=1&trace1=" + FormValue(cleaned) + "&trace_submit=" + FormValue(RU("Отследить"));
      break;
    case kRussianPost:
      request.url = host + "/servlet/post_item?action=search&searchType=barCode&barCode=" + FormValue(cleaned);
      break;
    default:
      return false;
  }
  return true;
}

std::string TrackingLink(const DeliverySettings& settings, int service, const std::string& waybill) {
  TrackingRequest r;
  // A POST request cannot be opened as a plain link, so PonyExpress gets "".
  if (!TrackingRequestFor(settings, service, waybill, r) || r.post) return {};
  return r.url;
}

std::string TrackingAnswer(int service, std::string_view page) {
  switch (service) {
    case kSpsr:
      // The marker contains literal backslashes before the quotes and the slash. The same fragment
      // without them finds nothing.
      return util::ParseString(page, RU(R"(Дата : <span class=\"monitoring-out-value\">)"), R"(<\/span>)", false);
    case kEms:
      // This service's page is UTF-8: the marker is compared in that form.
      return util::ParseString(page, "\xD0\x92\xD1\x80\xD1\x83\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5</td><td>",
                               "</td>", false);
    case kPony: {
      const size_t at = page.find(RU("Доставлено получателю"));
      if (at == std::string_view::npos) return {};
      // Only up to 120 characters before the marker are searched. For example, a marker at offset
      // 300 looks at 180..300, and one at offset 50 looks at 0..50.
      const size_t from = at > 120 ? at - 120 : 0;
      const std::string_view before = page.substr(from, at - from);
      // The date and the time are joined by a space. When both are missing the result is " ",
      // which ReadHandOver rejects as shorter than 10 characters.
      return util::ParseString(before, "value=\"", "\" /><", false) + " " +
             util::ParseString(before, "<td><p>", "<input type", false);
    }
    case kRussianPost: {
      const std::string& marker = RU("ALIGN=\"left\">Вручение</TD>");
      const size_t at = page.find(marker);
      if (at == std::string_view::npos) return {};
      // The search starts after the hand-over cell, so earlier rows (such as an acceptance date)
      // are never picked.
      return util::ParseString(page.substr(at + marker.size()), "ALIGN=\"left\">", "</TD>", false);
    }
    default:
      return {};
  }
}

double ReadHandOver(std::string_view answer) {
  // Fields are read at fixed offsets (day 0-1, month 3-4, year 6-9) and the separators are not
  // checked. For example, "1.03.2008" fails because "1." is not two digits.
  if (answer.size() < 10) return 0;
  const int day = Digits(answer.substr(0, 2));
  const int month = Digits(answer.substr(3, 2));
  const int year = Digits(answer.substr(6, 4));
  // DaysInMonth rejects impossible dates such as 29.02.2009 or 31.02.2008.
  if (day < 1 || month < 1 || month > 12 || year < 1 || day > util::DaysInMonth(year, month)) return 0;
  double when = util::EncodeDate(year, month, day);
  double time = 0;
  // The time starts at character 11, and at least two characters must follow the separator. For
  // example, "21.03.2008 1" (12 long) keeps only the date, while "02.04.2009 9:30:00" adds 9:30.
  if (answer.size() > 12 && ReadTime(answer.substr(11, 8), time)) when += time;
  return when;
}

std::string HandOverText(double when) {
  const util::DateParts p = util::DecodeDateTime(when);
  // std::to_string pads nothing, so 14:05 prints as "14:5" and midnight as "0:0". Seconds are
  // dropped from the text but stay in the value.
  return util::FormatDateTime("dd.mm.yyyy", when) + " " + std::to_string(p.hour) + ":" + std::to_string(p.minute);
}

}  // namespace vondrel::delivery
