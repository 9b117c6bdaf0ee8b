#include "media/probe/ProbeArguments.h"

namespace media {

std::optional<ProbeArguments> ProbeArguments::Parse(const QStringList& arguments, QString& error)
{
    ProbeArguments parsed;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (word == "--seek" && hasValue) {
            parsed.seek_ms = arguments[++i].toLongLong(&ok);
        } else if (word == "--grab" && hasValue) {
            parsed.grabPath = arguments[++i];
        } else if (word == "--filters" && hasValue) {
            parsed.filters = arguments[++i];
        } else if (word == "--play" && hasValue) {
            parsed.play_s = arguments[++i].toDouble(&ok);
        } else if (!word.startsWith("--") && parsed.file.isEmpty()) {
            parsed.file = word;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "Cannot understand \"" + word + "\"";
            return std::nullopt;
        }
    }
    if (parsed.file.isEmpty()) {
        error = "No file named";
        return std::nullopt;
    }
    return parsed;
}

} // namespace media
