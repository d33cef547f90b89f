// The time interval dialog (TGetTimeU) without its window: the interval
// being edited, what each control does, the field texts and their red
// state, which choice is shown bold, and the dialog's texts. The Qt dialog
// only mirrors this state. Interface thread (the texts follow the
// program-wide language).
#pragma once
#include <string>
#include <string_view>

#include "util/big_time.h"

namespace vondrel::logs {

// The period buttons, and kNone when no button matches the interval.
enum class IntervalChoice {
  kNone,
  kLast30, kLast90, kLast180, kLast360,  // under "Последние:"
  kNowMonth, kNowYear,                   // under "Текущий:"
  kPrevMonth, kPrevYear,                 // under "Предыдущий:"
  kFixed,                                // "Фиксированный интервал"
};

// The dialog's fixed texts.
enum class IntervalText {
  kCaption, kInterval, kFrom, kTo, kHint, kAllTime, kLast, kNow, kPrevious, kOk, kCancel,
};

// The text in the interface language (cp1251).
std::string IntervalDialogText(IntervalText id);
// A button's caption (cp1251); empty for kNone.
std::string IntervalChoiceText(IntervalChoice choice);

// Day, month and year joined by " / ", no leading zeros: "15 / 3 / 2009".
std::string IntervalDateText(double date);
// Reads the first three numbers of the text as day, month and year (any other
// characters separate them). False, date untouched, when there are fewer than
// three numbers or they name no date of the years 1..9999.
bool ParseIntervalDate(std::string_view text, double& date);

class IntervalModel {
 public:
  // Edits a copy of `interval`; a relative range is first brought up to date for `today`.
  IntervalModel(const util::BigTime& interval, double today);

  // The edited interval: what "Ок" returns.
  const util::BigTime& interval() const { return interval_; }

  const std::string& fromText() const { return fromText_; }
  const std::string& toText() const { return toText_; }
  bool fromRed() const { return fromRed_; }
  bool toRed() const { return toRed_; }
  // Fields and their labels are hidden while "Весь диапазон" is checked.
  bool fieldsVisible() const { return interval_.all == 0; }
  // Typing is possible only in the fixed mode.
  bool fieldsEditable() const { return interval_.mode == 0; }
  bool allChecked() const { return interval_.all != 0; }
  // The check box is bold when `all` is set; otherwise the button of the current choice.
  bool allBold() const { return allChecked(); }
  IntervalChoice boldChoice() const;

  // The check box: sets or clears `all`.
  void SetAll(bool on);
  // A period button: clears `all`, takes its mode and amount; a relative one
  // recomputes the range and shows it at once.
  void Press(IntervalChoice choice);
  // Typing in "От:" / "До:": a valid date becomes `from` / `to` (text black),
  // an invalid one turns the text red and changes nothing. Ignored outside the fixed mode.
  void EditFrom(std::string_view text);
  void EditTo(std::string_view text);

 private:
  void ShowRange();

  util::BigTime interval_;
  double today_;
  std::string fromText_, toText_;
  bool fromRed_ = false, toRed_ = false;
};

}  // namespace vondrel::logs
