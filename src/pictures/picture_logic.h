// The calendar picture's choices: month picture names, the own picture for a day
// cell, fitting a picture into its box, and the timed rotation's next entry.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace td {

// Entries 0..27: own pictures, (week - 1) * 7 + (weekday - 1) for weeks 1..4 and
// weekdays 1 = Sunday .. 7 = Saturday. Entry 28 is stored but never set; 29..31
// are never stored.
using PicturePaths = std::array<std::string, 32>;

// How many entries the timed rotation steps through in each source.
inline constexpr int kOwnRotationEntries = 29;      // picturePaths 0..28
inline constexpr int kSuppliedRotationEntries = 13; // month pictures 0..12

// picsPath + "/" + month abbreviation + "00.JPG"; month 0 gives ".../00.JPG".
// Months outside 0..12 also give the "00.JPG" name.
std::string monthPictureFile(const std::string& picsPath, int month);

// The ownPicturePosition (1..28) to show for grid cell 1..42: cells of rows 5 and
// 6 use weeks 1 and 2, and an empty entry falls back to the same weekday of the
// weeks before. nullopt when nothing is found (or the cell is off the grid): the
// picture then stays as it is.
std::optional<int> yourPicsDetermine(const PicturePaths& paths, int position);

// Grid cell (1..42) of a day: its day of the month plus the weekday of the 1st
// (1 = Sunday) minus 1.
int todayCell(int todaySerial);

// Transition effect numbers of the picture viewer.
inline constexpr int kTransitionBack = 54;
inline constexpr int kTransitionForward = 55;

// 54 when the month goes back (last month above the shown one), else 55.
int monthPictureTransition(int lastMonth, int shownMonth);
// 54 for positions 1..7 and 15..21, 55 for 8..14 and 22..28.
int ownPictureTransition(int ownPicturePosition);

// Size and left edge in twips of a picture fitted into its box; the top edge
// stays where it is.
struct PictureFit {
    double width;
    double height;
    double left;
};

// The boxes pictures are fitted into, in twips: the calendar's picture and
// the picture options preview.
inline constexpr int kCalendarBoxWidth = 3795;
inline constexpr int kCalendarBoxHeight = 2505;
inline constexpr int kPreviewBoxWidth = 2055;
inline constexpr int kPreviewBoxHeight = 1335;

// A picture w x h pixels in a box boxWidth x boxHeight twips. Pictures with an
// aspect below 1.42 (or with a height of 5 pixels or less, taken as aspect 0)
// fill the box's height and are centred; the others fill its width at left 0.
PictureFit fitPicture(int w, int h, double boxWidth, double boxHeight);
// The calendar's box.
PictureFit fitCalendarPicture(int w, int h);
// The picture options preview's box, a centred picture 30 twips further right.
PictureFit fitPreviewPicture(int w, int h);

// The picture a rotation change shows: the entry (nullopt when none qualified)
// and the rotationIndex to keep for the next change.
struct RotationStep {
    std::optional<int> entry;
    int nextIndex;
};

// One change of the timed rotation. Starts at rotationIndex (at 0 when that
// lies beyond the source's last entry), visits each of the entryCount entries
// at most once, wrapping from the last to 0, and takes the first one for which
// shows(entry) holds ("not empty and its file exists"). When none holds, the
// index comes back to where the search began.
RotationStep nextRotationPicture(int rotationIndex, int entryCount,
                                 const std::function<bool(int)>& shows);

// The path the rotation looks at for an entry of the source in use.
std::string rotationEntryPath(bool ownPictures, int entry, const PicturePaths& paths,
                              const std::string& picsPath);

} // namespace td
