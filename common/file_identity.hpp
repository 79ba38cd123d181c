// Files as the record knows them: the content identity of a file of the
// case folder, hashed at most once while it stays the same file, and the
// name it is recorded by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

// XXH64 of n bytes at data with the seed given.
std::uint64_t t_xxh64(const void* data, std::size_t n, std::uint64_t seed = 0);

// XXH64 fed in pieces: the digest of the pieces equals t_xxh64 of their
// concatenation.
class t_xxh64_stream {
public:
    explicit t_xxh64_stream(std::uint64_t seed = 0);
    void update(const void* data, std::size_t n);
    std::uint64_t digest() const;

private:
    std::uint64_t v_[4];
    std::uint64_t seed_;
    std::uint64_t total_ = 0;
    unsigned char buf_[32];
    std::size_t held_ = 0;   // bytes of buf_ in use
};

// A file's content identity.
struct t_file_identity {
    std::uint64_t size = 0;   // bytes
    std::uint64_t hash = 0;   // XXH64, seed 0
    friend bool operator==(const t_file_identity&, const t_file_identity&) = default;
};

// The identity of the regular file `name` (a link followed); false when it
// is absent, not a regular file, or cannot be read to its end.
bool t_identify_file(const char* name, t_file_identity& id);

// What says that a file is the one hashed before in this process: a file
// rewritten since has another change time (or inode, size).
struct t_stat_key {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0;
    long long ctime_ns = 0;
    friend bool operator==(const t_stat_key&, const t_stat_key&) = default;
};

t_stat_key t_stat_key_of(const struct stat& st);

// A file's stat key and the moment it was taken (CLOCK_REALTIME, ns),
// kept in the record beside the identity found under it: a reader that
// finds the key unchanged takes that identity without reading the file.
struct t_seen_key {
    t_stat_key key;
    long long taken_ns = 0;
    friend bool operator==(const t_seen_key&, const t_seen_key&) = default;
};

// The margin of the race guard. A write stamps the file with the
// filesystem's clock, which moves in ticks: a file rewritten in place
// within the tick of its last change, same size, keeps every field of its
// key. A key taken once the file's change time is this far in the past
// cannot be met so: any write after it stamps a later change time. 2 s
// covers the coarsest stamps in use (FAT's 2 s, 1 s of older ext and
// HFS+, a jiffy elsewhere) and a small skew between this clock and a file
// server's.
inline constexpr long long t_seen_margin_ns = 2'000'000'000LL;

// True when a file whose key is still seen.key cannot have been written
// since the key was taken.
bool t_seen_trusted(const t_seen_key& seen);

// The key under which the identity id of the file `name` was found in
// this process, when that key is trusted; false otherwise.
bool t_seen_of(const char* name, const t_file_identity& id, t_seen_key& seen);

// Each file of this process's identities whose key is trusted, with the
// identity and the key (the record keeps them for the files the suite read
// and did not write).
struct t_seen_file {
    std::string name;
    t_file_identity id;
    t_seen_key seen;
};
std::vector<t_seen_file> t_seen_files();

// As t_identify_file, but a file whose stat key is seen.key, seen being
// trusted, is taken as `then` without a read: a copy (other inode, other
// times) or an edit (another change time) is hashed.
bool t_identify_file_seen(const char* name, t_file_identity& id, const t_seen_key& seen,
                          const t_file_identity& then);

// Whether the file `name` is `want` (seen: its trusted key, as for
// t_identify_file_seen, or null); a file of another size is not read.
bool t_file_is(const char* name, const t_file_identity& want, const t_seen_key* seen);

// The identity its writer took of the file `name` as it wrote it: the file
// as it is now is not read back to be hashed. False when it is no regular
// file now.
bool t_identity_known(const char* name, const t_file_identity& id);

// Forgets every identity (a run begun again; the tests).
void t_identities_forget();

// As t_identify_file, but a file identified since the last
// t_identities_unsure (or its own t_identity_unsure) is taken as it was
// without a stat: for the files a run compares again and again while
// nothing but the run itself writes the folder.
bool t_identify_file_fresh(const char* name, t_file_identity& id);
// The same taking a trusted key as t_identify_file_seen does (seen null:
// none known).
bool t_identify_file_fresh(const char* name, t_file_identity& id, const t_seen_key* seen,
                           const t_file_identity* then);

// The reads of files to hash them in this process (the tests' count).
unsigned long t_identity_reads();
// The identity of `name` found since the last t_identities_unsure (or its
// own t_identity_unsure), taken without a stat; false when there is none.
bool t_identity_fresh(const char* name, t_file_identity& id);
// Every file may have changed since (a program was started).
void t_identities_unsure();
// The file `name` may have changed since (the run wrote it).
void t_identity_unsure(const char* name);

// The name a file of the current folder is recorded by ("" for a file of
// another folder, or a name the record cannot hold).
std::string t_record_name(const char* name);
