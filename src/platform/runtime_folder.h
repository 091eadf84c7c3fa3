// The session's runtime folder (XDG_RUNTIME_DIR), where Qt keeps sockets and
// locks. A root console or a login without a session manager names none, and
// Qt then warns and makes one of its own; the program gives itself a private
// one first.
#pragma once

#include <string>

namespace td {

// Where XDG_RUNTIME_DIR is unset or empty: makes <base>/tallyday-runtime-<uid>
// (base: TMPDIR, else /tmp) owner-only and names it in XDG_RUNTIME_DIR. A
// folder of that name that is a link, or belongs to another user, is not
// used (XDG_RUNTIME_DIR stays unset). Returns the folder now named, or an
// empty string. Call before the application object is made.
std::string provideRuntimeFolder();

// The folder provideRuntimeFolder would use for the base and user: made or
// found owner-only and owned by uid, or empty when it cannot be used.
std::string privateRuntimeFolder(const std::string& base, unsigned uid);

} // namespace td
