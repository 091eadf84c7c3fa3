// Fuzzes the To Do file readers: the input's first byte picks the file kind
// (items, check marks, or an older day's carry-over) and the option; the rest
// is the file. Loading, saving and loading again must give the same list,
// apart from an item text holding a double quote, which the format cuts there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/file_io.h"
#include "todo/todo_files.h"

namespace {

constexpr int kToday = 45000;
constexpr int kOlderDay = 44990;

void cutAtQuote(td::ToDoList& list) {
    for (auto& place : list.places) {
        const auto q = place.text.find('"');
        if (q != std::string::npos)
            place.text.resize(q);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string folder = "fuzz-todo-data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    td::makeFolders(folder);

    const int kind = data[0] % 3;
    const int option = (data[0] / 3) % 5;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (kind == 0) {
        td::writeFileAtomic(td::toDoFilePath(folder, kToday, ".dta"), bytes);
    } else if (kind == 1) {
        std::string items;
        for (int i = 1; i <= 31; ++i)
            items += "\"item " + std::to_string(i) + "\"\r\n";
        td::writeFileAtomic(td::toDoFilePath(folder, kToday, ".dta"), items);
        td::writeFileAtomic(td::toDoFilePath(folder, kToday, ".cbd"), bytes);
    } else {
        td::writeFileAtomic(td::toDoFilePath(folder, kToday, ".dta"), "\"own\"\r\n");
        td::writeFileAtomic(td::toDoFilePath(folder, kOlderDay, ".drk"), bytes);
    }

    td::ToDoList first;
    td::loadToDoList(first, folder, kToday, kToday, option);
    td::saveToDoList(first, folder, kToday, kToday, option);
    td::ToDoList second;
    const auto again = td::loadToDoList(second, folder, kToday, kToday, option);
    cutAtQuote(first);
    if (again.carried || !(first == second))
        std::abort();
    return 0;
}
