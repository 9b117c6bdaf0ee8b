/*
 * Reads conversion profiles out of a profile file's text lines. ProfileLinesOf cuts away the fixed
 * leading and trailing lines, and ParseProfileLine fills one TFormat from each remaining line by
 * pulling quoted values out with AttributeValue. The search is a plain substring match: each key
 * is found where it first occurs followed by an equals sign and a quote.
 */
#include "reclip/ProfileLine.h"

namespace reclip {
namespace {

// Lines of the file before the first profile and after the last one.
constexpr int kLeadingLines = 3;
constexpr int kTrailingLines = 2;

} // namespace

QString AttributeValue(const QString& line, const QString& key)
{
    const QString opening = key + QStringLiteral("=\"");
    const qsizetype keyAt = line.indexOf(opening);
    if (keyAt < 0) {
        return {};
    }
    const qsizetype valueAt = keyAt + opening.size();
    // The search starts at valueAt, so the opening quote just matched is skipped: for name="clip"
    // the value runs from the c up to the quote after the p.
    const qsizetype closingAt = line.indexOf(u'"', valueAt);
    if (closingAt < 0) {
        return {};
    }
    // An empty value such as name="" gives an empty text, the same as a missing key.
    return line.mid(valueAt, closingAt - valueAt);
}

void ParseProfileLine(const QString& line, TFormat& profile)
{
    // In the order the attributes are taken; "id", "icon" and
    // "audio_format" are read and not kept.
    AttributeValue(line, QStringLiteral("id"));
    profile.Title = AttributeValue(line, QStringLiteral("name"));
    profile.Description = AttributeValue(line, QStringLiteral("description"));
    AttributeValue(line, QStringLiteral("icon"));
    profile.FormatExt = AttributeValue(line, QStringLiteral("format_ext"));
    AttributeValue(line, QStringLiteral("audio_format"));
    profile.VideoCodecName = AttributeValue(line, QStringLiteral("video_codec_name"));
    profile.Width = AttributeValue(line, QStringLiteral("width"));
    profile.Height = AttributeValue(line, QStringLiteral("height"));
    profile.KeepOriFrameRate = AttributeValue(line, QStringLiteral("keep_ori_frame_rate"));
    // With "frame_rate" alone, the first match would fall inside keep_ori_frame_rate="..." and
    // take that value; the leading blank requires a separate attribute.
    profile.FrameRate = AttributeValue(line, QStringLiteral(" frame_rate"));
    profile.VideoBitRate = AttributeValue(line, QStringLiteral("video_bitrate"));
    profile.AudioCodecName = AttributeValue(line, QStringLiteral("audio_codec_name"));
    profile.SampleRate = AttributeValue(line, QStringLiteral("sample_rate"));
    profile.Channel = AttributeValue(line, QStringLiteral("channel"));
    profile.AudioBitRate = AttributeValue(line, QStringLiteral("audio_bitrate"));
    profile.ExtraParam = AttributeValue(line, QStringLiteral("extra_param"));
    profile.VideoCodecs = AttributeValue(line, QStringLiteral("video_codecs"));
    profile.Resolutions = AttributeValue(line, QStringLiteral("resolutions"));
    profile.FrameRates = AttributeValue(line, QStringLiteral("frame_rates"));
    profile.VideoBitRates = AttributeValue(line, QStringLiteral("video_bitrates"));
    profile.AudioCodecs = AttributeValue(line, QStringLiteral("audio_codecs"));
    profile.SampleRates = AttributeValue(line, QStringLiteral("sample_rates"));
    profile.Channels = AttributeValue(line, QStringLiteral("channels"));
    profile.AudioBitRates = AttributeValue(line, QStringLiteral("audio_bitrates"));
}

QStringList ProfileLinesOf(const QStringList& fileLines)
{
    QStringList profileLines;
    // The bound is the last index less the trailing lines: with 10 lines, indices 3 to 7 are
    // taken; with 5 lines or fewer the bound is below 3 and the result is empty.
    for (qsizetype i = kLeadingLines; i <= fileLines.size() - 1 - kTrailingLines; ++i) {
        profileLines.append(fileLines[i]);
    }
    return profileLines;
}

} // namespace reclip
