/*
 * Turns report numbers, type button indexes and dates into display texts in the interface
 * language. chooseText decides between Russian and English, and interfaceLanguage 1 selects the
 * English month and weekday names. TypeNames feeds both the localized and the English-only button
 * lists.
 */
#include "logs/reports/report_names.h"

#include <cstdio>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

// With english set, the English text is used directly. Otherwise chooseText picks between the two
// texts, so one table serves both lists.
std::vector<std::string> Pick(const std::vector<std::pair<const std::string*, const char*>>& pairs, bool english) {
  std::vector<std::string> out;
  for (const auto& [ru, en] : pairs) out.push_back(english ? std::string(en) : chooseText(*ru, en));
  return out;
}

// Each list is in the order of its type enum, so a button index equals the enum value; for
// example, Files index 5 is kFilesTypes. A report with no case here gets no buttons.
std::vector<std::string> TypeNames(int report, bool english) {
  switch (report) {
    case kReportMoney: return Pick({{&RU("Итог"), "Total"}, {&RU("Итог по типам"), "Total by type"}}, english);
    case kReportTraffic:
      return Pick({{&RU("Посетители"), "Visitors"},
                   {&RU("Посетители по часам"), "Visitors by Hours"},
                   {&RU("Запросы по часам"), "Requests by Hours"}},
                  english);
    case kReportFiles: {
      // The pages button reads the same in both languages, yet the pair still needs a string to
      // point at.
      static const std::string pages = "html, php, ...";
      return Pick({{&RU("Файлы"), "Files"},
                   {&pages, "html, php, ..."},
                   {&RU("html... (имя)"), "html... (name)"},
                   {&RU("Картинки"), "Images"},
                   {&RU("Все"), "All"},
                   {&RU("Типы"), "By Type"}},
                  english);
    }
    case kReportReferrers: return Pick({{&RU("Домены"), "Domains"}, {&RU("Ссылки"), "Links"}}, english);
    case kReportSearch:
      return Pick({{&RU("Фразы"), "Phrases"},
                   {&RU("Фразы по типу"), "Phrases by Engines"},
                   {&RU("Слова"), "Words"},
                   {&RU("Слова по типу"), "Words by Engines"},
                   {&RU("Сайты и Фразы"), "Sites and Phrases"},
                   {&RU("Ссылки"), "Links"},
                   {&RU("Поисковики"), "Search Engines"}},
                  english);
    case kReportAgents:
      return Pick({{&RU("Боты"), "Bots"},
                   {&RU("Система"), "Systems"},
                   {&RU("Обозреватель"), "Browsers"},
                   {&RU("Исходные"), "Original"}},
                  english);
    default: return {};
  }
}

}  // namespace

std::string ReportName(int report) {
  switch (report) {
    case kReportGlobal: return chooseText(RU("Глобальный"), "Global");
    case kReportProducts: return chooseText(RU("Продукты"), "Products");
    case kReportRegistrators: return chooseText(RU("Регистраторы"), "Registrators");
    case kReportAffiliates: return chooseText(RU("Аффилиаторы"), "Affiliates");
    case kReportOffers: return chooseText(RU("Предложения"), "Offers");
    // Reports 6 and 9 share the name Countries. Numbers outside 1..14 return an empty string.
    case kReportSalesCountries: return chooseText(RU("Страны"), "Countries");
    case kReportMoney: return chooseText(RU("Деньги"), "Money");
    case kReportTraffic: return chooseText(RU("Трафик"), "Traffic");
    case kReportCountries: return chooseText(RU("Страны"), "Countries");
    case kReportFiles: return chooseText(RU("Файлы"), "Files");
    case kReportReferrers: return chooseText(RU("Рефереры"), "Referrers");
    case kReportSearch: return chooseText(RU("Поисковики"), "Search Engines");
    case kReportAgents: return chooseText(RU("ЮзерАгенты"), "UserAgents");
    case kReportFilter: return chooseText(RU("Фильтр"), "Filter");
    default: return {};
  }
}

std::vector<std::string> PeriodNames(int report) {
  // Reports 8..14 list by Day first, so their index equals ReportPeriod. Every other report starts
  // at by Month, one below kByMonth.
  if (IsLogReport(report) || report == kReportFilter)
    return {chooseText(RU("по Дням"), "by Day"), chooseText(RU("по Месяцам"), "by Month"),
            chooseText(RU("по Годам"), "by Year")};
  return {chooseText(RU("по Месяцам"), "by Month"), chooseText(RU("по Годам"), "by Year")};
}

std::vector<std::string> ReportTypeNames(int report) { return TypeNames(report, false); }
std::vector<std::string> ReportTypeNamesEn(int report) { return TypeNames(report, true); }

std::string FileTypeName(int type) {
  switch (type) {
    case 0: return chooseText(RU("Файлы"), "Files");
    // Type 1 has one text in both languages. Any type other than 0..2 is empty.
    case 1: return "html, php, ...";
    case 2: return chooseText(RU("Картинки"), "Images");
    default: return {};
  }
}

std::string FigureText(int report, int reportType, int period) {
  const bool hours = reportType == kTrafficVisitorHours || reportType == kTrafficRequestHours;
  // Only the Traffic hour types by month or year get a text, since only those show rounded per-day
  // averages.
  if (report != kReportTraffic || !hours || (period != kByMonth && period != kByYear)) return {};
  return util::chooseText(RU("в среднем за день"), "average per day");
}

std::string MonthName(int month) {
  static const char* const kRu[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  if (month < 1 || month > 12) return {};
  // The Russian names are converted from UTF-8 to cp1251, the encoding the other texts use.
  if (util::interfaceLanguage == 1) return util::MonthNameEn(month);
  return util::Utf8ToCp1251(kRu[month - 1]);
}

std::string WeekdayAbbrev(double date) {
  static const char* const kEn[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kRu[] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
  // The tables start at Sunday, so a DayOfWeek of 1 selects "Sun". A result outside 1..7 gives an
  // empty string.
  const int d = util::DayOfWeek(date) - 1;
  if (d < 0 || d > 6) return {};
  return util::interfaceLanguage == 1 ? std::string(kEn[d]) : util::Utf8ToCp1251(kRu[d]);
}

std::string MonthYearText(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  // For example, month 1 of 2024 in English gives "January 2024". An invalid month leaves only "
  // 2024".
  return MonthName(p.month) + " " + std::to_string(p.year);
}

std::string DayMonthYearText(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  char day[8];
  // The day is zero-padded, so the 5th gives "05 January 2024".
  std::snprintf(day, sizeof day, "%02d ", p.day);
  return day + MonthYearText(date);
}

std::string YearText(double date) { return std::to_string(util::DecodeDateTime(date).year); }

}  // namespace vondrel::logs
