#include "platform/output_file_stream.h"

#include <fcntl.h>

#include "platform/regular_file.h"

bool OutputFileStream::open(const std::string& path, std::string& error)
{
    close();
    const int file = OpenRegularFileForWriting(path, O_CREAT | O_TRUNC, error);
    if (file < 0)
        return false;
    buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(file, std::ios::out);
    rdbuf(buffer.get());
    return true;
}

void OutputFileStream::close()
{
    // Without a buffer the stream is failed, as a closed std::ofstream is.
    rdbuf(nullptr);
    buffer.reset();
}
