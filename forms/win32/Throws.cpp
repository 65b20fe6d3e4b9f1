// SPDX-License-Identifier: MIT
// The helpers libstdc++'s containers call to throw. Its own are one object
// that also brings the reference-counted std::string its standard
// exceptions keep their message in, and, through that string, the random
// device: some 24 KB of Tolvane.exe for errors no text in the field can
// cause (a string longer than the address space, a bad index). These throw
// the program's own error with the same message, or std::bad_alloc where
// memory ran out; the layer reports either as it reports every error.
#include <new>

#include "basics/Exception.h"

namespace std {
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
void __throw_length_error(const char* what) { throw Exception(what); }
void __throw_logic_error(const char* what) { throw Exception(what); }
// The format's arguments are left out: the message says where, not what.
void __throw_out_of_range_fmt(const char* format, ...) { throw Exception(format); }
}  // namespace std
