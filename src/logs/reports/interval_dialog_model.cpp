/*
 * Holds the interval dialog's state apart from any window: the BigTime being edited and the two
 * date field texts with their red flags. The constructor and every relative button bring the range
 * up to date with UpdateBigTimeAt for the stored today_, then rewrite both fields through
 * ShowRange. Typed text reaches from or to only in the fixed mode, and only when ParseIntervalDate
 * accepts it. The bold choice is found again by matching mode and n against kPeriods, so an amount
 * no button offers leaves every button plain.
 */
#include "logs/reports/interval_dialog_model.h"

#include <array>

#include "logs/reports/interval.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

// One button's entry: the mode and amount it writes into the interval, matched in both directions
// by Press and boldChoice.
struct Period {
  IntervalChoice choice;
  uint8_t mode;
  int32_t n;
};

// The relative buttons and the interval each one sets.
constexpr std::array<Period, 8> kPeriods = {{
    {IntervalChoice::kLast30, 1, 30},
    {IntervalChoice::kLast90, 1, 90},
    {IntervalChoice::kLast180, 1, 180},
    {IntervalChoice::kLast360, 1, 360},
    {IntervalChoice::kNowMonth, 2, 0},
    {IntervalChoice::kNowYear, 3, 0},
    {IntervalChoice::kPrevMonth, 2, 1},
    {IntervalChoice::kPrevYear, 3, 1},
}};

// Larger numbers name no date; saturating keeps long digit runs harmless.
constexpr int kNumberCap = 100000;

}  // namespace

std::string IntervalDialogText(IntervalText id) {
  using util::chooseText;
  switch (id) {
    case IntervalText::kCaption: return chooseText(RU("Задать интервал"), "Time interval");
    case IntervalText::kInterval: return chooseText(RU("Интервал:"), "Interval:");
    case IntervalText::kFrom: return chooseText(RU("От:"), "From:");
    case IntervalText::kTo: return chooseText(RU("До:"), "To:");
    case IntervalText::kHint: return chooseText(RU("ДД / ММ / ГГГГ"), "DD / MM / YYYY");
    case IntervalText::kAllTime: return chooseText(RU("Весь диапазон"), "All time");
    case IntervalText::kLast: return chooseText(RU("Последние:"), "Last:");
    case IntervalText::kNow: return chooseText(RU("Текущий:"), "Now:");
    case IntervalText::kPrevious: return chooseText(RU("Предыдущий:"), "Previous:");
    case IntervalText::kOk: return chooseText(RU("Ок"), "Ok");
    case IntervalText::kCancel: return chooseText(RU("Отмена"), "Cancel");
  }
  // Reached only for a value outside the enum, which gets an empty text.
  return {};
}

std::string IntervalChoiceText(IntervalChoice choice) {
  using util::chooseText;
  switch (choice) {
    case IntervalChoice::kLast30: return chooseText(RU("30 дней"), "30 days");
    case IntervalChoice::kLast90: return chooseText(RU("90 дней"), "90 days");
    case IntervalChoice::kLast180: return chooseText(RU("180 дней"), "180 days");
    case IntervalChoice::kLast360: return chooseText(RU("360 дней"), "360 days");
    case IntervalChoice::kNowMonth:
    case IntervalChoice::kPrevMonth: return chooseText(RU("Месяц"), "Month");
    case IntervalChoice::kNowYear:
    case IntervalChoice::kPrevYear: return chooseText(RU("Год"), "Year");
    case IntervalChoice::kFixed: return chooseText(RU("Фиксированный интервал"), "Fixed interval");
    case IntervalChoice::kNone: break;
  }
  return {};
}

std::string IntervalDateText(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  // There is no zero padding, so 5 January 2009 gives "5 / 1 / 2009".
  return std::to_string(p.day) + " / " + std::to_string(p.month) + " / " + std::to_string(p.year);
}

bool ParseIntervalDate(std::string_view text, double& date) {
  int numbers[3];
  int count = 0;
  size_t i = 0;
  // Non-digits are skipped as separators, and scanning stops after the third number, so "
  // 07-03-2009 garbage 4" reads as 7, 3, 2009.
  while (i < text.size() && count < 3) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Once a value reaches kNumberCap it stays there, so a long digit run cannot overflow int
      // and then fails the year check.
      value = value >= kNumberCap ? kNumberCap : value * 10 + (text[i] - '0');
    }
    numbers[count++] = value;
  }
  if (count < 3) return false;
  const int day = numbers[0], month = numbers[1], year = numbers[2];
  // DaysInMonth rejects days such as 29 February 2009 or 31 February, and date is left unchanged.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > util::DaysInMonth(year, month)) {
    return false;
  }
  date = util::EncodeDate(year, month, day);
  return true;
}

IntervalModel::IntervalModel(const util::BigTime& interval, double today) : interval_(interval), today_(today) {
  // A stale relative range is updated before the fields show it; mode 0 keeps its dates.
  UpdateBigTimeAt(interval_, false, today_);
  ShowRange();
}

IntervalChoice IntervalModel::boldChoice() const {
  // All time overrides any mode, so no button is bold while it is set.
  if (interval_.all) return IntervalChoice::kNone;
  if (interval_.mode == 0) return IntervalChoice::kFixed;
  for (const Period& p : kPeriods) {
    if (p.mode == interval_.mode && p.n == interval_.n) return p.choice;
  }
  return IntervalChoice::kNone;
}

// Only the flag changes; from, to, mode and n stay, so clearing it brings the previous choice
// back.
void IntervalModel::SetAll(bool on) { interval_.all = on ? 1 : 0; }

void IntervalModel::Press(IntervalChoice choice) {
  if (choice == IntervalChoice::kNone) return;
  interval_.all = 0;
  // The current range and n are kept, so a relative period that was just shown becomes the
  // editable starting point, and its texts are already in the fields.
  if (choice == IntervalChoice::kFixed) {
    interval_.mode = 0;
    return;
  }
  for (const Period& p : kPeriods) {
    if (p.choice != choice) continue;
    interval_.mode = p.mode;
    interval_.n = p.n;
    UpdateBigTimeAt(interval_, false, today_);
    ShowRange();
    return;
  }
}

void IntervalModel::EditFrom(std::string_view text) {
  if (!fieldsEditable()) return;
  fromText_ = text;
  // ParseIntervalDate writes from only on success, so an invalid text keeps the last valid date
  // while the field shows what was typed.
  fromRed_ = !ParseIntervalDate(text, interval_.from);
}

void IntervalModel::EditTo(std::string_view text) {
  if (!fieldsEditable()) return;
  toText_ = text;
  toRed_ = !ParseIntervalDate(text, interval_.to);
}

void IntervalModel::ShowRange() {
  fromText_ = IntervalDateText(interval_.from);
  toText_ = IntervalDateText(interval_.to);
  fromRed_ = toRed_ = false;
}

}  // namespace vondrel::logs
