/*
 * Wraps a C file handle that the constructor opens and close() releases; a null handle marks the
 * closed state, so closing twice is harmless.
 */
#include "core/TzInputStream.h"

namespace TzEngine {

TzInputStream::TzInputStream(const char* fullPath) {
    if (fullPath && fullPath[0]) m_file = std::fopen(fullPath, "rb");
}

TzInputStream::~TzInputStream() {
    close();
}

void TzInputStream::close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

int TzInputStream::readLine(char* buffer, int max) {
    if (!buffer || max < 1) return 0;
    buffer[0] = '\0';
    if (!m_file || max < 2) return 0;
    int count = 0;
    while (count < max - 1) {
        // Kept as int so that byte 0xFF differs from EOF.
        int c = std::getc(m_file);
        if (c == EOF) break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[count] = '\0';
    return count;
}

}  // namespace TzEngine
