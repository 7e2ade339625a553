#pragma once

#include "app/Settings.hpp"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace loam {

/// One finished game.
struct GameRecord {
    /// Whole seconds the garden lasted, pauses not counted.
    int seconds = 0;
    /// When it ended, UTC, as "2026-12-18T21:30:05Z".
    std::string date;
    /// The level's file name, as "game.tmj".
    std::string level;
    /// The garden pace it was played at, in percent (Settings::pace).
    int pace = Settings::fullPace;

    bool operator==(const GameRecord& other) const
    {
        return seconds == other.seconds && date == other.date && level == other.level && pace == other.pace;
    }
};

/// The player's records on one level: its longest game and its latest games, newest first.
struct Records {
    std::optional<GameRecord> best;
    std::vector<GameRecord> recent;
};

/// Every level's records at one pace, keyed by the level's file name.
using RecordBook = std::map<std::string, Records>;
/// Every pace's records, kept apart: a game is measured only against the games of its pace.
using PacedRecords = std::map<int, RecordBook>;

/// A game as the records took it.
struct RecordedGame {
    /// Its level's records, with it.
    Records records;
    /// It lasted longer than every game before it on its level.
    bool newBest = false;
    /// It is in the records file. When it is not (no home folder, a file
    /// that could not be set aside, a failed write), nothing may call it the
    /// best: the next start will not know it.
    bool saved = false;
};

/// The records file of the player's data: {"levels": {"game.tmj": {"best": ..., "recent": [...]}}}
/// for the games at the full pace, and beside it, only when there are any, the other paces' as
/// {"paces": {"50": {"game.tmj": {...}}}}; where a game is kept says its pace, so that a file of a
/// version without paces is read as every game at the full pace, and such a version still reads
/// the full pace's records of this one's. A pace that is no whole number from 1 to 99 is an
/// entry that cannot be read.
/// A file of the first version, one "best" and one "recent" for all levels, is read as each of
/// its games' levels: a level's recent games in their order, and the old best as its level's best
/// (any other level's best is its longest recent game). Every read and write happens under
/// an advisory lock on its folder, so games that end at once take turns; a
/// write replaces the file atomically (a link's target, when it is a link).
/// Only a regular file of a sane size is read (`SmallFile`); anything else,
/// or a file that cannot be read, is renamed aside as
/// "records.json.bad-<timestamp>" (never deleted: a link is renamed, not what
/// it points to) with one line on standard error, and the game goes on with
/// no record. Records with entries that cannot be read (a game of -5
/// seconds, a level's records that are no object) keep the rest: the bad
/// entries are left out with one line naming their levels, the file as it was
/// is copied to "records.json.bad-<timestamp>" and the rest is written back
/// (by a read under the lock at once); a best left out gives way to the
/// level's longest game left.
class RecordStore {
public:
    static constexpr std::size_t recentGames = 10;

    explicit RecordStore(std::filesystem::path file = defaultFile());

    /// "records.json" in `HomeFolder::dataFolder`: "$XDG_DATA_HOME/peaflare/",
    /// or "<home>/.local/share/peaflare/" when XDG_DATA_HOME is unset or not an
    /// absolute path. Empty when there is no home either: a store on an empty
    /// path keeps no record, which one line on standard error says the first time.
    static std::filesystem::path defaultFile();

    /// The records of every level at `pace`; none when there is no file or it could not be read.
    RecordBook loadAll(int pace = Settings::fullPace) const;
    /// The records of one level at `pace`, by its file name.
    Records load(const std::string& level, int pace = Settings::fullPace) const;

    /// Adds a game to its level's records at its pace (reads, merges, writes, all under the lock). Returns
    /// its level's records with it, also when they could not be written (`saved` says
    /// which); a failed write leaves the old file and prints one line on
    /// standard error.
    RecordedGame add(const GameRecord& game) const;

    /// "2026-12-18T21:30:05Z" for the current time.
    static std::string now();

private:
    /// Reads the file; the caller holds the lock. Unreadable files are set
    /// aside; false when one could not be set aside (it must not be replaced).
    /// A file with entries left out is copied aside, and with `writeBack`
    /// written again without them.
    bool read(PacedRecords& books, bool writeBack) const;

    std::filesystem::path file;
};

}
