// Dates as day counts from 1899-12-30 (local time), the time of day as the
// fraction. Pure functions except Now(); any thread.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::util {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, msec = 0;
};

// Whole days from 1899-12-30 to the given civil date (proleptic Gregorian).
int32_t DaysFromCivil(int year, int month, int day);
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int msec = 0);
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
// Splits a day count; the time is rounded to the nearest millisecond.
DateParts DecodeDateTime(double dt);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(double dt);

// Current local date and time.
double Now();
// Local time zone offset from UTC in minutes (positive east), as in force now.
int SystemUtcOffsetMinutes();

// Fixed English month names, locale-independent.
const char* MonthNameEn(int month);      // "January" ...
const char* MonthAbbrevEn(int month);    // "Jan" ...

// Formats with a pattern of dd, mm, yy, yyyy, hh, nn, ss; other characters stay.
std::string FormatDateTime(const std::string& pattern, double dt);

}  // namespace vondrel::util
