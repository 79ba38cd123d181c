// probeval control output post log
#include "pv_post.hpp"
#include "pv_run.hpp"

int main(int argc, char** argv)
{
    return probeval_run(argc, argv, pv_maxlen);
}
