/*
 * Turns a job's settings into the encoder's option records and lists those records for the log.
 * FillJobOptions is the entry point. It checks the extension and copies the profile's codec and
 * number fields through StrToInt. It then builds the filter chain in a fixed order (picture
 * adjustments, crop, pad, scale) with Fitting, MakeCropFilter, MakePadFilter and AddVideoFilter,
 * and finally sets the trim. JobLogLines reads the filled record back under a fixed order of
 * names.
 */
#include "reclip/JobOptions.h"

#include "reclip/ChoiceList.h"
#include "shell/Round.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace reclip {
namespace {

// Padding sizes: rounded, within the range of a frame size.
int RoundedPadding(double value)
{
    // NaN or infinity from a zero size, or a value beyond a quarter of the int range, throws here,
    // since converting such a double to int is undefined.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<int>::max() / 4) {
        throw FittingError("The crop area cannot be fitted into the output frame size");
    }
    return static_cast<int>(shell::Round(value));
}

QString SwitchText(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace

int StrToInt(const QString& text)
{
    // IsDecimalInteger already rules out blanks, letters and values outside int, so toInt below
    // cannot fail.
    if (!IsDecimalInteger(text)) {
        throw JobOptionError("'" + text.toStdString() + "' is not a valid integer value");
    }
    return text.toInt();
}

QString FrameRateText(int frameRate_thousandths)
{
    // Example: 25000 thousandths give 25.0 and the text "25".
    return QString::number(shell::Round(frameRate_thousandths / 1000.0));
}

void AddVideoFilter(QString& VideoFilters, const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    // Example: with "a" already in the chain, adding "b" gives "a,b".
    if (!VideoFilters.isEmpty()) {
        VideoFilters += u',';
    }
    VideoFilters += text;
}

QString MakeCropFilter(int VideoWidth, int VideoHeight, const Edges& margins)
{
    if (!margins.AnyAboveZero()) {
        return {};
    }
    // Example: a 1920x1080 video with margins 10, 20, 30, 40 (left, top, right, bottom) gives
    // "crop=1880:1020:10:20".
    return QStringLiteral("crop=%1:%2:%3:%4")
        .arg(VideoWidth - margins.Left - margins.Right)
        .arg(VideoHeight - margins.Top - margins.Bottom)
        .arg(margins.Left)
        .arg(margins.Top);
}

QString MakePadFilter(int cw, int ch, const Edges& padding)
{
    if (!padding.AnyAboveZero()) {
        return {};
    }
    // The padded size is the cropped size plus both paddings: 1440x1080 with 240 at each side
    // gives "pad=1920:1080:240:0:black".
    return QStringLiteral("pad=%1:%2:%3:%4:black")
        .arg(cw + padding.Left + padding.Right)
        .arg(ch + padding.Top + padding.Bottom)
        .arg(padding.Left)
        .arg(padding.Top);
}

Edges Fitting(int tw, int th, int cw, int ch)
{
    // T and A are the width-to-height ratios of the target and the crop. A zero height makes one
    // of them infinite or undefined.
    const double T = static_cast<double>(tw) / th;
    const double A = static_cast<double>(cw) / ch;
    if (!std::isfinite(T) || !std::isfinite(A)) {
        throw FittingError("The crop area cannot be fitted into the output frame size");
    }
    Edges padding;
    if (T >= A) {
        // This reduces to (tw*ch/th - cw)/2, half the extra width the crop needs to take the
        // target's shape. Example: target 640x360 and crop 1440x1080 give (1920 - 1440)/2 = 240
        // per side.
        const double side = (static_cast<double>(tw) * cw) / (2.0 * (static_cast<double>(cw) * th / ch)) - cw / 2.0;
        padding.Left = padding.Right = RoundedPadding(side);
    } else {
        // The same with the roles swapped: (th*cw/tw - ch)/2 of extra height above and below.
        const double band = (static_cast<double>(th) * ch) / (2.0 * (static_cast<double>(ch) * tw / cw)) - ch / 2.0;
        padding.Top = padding.Bottom = RoundedPadding(band);
    }
    return padding;
}

bool IsFileExtension(const QString& ext)
{
    // Compiled once, on first use, and shared by later calls.
    static const QRegularExpression kExtension(QStringLiteral("^\\.[A-Za-z0-9]+$"));
    return kExtension.match(ext).hasMatch();
}

void FillJobOptions(const JobSettings& settings, media::TInputOptions& JobInput, media::TOutputOptions& JobOutput)
{
    const TFormat& p = settings.Profile;
    // The extension is joined into the result's path: anything but a dot
    // and letters or digits could name a file elsewhere.
    if (!IsFileExtension(p.FormatExt)) {
        throw JobOptionError("the profile's file extension is not a plain extension: " + p.FormatExt.toStdString());
    }

    // Every job writes "out" plus the extension inside the result folder, so ".mp4" gives
    // <folder>/out.mp4.
    JobOutput.FileName = settings.ResultFolder + QStringLiteral("/out") + p.FormatExt;
    JobOutput.FileExt = p.FormatExt;

    JobOutput.VideoCodec = p.VideoCodecName;
    JobOutput.VideoBitrate = StrToInt(p.VideoBitRate);
    JobOutput.FrameRate = FrameRateText(StrToInt(p.FrameRate));

    JobOutput.AudioCodec = p.AudioCodecName;
    JobOutput.AudioChannels = StrToInt(p.Channel);
    JobOutput.AudioSampleRate = StrToInt(p.SampleRate);
    JobOutput.AudioBitrate = StrToInt(p.AudioBitRate);

    // A DivX profile is recognised by its title in any letter case, and only the tag changes.
    if (p.Title.toLower().contains(QStringLiteral("divx"))) {
        JobOutput.VideoTag = QStringLiteral("DIVX");
    }
    if (JobOutput.VideoCodec == QStringLiteral("libx264")) {
        JobOutput.VideoPreset = QStringLiteral("libx264-default");
    }
    if (!p.ExtraParam.isEmpty()) {
        JobOutput.ExtOptions = p.ExtraParam;
    }

    // The contrast goes with the brightness filter only.
    if (settings.Brightness != 0) {
        AddVideoFilter(JobOutput.VideoFilters,
                       QStringLiteral("nativeeq=%1:%2").arg(settings.Brightness).arg(settings.Contrast));
    }
    if (settings.Saturation != 0) {
        AddVideoFilter(JobOutput.VideoFilters, QStringLiteral("nativehue=%1:%2").arg(0).arg(settings.Saturation));
    }

    Edges margins;
    margins.Left = settings.CropLeft;
    margins.Top = settings.CropTop;
    // The right and bottom margins are what remains beside the crop. Example: a video 1920 wide
    // with CropLeft 100 and CropWidth 1600 has a right margin of 220, so cw equals CropWidth.
    margins.Right = settings.VideoWidth - (margins.Left + settings.CropWidth);
    margins.Bottom = settings.VideoHeight - (margins.Top + settings.CropHeight);
    const int tw = StrToInt(p.Width);
    const int th = StrToInt(p.Height);
    const int cw = settings.VideoWidth - margins.Left - margins.Right;
    const int ch = settings.VideoHeight - margins.Top - margins.Bottom;

    // Xvid's own encoder is not used on cropped pictures: the native MPEG-4
    // encoder writes them, tagged as Xvid.
    if (margins.AnyAboveZero() && JobOutput.VideoCodec == QStringLiteral("libxvid")) {
        JobOutput.VideoCodec = QStringLiteral("mpeg4");
        JobOutput.VideoTag = QStringLiteral("XVID");
    }

    // Fitting runs before any crop, pad or scale filter is added, so a FittingError leaves only
    // the picture adjustments in the chain.
    const Edges padding = Fitting(tw, th, cw, ch);
    AddVideoFilter(JobOutput.VideoFilters, MakeCropFilter(settings.VideoWidth, settings.VideoHeight, margins));
    AddVideoFilter(JobOutput.VideoFilters, MakePadFilter(cw, ch, padding));

    // The size is set by the scale filter alone.
    JobOutput.FrameSize = p.Width + u'x' + p.Height;
    // Only the first 'x' becomes ':', so "640x360" gives "scale=640:360".
    QString scale = JobOutput.FrameSize;
    scale.replace(scale.indexOf(u'x'), 1, u':');
    AddVideoFilter(JobOutput.VideoFilters, QStringLiteral("scale=") + scale);
    JobOutput.FrameSize.clear();

    JobInput.TimeStart = settings.TrimStart_us;
    // Example: a trim from 2000000 to 5000000 µs starts the input at 2 s and keeps 3000000 µs.
    JobOutput.TimeLength = settings.TrimEnd_us - settings.TrimStart_us;
    JobOutput.Info.TimeStamp = 0;
}

QStringList JobLogLines(const media::TOutputOptions& o)
{
    // The names and their order are fixed here. A field of the record appears in the log only once
    // it is added to this list.
    const auto line = [](const char* name, const QString& value) {
        return QStringLiteral("    ") + QLatin1String(name) + QStringLiteral(" = ") + value;
    };
    const auto number = [](qint64 value) { return QString::number(value); };
    return {
        line("AudioCodec", o.AudioCodec),
        line("AudioPreset", o.AudioPreset),
        line("DisableAudio", SwitchText(o.DisableAudio)),
        line("AudioVolume", number(o.AudioVolume)),
        line("AudioChannels", number(o.AudioChannels)),
        line("AudioSampleRate", number(o.AudioSampleRate)),
        line("AudioBitrate", number(o.AudioBitrate)),
        line("AudioSyncMethod", number(o.AudioSyncMethod)),
        line("VideoCodec", o.VideoCodec),
        line("VideoPreset", o.VideoPreset),
        line("DisableVideo", SwitchText(o.DisableVideo)),
        line("FrameRate", o.FrameRate),
        line("FrameSize", o.FrameSize),
        line("FrameAspectRatio", o.FrameAspectRatio),
        line("VideoBitrate", number(o.VideoBitrate)),
        line("VideoMaxRate", number(o.VideoMaxRate)),
        line("VideoMinRate", number(o.VideoMinRate)),
        line("VideoBitRateTolerance", number(o.VideoBitRateTolerance)),
        line("VideoBufSize", number(o.VideoBufSize)),
        line("VideoSyncMethod", number(o.VideoSyncMethod)),
        line("VideoFilters", o.VideoFilters),
        line("VideoLanguage", o.VideoLanguage),
        line("SubtitleCodec", o.SubtitleCodec),
        line("SubtitlePreset", o.SubtitlePreset),
        line("DisableSubtitle", SwitchText(o.DisableSubtitle)),
        line("SubtitleLanguage", o.SubtitleLanguage),
        line("TimeStart", number(o.TimeStart)),
        line("TimeLength", number(o.TimeLength)),
        line("Join", SwitchText(o.Join)),
        line("ExtOptions", o.ExtOptions),
    };
}

} // namespace reclip
