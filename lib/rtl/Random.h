// The run-time library's pseudo-random integers.
#pragma once

#include <cstdint>

// A number from 0 to N - 1: the high 32 bits of the product of the next
// 32-bit output of the process's one MT19937 generator (seeded with 0, never
// reseeded) and N. 0 when N is 0 or below.
std::int32_t Random(std::int32_t N);
