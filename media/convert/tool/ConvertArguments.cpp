/*
 * Parses media-convert's command line into ConvertArguments. Each valued switch maps to a setter
 * lambda that writes into the result by reference; a bare argument is collected as a file, and
 * exactly two files, input then output, are required. Parsing stops at the first bad argument with
 * a one-line reason.
 */
#include "media/convert/tool/ConvertArguments.h"

#include <functional>
#include <map>

namespace media {

namespace {

bool ToInt64(const QString& text, qint64& value)
{
    bool ok = false;
    // toLongLong gives 0 on failure, so only ok tells a bad number from "0".
    value = text.toLongLong(&ok);
    return ok;
}

bool ToInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

QString ConvertUsage()
{
    return "usage: media-convert IN OUT [--start US] [--length US] [--vcodec NAME] [--vbitrate BPS] "
           "[--rate FPS] [--size WxH] [--acodec NAME] [--abitrate BPS] [--samplerate HZ] [--channels N] "
           "[--filters TEXT] [--tag FOURCC] [--preset NAME] [--options TEXT] [--keep-coded]";
}

bool ParseConvertArguments(const QStringList& arguments, ConvertArguments& parsed, QString& error)
{
    // Reset first, so nothing from an earlier parse stays in the result.
    parsed = ConvertArguments{};
    TOutputOptions& out = parsed.output;
    using Setter = std::function<bool(const QString&)>;
    const std::map<QString, Setter> switches = {
        {"--start", [&](const QString& v) { return ToInt64(v, parsed.input.TimeStart); }},
        {"--length", [&](const QString& v) { return ToInt64(v, out.TimeLength); }},
        {"--vcodec", [&](const QString& v) { out.VideoCodec = v; return true; }},
        {"--vbitrate", [&](const QString& v) { return ToInt(v, out.VideoBitrate); }},
        {"--rate", [&](const QString& v) { out.FrameRate = v; return true; }},
        {"--size", [&](const QString& v) { out.FrameSize = v; return true; }},
        {"--acodec", [&](const QString& v) { out.AudioCodec = v; return true; }},
        {"--abitrate", [&](const QString& v) { return ToInt(v, out.AudioBitrate); }},
        {"--samplerate", [&](const QString& v) { return ToInt(v, out.AudioSampleRate); }},
        {"--channels", [&](const QString& v) { return ToInt(v, out.AudioChannels); }},
        {"--filters", [&](const QString& v) { out.VideoFilters = v; return true; }},
        {"--tag", [&](const QString& v) { out.VideoTag = v; return true; }},
        {"--preset", [&](const QString& v) { out.VideoPreset = v; return true; }},
        {"--options", [&](const QString& v) { out.ExtOptions = v; return true; }},
    };
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Anything not starting with "--" is a file wherever it stands; "-5" on its own is a file,
        // but after --start it is consumed as the value.
        if (!argument.startsWith("--")) {
            files << argument;
            continue;
        }
        if (argument == "--keep-coded") {
            parsed.input.KeepCodedPicture = true;
            continue;
        }
        const auto found = switches.find(argument);
        if (found == switches.end()) {
            error = "unknown switch " + argument;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = argument + " needs a value";
            return false;
        }
        // The next argument is always taken as the value, even one starting with "--": "--start
        // --length" fails as a number.
        const QString& value = arguments[++i];
        if (!found->second(value)) {
            // Only the numeric setters can return false, so the reason asks for a whole number.
            error = argument + " needs a whole number, not \"" + value + "\"";
            return false;
        }
    }
    // Fewer or more than two files gives the usage line as the reason.
    if (files.size() != 2) {
        error = ConvertUsage();
        return false;
    }
    parsed.inputFile = files[0];
    parsed.outputFile = files[1];
    parsed.output.FileName = files[1];
    return true;
}

} // namespace media
