// Another local user cannot block a case folder: a process of another uid
// that binds the name the claim once had in the abstract socket namespace,
// or makes this user's claims folder under the temporary folder first and
// holds a claim file in it, leaves the run admitted. Needs root to be the
// other user.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

constexpr uid_t nobody = 65534;

// A process of uid nobody that runs squat() and then waits to be killed.
class Squatter {
public:
    template <class Fn>
    explicit Squatter(Fn squat)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0 || !squat())
                ::_exit(1);
            (void)!::write(ready[1], "r", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        ready_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~Squatter()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

std::string folder_key(const std::filesystem::path& dir)
{
    struct stat st {};
    ::stat(dir.c_str(), &st);
    char key[64];
    std::snprintf(key, sizeof key, "%llx:%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return key;
}

std::string claim_file_name(const std::filesystem::path& dir, int level)
{
    std::string key = folder_key(dir);
    key[key.find(':')] = '-';
    return "case-" + key + "-" + std::to_string(level);
}

} // namespace

TEST(ClaimOfAnotherUser, DoesNotBlockTheFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user (uid 65534)";
    struct Row {
        const char* name;
        // Run as the other user, with the folder's key and claim file name
        // found before (the other user may not see the folder).
        std::function<bool(const std::string& key, const std::string& claim,
                           const std::filesystem::path& tmp)>
            squat;
    };
    const Row rows[] = {
        {"the abstract socket name bound first",
         [](const std::string& key, const std::string&, const std::filesystem::path&) {
             for (int level = 0; level < 3; ++level) {
                 const std::string name = "selka-case-folder " + key + " " + std::to_string(level);
                 sockaddr_un addr{};
                 addr.sun_family = AF_UNIX;
                 std::memcpy(addr.sun_path + 1, name.data(), name.size());
                 const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 if (fd < 0 ||
                     ::bind(fd, reinterpret_cast<sockaddr*>(&addr),
                            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                                   name.size())) != 0)
                     return false;
             }
             return true;
         }},
        {"this user's claims folder made first, a claim held in it",
         [](const std::string&, const std::string& claim, const std::filesystem::path& tmp) {
             const std::string dir = (tmp / "selka-0").string();
             if (::mkdir(dir.c_str(), 0777) != 0 || ::chmod(dir.c_str(), 0777) != 0)
                 return false;
             const std::string file = dir + "/" + claim;
             const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0666);
             return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        const WorkFolder tmp;
        const WorkFolder home;
        // A temporary folder every user may write in, as /tmp.
        ::chmod(tmp.path().c_str(), 01777);
        const std::string key = folder_key(wf.path());
        const std::string claim = claim_file_name(wf.path(), 0);
        const Squatter squatter([&] { return r.squat(key, claim, tmp.path()); });
        ASSERT_TRUE(squatter.ready());
        // Any holding program: it takes the folder, then finds no input.
        const int status = wf.run("losssum", {},
                                  {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.path().string(),
                                   "HOME=" + home.path().string()});
        EXPECT_EQ(wf.stderr_text().find("in use by"), std::string::npos) << wf.stderr_text();
        EXPECT_EQ(wf.stderr_text().find("Can't take the folder"), std::string::npos)
            << wf.stderr_text();
        EXPECT_NE(status, 0) << "losssum ran with no input";
    }
}
