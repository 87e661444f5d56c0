#pragma once
// The copies kept of a file the game could not use as it was ("savegame.sav",
// "config.dat"): the newest as "<name>.bad", older ones as "<name>.bad.1" ..
// "<name>.bad.4", the oldest dropped first.
//
// A new copy is made whole under a temporary name beside them first; only
// then do the kept copies move up one age and the new one take
// "<name>.bad", each step a rename. So a copy that cannot be made (a full
// disk) costs no older copy, and games keeping copies at once take turns
// (a lock on the folder) as if one had started after the other. Where the
// folder cannot be locked, no step replaces a name another game has just
// taken: every new copy is kept, and copies are only ever dropped from the
// oldest place (though at times one that a later start would have kept).
#include <string>

namespace bv {

// How many damaged copies of one file are kept.
constexpr int kKeptDamagedCopies = 5;

// The name of a damaged copy: path + ".bad" for the newest (age 0), then
// ".bad.1" and on.
std::string DamagedCopyPath(const std::string& path, int age);

// How the temporary name of a copy being made begins (in the copies'
// folder, so that renaming it into place is one step).
std::string StagedCopyStart(const std::string& path);

// Makes `staged`, a whole copy under a temporary name in the copies' folder,
// the newest copy of path: the kept ones move up one age (one in the oldest
// place is dropped to make room), then staged becomes "<path>.bad". False (errno
// in *error) when a copy could not be moved; staged is then left where it is.
bool KeepAsNewestCopy(const std::string& path, const std::string& staged, int* error);

}  // namespace bv
