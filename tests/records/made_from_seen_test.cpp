// The stat key a block keeps: a file found under it unchanged is taken
// without a read; a copy, an edit, or a key taken too soon after the
// file's last change is hashed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "made_from.hpp"
#include "record_steps.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::WorkFolder;
using record_test::run_body;
using record_test::run_step;

namespace {

struct stat stat_of(const std::filesystem::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

// Writes text over the file's bytes in place (the same inode, truncated),
// then puts its modification time back as it was.
void rewrite_in_place(const std::filesystem::path& p, const std::string& text)
{
    const struct stat was = stat_of(p);
    FILE* fp = std::fopen(p.c_str(), "r+");
    ASSERT_NE(fp, nullptr);
    std::fputs(text.c_str(), fp);
    std::fclose(fp);
    const struct timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    const struct stat now = stat_of(p);
    ASSERT_EQ(now.st_ino, was.st_ino);
    ASSERT_EQ(now.st_size, was.st_size);
    ASSERT_EQ(t_stat_key_of(now).mtime_ns, t_stat_key_of(was).mtime_ns);
}

// The file is written, then its key is one taken `after` its change.
t_seen_key seen_after(const std::filesystem::path& p, long long after_ns)
{
    const t_stat_key key = t_stat_key_of(stat_of(p));
    return {key, key.ctime_ns + after_ns};
}

const t_file_identity claimed{11, 0x1234567812345678ULL};

TEST(SeenKey, AFileUnderATrustedKeyIsTakenAsItsBlockHasItUnread)
{
    WorkFolder w;
    w.write("a.txt", "hello world");
    const t_seen_key seen = seen_after(w.file("a.txt"), t_seen_margin_ns);
    t_identities_forget();
    const unsigned long reads = t_identity_reads();
    t_file_identity id;
    ASSERT_TRUE(t_identify_file_seen(w.file("a.txt").c_str(), id, seen, claimed));
    // The block's identity, which is not the bytes': the file was not read.
    EXPECT_EQ(id, claimed);
    EXPECT_EQ(t_identity_reads(), reads);
    t_identities_forget();
}

// a.txt copied to b.txt by the command given.
std::function<void(const WorkFolder&)> copy_by(std::string command)
{
    return [command](const WorkFolder& w) {
        const std::string cmd = command + " '" + w.file("a.txt").string() + "' '" +
                                w.file("b.txt").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    };
}

struct Unsure {
    const char* what;
    long long after_ns;                                   // the key taken this long after
    std::function<void(const WorkFolder&)> change;        // then done to the folder
    const char* read;                                     // the file read
};

TEST(SeenKey, ACopyAnEditOrAKeyTakenTooSoonIsHashed)
{
    const std::vector<Unsure> rows = {
        // Rewritten within the tick of its last change: the key alone
        // cannot tell, so a key taken then is not trusted.
        {"key taken within the margin", t_seen_margin_ns - 1, {}, "a.txt"},
        {"copied by cp -a (times kept, another inode)", t_seen_margin_ns, copy_by("cp -a"), "b.txt"},
        {"copied by cp -r (new times)", t_seen_margin_ns, copy_by("cp -r"), "b.txt"},
        // Same size, modification time forged back: the change time,
        // which no call sets, is another.
        {"rewritten in place, mtime forged", t_seen_margin_ns,
         [](const WorkFolder& w) {
             const long long ctime = t_stat_key_of(stat_of(w.file("a.txt"))).ctime_ns;
             for (int k = 0; k < 100 && t_stat_key_of(stat_of(w.file("a.txt"))).ctime_ns == ctime; ++k) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 rewrite_in_place(w.file("a.txt"), "HELLO WORLD");
             }
             ASSERT_NE(t_stat_key_of(stat_of(w.file("a.txt"))).ctime_ns, ctime);
         },
         "a.txt"},
    };
    for (const Unsure& row : rows) {
        SCOPED_TRACE(row.what);
        WorkFolder w;
        w.write("a.txt", "hello world");
        const t_seen_key seen = seen_after(w.file("a.txt"), row.after_ns);
        if (row.change)
            row.change(w);
        t_identities_forget();
        const unsigned long reads = t_identity_reads();
        t_file_identity id;
        ASSERT_TRUE(t_identify_file_seen(w.file(row.read).c_str(), id, seen, claimed));
        const std::string bytes = w.read(row.read);
        EXPECT_EQ(id, (t_file_identity{bytes.size(), t_xxh64(bytes.data(), bytes.size())}));
        EXPECT_EQ(t_identity_reads(), reads + 1);
    }
    t_identities_forget();
}

// The reads one reader of as-cntl-data.txt makes, and whether it takes the
// file as inpsplit's.
struct Reader {
    Outcome o;
    std::string line;
};

Reader read_split(const WorkFolder& w)
{
    Reader r;
    r.o = run_body(w.path(), [](FILE* log) {
        t_identities_forget();
        const unsigned long before = t_identity_reads();
        const char* inputs[] = {"as-cntl-data.txt", nullptr};
        t_records_begin("harmsolv", log, inputs);
        std::fprintf(log, "reads %lu writer %s\n", t_identity_reads() - before,
                     t_record_writer("as-cntl-data.txt").c_str());
        FILE* fp = t_open_result("field.tmp", "w", log);
        std::fputs("B\n", fp);
        t_close_file(fp, log);
    });
    const std::size_t at = r.o.log.find("reads ");
    r.line = at == std::string::npos ? r.o.log : r.o.log.substr(at, r.o.log.find('\n', at) - at);
    return r;
}

TEST(SeenKey, AReaderKeepsTheKeyItFoundAndTheNextOneReadsLess)
{
    WorkFolder w;
    w.write("t-cntl-data.txt", "50 Hz\n");
    ASSERT_EQ(run_step(w, {"inpsplit", {"t-cntl-data.txt"}, {{"as-cntl-data.txt", "ctl\n"}}}).status, 0);
    // Taken as it was written, the key is too young to be trusted.
    EXPECT_EQ(w.read("made-from.txt").find("\nseen "), std::string::npos);
    // Rewritten at once, same size, mtime forged: the change time may be
    // the same tick's, and the record keeps no key to be fooled by.
    rewrite_in_place(w.file("as-cntl-data.txt"), "CTL\n");
    EXPECT_EQ(read_split(w).line, "reads 1 writer ");
    rewrite_in_place(w.file("as-cntl-data.txt"), "ctl\n");
    EXPECT_EQ(read_split(w).line, "reads 2 writer inpsplit");

    // Once the files are older than the margin, a reader that writes the
    // record keeps the key it hashed under.
    std::this_thread::sleep_for(std::chrono::nanoseconds(t_seen_margin_ns + 100'000'000));
    EXPECT_EQ(read_split(w).line, "reads 2 writer inpsplit");
    EXPECT_NE(w.read("made-from.txt").find("\nseen "), std::string::npos) << w.read("made-from.txt");
    // So it does for the user's t-cntl-data.txt, which no program wrote:
    // neither file is read now.
    EXPECT_NE(w.read("made-from.txt").find("\nread 6 "), std::string::npos) << w.read("made-from.txt");
    const Reader cached = read_split(w);
    EXPECT_EQ(cached.o.status, 0) << cached.o.log;
    EXPECT_EQ(cached.line, "reads 0 writer inpsplit");
    // The user's file edited, same size, mtime forged back: hashed again,
    // and the chain refuses the split made from the other text.
    rewrite_in_place(w.file("t-cntl-data.txt"), "60 Hz\n");
    const Reader edited = read_split(w);
    EXPECT_EQ(edited.o.status, 1) << edited.o.log;
    EXPECT_NE(edited.o.log.find("as-cntl-data.txt was made by inpsplit from another t-cntl-data.txt"),
              std::string::npos)
        << edited.o.log;
    rewrite_in_place(w.file("t-cntl-data.txt"), "50 Hz\n");

    // A copy of the folder (cp -a keeps the times, not the inodes) is
    // hashed and runs.
    WorkFolder copy;
    const std::string cmd = "cp -a '" + w.path().string() + "/.' '" + copy.path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_split(copy).line, "reads 2 writer inpsplit");

    // An edit of the same size, mtime forged back: its change time tells.
    rewrite_in_place(w.file("as-cntl-data.txt"), "CTL\n");
    EXPECT_EQ(read_split(w).line, "reads 1 writer ");
}

} // namespace
