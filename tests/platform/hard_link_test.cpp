// Writing a file that has other hard links, or that is a symbolic link.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "hard_link.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

namespace fs = std::filesystem;

void write_through(const fs::path& path, const char* mode, const std::string& text)
{
    FILE* f = fopen_unlinked(path.c_str(), mode);
    ASSERT_NE(f, nullptr) << path << " " << mode << ": " << std::strerror(errno);
    std::fputs(text.c_str(), f);
    ASSERT_EQ(std::fclose(f), 0);
}

struct ModeCase {
    const char* mode;
    const char* written;   // the clone's file after "NEW" is written in the mode
};

class LinkedFileTest : public ::testing::TestWithParam<ModeCase> {};

// Every writing mode leaves the other link's bytes, and the clone's name
// holds what the mode gives a file of its own.
TEST_P(LinkedFileTest, OtherLinkKeepsItsContent)
{
    const ModeCase& c = GetParam();
    WorkFolder wf;
    wf.write("original.log", "line 1\nline 2\n");
    ::chmod(wf.file("original.log").c_str(), 0640);
    fs::create_hard_link(wf.file("original.log"), wf.file("clone.log"));

    write_through(wf.file("clone.log"), c.mode, "NEW");

    EXPECT_EQ(wf.read("original.log"), "line 1\nline 2\n");
    EXPECT_EQ(wf.read("clone.log"), c.written);
    EXPECT_EQ(fs::hard_link_count(wf.file("original.log")), 1u);
    EXPECT_EQ(fs::hard_link_count(wf.file("clone.log")), 1u);
    // The clone's own copy is no wider open than the file it came from; no
    // temporary is left beside it.
    struct stat st {};
    ASSERT_EQ(::stat(wf.file("clone.log").c_str(), &st), 0);
    if (c.mode[0] != 'w') {
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    EXPECT_EQ(wf.files(), (std::set<std::string>{"clone.log", "original.log"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, LinkedFileTest,
                         ::testing::Values(ModeCase{"w", "NEW"}, ModeCase{"wb", "NEW"},
                                           ModeCase{"w+", "NEW"},
                                           ModeCase{"a", "line 1\nline 2\nNEW"},
                                           ModeCase{"ab", "line 1\nline 2\nNEW"},
                                           ModeCase{"r+", "NEWe 1\nline 2\n"},
                                           ModeCase{"rb+", "NEWe 1\nline 2\n"}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.mode; *p != '\0'; ++p)
                                 name += *p == '+' ? std::string("plus") : std::string(1, *p);
                             return name;
                         });

TEST(HardLink, LongestNameKeepsItsLines)
{
    // The copy's temporary name must fit a folder whose file name is as
    // long as names go.
    WorkFolder wf;
    const std::string name(250, 'n');
    wf.write(name, "earlier\n");
    fs::create_hard_link(wf.file(name), wf.file("original"));
    write_through(wf.file(name), "a", "later\n");
    EXPECT_EQ(wf.read(name), "earlier\nlater\n");
    EXPECT_EQ(wf.read("original"), "earlier\n");
}

TEST(HardLink, SymbolicLinkIsWrittenThrough)
{
    // A symbolic link is a redirection the user made: the file it names
    // takes the lines, its own other hard links with it.
    WorkFolder wf;
    wf.write("target.log", "old\n");
    fs::create_hard_link(wf.file("target.log"), wf.file("second.log"));
    fs::create_symlink("target.log", wf.file("via.log"));

    write_through(wf.file("via.log"), "a", "more\n");
    EXPECT_TRUE(fs::is_symlink(wf.file("via.log")));
    EXPECT_EQ(wf.read("target.log"), "old\nmore\n");
    EXPECT_EQ(wf.read("second.log"), "old\nmore\n");

    write_through(wf.file("via.log"), "w", "new\n");
    EXPECT_TRUE(fs::is_symlink(wf.file("via.log")));
    EXPECT_EQ(wf.read("second.log"), "new\n");
}

TEST(HardLink, FileOfOneLinkIsWrittenInPlace)
{
    // No copy where nothing is shared: the file stays the one open
    // elsewhere (a log another library of the process holds).
    WorkFolder wf;
    wf.write("only.log", "a\n");
    struct stat st0 {}, st1 {};
    ::stat(wf.file("only.log").c_str(), &st0);
    write_through(wf.file("only.log"), "a", "b\n");
    ::stat(wf.file("only.log").c_str(), &st1);
    EXPECT_EQ(st0.st_ino, st1.st_ino);
    EXPECT_EQ(wf.read("only.log"), "a\nb\n");
    // A read leaves a shared file shared; an absent file is created.
    fs::create_hard_link(wf.file("only.log"), wf.file("twin.log"));
    FILE* r = fopen_unlinked(wf.file("only.log").c_str(), "r");
    ASSERT_NE(r, nullptr);
    std::fclose(r);
    EXPECT_EQ(fs::hard_link_count(wf.file("twin.log")), 2u);
    write_through(wf.file("fresh.log"), "a", "x");
    EXPECT_EQ(wf.read("fresh.log"), "x");
}

TEST(HardLink, LinkThatCannotBeBrokenIsNotWrittenThrough)
{
    // A folder that takes no new file: the open is refused with the
    // system's reason rather than change the other link.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    WorkFolder wf;
    fs::create_directory(wf.file("case"));
    const fs::path clone = wf.file("case") / "clone.log";
    wf.write("original.log", "kept\n");
    fs::create_hard_link(wf.file("original.log"), clone);
    ::chmod(wf.file("case").c_str(), 0555);
    for (const char* mode : {"w", "a"}) {
        errno = 0;
        EXPECT_EQ(fopen_unlinked(clone.c_str(), mode), nullptr) << mode;
        EXPECT_EQ(errno, EACCES) << mode;
    }
    ::chmod(wf.file("case").c_str(), 0755);
    EXPECT_EQ(wf.read("original.log"), "kept\n");
    EXPECT_EQ(fs::hard_link_count(clone), 2u);
}

} // namespace
