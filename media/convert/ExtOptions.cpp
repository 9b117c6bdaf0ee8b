#include "media/convert/ExtOptions.h"

#include <cctype>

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

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Option names that take a file (or a folder, or an address) for a value: a
// word of the name that ends in "file" (not "profile") or is one of the
// words below, or one of the names below.
bool NamesAFile(std::string_view name)
{
    static constexpr std::string_view kWords[] = {"dump", "stats", "csv", "recon", "analysis",
                                                  "path", "url", "dir", "folder", "filename"};
    static constexpr std::string_view kNames[] = {"segment_list", "hdr10-info", "dhdr10-info", "scaling-list"};
    const std::string lower = Lower(name);
    for (std::string_view known : kNames)
        if (lower == known)
            return true;
    std::size_t begin = 0;
    while (begin < lower.size()) {
        std::size_t end = begin;
        while (end < lower.size() && std::isalnum(static_cast<unsigned char>(lower[end])))
            ++end;
        const std::string_view word = std::string_view(lower).substr(begin, end - begin);
        if (word.size() >= 4 && word.substr(word.size() - 4) == "file" && word != "profile")
            return true;
        for (std::string_view known : kWords)
            if (word == known)
                return true;
        begin = end + 1;
    }
    return false;
}

// An encoder's own parameter list: "key=value:key=value".
bool IsParameterList(std::string_view name)
{
    const std::string lower = Lower(name);
    return lower == "x264opts" || (lower.size() > 7 && lower.compare(lower.size() - 7, 7, "-params") == 0);
}

} // namespace

bool RefuseOptionsNamingFiles(const std::vector<ExtOption>& options, std::string& error)
{
    for (const auto& [name, value] : options) {
        if (NamesAFile(name)) {
            error = "The extra option \"" + name + "\" names a file; options that make the encoder or muxer read "
                    "or write files are not allowed";
            return false;
        }
        if (!IsParameterList(name))
            continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t end = rest.find(':');
            const std::string_view item = rest.substr(0, end);
            const std::string_view key = Trimmed(item.substr(0, item.find('=')));
            if (NamesAFile(key)) {
                error = "The extra option \"" + name + "\" sets \"" + std::string(key) +
                        "\", which names a file; options that make the encoder or muxer read or write files "
                        "are not allowed";
                return false;
            }
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }
    return true;
}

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
