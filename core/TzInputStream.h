// TzInputStream: a read-only byte file read line by line.
#pragma once

#include <cstdio>

namespace TzEngine {

class TzInputStream {
public:
    // Opens fullPath for reading (a full path, e.g. from TzPath::getResourceFile). A null or
    // unopenable path leaves the stream closed: isOpen() is false and readLine returns 0.
    explicit TzInputStream(const char* fullPath);
    ~TzInputStream();

    TzInputStream(const TzInputStream&) = delete;
    TzInputStream& operator=(const TzInputStream&) = delete;

    bool isOpen() const { return m_file != nullptr; }

    // Writes the next line into buffer: at most max - 1 bytes, then a NUL byte. The line end
    // is kept as it is in the file ("\n", or "\r\n"; a last line may have none). Returns the
    // number of bytes written before the NUL, and 0 at the end of the file (buffer[0] is then
    // NUL), on a closed stream, for a null buffer or when max < 2.
    //
    // A line longer than max - 1 bytes comes back in pieces: the first max - 1 bytes now,
    // the rest on the following calls, only the last piece ending with the line end. Bytes
    // are not interpreted, so a NUL inside a line is copied and counted (strlen of the
    // buffer is then shorter than the result).
    int readLine(char* buffer, int max);

    // Closes the file early; readLine then returns 0.
    void close();

private:
    std::FILE* m_file = nullptr;
};

}  // namespace TzEngine
