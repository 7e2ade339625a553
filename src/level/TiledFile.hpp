#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace loam {

/// 64 MiB: no larger map or tileset file is read. The largest map a level may be, 256 x 256 tiles
/// in a few layers, takes a few MiB even as a list of ids.
constexpr std::uintmax_t kMaxTiledFileBytes = std::uintmax_t(64) << 20;

/// Reads the whole file `name` (a relative name is taken from the game folder). On failure returns
/// false with `problem` saying why, worded to follow the file's name: "does not exist", "is not a
/// regular file", "cannot be opened", "cannot be read", or, for a file over `maxBytes` (a whole
/// number of MiB), "is 191 MiB, over the 64 MiB a level's file may be". The size is asked before
/// anything is read, and a folder or a FIFO is never opened.
bool readTiledFile(const std::filesystem::path& name, std::string& text, std::string& problem,
                   std::uintmax_t maxBytes = kMaxTiledFileBytes);

/// Parses `text` as JSON. On failure returns false with `problem` worded to follow what the text
/// is: "is not valid JSON: " and the parser's reason, in which the bytes it quotes from the text
/// are escaped as a file's name is (PrintedName). Only the parser's own errors are caught.
bool parseTiledJson(const std::string& text, nlohmann::json& root, std::string& problem);

/// readTiledFile, then parseTiledJson on what it read.
bool readTiledJsonFile(const std::filesystem::path& name, nlohmann::json& root, std::string& problem,
                       std::uintmax_t maxBytes = kMaxTiledFileBytes);

/// The file's extension in lower case, by which the reader tells Tiled's kinds of file apart.
std::string tiledExtension(const std::filesystem::path& file);

}
