// Files as the record knows them: the content identity of a file of the
// case folder, hashed at most once while it stays the same file, and the
// name it is recorded by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
// Every file may have changed since (a program was started).
void t_identities_unsure();
// The file `name` may have changed since (the run wrote it).
void t_identity_unsure(const char* name);

// The name a file of the current folder is recorded by ("" for a file of
// another folder, or a name the record cannot hold).
std::string t_record_name(const char* name);
