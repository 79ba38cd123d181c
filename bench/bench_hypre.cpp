/*
 * Copies a row-stored system into hypre's matrix and vectors, times the set-up and solve of CG
 * with BoomerAMG as preconditioner, and copies the solution back. MPI is started and finalised
 * inside the call, and MPI cannot be initialised twice, so a process can make this call only once.
 */
#include "bench_hypre.hpp"

#include <vector>

#ifdef SELKA_BENCH_HYPRE
#include <HYPRE.h>
#include <HYPRE_krylov.h>
#include <HYPRE_parcsr_ls.h>
#include <mpi.h>

// BoomerAMG-preconditioned CG of hypre, one rank, the same tolerance on the
// unscaled system (relative residual 2-norm).
void t_bench_hypre_pcg(int n, const double* ad, const double* alu, const int* lnt,
                       const int* lnd, const double* b, double eps, t_bench_result& r,
                       std::vector<double>& x)
{
    int argc = 0;
    char** argv = nullptr;
    MPI_Init(&argc, &argv);
    HYPRE_Init();
    // The peak is reset before hypre's copy of the matrix is built, so that copy counts towards
    // it, while the clock starts only at set-up.
    t_bench_reset_peak();
    HYPRE_IJMatrix A;
    HYPRE_IJMatrixCreate(MPI_COMM_WORLD, 0, n - 1, 0, n - 1, &A);
    HYPRE_IJMatrixSetObjectType(A, HYPRE_PARCSR);
    HYPRE_IJMatrixInitialize(A);
    // Runs on through lnt and alu across all rows and is never reset, so the rows must lie back to
    // back.
    int pos = 0;
    std::vector<int> cols;
    std::vector<double> vals;
    for (int i = 0; i < n; ++i) {
        cols.assign(1, i);
        vals.assign(1, ad[i]);
        for (int m = 0; m < lnd[i]; ++m, ++pos) {
            // Columns arrive 1-based and hypre wants them 0-based: a stored 1 becomes column 0.
            cols.push_back(lnt[pos] - 1);
            vals.push_back(alu[pos]);
        }
        int nc = static_cast<int>(cols.size());
        HYPRE_IJMatrixSetValues(A, 1, &nc, &i, cols.data(), vals.data());
    }
    HYPRE_IJMatrixAssemble(A);
    HYPRE_ParCSRMatrix pA;
    HYPRE_IJMatrixGetObject(A, reinterpret_cast<void**>(&pA));
    std::vector<int> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i] = i;
    std::vector<double> zero(n, 0.0);
    HYPRE_IJVector B, X;
    HYPRE_ParVector pB, pX;
    auto make_vector = [&](HYPRE_IJVector& v, const double* data) {
        HYPRE_IJVectorCreate(MPI_COMM_WORLD, 0, n - 1, &v);
        HYPRE_IJVectorSetObjectType(v, HYPRE_PARCSR);
        HYPRE_IJVectorInitialize(v);
        HYPRE_IJVectorSetValues(v, n, rows.data(), data);
        HYPRE_IJVectorAssemble(v);
    };
    make_vector(B, b);
    make_vector(X, zero.data());
    HYPRE_IJVectorGetObject(B, reinterpret_cast<void**>(&pB));
    HYPRE_IJVectorGetObject(X, reinterpret_cast<void**>(&pX));
    HYPRE_Solver pcg, amg;
    HYPRE_ParCSRPCGCreate(MPI_COMM_WORLD, &pcg);
    HYPRE_PCGSetMaxIter(pcg, 1000);
    HYPRE_PCGSetTol(pcg, eps);
    // Makes the stopping test use the residual's 2-norm instead of the preconditioned norm.
    HYPRE_PCGSetTwoNorm(pcg, 1);
    HYPRE_BoomerAMGCreate(&amg);
    // One cycle with tolerance zero makes each AMG call a fixed preconditioning step, not a solve
    // to convergence.
    HYPRE_BoomerAMGSetMaxIter(amg, 1);
    HYPRE_BoomerAMGSetTol(amg, 0.0);
    HYPRE_PCGSetPrecond(pcg, reinterpret_cast<HYPRE_PtrToSolverFcn>(HYPRE_BoomerAMGSolve),
                        reinterpret_cast<HYPRE_PtrToSolverFcn>(HYPRE_BoomerAMGSetup), amg);
    double t0 = t_bench_now();
    HYPRE_ParCSRPCGSetup(pcg, pA, pB, pX);
    r.setup_s = t_bench_now() - t0;
    HYPRE_ParCSRPCGSolve(pcg, pA, pB, pX);
    r.total_s = t_bench_now() - t0;
    r.peak_mb = t_bench_peak_mb();
    HYPRE_PCGGetNumIterations(pcg, &r.iters);
    x.assign(static_cast<std::size_t>(n), 0.0);
    HYPRE_IJVectorGetValues(X, n, rows.data(), x.data());
    // hypre's objects have to go before HYPRE_Finalize, and that before MPI_Finalize.
    HYPRE_BoomerAMGDestroy(amg);
    HYPRE_ParCSRPCGDestroy(pcg);
    HYPRE_IJMatrixDestroy(A);
    HYPRE_IJVectorDestroy(B);
    HYPRE_IJVectorDestroy(X);
    HYPRE_Finalize();
    MPI_Finalize();
}
#endif
