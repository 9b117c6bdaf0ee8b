// The conversion job, Preview and Save As.
#include "reclip/TForm1.h"

namespace reclip {

void TForm1::StartConvertButtonClick()
{
    LogEvent(QStringLiteral("-> Start is clicked"));
}

void TForm1::PreviewButtonClick()
{
    LogEvent(QStringLiteral("-> Preview is clicked"));
}

void TForm1::SaveButtonClick()
{
    LogEvent(QStringLiteral("-> Save As... clicked"));
}

void TForm1::StopConversionJob() {}

} // namespace reclip
