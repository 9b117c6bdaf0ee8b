#pragma once

#include <QString>
#include <QStringList>

#include "media/ffplayer/EncoderRecords.h"

namespace media {

// The command line of media-convert:
// IN OUT [--start US] [--length US] [--vcodec NAME] [--vbitrate BPS]
// [--rate FPS] [--size WxH] [--acodec NAME] [--abitrate BPS]
// [--samplerate HZ] [--channels N] [--filters TEXT] [--tag FOURCC]
// [--preset NAME] [--options TEXT] [--keep-coded]
// The picture is turned and stretched to square pixels as a player shows it,
// unless --keep-coded asks for the picture as stored.
struct ConvertArguments {
    QString inputFile;
    QString outputFile;
    TInputOptions input;
    TOutputOptions output;
};

// False with a one-line reason for an unknown switch, a missing value or a
// number that is not one.
bool ParseConvertArguments(const QStringList& arguments, ConvertArguments& parsed, QString& error);

QString ConvertUsage();

} // namespace media
