/*
 * Reads the argument text of "nativeeq" or "nativehue" into two AdjustmentSettings. SplitArguments
 * cuts the text at ':', ParseValue reads the two values, and ParseCellAddress reads the two
 * optional cell addresses. A non-zero address must pass IsLiveCellRegistered at parse time. Every
 * error starts with "name=arguments: " so the reason names the filter.
 */
#include "media/filters/AdjustmentArguments.h"

#include "media/filters/FilterText.h"
#include "media/filters/LiveCells.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace media {

namespace {

// A decimal integer with an optional '-'. A number too large for 64 bits
// still reads, as the nearer 64-bit bound: it is clamped to -100..100 anyway.
std::optional<int64_t> ParseValue(std::string_view text)
{
    // std::from_chars takes no leading '+' and no blanks, so "+5" is rejected; SplitArguments has
    // already trimmed the blanks around each part.
    int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, value);
    // The position check runs before the error-code check. On out_of_range, from_chars still moves
    // `stop` past all the digits, so "99999999999999999999" gets through here. On
    // invalid_argument, `stop` stays at the start, so "-" or "x" fails here.
    if (stop != end || text.empty())
        return std::nullopt;
    // Example: "-99999999999999999999" gives INT64_MIN, which AdjustmentSetting later clamps to
    // -100.
    if (code == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<int64_t>::min()
                                   : std::numeric_limits<int64_t>::max();
    if (code != std::errc())
        return std::nullopt;
    return value;
}

// A cell address: an unsigned decimal integer as wide as a pointer.
std::optional<std::uintptr_t> ParseCellAddress(std::string_view text)
{
    // For an unsigned type from_chars takes no '-', so "-1" fails instead of wrapping around to a
    // large address.
    std::uintptr_t address = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, address);
    if (code != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return address;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::optional<AdjustmentArguments> ParseAdjustmentArguments(std::string_view filterName,
                                                            std::string_view arguments,
                                                            std::string& error)
{
    // Example: name "nativeeq" with arguments "10:x" gives the prefix "nativeeq=10:x: ".
    const std::string prefix = std::string(filterName) + "=" + std::string(arguments) + ": ";
    const std::vector<std::string_view> parts = SplitArguments(arguments);
    // Example: "10:20:0" has three parts and is rejected, and so is "10" with one part.
    if (arguments.empty() || (parts.size() != 2 && parts.size() != 4)) {
        error = prefix + "expected two or four integers separated by ':'";
        return std::nullopt;
    }

    std::optional<int64_t> values[2];
    for (int i = 0; i < 2; ++i) {
        values[i] = ParseValue(parts[i]);
        if (!values[i]) {
            error = prefix + Quoted(parts[i]) + " is not a decimal integer";
            return std::nullopt;
        }
    }

    std::uintptr_t cells[2] = {0, 0};
    if (parts.size() == 4) {
        for (int i = 0; i < 2; ++i) {
            const auto address = ParseCellAddress(parts[2 + i]);
            if (!address) {
                error = prefix + Quoted(parts[2 + i]) + " is not a cell address";
                return std::nullopt;
            }
            // Address 0 means no cell and skips the registration lookup.
            if (*address != 0 && !IsLiveCellRegistered(*address)) {
                error = prefix + "no live cell is registered at address "
                        + std::string(parts[2 + i]);
                return std::nullopt;
            }
            cells[i] = *address;
        }
    }

    // Both values are clamped inside AdjustmentSetting, so "500:-7" yields 100 and -7.
    return AdjustmentArguments{AdjustmentSetting(*values[0], cells[0]),
                               AdjustmentSetting(*values[1], cells[1])};
}

} // namespace media
