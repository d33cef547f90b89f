/*
 * Turns the entries of one day of a month file into working-list rows for the countries, files,
 * referrers, search and user-agent reports. A DayEntries is built for one report and type and then
 * given each day in turn. Add dispatches on the report, and each helper filters and relabels the
 * day's entries by type before adding them with their count and amount. The parsed referrer sbx_
 * and the label buffer label_ are reused from one entry to the next.
 */
#include "logs/reports/report_entries.h"

#include "logs/classify/classify_tables.h"
#include "logs/classify/user_agent.h"

namespace vondrel::logs {

std::string EngineName(int32_t engine) {
  // Indexes outside the engine table, negative ones included, give an empty name.
  const auto engines = SearchEngines();
  if (engine < 0 || static_cast<size_t>(engine) >= engines.size()) return {};
  return std::string(engines[static_cast<size_t>(engine)].name);
}

std::string_view PageName(std::string_view path) {
  // Without '?', the first '%' ends the name; without either, npos makes substr keep the whole
  // path, so /a/b.php?x=1 gives /a/b.php.
  size_t cut = path.find('?');
  if (cut == std::string_view::npos) cut = path.find('%');
  return path.substr(0, cut);
}

// The input is held by reference, so it must outlive the DayEntries.
DayEntries::DayEntries(int report, int type, const LogReportInput& in) : report_(report), type_(type), in_(in) {}

void DayEntries::Add(const TDays& day, WorkingList& list) {
  switch (report_) {
    case kReportCountries: {
      if (!in_.countries) return;
      // Only keys below both the country table's size and kUnknownCountry reach CountryName;
      // negative and larger keys are skipped.
      const size_t known = std::min<size_t>(in_.countries->countries.size(), kUnknownCountry);
      for (size_t i = 0; i < day.countries.count(); ++i) {
        const TDayData2& e = day.countries[i];
        if (e.numericKey < 0 || static_cast<size_t>(e.numericKey) >= known) continue;
        list.Add(CountryName(*in_.countries, static_cast<uint8_t>(e.numericKey)), e.numericKey, -1, e.count,
                 static_cast<double>(e.amount));
      }
      return;
    }
    case kReportFiles: return Pages(day.pages, list);
    case kReportReferrers: return Referers(day.referers, list);
    case kReportSearch: return Searches(day.searches, list);
    case kReportAgents: return Agents(day.agents, list);
    default: return;
  }
}

// The file type in numericKey decides the filter. Other, pages, page names and images keep only
// entries of their own type, and page names also cut the query from the path. The types list
// replaces each label with its type's name, and any other type passes every entry with its full
// path.
void DayEntries::Pages(const TDayData& pages, WorkingList& list) {
  for (size_t i = 0; i < pages.count(); ++i) {
    const TDayData2& e = pages[i];
    const int32_t t = e.numericKey;
    std::string_view label = e.key;
    switch (type_) {
      case kFilesOther: if (t != kFileTypeOther) continue; break;
      case kFilesPages: if (t != kFileTypePage) continue; break;
      case kFilesPageNames:
        if (t != kFileTypePage) continue;
        label = PageName(e.key);
        break;
      case kFilesImages: if (t != kFileTypePicture) continue; break;
      case kFilesTypes:
        // The type name is stored in label_ so that the string_view label still refers to live
        // text when it is added.
        label_ = FileTypeName(t);
        label = label_;
        break;
      default: break;
    }
    list.Add(label, -1, t, e.count, static_cast<double>(e.amount));
  }
}

void DayEntries::Referers(const TDayData& referers, WorkingList& list) {
  for (size_t i = 0; i < referers.count(); ++i) {
    const TDayData2& e = referers[i];
    RefererToSBX(e.key, sbx_);
    // The site's own pages are no referrers; its name may carry "www.".
    if (sbx_.host == in_.domain || "www." + sbx_.host == in_.domain) continue;
    // The domains type lists only the host; every other type lists the full referrer.
    list.Add(type_ == kReferrersDomains ? std::string_view(sbx_.host) : std::string_view(e.key), -1, -1, e.count,
             static_cast<double>(e.amount));
  }
}

void DayEntries::Searches(const TDayData& searches, WorkingList& list) {
  for (size_t i = 0; i < searches.count(); ++i) {
    const TDayData2& e = searches[i];
    const double amount = static_cast<double>(e.amount);
    // Links list the raw referrer without parsing. Every other type needs a recognised engine, so
    // referrers whose engine is below zero are dropped.
    if (type_ == kSearchLinks) {
      list.Add(e.key, -1, -1, e.count, amount);
      continue;
    }
    RefererToSBX(e.key, sbx_);
    if (sbx_.engine < 0) continue;
    switch (type_) {
      case kSearchPhrases: list.Add(sbx_.phrase, -1, -1, e.count, amount); break;
      // The by-engine types pass the engine index as the third argument, where other types pass
      // -1.
      case kSearchPhrasesByEngine: list.Add(sbx_.phrase, -1, sbx_.engine, e.count, amount); break;
      case kSearchWords:
      case kSearchWordsByEngine: {
        const int32_t group = type_ == kSearchWordsByEngine ? sbx_.engine : -1;
        std::string_view rest = sbx_.phrase;
        // Splits the phrase at single spaces and drops words shorter than three bytes; repeated
        // spaces give empty words, which fall under that limit too. For "buy a red car" the rows
        // are buy, red and car.
        while (!rest.empty()) {
          const size_t space = rest.find(' ');
          const std::string_view word = rest.substr(0, space);
          if (word.size() >= 3) list.Add(word, -1, group, e.count, amount);
          if (space == std::string_view::npos) break;
          rest.remove_prefix(space + 1);
        }
        break;
      }
      case kSearchSitesPhrases:
        // The host with its phrase in brackets, built in label_ so the view passed on stays valid.
        label_ = sbx_.host + " (" + sbx_.phrase + ")";
        list.Add(label_, -1, -1, e.count, amount);
        break;
      case kSearchEngines: list.Add(EngineName(sbx_.engine), -1, -1, e.count, amount); break;
      default: break;
    }
  }
}

void DayEntries::Agents(const TDayData& agents, WorkingList& list) {
  for (size_t i = 0; i < agents.count(); ++i) {
    const TDayData2& e = agents[i];
    if (type_ == kAgentsOriginal) {
      list.Add(e.key, -1, -1, e.count, static_cast<double>(e.amount));
      continue;
    }
    // Every other type is taken as a UserAgentTable value, and entries that match no row of that
    // table are dropped.
    const auto table = static_cast<UserAgentTable>(type_);
    const int row = MatchUserAgentRow(e.key, table);
    if (row < 0) continue;
    list.Add(UserAgentName(table, row), -1, -1, e.count, static_cast<double>(e.amount));
  }
}

}  // namespace vondrel::logs
