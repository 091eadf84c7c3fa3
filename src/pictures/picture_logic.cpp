// The calendar picture's choices.
#include "pictures/picture_logic.h"

#include "model/dates.h"
#include "model/names_and_colours.h"
#include "storage/file_io.h"

namespace td {

namespace {

constexpr double kFitAspectThreshold = 1.42;
constexpr double kPreviewExtraLeft = 30;

constexpr int kOwnPictures = 28;
constexpr int kGridCells = 42;
constexpr int kDaysInWeek = 7;

} // namespace

// Any month outside 1..12 takes index 0, so the table lookup stays in range.
std::string monthPictureFile(const std::string& picsPath, int month) {
    const std::string& abbrev = (month >= 1 && month <= 12)
                                    ? monthAbbrevs[static_cast<std::size_t>(month)]
                                    : monthAbbrevs[0];
    return joinPath(picsPath, abbrev + "00.JPG");
}

std::optional<int> yourPicsDetermine(const PicturePaths& paths, int position) {
    if (position < 1 || position > kGridCells)
        return std::nullopt;
    // Cells 29..42 become 1..14, so cell 36 uses position 8, the Sunday of week 2.
    if (position > kOwnPictures)
        position -= kOwnPictures;
    int entry = position - 1;
    // Cell 17 starts at entry 16, then tries 9 and 2. Stepping stops below 7, so the index never
    // goes negative, but the entry reached may still be empty.
    while (paths[static_cast<std::size_t>(entry)].empty() && entry >= kDaysInWeek)
        entry -= kDaysInWeek;
    if (paths[static_cast<std::size_t>(entry)].empty())
        return std::nullopt;
    return entry + 1;
}

int todayCell(int todaySerial) {
    const CivilDate d = civilFromSerial(todaySerial);
    // When the 1st is a Wednesday (4), day 10 falls in cell 10 + 4 - 1 = 13.
    return d.day + weekdayOf(dateSerial(d.year, d.month, 1)) - 1;
}

int monthPictureTransition(int lastMonth, int shownMonth) {
    return lastMonth > shownMonth ? kTransitionBack : kTransitionForward;
}

int ownPictureTransition(int ownPicturePosition) {
    const int weekRow = (ownPicturePosition - 1) / kDaysInWeek; // 0..3
    return weekRow % 2 == 0 ? kTransitionBack : kTransitionForward;
}

PictureFit fitPicture(int w, int h, double boxWidth, double boxHeight) {
    // A negative width is no picture at all; it is taken as aspect 0 like a
    // picture too flat to measure.
    const double aspect = (h <= 5 || w < 0) ? 0.0 : static_cast<double>(w) / h;
    PictureFit fit{};
    if (aspect < kFitAspectThreshold) {
        fit.height = boxHeight;
        fit.width = boxHeight * aspect;
    } else {
        fit.width = boxWidth;
        // w cannot be 0 here, since that gives aspect 0 and takes the branch above. boxWidth is a
        // double, so nothing is cut off by integer division.
        fit.height = boxWidth * h / w;
    }
    // In the calendar's box a 300 x 400 picture has aspect 0.75, so it becomes 1878.75 wide with
    // left at 958.125.
    if (fit.width < boxWidth) {
        fit.left = (boxWidth - fit.width) / 2;
    } else {
        fit.width = boxWidth;
        fit.left = 0;
    }
    return fit;
}

PictureFit fitCalendarPicture(int w, int h) {
    return fitPicture(w, h, kCalendarBoxWidth, kCalendarBoxHeight);
}

PictureFit fitPreviewPicture(int w, int h) {
    PictureFit fit = fitPicture(w, h, kPreviewBoxWidth, kPreviewBoxHeight);
    // A picture that fills the width keeps left at 0; only a narrower one is shifted.
    if (fit.width < kPreviewBoxWidth)
        fit.left += kPreviewExtraLeft;
    return fit;
}

RotationStep nextRotationPicture(int rotationIndex, int entryCount,
                                 const std::function<bool(int)>& shows) {
    // Returning here also keeps the modulo below from dividing by zero.
    if (entryCount <= 0)
        return {std::nullopt, 0};
    int index = (rotationIndex < 0 || rotationIndex >= entryCount) ? 0 : rotationIndex;
    for (int visited = 0; visited < entryCount; ++visited) {
        const int entry = index;
        // The index moves on before the test, so the next change starts after the entry shown.
        // With 29 entries, showing 28 leaves 0 to keep.
        index = (index + 1) % entryCount;
        if (shows(entry))
            return {entry, index};
    }
    return {std::nullopt, index};
}

std::string rotationEntryPath(bool ownPictures, int entry, const PicturePaths& paths,
                              const std::string& picsPath) {
    // An own entry outside the table gives an empty path instead of reading past the array; month
    // entries are bounded by monthPictureFile itself.
    if (ownPictures)
        return (entry >= 0 && entry < static_cast<int>(paths.size()))
                   ? paths[static_cast<std::size_t>(entry)]
                   : std::string();
    return monthPictureFile(picsPath, entry);
}

} // namespace td
