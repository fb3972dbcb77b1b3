#pragma once
// An output file stream on a file opened the platform's way for writing (regular_file.h):
// never a link planted at its name, a pipe or a device. Used as a std::ofstream is.
#include <ext/stdio_filebuf.h>

#include <memory>
#include <ostream>
#include <string>

class OutputFileStream : public std::ostream {
public:
    OutputFileStream() : std::ostream(nullptr) {}

    // Opens the regular file at path, made if missing and cut to empty; otherwise the
    // stream stays closed and failed, and error holds the reason (regular_file.h).
    bool open(const std::string& path, std::string& error);
    bool is_open() const { return buffer != nullptr; }
    // Flushes and closes the file; the stream is then failed until opened again.
    void close();

private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer;
};
