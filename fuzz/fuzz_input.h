#pragma once
// Bytes as a read stream, for the fuzz targets of the alignment and matrix readers,
// and standard output (where those readers report) sent to /dev/null.

#include <cstdint>
#include <cstdio>
#include <string>

inline std::FILE* fuzz_stream(std::string& text, const uint8_t* data, size_t size) {
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    text.assign(reinterpret_cast<const char*>(data), size);
    if (text.empty()) return std::tmpfile();  // a memory stream needs at least one byte
    return fmemopen(text.data(), text.size(), "r");
}
