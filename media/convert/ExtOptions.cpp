#include "media/convert/ExtOptions.h"

namespace media {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Lines(std::string_view text)
{
    static constexpr std::string_view kSeparator = "<CRLF>";
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find(kSeparator, begin);
        const std::size_t lineBreak = text.find('\n', begin);
        std::size_t skip = kSeparator.size();
        if (lineBreak < end) {
            end = lineBreak;
            skip = 1;
        }
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + skip;
    }
    return lines;
}

} // namespace

bool ParseExtOptions(std::string_view text, std::vector<ExtOption>& options, std::string& error)
{
    options.clear();
    for (std::string_view line : Lines(text)) {
        line = Trimmed(line);
        if (line.empty())
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "The extra option \"" + std::string(line) + "\" is not of the form name=value";
            return false;
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        if (name.empty()) {
            error = "The extra option \"" + std::string(line) + "\" has no name";
            return false;
        }
        options.emplace_back(std::string(name), std::string(Trimmed(line.substr(equals + 1))));
    }
    return true;
}

} // namespace media
