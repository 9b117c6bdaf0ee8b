// The GIF size limit: set once in a small dialog and kept with the other
// settings; the assembly fits the GIF under it (TForm1_gif.cpp).
#include "animclip/TForm1.h"

#include "animclip/TSizeLimitForm.h"
#include "animclip/output/SizeLimit.h"
#include "shell/Dialogs.h"

namespace animclip {

void TForm1::GifSizeLimit1Click()
{
    LogEvent(QStringLiteral(" ---> GIF Size Limit is clicked."));
    TSizeLimitForm form(this, GifSizeLimit());
    if (DialogsSeam().ExecModal(form) != QDialog::Accepted) {
        return;
    }
    const qint32 limit = form.Limit_bytes();
    SetGifSizeLimit(limit);
    if (limit > 0) {
        LogEvent(QStringLiteral(" ---> GIF size limit is set to %1 MB.").arg(MegabytesText(limit)));
    } else {
        LogEvent(QStringLiteral(" ---> GIF size limit is removed."));
    }
}

} // namespace animclip
