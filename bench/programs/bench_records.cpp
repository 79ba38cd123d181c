// selka_bench_records: the cost of the made-from record in the current
// folder, each figure the median of three.
//   selka_bench_records hash <file>...   seconds to hash each file (its
//                                        identity, nothing cached), MB
//   selka_bench_records flush            seconds a program pays for the
//                                        folder's record: read it whole,
//                                        then write it with one block more
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "made_from.hpp"

namespace {

template <class Work>
double median_seconds(Work work)
{
    std::vector<double> s;
    for (int k = 0; k < 3; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        s.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(s.begin(), s.end());
    return s[1];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "hash") == 0) {
        for (int k = 2; k < argc; ++k) {
            t_file_identity id;
            const double s = median_seconds([&] {
                t_records_reset();   // no identity cached
                if (!t_identify_file(argv[k], id)) {
                    std::fprintf(stderr, "selka_bench_records: can't read %s\n", argv[k]);
                    std::exit(1);
                }
            });
            std::printf("%s %.6f %.3f\n", argv[k], s, static_cast<double>(id.size) / 1e6);
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "flush") == 0) {
        std::FILE* probe = std::fopen("bench-records-probe.txt", "w");
        if (probe == nullptr || std::fclose(probe) != 0)
            return 1;
        const double s = median_seconds([] {
            t_records_reset();
            t_records_begin("bench", nullptr, nullptr);
            t_record_writer(t_made_from_name);   // reads the record
            t_record_result("bench-records-probe.txt");
            t_records_flush();
        });
        t_records_reset();
        std::remove("bench-records-probe.txt");
        struct stat st {};
        ::stat(t_made_from_name, &st);
        std::printf("%.6f %.1f\n", s, static_cast<double>(st.st_size) / 1e3);
        return 0;
    }
    std::fprintf(stderr, "usage: selka_bench_records hash <file>... | flush\n");
    return 2;
}
