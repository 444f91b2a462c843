#pragma once

namespace waypointer {

// A set of bits from one encoding to another through a table of corresponding bits, one row a
// bit: `from` and `to` name a row's members in the two encodings. A bit no row names is
// dropped.
template <typename Rows, typename Bits, typename Row, typename From, typename To>
To translatedBits(const Rows& rows, Bits bits, From Row::*from, To Row::*to) {
    To translated = 0;
    for (const Row& row : rows) {
        if ((bits & row.*from) != 0) {
            translated |= row.*to;
        }
    }
    return translated;
}

}  // namespace waypointer
