#include "platform/SmallFile.hpp"

#include "platform/windows/WideText.hpp"

#include <windows.h>

namespace loam {
namespace {

std::string tooLarge(std::size_t limit)
{
    return "it is larger than " + std::to_string(limit) + " bytes";
}

std::string openProblem(DWORD error)
{
    return "cannot open it: " + WideText::errorText(error);
}

/// Reads to the end, but never more than `limit` + 1 bytes, so a file that
/// grows after it was measured still cannot fill the memory.
std::string readAll(HANDLE handle, std::string& bytes, std::size_t limit)
{
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr))
            return "cannot read it: " + WideText::errorText(GetLastError());
        if (got == 0)
            return "";
        bytes.append(buffer, got);
        if (bytes.size() > limit)
            return tooLarge(limit);
    }
}

/// Measures what was opened, not the name, which may have changed since.
std::string readOpened(HANDLE handle, std::string& bytes, std::size_t limit)
{
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return "it is a device, not a file";
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(handle, &info))
        return "cannot read it: " + WideText::errorText(GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return "it is a folder";
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit)
        return tooLarge(limit);
    return readAll(handle, bytes, limit);
}

}

std::string SmallFile::read(const std::filesystem::path& file, std::string& bytes, std::size_t limit)
{
    bytes.clear();
    // Names like CON or \\.\pipe\x open devices and pipes; what is not a file on a
    // disk is refused before anything is read from it.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return openProblem(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "it is a folder";
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return "it is a link to nothing";
        return openProblem(error);
    }
    const std::string problem = readOpened(handle, bytes, limit);
    CloseHandle(handle);
    if (!problem.empty())
        bytes.clear();
    return problem;
}

}
