#pragma once

// <xcb/xkb.h> names a struct field `explicit`, which is a keyword in C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
