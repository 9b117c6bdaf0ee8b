/*
 * Parses a linear filter text into FilterItems. SplitItems cuts it at top-level commas, keeping
 * quotes and backslash escapes intact. ParseFilterText trims each piece and splits its name from
 * its arguments at the first '='. SplitArguments cuts argument text at every ':'; it is separate
 * and does not look at quotes. The views returned by SplitItems and SplitArguments point into the
 * caller's text and live only as long as it does.
 */
#include "media/filters/FilterText.h"

namespace media {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Cuts `text` at its top-level commas. Returns false with a reason when a
// quote stays open or graph syntax that a linear chain cannot take shows up.
bool SplitItems(std::string_view text, std::vector<std::string_view>& items,
                std::string& error)
{
    bool inQuote = false;
    std::size_t itemStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Outside quotes a backslash hides the next character, so "\," does not split. A trailing
        // backslash moves `i` past the end and the loop stops. Inside quotes a backslash is an
        // ordinary character.
        if (ch == '\\' && !inQuote) {
            ++i; // the next character is taken as it is
            continue;
        }
        // Quotes only toggle the state and stay in the item text for libavfilter to read.
        if (ch == '\'') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        // ';' and '[' outside quotes would bring in several chains or pad labels, which one linear
        // run cannot take.
        if (ch == ';' || ch == '[') {
            error = std::string("filter text \"") + std::string(text) + "\": '" + ch
                    + "' is not supported, the chain is a single run of filters";
            return false;
        }
        if (ch == ',') {
            items.push_back(text.substr(itemStart, i - itemStart));
            itemStart = i + 1;
        }
    }
    if (inQuote) {
        error = "filter text \"" + std::string(text) + "\": unclosed quote";
        return false;
    }
    // The last piece is always added, so "crop=1:1," gives a second, empty piece, which is
    // reported later as filter 2 being empty.
    items.push_back(text.substr(itemStart));
    return true;
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    // Example: "  x \t" gives "x"; an all-blank text gives an empty view.
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::optional<std::vector<FilterItem>> ParseFilterText(std::string_view filterText,
                                                       std::string& error)
{
    std::vector<FilterItem> result;
    // A blank text is checked before splitting, so "  " gives no filters instead of an "empty
    // filter" error.
    if (TrimBlanks(filterText).empty())
        return result;

    std::vector<std::string_view> pieces;
    if (!SplitItems(filterText, pieces, error))
        return std::nullopt;

    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const std::string_view item = TrimBlanks(pieces[index]);
        if (item.empty()) {
            error = "filter text \"" + std::string(filterText) + "\": filter "
                    + std::to_string(index + 1) + " is empty";
            return std::nullopt;
        }
        // Only the first '=' separates: "scale=w=160" gives the name "scale" and the arguments
        // "w=160". Without '=', substr takes the whole item and the arguments stay empty.
        const auto equals = item.find('=');
        const std::string_view name = TrimBlanks(item.substr(0, equals));
        if (name.empty()) {
            error = "filter text \"" + std::string(filterText) + "\": filter \""
                    + std::string(item) + "\" has no name";
            return std::nullopt;
        }
        FilterItem parsed;
        parsed.name = std::string(name);
        if (equals != std::string_view::npos)
            parsed.arguments = std::string(TrimBlanks(item.substr(equals + 1)));
        // `text` keeps the trimmed item whole, and that text is what goes into a libavfilter
        // graph.
        parsed.text = std::string(item);
        result.push_back(std::move(parsed));
    }
    return result;
}

std::vector<std::string_view> SplitArguments(std::string_view arguments)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto colon = arguments.find(':', start);
        // When no colon is left, colon - start wraps around to a huge count and substr takes the
        // rest. So "" gives one empty part and "a::b" gives three parts with an empty middle.
        parts.push_back(TrimBlanks(arguments.substr(start, colon - start)));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return parts;
}

} // namespace media
