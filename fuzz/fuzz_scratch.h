#pragma once
// A scratch folder the fuzz targets share: a structure file pdb/pdb1abc.ent, the
// directories files pdb.directories and dssp.directories that lead to it, and a
// message sink. Inputs name the folder with '@', which is replaced by its path, so
// the fuzzer reaches the paths where a file is found.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

struct FuzzScratch {
    std::string base;
    std::FILE* sink = nullptr;

    FuzzScratch() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "voral-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        base = tmpl;
        std::filesystem::create_directories(base + "/pdb");
        std::ofstream(base + "/pdb/pdb1abc.ent") << "ATOM\n";
        std::ofstream(base + "/pdb.directories") << base << "/none _ _\n" << base << "/pdb pdb .ent\n";
        std::ofstream(base + "/dssp.directories") << base << "/pdb _ .dssp\n";
        sink = std::fopen("/dev/null", "w");
    }
    ~FuzzScratch() {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }

    std::string expand(const uint8_t* data, size_t size) const {
        std::string text;
        text.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            if (data[i] == '@')
                text += base;
            else
                text += static_cast<char>(data[i]);
        }
        return text;
    }
};
