// Test helpers.
#include "support/temp_folder.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tdtest {

// Gives each test a folder of its own that is made on construction and removed on destruction,
// with helpers for the files inside it. A second guard swaps the TZ variable for a test and puts
// back what it found, calling tzset after each change so that the C library's time functions
// follow.
TempFolder::TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tallyday-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    // Errors go into ec because a destructor must not throw; the result is ignored.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::file(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

void TempFolder::write(std::string_view name, std::string_view bytes) const {
    const auto p = std::filesystem::path(file(name));
    // Lets a name such as "a.dta/x" create the folder a.dta on the way.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempFolder::exists(std::string_view name) const {
    return std::filesystem::exists(file(name));
}

TimeZoneGuard::TimeZoneGuard(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
        old_ = old;
        hadOld_ = true;
    }
    ::setenv("TZ", tz, 1);
    ::tzset();
}

TimeZoneGuard::~TimeZoneGuard() {
    // An unset TZ and an empty one mean different things, so the variable is removed if it was not
    // there.
    if (hadOld_)
        ::setenv("TZ", old_.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace tdtest
