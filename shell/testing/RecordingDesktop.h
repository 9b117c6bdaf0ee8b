#pragma once

#include "shell/Desktop.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace shell::testing {

// Test double of Desktop: records what would have been opened or started and
// answers with `succeeds`.
class RecordingDesktop final : public Desktop {
public:
    bool OpenUrl(const QUrl& url) override
    {
        openedUrls.push_back(url);
        return succeeds;
    }
    bool StartProgram(const QString& path) override
    {
        startedPrograms.push_back(path);
        return succeeds;
    }

    std::vector<QUrl> openedUrls;
    std::vector<QString> startedPrograms;
    bool succeeds = true;
};

} // namespace shell::testing
