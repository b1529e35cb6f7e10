#pragma once
// The built-in Chinese calendar tables (lunar_tables.cpp, generated). Lunar years and
// Gregorian years 1901 to 2100.
#include <cstdint>

namespace lunar_tables {
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2100;
constexpr int kYears = kLastYear - kFirstYear + 1;

extern const std::uint16_t kMonthSizes[kYears];
extern const std::uint8_t kLeapMonths[kYears / 2];
extern const std::uint8_t kSolarTerms[kYears][12];
} // namespace lunar_tables
