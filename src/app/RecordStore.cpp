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
#include <charconv>
#include <ctime>
#include <limits>
#include <iostream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// strftime returns 0 when the text and its terminator do not fit, and the buffer's content is then
// unspecified, so the result is an empty string instead. The longest format used here needs 20
// characters of the 32.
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
    // A missing best is written as an explicit null, which recordsFromJson takes the same way as
    // an absent key.
    root["best"] = records.best ? toJson(*records.best) : json(nullptr);
    return root;
}

json toJson(const RecordBook& book)
{
    json levels = json::object();
    for (const auto& [level, records] : book)
        levels[level] = toJson(records);
    return levels;
}

/// The full pace's records where the first versions keep them, so that those still read them; the
/// other paces' beside them, under "paces", only when there are any.
json toJson(const PacedRecords& books)
{
    const auto full = books.find(Settings::fullPace);
    json root = {{"levels", full == books.end() ? json::object() : toJson(full->second)}};
    json paces = json::object();
    for (const auto& [pace, book] : books) {
        if (pace != Settings::fullPace && !book.empty())
            paces[std::to_string(pace)] = toJson(book);
    }
    if (!paces.empty())
        root["paces"] = paces;
    return root;
}

// Each field's type is checked before its get, because nlohmann's get throws on a mismatch and
// nothing here catches it. Keys beyond these three are ignored.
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
    // Read wide and then checked against int, so 3000000000 is refused rather than wrapped into a
    // negative number. Zero seconds is accepted.
    const auto count = seconds->get<long long>();
    if (count < 0 || count > std::numeric_limits<int>::max())
        return std::nullopt;
    return GameRecord {static_cast<int>(count), date->get<std::string>(), level->get<std::string>()};
}

/// What of a file's records could not be taken, level by level and pace by pace, for its one line.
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

    void level(const std::string& name, int pace) { byLevel[{name, pace}].all = true; }
    void best(const std::optional<std::string>& level, int pace)
    {
        if (level)
            byLevel[{*level, pace}].best = true;
        else
            ++unnamed.games;
    }
    void game(const std::optional<std::string>& level, int pace) { ++lossesOf(level, pace).games; }
    void list(const std::optional<std::string>& level, int pace) { lossesOf(level, pace).list = true; }
    /// The records kept under a pace that is none, or that are no object; every pace's, as "".
    void pace(const std::string& key) { paces.push_back(key); }

    bool empty() const { return byLevel.empty() && !unnamed.any() && paces.empty(); }

    /// As 'level "gentle.tmj": its best and 2 of its latest games; level "hard.tmj" at pace 50: all its records'.
    std::string text() const
    {
        std::vector<std::string> parts;
        for (const auto& [where, losses] : byLevel) {
            if (parts.size() == kLevelsNamed) {
                parts.push_back("and " + std::to_string(byLevel.size() - kLevelsNamed) + " more levels");
                break;
            }
            const auto& [name, pace] = where;
            parts.push_back("level \"" + PrintedName::of(name) + "\""
                + (pace == Settings::fullPace ? "" : " at pace " + std::to_string(pace)) + ": " + losses.text());
        }
        if (unnamed.list)
            parts.push_back("the list of the latest games");
        if (unnamed.games > 0)
            parts.push_back(std::to_string(unnamed.games) + (unnamed.games == 1 ? " game" : " games")
                + " naming no level");
        for (std::size_t n = 0; n < paces.size() && n < kLevelsNamed; ++n)
            parts.push_back(paces[n].empty() ? "the records of the other paces"
                                             : "the records at pace \"" + PrintedName::of(paces[n]) + "\"");
        if (paces.size() > kLevelsNamed)
            parts.push_back("and those of " + std::to_string(paces.size() - kLevelsNamed) + " more paces");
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

    Losses& lossesOf(const std::optional<std::string>& level, int pace)
    {
        return level ? byLevel[{*level, pace}] : unnamed;
    }

    std::map<std::pair<std::string, int>, Losses> byLevel;
    Losses unnamed;
    std::vector<std::string> paces;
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

/// A level's records at `pace`, or with `level` none, the first version's records of every level:
/// whatever of them cannot be read is left out and told to `leftOut`, by the level it belongs to.
Records recordsFromJson(const json& root, const std::optional<std::string>& level, int pace, LeftOut& leftOut)
{
    const auto levelOf = [&](const json& game) { return level ? level : LeftOut::levelOf(game); };
    const auto taken = [&](const json& value) {
        auto game = gameFromJson(value);
        // Where a game is kept says its pace.
        if (game)
            game->pace = pace;
        return game;
    };
    Records records;
    const auto best = root.find("best");
    if (best != root.end() && !best->is_null()) {
        records.best = taken(*best);
        if (!records.best)
            leftOut.best(levelOf(*best), pace);
    }
    const auto recent = root.find("recent");
    if (recent != root.end()) {
        if (!recent->is_array())
            leftOut.list(level, pace);
        else
            for (const json& entry : *recent) {
                const auto game = taken(entry);
                if (!game)
                    leftOut.game(levelOf(entry), pace);
                else if (records.recent.size() < RecordStore::recentGames)
                    records.recent.push_back(*game);
            }
    }
    return records;
}

/// The levels' records of one pace, an object from the level's file name to its records.
RecordBook levelsFromJson(const json& levels, int pace, LeftOut& leftOut)
{
    RecordBook book;
    for (const auto& [level, entry] : levels.items()) {
        if (!entry.is_object()) {
            leftOut.level(level, pace);
            continue;
        }
        Records records = recordsFromJson(entry, level, pace, leftOut);
        const auto best = entry.find("best");
        // A best that could not be read is not taken as no best: the next game is measured by the longest left.
        if (!records.best && best != entry.end() && !best->is_null())
            records.best = longestOf(records.recent);
        book[level] = std::move(records);
    }
    return book;
}

/// The pace a key of "paces" names: a whole number below the full pace; none for anything else.
std::optional<int> paceOf(const std::string& key)
{
    int pace = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, pace);
    if (error != std::errc() || stop != end || key.empty() || key.front() == '0' || pace < 1
        || pace >= Settings::fullPace)
        return std::nullopt;
    return pace;
}

/// The books a file holds; none when it is not records at all. Entries that cannot be read are
/// left out and told to `leftOut`.
std::optional<PacedRecords> booksFromJson(const json& root, LeftOut& leftOut)
{
    if (!root.is_object())
        return std::nullopt;
    PacedRecords books;
    RecordBook& full = books[Settings::fullPace];
    const auto levels = root.find("levels");
    if (levels != root.end()) {
        if (!levels->is_object())
            return std::nullopt;
        full = levelsFromJson(*levels, Settings::fullPace, leftOut);
        const auto paces = root.find("paces");
        if (paces == root.end())
            return books;
        if (!paces->is_object()) {
            leftOut.pace("");
            return books;
        }
        for (const auto& [key, entry] : paces->items()) {
            const auto pace = paceOf(key);
            if (!pace || !entry.is_object())
                leftOut.pace(key);
            else
                books[*pace] = levelsFromJson(entry, *pace, leftOut);
        }
        return books;
    }

    // The first version's file: every level's games in one list, all of them at the full pace.
    const Records all = recordsFromJson(root, std::nullopt, Settings::fullPace, leftOut);
    for (const GameRecord& game : all.recent)
        full[game.level].recent.push_back(game);
    for (auto& [level, records] : full)
        records.best = longestOf(records.recent);
    if (all.best) {
        Records& records = full[all.best->level];
        if (!records.best || all.best->seconds >= records.best->seconds)
            records.best = all.best;
    }
    return books;
}

void addTo(RecordedGame& result, PacedRecords& books, const GameRecord& game)
{
    // A game is measured against the games of its own pace only.
    Records& records = books[game.pace][game.level];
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
std::string parse(const fs::path& file, std::string& bytes, PacedRecords& book, LeftOut& leftOut)
{
    const std::string problem = SmallFile::read(file, bytes);
    if (!problem.empty())
        return problem;
    const json root = json::parse(bytes, nullptr, false);
    if (root.is_discarded())
        return "it is not valid JSON";
    auto parsed = booksFromJson(root, leftOut);
    if (!parsed)
        return "it does not hold records";
    book = std::move(*parsed);
    return "";
}

std::string fileText(const PacedRecords& book)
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

RecordBook RecordStore::loadAll(int pace) const
{
    PacedRecords books;
    if (file.empty())
        return {};
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return {};
    const FolderLock lock(file.parent_path());
    read(books, lock.isHeld());
    const auto found = books.find(pace);
    return found == books.end() ? RecordBook() : found->second;
}

Records RecordStore::load(const std::string& level, int pace) const
{
    const RecordBook book = loadAll(pace);
    const auto found = book.find(level);
    return found == book.end() ? Records() : found->second;
}

RecordedGame RecordStore::add(const GameRecord& game) const
{
    RecordedGame result;
    PacedRecords book;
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

bool RecordStore::read(PacedRecords& book, bool writeBack) const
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

    book = PacedRecords();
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
