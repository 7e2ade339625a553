#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace loam {

/// At most this much of a map or tileset file is read.
constexpr std::uintmax_t kMaxTiledFileBytes = 256u * 1024u * 1024u;

/// Reads the whole file `name` (a relative name is taken from the game folder). On failure returns
/// false with `problem` saying why, worded to follow the file's name: "does not exist", "is not a
/// regular file", "cannot be opened", "cannot be read", or its size when it is over `maxBytes`.
/// A folder or a FIFO is never opened.
bool readTiledFile(const std::filesystem::path& name, std::string& text, std::string& problem,
                   std::uintmax_t maxBytes = kMaxTiledFileBytes);

/// Parses `text` as JSON. On failure returns false with `problem` worded to follow what the text
/// is: "is not valid JSON: " and the parser's reason. Only the parser's own errors are caught.
bool parseTiledJson(const std::string& text, nlohmann::json& root, std::string& problem);

/// readTiledFile, then parseTiledJson on what it read.
bool readTiledJsonFile(const std::filesystem::path& name, nlohmann::json& root, std::string& problem,
                       std::uintmax_t maxBytes = kMaxTiledFileBytes);

/// The file's extension in lower case, by which the reader tells Tiled's kinds of file apart.
std::string tiledExtension(const std::filesystem::path& file);

}
