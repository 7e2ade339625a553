#include "platform/AtomicFile.hpp"

#include "platform/PrintedName.hpp"
#include "platform/windows/WideText.hpp"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <vector>

#include <windows.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::wstring temporaryPrefix(const fs::path& file)
{
    return file.filename().wstring() + L".tmp-";
}

std::string shown(const fs::path& path)
{
    return PrintedName::of(WideText::toUtf8(path.wstring()));
}

std::string lastError(const std::string& what)
{
    return what + ": " + WideText::errorText(GetLastError());
}

/// Writes all of `bytes`, flushes them to the disk and closes `handle`; what failed, or empty.
std::string fill(HANDLE handle, const std::string& name, const std::string& bytes)
{
    std::string failure;
    std::size_t done = 0;
    while (failure.empty() && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            failure = lastError("cannot write " + name);
        done += written;
    }
    if (failure.empty() && !FlushFileBuffers(handle))
        failure = lastError("cannot sync " + name);
    if (!CloseHandle(handle) && failure.empty())
        failure = lastError("cannot close " + name);
    return failure;
}

/// What is at `file` without following it: a link or junction is the
/// player's own arrangement, and the write must not go through one to a
/// place it was not meant for.
std::string kindProblem(const fs::path& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return "";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return shown(file) + " is a folder";
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return shown(file) + " is a link, which the game does not write through";
    return "";
}

/// A name no other write of the same file, in this process or another, takes at the same time.
std::wstring temporaryName(const fs::path& file)
{
    static std::atomic<unsigned> counter {0};
    return temporaryPrefix(file) + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter)
        + L"-" + std::to_wstring(GetTickCount64());
}

}

std::string AtomicFile::write(const fs::path& file, const std::string& bytes)
{
    std::string failure = kindProblem(file);
    if (!failure.empty())
        return failure;
    const fs::path folder = folderOf(file);
    fs::path temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder / temporaryName(file);
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE)
        return lastError("cannot create a file in " + shown(folder));

    failure = fill(handle, shown(temporary), bytes);
    // Write-through: the rename is on the disk before the call returns, as a
    // synced folder is on Linux.
    if (failure.empty()
        && !MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = lastError("cannot replace " + shown(file));
    if (!failure.empty())
        DeleteFileW(temporary.c_str());
    return failure;
}

std::string AtomicFile::create(const fs::path& file, const std::string& bytes)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastError("cannot create " + shown(file));
    const std::string failure = fill(handle, shown(file), bytes);
    if (!failure.empty())
        DeleteFileW(file.c_str());
    return failure;
}

void AtomicFile::removeLeftovers(const fs::path& file)
{
    const std::wstring prefix = temporaryPrefix(file);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folderOf(file), error)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(error))
            fs::remove(entry.path(), error);
    }
}

}
