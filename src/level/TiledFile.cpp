/*
 * Loads a file's bytes and parses them as JSON, in two steps that readTiledJsonFile joins. Each
 * step returns false on failure and sets problem to a phrase such as "does not exist", which
 * leaves out the file's name for the caller to supply. The outputs are assigned only on success.
 */
#include "level/TiledFile.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"

namespace loam {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMiB = std::uintmax_t(1) << 20;

/// Whole MiB, rounded up: a file just over the limit is not told as being at it.
std::string inMiB(std::uintmax_t bytes)
{
    // 16 MiB exactly gives 16, one byte more gives 17. Testing the remainder avoids adding to
    // bytes, which could overflow near the type's top.
    return std::to_string(bytes / kMiB + (bytes % kMiB != 0 ? 1 : 0)) + " MiB";
}

}

bool readTiledFile(const fs::path& name, std::string& text, std::string& problem, std::uintmax_t maxBytes)
{
    const fs::path file = GameFolder::resolve(name.string());
    std::error_code error;
    // The overloads taking an error code return false instead of throwing; exists then only
    // chooses the message.
    if (!fs::is_regular_file(file, error)) {
        problem = fs::exists(file, error) ? "is not a regular file" : "does not exist";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        problem = "cannot be read";
        return false;
    }
    // Checked before opening, so a file found too large is not read into memory.
    if (size > maxBytes) {
        problem = "is " + inMiB(size) + ", over the " + inMiB(maxBytes) + " a level's file may be";
        return false;
    }
    // Binary mode keeps the bytes as stored, with no line ending translation on Windows.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem = "cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    // An empty file sets the fail bit of buffer, not of stream, so it succeeds with empty text,
    // which parseTiledJson then refuses.
    if (stream.bad()) {
        problem = "cannot be read";
        return false;
    }
    text = buffer.str();
    return true;
}

bool parseTiledJson(const std::string& text, nlohmann::json& root, std::string& problem)
{
    try {
        // When parse throws, the assignment does not happen and root keeps its value.
        root = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& exception) {
        std::string reason = exception.what();
        // nlohmann starts each message with its own tag, "[json.exception.parse_error.101] ".
        const std::size_t tagEnd = reason.find("] ");
        if (!reason.empty() && reason.front() == '[' && tagEnd != std::string::npos)
            reason.erase(0, tagEnd + 2);
        problem = "is not valid JSON: " + PrintedName::of(reason);
        return false;
    }
}

bool readTiledJsonFile(const fs::path& name, nlohmann::json& root, std::string& problem, std::uintmax_t maxBytes)
{
    std::string text;
    return readTiledFile(name, text, problem, maxBytes) && parseTiledJson(text, root, problem);
}

std::string tiledExtension(const fs::path& file)
{
    std::string extension = file.extension().string();
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    // ".TMJ" becomes ".tmj"; a name without an extension gives "".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}
