#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>

namespace loam::fuzz {

/// Sends std::cout, std::cerr and sf::err() to nowhere: the code under test
/// reports every bad input with a line, and millions of them would drown
/// the fuzzer's own output. Sanitizer reports are written to the file
/// descriptor directly and still show.
void silenceDiagnostics();

/// A fresh folder under the system temp dir, removed at exit.
std::filesystem::path makeScratchDir(const std::string& prefix);

std::string asText(const std::uint8_t* data, std::size_t size);

void writeFile(const std::filesystem::path& file, const std::string& bytes);

/// Writes a small opaque image; the size is what decides which tiles and
/// frames can be cut from it.
void writeImage(const std::filesystem::path& file, unsigned width, unsigned height);

}

/// Stops the run as a finding when a promise of the code under test is broken.
#define PEAFLARE_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                                 \
        if (!(condition)) {                                                                              \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);         \
            std::abort();                                                                                \
        }                                                                                                \
    } while (false)
