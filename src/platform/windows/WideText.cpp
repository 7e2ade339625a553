/*
 * Converts text between UTF-8 and UTF-16 and puts Windows error codes into words. Each conversion
 * calls the system twice, first to measure and then to fill a string of that size; a failed
 * measurement gives an empty string.
 */
#include "platform/windows/WideText.hpp"

#include <windows.h>

namespace loam {

std::wstring WideText::fromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    // The length is passed explicitly, so the size counts no terminating null and nulls inside the
    // text survive.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string WideText::toUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string WideText::errorText(unsigned long code)
{
    wchar_t* words = nullptr;
    // The system allocates the buffer here, so it has to go back through LocalFree once copied.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::wstring text = length > 0 && words ? std::wstring(words, length) : std::wstring();
    if (words)
        LocalFree(words);
    // System messages end in a full stop and a line break, which would split the caller's
    // sentence.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "(error " + std::to_string(code) + ")" : toUtf8(text);
}

}
