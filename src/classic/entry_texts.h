#pragma once
// The texts a date or time entry is accepted as.

#include <string_view>

namespace lc {

// 1 when t is "hh:mm" or "hh:mm:ss" with hours <= 23, minutes and seconds <= 59; else 0.
int validTimeText(std::string_view t);
// 1 when d is a valid 10-character date "mm-dd-yyyy" (separators "-" or "/"); else 0.
int validDateText(std::string_view d);

}  // namespace lc
