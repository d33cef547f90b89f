/*
 * Checks the interval dialog model against a fixed today of 15 March 2009. Each period button is
 * checked with its resulting range, and a stale relative interval must be brought up to date on
 * opening. Typed dates must take effect only when they name a real day. The all-time check box
 * takes the bold and hides the fields while keeping the range, and the captions are checked in
 * both languages.
 */
#include "logs/reports/interval_dialog_model.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

using util::BigTime;
using util::EncodeDate;

// The .4 fraction is a time of day that the model must ignore.
const double kToday = EncodeDate(2009, 3, 15) + 0.4;  // 15 March 2009, not a leap year

// The aggregate's fields go all, from, to, mode, n, as the other cases here use them.
BigTime Fixed(double from, double to) { return BigTime{0, from, to, 0, 0}; }

TEST(IntervalModel, ButtonsSetThePeriodAndShowItAtOnce) {
  // Worked from 15 March: 30 days back crosses the 28-day February to 13 February, 90 days back
  // reaches 15 December, and 360 days back is 20 March 2008.
  const struct {
    IntervalChoice button;
    uint8_t mode;
    int32_t n;
    const char* from;
    const char* to;
  } cases[] = {
      {IntervalChoice::kLast30, 1, 30, "13 / 2 / 2009", "15 / 3 / 2009"},
      {IntervalChoice::kLast90, 1, 90, "15 / 12 / 2008", "15 / 3 / 2009"},
      {IntervalChoice::kLast180, 1, 180, "16 / 9 / 2008", "15 / 3 / 2009"},
      {IntervalChoice::kLast360, 1, 360, "20 / 3 / 2008", "15 / 3 / 2009"},
      {IntervalChoice::kNowMonth, 2, 0, "1 / 3 / 2009", "31 / 3 / 2009"},
      {IntervalChoice::kNowYear, 3, 0, "1 / 1 / 2009", "31 / 12 / 2009"},
      {IntervalChoice::kPrevMonth, 2, 1, "1 / 2 / 2009", "28 / 2 / 2009"},
      {IntervalChoice::kPrevYear, 3, 1, "1 / 1 / 2008", "31 / 12 / 2008"},
  };
  for (const auto& c : cases) {
    // Start from all time with a stale range: the button clears `all`.
    IntervalModel m(BigTime{1, 5, 6, 0, 0}, kToday);
    m.Press(c.button);
    EXPECT_EQ(m.interval().all, 0) << c.from;
    EXPECT_EQ(m.interval().mode, c.mode) << c.from;
    EXPECT_EQ(m.interval().n, c.n) << c.from;
    EXPECT_EQ(m.fromText(), c.from);
    EXPECT_EQ(m.toText(), c.to);
    // stoi reads the leading day number of the expected text.
    EXPECT_EQ(util::DecodeDateTime(m.interval().from).day, std::stoi(c.from));
    EXPECT_EQ(m.boldChoice(), c.button);
    EXPECT_TRUE(m.fieldsVisible());
    // A relative mode is nonzero, so the fields are read-only.
    EXPECT_FALSE(m.fieldsEditable());
    // Typing is ignored outside the fixed mode.
    m.EditFrom("1/1/2000");
    EXPECT_EQ(m.fromText(), c.from);
  }
}

TEST(IntervalModel, OpeningBringsARelativeRangeUpToDate) {
  // Mode 2 with n 1 and dates far in the past must become February 2009.
  IntervalModel m(BigTime{0, 1, 2, 2, 1}, kToday);  // previous month, stale dates
  EXPECT_EQ(m.interval().from, EncodeDate(2009, 2, 1));
  EXPECT_EQ(m.interval().to, EncodeDate(2009, 2, 28));
  EXPECT_EQ(m.boldChoice(), IntervalChoice::kPrevMonth);
  // An amount no button offers leaves every button plain.
  EXPECT_EQ(IntervalModel(BigTime{0, 0, 0, 1, 45}, kToday).boldChoice(), IntervalChoice::kNone);
}

TEST(IntervalModel, TypedDatesTakeEffectOnlyWhenValid) {
  const double from = EncodeDate(2009, 1, 5), to = EncodeDate(2009, 2, 7);
  const struct {
    const char* text;
    bool valid;
    double date;  // the resulting `from`
  } cases[] = {
      {"31/2/2009", false, from},  // no such day
      {"29 / 2 / 2008", true, EncodeDate(2008, 2, 29)},
      {"29/2/2009", false, from},
      {"1.12.2009", true, EncodeDate(2009, 12, 1)},
      {" 07-03-2009 garbage 4", true, EncodeDate(2009, 3, 7)},
      {"1 / 13 / 2009", false, from},
      {"0 / 1 / 2009", false, from},
      {"1 / 1 / 0", false, from},
      {"1 / 1 / 10000", false, from},
      {"1 / 1 / 99999999999999999999", false, from},
      {"12 / 2009", false, from},
      {"", false, from},
  };
  // Each case starts from a fresh fixed model, so an earlier valid edit cannot carry into the
  // next.
  for (const auto& c : cases) {
    IntervalModel m(Fixed(from, to), kToday);
    EXPECT_TRUE(m.fieldsEditable());
    EXPECT_EQ(m.fromText(), "5 / 1 / 2009");
    m.EditFrom(c.text);
    EXPECT_EQ(m.fromText(), c.text);
    EXPECT_EQ(m.fromRed(), !c.valid) << c.text;
    // On failure, from stays at 5 January 2009, the date the model was built with.
    EXPECT_EQ(m.interval().from, c.date) << c.text;
    EXPECT_EQ(m.interval().to, to) << c.text;
  }
  // A later valid text turns the field black again.
  IntervalModel m(Fixed(from, to), kToday);
  // There is no 31 February, so the field turns red.
  m.EditTo("31/2/2009");
  EXPECT_TRUE(m.toRed());
  m.EditTo("28/2/2009");
  EXPECT_FALSE(m.toRed());
  EXPECT_EQ(m.interval().to, EncodeDate(2009, 2, 28));
}

TEST(IntervalModel, AllTimeHidesTheFieldsAndTakesTheBold) {
  IntervalModel m(Fixed(EncodeDate(2009, 1, 5), EncodeDate(2009, 2, 7)), kToday);
  EXPECT_EQ(m.boldChoice(), IntervalChoice::kFixed);
  m.SetAll(true);
  EXPECT_FALSE(m.fieldsVisible());
  EXPECT_TRUE(m.allBold());
  EXPECT_EQ(m.boldChoice(), IntervalChoice::kNone);
  EXPECT_EQ(m.interval().from, EncodeDate(2009, 1, 5));  // the range is kept, only ignored
  m.SetAll(false);
  EXPECT_TRUE(m.fieldsVisible());
  EXPECT_EQ(m.boldChoice(), IntervalChoice::kFixed);
  // From a relative period back to a fixed one: the shown range becomes editable.
  m.Press(IntervalChoice::kPrevYear);
  m.SetAll(true);
  // Pressing fixed clears all and sets mode 0 but keeps n = 1 from the previous button, as the
  // expected BigTime shows.
  m.Press(IntervalChoice::kFixed);
  EXPECT_EQ(m.interval(), (BigTime{0, EncodeDate(2008, 1, 1), EncodeDate(2008, 12, 31), 0, 1}));
  EXPECT_TRUE(m.fieldsEditable());
  m.EditTo("1/6/2008");
  EXPECT_EQ(m.interval().to, EncodeDate(2008, 6, 1));
}

TEST(IntervalModel, TextsFollowTheLanguage) {
  {
    // Language 1 gives the English captions.
    util::ScopedLanguage lang(1);
    EXPECT_EQ(IntervalDialogText(IntervalText::kCaption), "Time interval");
    EXPECT_EQ(IntervalDialogText(IntervalText::kHint), "DD / MM / YYYY");
    EXPECT_EQ(IntervalDialogText(IntervalText::kCancel), "Cancel");
    EXPECT_EQ(IntervalChoiceText(IntervalChoice::kPrevYear), "Year");
    EXPECT_EQ(IntervalChoiceText(IntervalChoice::kFixed), "Fixed interval");
    EXPECT_EQ(IntervalDialogText(IntervalText::kOk), "Ok");
  }
  // Language 0 gives the Russian captions, which are cp1251 and are converted to UTF-8 before
  // being compared with the literals.
  util::ScopedLanguage lang(0);
  EXPECT_EQ(util::Cp1251ToUtf8(IntervalDialogText(IntervalText::kCaption)), "Задать интервал");
  EXPECT_EQ(util::Cp1251ToUtf8(IntervalDialogText(IntervalText::kPrevious)), "Предыдущий:");
  EXPECT_EQ(util::Cp1251ToUtf8(IntervalChoiceText(IntervalChoice::kLast180)), "180 дней");
  EXPECT_EQ(util::Cp1251ToUtf8(IntervalDialogText(IntervalText::kAllTime)), "Весь диапазон");
  EXPECT_EQ(util::Cp1251ToUtf8(IntervalDialogText(IntervalText::kOk)), "Ок");
  EXPECT_EQ(IntervalChoiceText(IntervalChoice::kNone), "");
}

}  // namespace
}  // namespace vondrel::logs
