/*
 * Produces the run-time library's pseudo-random integers from a single shared generator with a
 * fixed seed.
 */
#include "rtl/Random.h"

#include <random>

std::int32_t Random(std::int32_t N)
{
    static std::mt19937 Generator(0);
    // The number is drawn before N is checked, so a call with N of 0 or below still advances the
    // sequence.
    const std::uint64_t Output = Generator();
    if (N <= 0)
        return 0;
    return static_cast<std::int32_t>((Output * static_cast<std::uint64_t>(N)) >> 32);
}
