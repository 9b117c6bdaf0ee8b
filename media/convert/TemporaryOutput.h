#pragma once

#include <string>

namespace media {

// Where a task writes its output until the file is complete: a temporary
// file beside the output (".out.mp4.part-XXXXXX" for "out.mp4"), which takes
// the output's place once the trailer is written and is removed otherwise,
// so that a failure never costs a good file that was there before. An output
// reached through a symbolic link replaces the link's target; an output that
// exists and is not a regular file (a device) is written directly.
class TemporaryOutput {
public:
    TemporaryOutput() = default;
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    // Makes the temporary file for the output `path`. False with a reason.
    bool Create(const std::string& path, std::string& error);
    // The file to write.
    const std::string& WritePath() const { return writePath_; }
    // Puts the written file in the output's place. False with a reason (the
    // temporary file is then removed).
    bool Commit(std::string& error);
    // Removes the temporary file; the output stays as it was.
    void Discard();

private:
    std::string target_;
    std::string writePath_;
    bool temporary_ = false;
};

} // namespace media
