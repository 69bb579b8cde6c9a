#include "support/file_size_limit.h"

#include <gtest/gtest.h>

// The current limits are saved first so the destructor can restore them. SIGXFSZ is ignored before
// the limit is lowered, so writing past the limit fails with an error instead of ending the
// process. Only the soft limit is changed.
FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
}
