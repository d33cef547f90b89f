#include "logs/classify/referer.h"

#include <string>
#include <unordered_map>

#include "logs/classify/classify_tables.h"
#include "logs/classify/str_code_link.h"
#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::logs {
namespace {

struct StemMatch {
  // Index of the engine in SearchEngines().
  int32_t engine;
  // The query key of the row that claimed the stem.
  std::string_view key;
};

// Stem -> the engine that claims it. Engines are scanned in table order and a
// later engine overrides an earlier one; within an engine the first row wins.
const std::unordered_map<std::string_view, StemMatch>& StemIndex() {
  // Built once on first use; the static initialisation is thread-safe.
  static const auto* index = [] {
    auto* m = new std::unordered_map<std::string_view, StemMatch>();
    auto engines = SearchEngines();
    for (size_t e = 0; e < engines.size(); ++e) {
      std::unordered_map<std::string_view, std::string_view> firstRow;
      for (const TSearchRow& row : engines[e].rows) {
        // An empty stem ends an engine's rows.
        if (row.stem.empty()) break;
        // emplace keeps the first key when a stem repeats inside one engine.
        firstRow.emplace(row.stem, row.key);
      }
      // Plain assignment lets a later engine take a stem from an earlier one.
      for (const auto& [stem, key] : firstRow) (*m)[stem] = {static_cast<int32_t>(e), key};
    }
    return m;
  }();
  return *index;
}

// Position just past the first "&key", "?key" or "=key"; npos when none.
size_t FindKey(std::string_view text, std::string_view key) {
  if (key.empty()) return std::string_view::npos;
  // The markers are tried in order, so any "&key" beats any "?key". In "q=first&q=second" the
  // "&q=" hit gives "second", and "aq=" matches no marker.
  for (char marker : {'&', '?', '='}) {
    for (size_t p = text.find(key); p != std::string_view::npos; p = text.find(key, p + 1)) {
      if (p > 0 && text[p - 1] == marker) return p + key.size();
    }
  }
  return std::string_view::npos;
}

void LowerInPlace(std::string& s) {
  for (char& c : s) c = util::LowerCp1251(c);
}

constexpr std::string_view kOldQuery = "old_q=";

}  // namespace

void RefererToSBX(std::string_view referer, TSBX& out) {
  out.phrase.clear();
  out.engine = -1;

  std::string_view text = referer;
  // Everything after the first "//"; without one, the whole referer.
  if (size_t p = referer.find("//"); p != std::string_view::npos) text = referer.substr(p + 2);
  const size_t slash = text.find('/');
  std::string_view path = text;
  if (slash == std::string_view::npos) {
    // Without a "/" the host keeps its case and the path stays the whole text after "//".
    out.host.assign(text);
  } else {
    out.host.assign(text.substr(0, slash));
    LowerInPlace(out.host);
    path = text.substr(slash + 1);
  }
  if (out.host.starts_with("www.")) out.host.erase(0, 4);
  if (out.host.empty()) out.host.assign(referer);

  const size_t dot = out.host.rfind('.');
  // No dot, or a leading dot as in ".google", means no engine.
  if (dot == std::string::npos || dot == 0) return;
  // "google.com.ua" gives the stem "google.com".
  const std::string_view stem = std::string_view(out.host).substr(0, dot);
  const auto& index = StemIndex();
  auto hit = index.find(stem);
  if (hit == index.end()) return;
  out.engine = hit->second.engine;
  // With an empty path the phrase stays empty, because the fallback below is never reached.
  if (path.empty()) return;

  const bool goMail = stem == "go.mail";
  const bool rambler = stem == "rambler";
  const bool cutAtSlash = stem == "msxml.webcrawler" || stem == "msxml.info";
  const std::string_view headerKey = SearchEngines()[static_cast<size_t>(out.engine)].headerKey;

  // Reused per thread to avoid an allocation per call; `decoded` points into it only until the
  // next call on this thread.
  thread_local std::string decodedBuffer;
  StrCodeLink(path, decodedBuffer);
  std::string_view decoded = decodedBuffer;
  if (goMail) {
    // go.mail searches only after "old_q=". A key before it is not seen, and the phrase falls back
    // to the referer.
    if (size_t p = decoded.find(kOldQuery); p != std::string_view::npos) {
      decoded.remove_prefix(p + kOldQuery.size());
    }
  }

  size_t start = FindKey(decoded, hit->second.key);
  if (start == std::string_view::npos) start = FindKey(decoded, headerKey);
  if (start != std::string_view::npos) {
    std::string_view phrase = decoded.substr(start);
    // The phrase ends at the next "&", or at "/" for the two msxml stems.
    phrase = phrase.substr(0, phrase.find(cutAtSlash ? '/' : '&'));
    out.phrase.assign(phrase);
  }
  // Only the stem "rambler" appends the previous query, so "search.rambler" does not.
  if (rambler) {
    if (size_t p = decoded.find(kOldQuery); p != std::string_view::npos) {
      std::string_view previous = decoded.substr(p + kOldQuery.size());
      previous = previous.substr(0, previous.find('&'));
      if (!previous.empty()) {
        out.phrase.append(" / ");
        out.phrase.append(previous);
      }
    }
  }

  Utf8CyrillicToCp1251(out.phrase);
  if (referer.find("yandpage?") != std::string_view::npos) {
    size_t upper = 0;
    // Counts bytes 0xC0..0xDF. "%CB%CF%D4" has 3 of 3, and 6 > 3 converts it; with "abcd" added it
    // has 3 of 7, 6 > 7 fails and the bytes stay.
    for (unsigned char c : out.phrase) upper += c >= 0xC0 && c <= 0xDF;
    if (upper * 2 > out.phrase.size()) {
      out.phrase = util::StrCode(out.phrase, util::kCharsetKoi8r, util::kCharsetWindows1251);
    }
  }

  // With no phrase found, the whole referer is used and lower-cased below.
  if (out.phrase.empty()) out.phrase.assign(referer);
  LowerInPlace(out.phrase);
  // Only spaces are trimmed, and a phrase of nothing but spaces becomes empty.
  const size_t first = out.phrase.find_first_not_of(' ');
  if (first == std::string::npos) {
    out.phrase.clear();
  } else {
    out.phrase.erase(out.phrase.find_last_not_of(' ') + 1);
    out.phrase.erase(0, first);
  }
}

// Convenience form that classifies into a fresh TSBX.
TSBX RefererToSBX(std::string_view referer) {
  TSBX out;
  RefererToSBX(referer, out);
  return out;
}

}  // namespace vondrel::logs
