/*
 * Empties or creates the log file and installs a failure sink that copies each line to stderr and
 * to that file.
 */
#include "platform/RunLog.hpp"

#include "platform/ReportFailure.hpp"

#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

namespace loam {

void RunLog::start(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    auto log = std::make_shared<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*log)
        return;
    // The captured pointer keeps the file open after start returns.
    setFailureSink([log](const std::string& line) {
        std::cerr << line << std::endl;
        *log << line << '\n';
        log->flush();
    });
}

}
