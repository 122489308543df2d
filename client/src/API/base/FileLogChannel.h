// A log channel that appends its lines to a file.
#pragma once

#include <fstream>
#include <string>

#include "flumen/api/LogChannel.h"

namespace API::Logging::Channel {

class FileLogChannel : public LogChannel {
public:
    // No file: the channel is closed.
    FileLogChannel() = default;
    // Opens `fileName` as `OpenLogFile` does.
    explicit FileLogChannel(const std::string& fileName);
    FileLogChannel(const FileLogChannel&) = delete;
    FileLogChannel& operator=(const FileLogChannel&) = delete;
    ~FileLogChannel() override;

    bool IsOpen() const override;

    // Closes the current file, then opens `fileName` for appending (created
    // when missing). The name is kept even when the file cannot be opened; an
    // empty name leaves the channel closed.
    void OpenLogFile(const std::string& fileName);
    void SetFileName(const std::string& fileName) { OpenLogFile(fileName); }
    std::string GetFileName() const { return fileName_; }
    // Flushes and closes an open file and forgets its name; nothing when closed.
    void Close();
    void CloseLogFile() { Close(); }

    // The line and a newline, flushed at once; nothing while closed.
    void LogToChannel(const std::string& line) override;

private:
    std::string fileName_;
    std::ofstream file_;
};

}  // namespace API::Logging::Channel
