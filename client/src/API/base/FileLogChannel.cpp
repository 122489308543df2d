/*
 * Writes log lines to a file opened for appending, as a channel the logger hands its formatted
 * lines to. The path and the stream are set and cleared together by OpenLogFile and Close, and the
 * destructor closes the file while catching whatever closing throws.
 */
#include "flumen/api/FileLogChannel.h"

#include <exception>
#include <iostream>

namespace API::Logging::Channel {

FileLogChannel::FileLogChannel(const std::string& fileName) { OpenLogFile(fileName); }

// Closing reports its errors to std::cerr instead of throwing, so that destroying a channel never
// lets an exception out of a destructor.
FileLogChannel::~FileLogChannel() {
    try {
        Close();
    } catch (const std::exception& e) {
        std::cerr << "FlumenLogger::Log() : Error while closing `" << fileName_ << "' : `" << e.what() << "'\n";
    } catch (...) {
        std::cerr << "FlumenLogger::Log() : Unknown Error while closing `" << fileName_ << "'\n";
    }
}

bool FileLogChannel::IsOpen() const { return file_.is_open(); }

void FileLogChannel::OpenLogFile(const std::string& fileName) {
    // Closing first flushes and releases any earlier file before the stream is reused for the new
    // one.
    Close();
    if (!fileName.empty()) {
        file_.open(fileName, std::ios::out | std::ios::app);
        // Clears any error flags left on the stream, so that the next writes to the newly opened
        // file are not refused.
        if (file_.is_open()) file_.clear();
    }
    fileName_ = fileName;
}

void FileLogChannel::Close() {
    if (!file_.is_open()) return;
    file_.flush();
    file_.close();
    // Forgets the name only when a file was actually open.
    fileName_.clear();
}

void FileLogChannel::LogToChannel(const std::string& line) {
    if (!file_.is_open()) return;
    file_ << line << '\n';
    file_.flush();
}

}  // namespace API::Logging::Channel
