#include "app/RecordStore.hpp"

#include "platform/AtomicFile.hpp"
#include "platform/FolderLock.hpp"
#include "platform/HomeFolder.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/SmallFile.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <ctime>
#include <limits>
#include <iostream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string utcTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    gmtime_r(&now, &parts);
    char text[32];
    return std::strftime(text, sizeof text, format, &parts) ? text : "";
}

json toJson(const GameRecord& game)
{
    return {{"seconds", game.seconds}, {"date", game.date}, {"level", game.level}};
}

json toJson(const Records& records)
{
    json recent = json::array();
    for (const GameRecord& game : records.recent)
        recent.push_back(toJson(game));
    json root = {{"recent", recent}};
    root["best"] = records.best ? toJson(*records.best) : json(nullptr);
    return root;
}

json toJson(const RecordBook& book)
{
    json levels = json::object();
    for (const auto& [level, records] : book)
        levels[level] = toJson(records);
    return {{"levels", levels}};
}

std::optional<GameRecord> gameFromJson(const json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto seconds = value.find("seconds");
    const auto date = value.find("date");
    const auto level = value.find("level");
    if (seconds == value.end() || !seconds->is_number_integer() || date == value.end() || !date->is_string()
        || level == value.end() || !level->is_string())
        return std::nullopt;
    const auto count = seconds->get<long long>();
    if (count < 0 || count > std::numeric_limits<int>::max())
        return std::nullopt;
    return GameRecord {static_cast<int>(count), date->get<std::string>(), level->get<std::string>()};
}

std::optional<Records> recordsFromJson(const json& root)
{
    if (!root.is_object())
        return std::nullopt;
    Records records;
    const auto best = root.find("best");
    if (best != root.end() && !best->is_null()) {
        records.best = gameFromJson(*best);
        if (!records.best)
            return std::nullopt;
    }
    const auto recent = root.find("recent");
    if (recent != root.end()) {
        if (!recent->is_array())
            return std::nullopt;
        for (const json& entry : *recent) {
            const auto game = gameFromJson(entry);
            if (!game)
                return std::nullopt;
            if (records.recent.size() < RecordStore::recentGames)
                records.recent.push_back(*game);
        }
    }
    return records;
}

std::optional<RecordBook> bookFromJson(const json& root)
{
    if (!root.is_object())
        return std::nullopt;
    RecordBook book;
    const auto levels = root.find("levels");
    if (levels != root.end()) {
        if (!levels->is_object())
            return std::nullopt;
        for (const auto& [level, entry] : levels->items()) {
            auto records = recordsFromJson(entry);
            if (!records)
                return std::nullopt;
            book[level] = std::move(*records);
        }
        return book;
    }

    // The first version's file: every level's games in one list.
    const auto all = recordsFromJson(root);
    if (!all)
        return std::nullopt;
    for (const GameRecord& game : all->recent) {
        Records& records = book[game.level];
        records.recent.push_back(game);
        // Newest first: of games of one length, the oldest set the best.
        if (!records.best || game.seconds >= records.best->seconds)
            records.best = game;
    }
    if (all->best) {
        Records& records = book[all->best->level];
        if (!records.best || all->best->seconds >= records.best->seconds)
            records.best = all->best;
    }
    return book;
}

void addTo(RecordedGame& result, RecordBook& book, const GameRecord& game)
{
    Records& records = book[game.level];
    result.newBest = !records.best || game.seconds > records.best->seconds;
    if (result.newBest)
        records.best = game;
    records.recent.insert(records.recent.begin(), game);
    if (records.recent.size() > RecordStore::recentGames)
        records.recent.resize(RecordStore::recentGames);
    result.records = records;
}

/// Why the file cannot be taken as records; empty when `book` holds them.
std::string parse(const fs::path& file, RecordBook& book)
{
    std::string bytes;
    const std::string problem = SmallFile::read(file, bytes);
    if (!problem.empty())
        return problem;
    const json root = json::parse(bytes, nullptr, false);
    if (root.is_discarded())
        return "it is not valid JSON";
    auto parsed = bookFromJson(root);
    if (!parsed)
        return "it does not hold records";
    book = std::move(*parsed);
    return "";
}

}

RecordStore::RecordStore(fs::path file)
    : file(std::move(file))
{
}

fs::path RecordStore::defaultFile()
{
    if (const auto folder = HomeFolder::dataFolder())
        return *folder / "records.json";
    // Every game would otherwise repeat it, and the menu asks on every visit.
    static std::atomic<bool> told {false};
    if (!told.exchange(true))
        reportFailure("Records", "neither XDG_DATA_HOME, HOME nor the password database names a home "
                                 "folder; no record is kept");
    return {};
}

std::string RecordStore::now()
{
    return utcTime("%Y-%m-%dT%H:%M:%SZ");
}

RecordBook RecordStore::loadAll() const
{
    RecordBook book;
    if (file.empty())
        return book;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return book;
    const FolderLock lock(file.parent_path());
    read(book);
    return book;
}

Records RecordStore::load(const std::string& level) const
{
    const RecordBook book = loadAll();
    const auto found = book.find(level);
    return found == book.end() ? Records() : found->second;
}

RecordedGame RecordStore::add(const GameRecord& game) const
{
    RecordedGame result;
    RecordBook book;
    if (file.empty()) {
        addTo(result, book, game);
        return result;
    }
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const FolderLock lock(file.parent_path());

    const bool replaceable = read(book);
    addTo(result, book, game);
    if (!replaceable)
        return result;
    std::string failure = error ? "cannot create the folder: " + error.message() : lock.getError();
    if (failure.empty()) {
        AtomicFile::removeLeftovers(file);
        failure = AtomicFile::write(file, toJson(book).dump(2) + "\n");
    }
    result.saved = failure.empty();
    if (!result.saved)
        reportFailure("Could not save the records in " + file.string() + " (" + failure + "); playing on");
    return result;
}

bool RecordStore::read(RecordBook& book) const
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return true;
    const std::string reason = parse(file, book);
    if (reason.empty())
        return true;
    book = RecordBook();

    const std::string stamp = utcTime("%Y%m%dT%H%M%SZ");
    fs::path aside = file.string() + ".bad-" + stamp;
    for (int n = 1; fs::exists(fs::symlink_status(aside, error)); ++n)
        aside = file.string() + ".bad-" + stamp + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) {
        reportFailure("Could not read the records " + file.string() + " (" + reason + ") nor set them aside ("
            + error.message() + "); they are kept and no record is saved");
        return false;
    }
    reportFailure("Could not read the records " + file.string() + " (" + reason + "); set aside as "
        + aside.filename().string() + ", starting with no record");
    return true;
}

}
