#pragma once
// Locale-independent parsing of the texts in tables and spreadsheet cells (std::from_chars only, so a
// machine set to a comma decimal separator reads "1.5" the same as any other).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TextParse {

std::string_view Trim(std::string_view s);
// Splits at every separator; empty pieces are kept ("a,,b" -> "a", "", "b").
std::vector<std::string> Split(std::string_view s, char separator);

// Whole number with optional sign and surrounding spaces; nullopt when anything else is there or it overflows.
std::optional<int64_t> ParseInt64(std::string_view s);
std::optional<int32_t> ParseInt32(std::string_view s);
// Decimal or exponent form with optional sign and surrounding spaces.
std::optional<double> ParseDouble(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
// "True" / "False" in any letter case, surrounding spaces allowed.
std::optional<bool> ParseBool(std::string_view s);

} // namespace TextParse
