// Test helpers: a fresh folder per test, file bytes in and out, and a guard
// that fixes the time zone for the length of a test.
#pragma once

#include <string>
#include <string_view>

namespace tdtest {

// A new empty folder under the system's temporary folder, removed with all
// its contents when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const;
    void write(std::string_view name, std::string_view bytes) const;
    // The file's bytes; "<missing>" when it does not exist.
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    std::string path_;
};

// Sets TZ (for example "Europe/Berlin") and restores the old value, even when
// an assertion fails.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* tz);
    ~TimeZoneGuard();

private:
    std::string old_;
    bool hadOld_ = false;
};

} // namespace tdtest
