#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace loam::test {

/// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Makes or replaces a file holding exactly `bytes`.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}
