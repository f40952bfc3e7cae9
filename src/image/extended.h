// Extended precision for the import arithmetic: intermediate results carry a 64-bit significand,
// a value is rounded to the precision of the variable it is stored in, and a conversion to a
// whole number rounds to the nearest, ties to even. Every use of the type goes through here, the
// one place a software form of it would replace.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

#ifdef __FAST_MATH__
#error "-ffast-math changes the import arithmetic"
#endif
static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double required");
// Doubles and floats must be rounded where they are stored, not carried in x87 registers.
static_assert(FLT_EVAL_METHOD == 0, "SSE math required, not -mfpmath=387");

namespace vorn {

using Ext = long double;  // x87 extended: 64-bit significand

// Nearest whole number, ties to even, of the extended value itself: the long double overload
// (the C ::rint would first round to double). rint is nearbyint without the library call that
// saves the FPU state; both round in the default mode, to nearest, ties to even.
inline Ext roundEven(Ext v) { return std::rint(v); }

// An extended quotient stored in a variable of type Stored (double or float).
template <class Stored = double>
Stored storedQuotient(Ext a, Ext b) {
    return static_cast<Stored>(a / b);
}

}  // namespace vorn
