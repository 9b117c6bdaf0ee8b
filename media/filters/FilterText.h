// Splits a filter text such as "nativeeq=10:20, crop=320:240:0:0" into its
// filters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// One filter of a filter text.
struct FilterItem {
    std::string name;      // "crop"
    std::string arguments; // "320:240:0:0"; empty when the item has no "="
    std::string text;      // the whole item as written, blanks around it trimmed
};

// Splits `filterText` at the commas that separate filters. Commas inside
// single quotes or escaped with a backslash belong to their filter, the way
// libavfilter reads them. Blanks around each item are dropped. An empty or
// all-blank text gives no items. Fails (nullopt, reason in `error`) on an
// empty item, an item without a name, an unclosed quote, or a ';' or '['
// outside quotes: the chain is one linear run of filters, without labels.
std::optional<std::vector<FilterItem>> ParseFilterText(std::string_view filterText,
                                                       std::string& error);

// Splits the arguments of a filter at ':' and trims blanks around each.
std::vector<std::string_view> SplitArguments(std::string_view arguments);

// `text` without leading and trailing blanks (space, tab, CR, LF).
std::string_view TrimBlanks(std::string_view text);

} // namespace media
