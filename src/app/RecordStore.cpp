#include "app/RecordStore.hpp"

#include "platform/AtomicFile.hpp"
#include "platform/FolderLock.hpp"
#include "platform/HomeFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/SetAside.hpp"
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

/// What of a file's records could not be taken, level by level, for its one line.
class LeftOut {
public:
    /// The level a game of the file names; none when it names none.
    static std::optional<std::string> levelOf(const json& game)
    {
        const auto level = game.is_object() ? game.find("level") : game.end();
        if (level == game.end() || !level->is_string())
            return std::nullopt;
        return level->get<std::string>();
    }

    void level(const std::string& name) { byLevel[name].all = true; }
    void best(const std::optional<std::string>& level)
    {
        if (level)
            byLevel[*level].best = true;
        else
            ++unnamed.games;
    }
    void game(const std::optional<std::string>& level) { ++lossesOf(level).games; }
    void list(const std::optional<std::string>& level) { lossesOf(level).list = true; }

    bool empty() const { return byLevel.empty() && !unnamed.any(); }

    /// As 'level "gentle.tmj": its best and 2 of its latest games; level "hard.tmj": all its records'.
    std::string text() const
    {
        std::vector<std::string> parts;
        for (const auto& [name, losses] : byLevel) {
            if (parts.size() == kLevelsNamed) {
                parts.push_back("and " + std::to_string(byLevel.size() - kLevelsNamed) + " more levels");
                break;
            }
            parts.push_back("level \"" + PrintedName::of(name) + "\": " + losses.text());
        }
        if (unnamed.list)
            parts.push_back("the list of the latest games");
        if (unnamed.games > 0)
            parts.push_back(std::to_string(unnamed.games) + (unnamed.games == 1 ? " game" : " games")
                + " naming no level");
        std::string joined;
        for (const std::string& part : parts)
            joined += (joined.empty() ? "" : "; ") + part;
        return joined;
    }

private:
    // A file of hostile levels must still give one line of a sane length.
    static constexpr std::size_t kLevelsNamed = 5;

    struct Losses {
        bool all = false;
        bool best = false;
        bool list = false;
        int games = 0;

        bool any() const { return all || best || list || games > 0; }

        std::string text() const
        {
            if (all)
                return "all its records";
            std::vector<std::string> what;
            if (best)
                what.push_back("its best");
            if (list)
                what.push_back("its latest games");
            else if (games > 0)
                what.push_back(std::to_string(games) + " of its latest games");
            return what.size() == 2 ? what[0] + " and " + what[1] : what.front();
        }
    };

    Losses& lossesOf(const std::optional<std::string>& level) { return level ? byLevel[*level] : unnamed; }

    std::map<std::string, Losses> byLevel;
    Losses unnamed;
};

/// Of games newest first, the longest; of games of one length, the oldest, which reached it first.
std::optional<GameRecord> longestOf(const std::vector<GameRecord>& games)
{
    std::optional<GameRecord> longest;
    for (const GameRecord& game : games)
        if (!longest || game.seconds >= longest->seconds)
            longest = game;
    return longest;
}

/// A level's records, or with `level` none, the first version's records of every level: whatever
/// of them cannot be read is left out and told to `leftOut`, by the level it belongs to.
Records recordsFromJson(const json& root, const std::optional<std::string>& level, LeftOut& leftOut)
{
    const auto levelOf = [&](const json& game) { return level ? level : LeftOut::levelOf(game); };
    Records records;
    const auto best = root.find("best");
    if (best != root.end() && !best->is_null()) {
        records.best = gameFromJson(*best);
        if (!records.best)
            leftOut.best(levelOf(*best));
    }
    const auto recent = root.find("recent");
    if (recent != root.end()) {
        if (!recent->is_array())
            leftOut.list(level);
        else
            for (const json& entry : *recent) {
                const auto game = gameFromJson(entry);
                if (!game)
                    leftOut.game(levelOf(entry));
                else if (records.recent.size() < RecordStore::recentGames)
                    records.recent.push_back(*game);
            }
    }
    return records;
}

/// The book a file holds; none when it is not records at all. Entries that cannot be read are
/// left out and told to `leftOut`.
std::optional<RecordBook> bookFromJson(const json& root, LeftOut& leftOut)
{
    if (!root.is_object())
        return std::nullopt;
    RecordBook book;
    const auto levels = root.find("levels");
    if (levels != root.end()) {
        if (!levels->is_object())
            return std::nullopt;
        for (const auto& [level, entry] : levels->items()) {
            if (!entry.is_object()) {
                leftOut.level(level);
                continue;
            }
            Records records = recordsFromJson(entry, level, leftOut);
            const auto best = entry.find("best");
            // A best that could not be read is not taken as no best: the next game is measured by the longest left.
            if (!records.best && best != entry.end() && !best->is_null())
                records.best = longestOf(records.recent);
            book[level] = std::move(records);
        }
        return book;
    }

    // The first version's file: every level's games in one list.
    const Records all = recordsFromJson(root, std::nullopt, leftOut);
    for (const GameRecord& game : all.recent)
        book[game.level].recent.push_back(game);
    for (auto& [level, records] : book)
        records.best = longestOf(records.recent);
    if (all.best) {
        Records& records = book[all.best->level];
        if (!records.best || all.best->seconds >= records.best->seconds)
            records.best = all.best;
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

/// Why the file cannot be taken as records at all; empty when `book` holds them, all of them
/// unless `leftOut` tells some. `bytes` is the file as it was read.
std::string parse(const fs::path& file, std::string& bytes, RecordBook& book, LeftOut& leftOut)
{
    const std::string problem = SmallFile::read(file, bytes);
    if (!problem.empty())
        return problem;
    const json root = json::parse(bytes, nullptr, false);
    if (root.is_discarded())
        return "it is not valid JSON";
    auto parsed = bookFromJson(root, leftOut);
    if (!parsed)
        return "it does not hold records";
    book = std::move(*parsed);
    return "";
}

std::string fileText(const RecordBook& book)
{
    return toJson(book).dump(2) + "\n";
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
    read(book, lock.isHeld());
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

    const bool replaceable = read(book, false);
    addTo(result, book, game);
    if (!replaceable)
        return result;
    std::string failure = error ? "cannot create the folder: " + error.message() : lock.getError();
    if (failure.empty()) {
        AtomicFile::removeLeftovers(file);
        failure = AtomicFile::write(file, fileText(book));
    }
    result.saved = failure.empty();
    if (!result.saved)
        reportFailure("Could not save the records in " + PrintedName::of(file.string()) + " (" + failure
            + "); playing on");
    return result;
}

bool RecordStore::read(RecordBook& book, bool writeBack) const
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return true;
    std::string bytes;
    LeftOut leftOut;
    const std::string reason = parse(file, bytes, book, leftOut);
    if (reason.empty() && leftOut.empty())
        return true;
    const std::string name = PrintedName::of(file.string());

    if (reason.empty()) {
        // One bad entry costs only itself: the rest is kept, and the file as it was beside it.
        const SetAside::Result copied = SetAside::copy(file, bytes);
        if (!copied.failure.empty()) {
            reportFailure("Could not read some of the records in " + name + " (" + leftOut.text()
                + ") nor copy the file aside (" + copied.failure + "); it is kept as it is and no record is saved");
            return false;
        }
        // Written back at once, so that the next read does not set the same entries aside again.
        const std::string failure = writeBack ? AtomicFile::write(file, fileText(book)) : "";
        reportFailure("Could not read some of the records in " + name + " (" + leftOut.text()
            + "); they are left out, the file as it was is copied to "
            + PrintedName::of(copied.aside.filename().string())
            + (failure.empty() ? "" : "; the rest could not be written back (" + failure + ")"));
        return true;
    }

    book = RecordBook();
    const SetAside::Result moved = SetAside::rename(file);
    if (!moved.failure.empty()) {
        reportFailure("Could not read the records " + name + " (" + reason + ") nor set them aside ("
            + moved.failure + "); they are kept and no record is saved");
        return false;
    }
    reportFailure("Could not read the records " + name + " (" + reason + "); set aside as "
        + PrintedName::of(moved.aside.filename().string()) + ", starting with no record");
    return true;
}

}
