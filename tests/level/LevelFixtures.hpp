/*
 * Builds the inputs the level tests feed to the map code: JSON values shaped like Tiled maps, PNG
 * files with computed pixels, and a temporary folder to hold them. The JSON functions nest, with
 * properties going into objects, objects into object layers, and layers and tilesets into the map.
 * None of them compares a size with the data it is given, so a test can build a map whose parts
 * disagree.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <nlohmann/json.hpp>

#include "support/Deflate.hpp"

namespace loam::test {

using nlohmann::json;

// Each id becomes four bytes, lowest first, whatever the byte order of the machine: 0x80000003
// gives 03 00 00 80.
inline std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& ids)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t id : ids) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(id >> shift));
    }
    return bytes;
}

inline std::string encodeBase64(const std::vector<std::uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, which are read out as four 6-bit indexes. Bytes missing from
        // the last group stay zero and show as '=': the single byte 0x01 gives the group 0x010000,
        // indexes 0 and 16, and so "AQ==".
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= bytes[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return text;
}

inline json tileLayer(const std::string& name, int width, int height, const std::vector<std::uint32_t>& tiles)
{
    return {{"type", "tilelayer"}, {"name", name}, {"width", width}, {"height", height}, {"data", tiles},
            {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}};
}

inline json stringProperty(const std::string& name, const std::string& value)
{
    return {{"name", name}, {"type", "string"}, {"value", value}};
}

inline json mapObject(const std::string& name, const std::string& type, double x, double y, double width,
                      double height, json properties = json::array())
{
    return {{"name", name}, {"type", type}, {"x", x}, {"y", y}, {"width", width}, {"height", height},
            {"rotation", 0}, {"visible", true}, {"properties", properties}};
}

inline json objectLayer(const std::string& name, json objects)
{
    return {{"type", "objectgroup"}, {"name", name}, {"objects", objects}, {"draworder", "topdown"}};
}

inline json tileset(const std::string& name, const std::string& image, std::uint32_t firstgid,
                    std::uint32_t tilecount)
{
    return {{"name", name}, {"image", image}, {"firstgid", firstgid}, {"tilecount", tilecount},
            {"tilewidth", 16}, {"tileheight", 16}, {"margin", 0}, {"spacing", 0}};
}

inline json tiledMap(int width, int height, int tileSize, json layers, json tilesets = json::array())
{
    return {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", width},
            {"height", height}, {"tilewidth", tileSize}, {"tileheight", tileSize}, {"layers", layers},
            {"tilesets", tilesets}};
}

/// A PNG whose pixel (x, y) is pixel(x, y); written with sf::Image so the game's own decoder reads it.
template <typename PixelFn>
inline void writeImage(const std::filesystem::path& file, unsigned width, unsigned height, PixelFn pixel)
{
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    }
    // The folders must exist before the save, because saveToFile does not create them.
    std::filesystem::create_directories(file.parent_path());
    image.saveToFile(file.string());
}

/// A fresh folder under the system temp dir, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path()
            / ("peaflare-level-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would own one folder, and the first to go would delete it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

}
