// Shared set-up of every fuzz target: readers are exercised against real
// files, so the writes that go with them skip the flush to disk.
#include "storage/file_io.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    td::setWriteSync(false);
    return 0;
}
