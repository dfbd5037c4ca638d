// The file-fault injector the disk tests lean on: a fault comes at the call
// it was asked for, and a full disk still takes bytes written over old ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "testing/file_faults.h"

namespace {

using platform::FileFaults;

TEST(FileFaults, AFaultSkipsTheCallsAskedAndComesOnce) {
    FileFaults faults;
    faults.Fail(FileFaults::kStat, ENOENT, 1);
    struct stat st {};
    EXPECT_EQ(faults.Stat("/", &st), 0) << "the first call is skipped";
    EXPECT_EQ(faults.Stat("/", &st), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(faults.Stat("/", &st), 0) << "one fault was asked for";
    EXPECT_EQ(faults.faultsGiven(), 1);
}

TEST(FileFaults, AFullDiskTakesBytesWrittenOverOldOnes) {
    char path[] = "/tmp/vitrano-faults-XXXXXX";
    const int made = ::mkstemp(path);
    ASSERT_GE(made, 0);
    ::close(made);
    FileFaults faults;
    const int fd = faults.Open(path, O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(faults.Pwrite(fd, "abcd", 4, 0), 4);
    faults.DiskFullAfter(0);
    EXPECT_EQ(faults.Pwrite(fd, "ABCD", 4, 0), 4) << "over the old bytes";
    EXPECT_EQ(faults.Pwrite(fd, "E", 1, 4), -1) << "past them";
    EXPECT_EQ(errno, ENOSPC);
    faults.Close(fd);
    ::unlink(path);
}

}  // namespace
