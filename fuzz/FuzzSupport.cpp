/*
 * Mutes the output streams and makes the folders and files that fuzz targets feed to the code
 * under test. Scratch folders go into one shared list, which a single exit handler walks to delete
 * them.
 */
#include "FuzzSupport.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <streambuf>
#include <vector>

namespace loam::fuzz {

namespace fs = std::filesystem;

namespace {

// Claims success for every write, so the streams never enter a failed state.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

std::vector<fs::path>& scratchDirs()
{
    static std::vector<fs::path> dirs;
    return dirs;
}

void removeScratchDirs()
{
    for (const fs::path& dir : scratchDirs()) {
        // With an error code, a folder that cannot be removed does not throw and keep the rest
        // from being deleted.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
}

}

void silenceDiagnostics()
{
    // Static because the streams keep pointing at it after the return.
    static NullBuffer nowhere;
    std::cout.rdbuf(&nowhere);
    std::cerr.rdbuf(&nowhere);
    sf::err().rdbuf(&nowhere);
}

fs::path makeScratchDir(const std::string& prefix)
{
    std::random_device seed;
    fs::path dir;
    do {
        dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(seed()));
    } while (fs::exists(dir));
    fs::create_directories(dir);
    // Calling scratchDirs() here constructs the list before the handler is registered. Exit runs
    // in reverse order, so the handler still finds the list alive.
    if (scratchDirs().empty())
        std::atexit(removeScratchDirs);
    scratchDirs().push_back(dir);
    return dir;
}

std::string asText(const std::uint8_t* data, std::size_t size)
{
    // The explicit length keeps zero bytes in the text.
    return std::string(reinterpret_cast<const char*>(data), size);
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void writeImage(const fs::path& file, unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height, sf::Color(90, 160, 70));
    for (unsigned x = 0; x < width; x += 2)
        image.setPixel(x, x % height, sf::Color::White);
    fs::create_directories(file.parent_path());
    image.saveToFile(file.string());
}

}
